// The game's key numbers for the browser's keys, and its gamepads' buttons
// in the shared layout. The
// browser's key codes follow the same table as the game's for most keys;
// the modifiers, which it does not tell left from right, take the side from
// the key's location.
#pragma once

#include "platform/input/controller.h"

namespace web {

// Where a key lies, as the browser's KeyboardEvent.location says.
constexpr int KEY_LOCATION_RIGHT = 2;

// The game's code for a browser key code (KeyboardEvent.keyCode), 0 for
// keys the game has no code for.
int GameKeyCode(int keyCode, int location);

// A button of a gamepad in the browser's standard layout, in the layout
// every backend's controllers share.
input::PadButton StandardPadButton(int button);

}  // namespace web
