// What a game controller holds among the game's keys, the same on every
// backend: the desktop's SDL game controllers and the browser's gamepads
// both name their buttons in one layout (A at the bottom, B on the right,
// Back, Start and the D-pad), and report the left stick as a lean from -1
// to 1. A backend only says which button went down or up and where the
// stick leans; the holds follow from here.
#pragma once

#include "platform/input/key_holds.h"

namespace input {

enum class PadButton { A, B, BACK, START, DPAD_UP, DPAD_DOWN, DPAD_LEFT, DPAD_RIGHT, OTHER };

// The key a button stands for: the D-pad's left and right are the arrow
// keys, A Space, Start P and Back Escape; 0 for the others.
int PadButtonKey(PadButton button);

// The name-entry code a button holds besides its key: D-pad Up and Down, A,
// B and Start have one (KEY_PAD_UP and so on); 0 for the others.
int PadButtonNameEntryKey(PadButton button);

// How far the left stick must lean, as a share of its full travel, before
// it counts as a push: about a third.
constexpr double STICK_DEAD_ZONE = 10000.0 / 32767.0;
// -1 for left (or up), 1 for right (or down), 0 inside the dead zone.
int StickDirection(double lean);

// One controller's buttons and left stick holding keys in `holds` as the
// device `device`.
class Controller {
public:
    Controller(KeyHolds& holds, int device) : holds_(&holds), device_(device) {}

    // A button holds its key and its name-entry code, if any.
    void Button(PadButton button, bool down);
    // The stick leaning one way holds what that way's D-pad button holds:
    // sideways the arrow key, up or down (negative is up) the name-entry
    // code of D-pad Up or Down, so each push steps the name entry's
    // candidate once.
    void StickAcross(double lean);
    void StickUpDown(double lean);
    // The focus went elsewhere and every hold was let go: the stick counts
    // as centred until it leaves the dead zone again.
    void ForgetStick();

private:
    void Stick(int& before, int direction, bool across);

    KeyHolds* holds_;
    int device_;
    int leanX_ = 0;  // -1, 0 or 1
    int leanY_ = 0;
};

// Typed characters reach the game as printable ASCII only.
bool IsTypedCharacter(int character);

// Return and Backspace type no text of their own: pressing them counts as
// typing them (Return once per press, Backspace on every repeat too),
// whether or not text input is on.
void TypeEditingKey(int key, bool repeat);

}  // namespace input
