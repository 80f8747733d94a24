// The game's key numbers for SDL's keys, and SDL's controllers in the
// shared layout.
#pragma once

#include <SDL.h>

#include "platform/input/controller.h"

namespace sdl {

// The game's code for a key, judged by the key's own symbol (so a Z key
// stays Z on any layout); 0 for keys the game has no code for.
int GameKeyCode(SDL_Keycode key);

// A game-controller button (SDL_CONTROLLER_BUTTON_*) in the layout every
// backend's controllers share.
input::PadButton PadButtonOf(int button);

// A stick axis's value (-32768 to 32767) as a lean from -1 to 1.
double StickLean(int value);

}  // namespace sdl
