// The game's key numbers for the browser's keys and gamepad buttons. The
// browser's key codes follow the same table as the game's for most keys;
// the modifiers, which it does not tell left from right, take the side from
// the key's location.
#pragma once

namespace web {

// Where a key lies, as the browser's KeyboardEvent.location says.
constexpr int KEY_LOCATION_RIGHT = 2;

// The game's code for a browser key code (KeyboardEvent.keyCode), 0 for
// keys the game has no code for.
int GameKeyCode(int keyCode, int location);

// The key a button of a gamepad in the browser's standard layout stands
// for, as on the desktop: the D-pad's left and right are the arrow keys,
// the bottom face button Space, Start P and Back Escape; 0 for the others.
int GamepadButtonKey(int button);

// The name-entry code a button holds besides its key, as on the desktop:
// D-pad Up and Down, the bottom and right face buttons (A and B) and Start
// have one (KEY_PAD_UP and so on); 0 for the others.
int GamepadButtonPadKey(int button);

// How far the left stick (-1 to 1) must lean before it counts as an arrow.
constexpr double STICK_DEAD_ZONE = 10000.0 / 32767.0;
// -1 for left (or up), 1 for right (or down), 0 inside the dead zone.
int StickDirection(double value);

// What the left stick leaning one way holds, as D-pad buttons do: sideways
// the arrow key, up or down the name-entry code of D-pad Up or Down, so
// each push steps the name entry's candidate once.
int StickAcrossKey(int direction);
int StickUpDownPadKey(int direction);

// Typed characters: printable ASCII only, as on the desktop.
bool IsTypedCharacter(int character);

}  // namespace web
