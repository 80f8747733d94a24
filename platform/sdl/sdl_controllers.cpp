#include "platform/sdl/sdl_controllers.h"

#include "platform/input/keyboard.h"
#include "platform/platform.h"
#include "platform/sdl/sdl_keys.h"

namespace sdl {

bool Controllers::Handle(const SDL_Event& event) {
    switch (event.type) {
        case SDL_CONTROLLERDEVICEADDED:
            Open(event.cdevice.which);
            return true;
        case SDL_CONTROLLERDEVICEREMOVED:
            Close(event.cdevice.which);
            return true;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            Button(event.cbutton.which, event.cbutton.button,
                   event.type == SDL_CONTROLLERBUTTONDOWN);
            return true;
        case SDL_CONTROLLERAXISMOTION:
            Stick(event.caxis.which, event.caxis.axis, event.caxis.value);
            return true;
        default:
            return false;
    }
}

void Controllers::ForgetStickPositions() {
    for (auto& entry : stickLean_) {
        entry.second = Lean{};
    }
}

void Controllers::CloseAll() {
    for (auto& entry : open_) {
        SDL_GameControllerClose(entry.second);
    }
    open_.clear();
    stickLean_.clear();
}

void Controllers::Open(int deviceIndex) {
    // SDL announces the controllers present at start as arrivals too; one
    // could be announced twice.
    SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(deviceIndex);
    if (id < 0 || open_.count(id) != 0) {
        return;
    }
    SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex);
    if (controller != nullptr) {
        open_[id] = controller;
        stickLean_[id] = Lean{};
    }
}

void Controllers::Close(SDL_JoystickID id) {
    auto found = open_.find(id);
    if (found == open_.end()) {
        return;
    }
    SDL_GameControllerClose(found->second);
    open_.erase(found);
    stickLean_.erase(id);
    holds_.ReleaseDevice(id);
    keyboard::ControllerRemoved();
}

void Controllers::Button(SDL_JoystickID id, int button, bool down) {
    if (open_.count(id) == 0) {
        return;
    }
    for (int key : {ControllerButtonKey(button), ControllerButtonPadKey(button)}) {
        if (key == 0) {
            continue;
        }
        if (down) {
            holds_.Press(key, input::KeyHolder{id, button});
        } else {
            holds_.Release(key, input::KeyHolder{id, button});
        }
    }
}

void Controllers::Stick(SDL_JoystickID id, int axis, int value) {
    auto found = stickLean_.find(id);
    if (found == stickLean_.end() ||
        (axis != SDL_CONTROLLER_AXIS_LEFTX && axis != SDL_CONTROLLER_AXIS_LEFTY)) {
        return;
    }
    const bool across = axis == SDL_CONTROLLER_AXIS_LEFTX;
    int direction = StickDirection(value);
    int& before = across ? found->second.x : found->second.y;
    if (direction == before) {
        return;
    }
    // Leaning sideways holds that way's arrow key, as the D-pad does; up or
    // down (negative is up) holds D-pad Up's or Down's name-entry code, so
    // each push steps the candidate once.
    auto key = [across](int way) -> int {
        if (across) {
            return ControllerButtonKey(way < 0 ? SDL_CONTROLLER_BUTTON_DPAD_LEFT
                                               : SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
        }
        return way < 0 ? KEY_PAD_UP : KEY_PAD_DOWN;
    };
    auto holder = [id, across](int way) {
        int input =
            across ? (way < 0 ? STICK_LEFT : STICK_RIGHT) : (way < 0 ? STICK_UP : STICK_DOWN);
        return input::KeyHolder{id, input};
    };
    if (before != 0) {
        holds_.Release(key(before), holder(before));
    }
    if (direction != 0) {
        holds_.Press(key(direction), holder(direction));
    }
    before = direction;
}

}  // namespace sdl
