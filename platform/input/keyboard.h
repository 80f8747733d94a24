// Keyboard state shared by every backend: hit counts, held keys and the
// typed-character queue. Backends feed it window-system events.
#pragma once

#include <cstdint>

namespace keyboard {
// Left Alt is the pause key and also half of Alt+Enter. So that a switch to
// or from full screen never pauses, its press is held back until the next
// key, its own release or this long, whichever comes first.
constexpr uint32_t ALT_HOLD_BACK_MILLIS = 250;

// The backend's clock, given before each batch of events it takes in, so a
// held-back left Alt counts once it has been held long enough.
void Now(uint32_t millis);
void Press(int key, bool isRepeat);
void Release(int key);
void Typed(int character);
// Alt+Enter switched the display: a held-back left Alt was part of it and
// never reaches the game.
void AltChordTaken();
void ReleaseAll();         // focus lost: nothing stays held
void ControllerRemoved();  // a game controller was unplugged
int Hit(int key);
bool Down(int key);
int NextChar();
// Unplugged controllers since last taken or flushed; the count starts over.
int TakeControllersRemoved();
void Flush();
// A frame is about to be shown: the main loop's pass ends. A tap that no
// key-down query looked at during the pass that took it in is forgotten,
// unless nothing at all was looked at in that pass.
void NewPass();
}  // namespace keyboard
