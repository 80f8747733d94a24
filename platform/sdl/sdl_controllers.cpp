/*
 * Routes SDL game-controller events to per-device input::Controller mappers, kept in a map by
 * joystick instance id. Arrivals open a device and build its mapper over the shared KeyHolds;
 * removals close it, release that device's holds and tell the keyboard state. Button and
 * left-stick events for a known id go to its mapper, and events for unknown ids are dropped.
 */
#include "platform/sdl/sdl_controllers.h"

#include "platform/input/keyboard.h"
#include "platform/sdl/sdl_keys.h"

namespace sdl {

bool Controllers::Handle(const SDL_Event& event) {
    switch (event.type) {
        case SDL_CONTROLLERDEVICEADDED:
            Open(event.cdevice.which);
            // Every controller event is reported as taken, even one for an unknown device, so the
            // backend never handles it further.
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
    for (auto& entry : pads_) {
        entry.second.mapped.ForgetStick();
    }
}

void Controllers::CloseAll() {
    for (auto& entry : pads_) {
        SDL_GameControllerClose(entry.second.device);
    }
    pads_.clear();
}

void Controllers::Open(int deviceIndex) {
    // SDL announces the controllers present at start as arrivals too; one
    // could be announced twice.
    SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(deviceIndex);
    // A negative id means SDL has no device at that index.
    if (id < 0 || pads_.count(id) != 0) {
        return;
    }
    SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex);
    if (controller != nullptr) {
        pads_.emplace(id, Pad{controller, input::Controller(holds_, id)});
    }
}

void Controllers::Close(SDL_JoystickID id) {
    auto found = pads_.find(id);
    if (found == pads_.end()) {
        return;
    }
    SDL_GameControllerClose(found->second.device);
    pads_.erase(found);
    // The device's holds are released once its pad is gone, so no key stays held by an unplugged
    // controller.
    holds_.ReleaseDevice(id);
    keyboard::ControllerRemoved();
}

void Controllers::Button(SDL_JoystickID id, int button, bool down) {
    auto found = pads_.find(id);
    if (found != pads_.end()) {
        found->second.mapped.Button(PadButtonOf(button), down);
    }
}

void Controllers::Stick(SDL_JoystickID id, int axis, int value) {
    auto found = pads_.find(id);
    if (found == pads_.end()) {
        return;
    }
    // Only the left stick counts; the right stick and triggers are ignored.
    if (axis == SDL_CONTROLLER_AXIS_LEFTX) {
        found->second.mapped.StickAcross(StickLean(value));
    } else if (axis == SDL_CONTROLLER_AXIS_LEFTY) {
        found->second.mapped.StickUpDown(StickLean(value));
    }
}

}  // namespace sdl
