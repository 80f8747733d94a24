/*
 * Turns a game controller's buttons and stick into presses and releases of keys in a shared table
 * of holds, and turns text-editing keys into typed characters. Each input may press a play key and
 * a name-entry key, under a holder made of the device and that input. The stick is kept as a
 * direction of -1, 0 or 1 per axis, and only a change of direction presses or releases anything.
 */
#include "platform/input/controller.h"

#include "platform/input/keyboard.h"
#include "platform/platform.h"

namespace input {
namespace {

// Stick inputs of a controller, numbered after its buttons so that the
// stick and a button never share a holder.
constexpr int STICK_LEFT = static_cast<int>(PadButton::OTHER) + 1;
constexpr int STICK_RIGHT = STICK_LEFT + 1;
constexpr int STICK_UP = STICK_LEFT + 2;
constexpr int STICK_DOWN = STICK_LEFT + 3;

}  // namespace

int PadButtonKey(PadButton button) {
    switch (button) {
        case PadButton::DPAD_LEFT:
            return KEY_LEFT;
        case PadButton::DPAD_RIGHT:
            return KEY_RIGHT;
        case PadButton::A:
            return KEY_SPACE;
        case PadButton::START:
            return KEY_P;
        case PadButton::BACK:
            return KEY_ESCAPE;
        default:
            return 0;
    }
}

int PadButtonNameEntryKey(PadButton button) {
    switch (button) {
        case PadButton::DPAD_UP:
            return KEY_PAD_UP;
        case PadButton::DPAD_DOWN:
            return KEY_PAD_DOWN;
        case PadButton::A:
            return KEY_PAD_A;
        case PadButton::B:
            return KEY_PAD_B;
        case PadButton::START:
            return KEY_PAD_START;
        default:
            return 0;
    }
}

// Leans inside the dead zone, its edges included, give 0, so a stick at rest holds no key.
int StickDirection(double lean) {
    if (lean < -STICK_DEAD_ZONE) {
        return -1;
    }
    return lean > STICK_DEAD_ZONE ? 1 : 0;
}

void Controller::Button(PadButton button, bool down) {
    const KeyHolder holder{device_, static_cast<int>(button)};
    // A button may stand for both kinds of key: A presses KEY_SPACE and KEY_PAD_A, while DPAD_UP
    // presses only KEY_PAD_UP.
    for (int key : {PadButtonKey(button), PadButtonNameEntryKey(button)}) {
        if (key == 0) {
            continue;
        }
        if (down) {
            holds_->Press(key, holder);
        } else {
            holds_->Release(key, holder);
        }
    }
}

void Controller::StickAcross(double lean) {
    Stick(leanX_, StickDirection(lean), true);
}

void Controller::StickUpDown(double lean) {
    Stick(leanY_, StickDirection(lean), false);
}

// Clears the remembered directions without releasing the keys they held.
void Controller::ForgetStick() {
    leanX_ = 0;
    leanY_ = 0;
}

void Controller::Stick(int& before, int direction, bool across) {
    // Repeated reports of the same direction do nothing, so a key is never pressed twice by one
    // lean.
    if (direction == before) {
        return;
    }
    // The across axis uses the play keys; the up-down axis uses only the name-entry keys.
    auto key = [across](int way) {
        if (across) {
            return PadButtonKey(way < 0 ? PadButton::DPAD_LEFT : PadButton::DPAD_RIGHT);
        }
        return PadButtonNameEntryKey(way < 0 ? PadButton::DPAD_UP : PadButton::DPAD_DOWN);
    };
    auto holder = [this, across](int way) {
        int input =
            across ? (way < 0 ? STICK_LEFT : STICK_RIGHT) : (way < 0 ? STICK_UP : STICK_DOWN);
        return KeyHolder{device_, input};
    };
    // A swing from one side to the other releases the old direction before pressing the new one:
    // -1 to 1 releases KEY_LEFT, then presses KEY_RIGHT.
    if (before != 0) {
        holds_->Release(key(before), holder(before));
    }
    if (direction != 0) {
        holds_->Press(key(direction), holder(direction));
    }
    before = direction;
}

bool IsTypedCharacter(int character) {
    // Printable ASCII only, space through tilde.
    return character >= 32 && character <= 126;
}

void TypeEditingKey(int key, bool repeat) {
    // A held Return types once, while Backspace types on every repeat as well.
    if (key == KEY_RETURN && !repeat) {
        keyboard::Typed(KEY_RETURN);
    } else if (key == KEY_BACKSPACE) {
        keyboard::Typed(KEY_BACKSPACE);
    }
}

}  // namespace input
