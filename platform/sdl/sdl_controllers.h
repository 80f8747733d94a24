// Game controllers through SDL's game-controller layer, those present at
// start and those plugged in later. Their buttons and left stick hold game
// keys and name-entry codes as input::Controller maps them. Unplugging one
// is told to the shared keyboard state.
#pragma once

#include <SDL.h>

#include <map>

#include "platform/input/controller.h"
#include "platform/input/key_holds.h"

namespace sdl {

class Controllers {
public:
    explicit Controllers(input::KeyHolds& holds) : holds_(holds) {}

    // Takes a controller event (arrival, removal, button, stick); false for
    // any other event.
    bool Handle(const SDL_Event& event);
    // The focus went elsewhere and every hold was let go: the stick counts
    // as centred until it moves out of the dead zone again.
    void ForgetStickPositions();
    void CloseAll();

private:
    void Open(int deviceIndex);
    void Close(SDL_JoystickID id);
    void Button(SDL_JoystickID id, int button, bool down);
    void Stick(SDL_JoystickID id, int axis, int value);

    // An open controller and what its buttons and stick hold.
    struct Pad {
        SDL_GameController* device;
        input::Controller mapped;
    };

    input::KeyHolds& holds_;
    std::map<SDL_JoystickID, Pad> pads_;
};

}  // namespace sdl
