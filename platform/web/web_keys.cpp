#include "platform/web/web_keys.h"

#include "platform/platform.h"

namespace web {
namespace {

// The standard gamepad layout's buttons.
constexpr int BUTTON_BOTTOM = 0;
constexpr int BUTTON_RIGHT = 1;
constexpr int BUTTON_BACK = 8;
constexpr int BUTTON_START = 9;
constexpr int BUTTON_DPAD_UP = 12;
constexpr int BUTTON_DPAD_DOWN = 13;
constexpr int BUTTON_DPAD_LEFT = 14;
constexpr int BUTTON_DPAD_RIGHT = 15;

}  // namespace

int GameKeyCode(int keyCode, int location) {
    bool right = location == KEY_LOCATION_RIGHT;
    if ((keyCode >= 'A' && keyCode <= 'Z') || (keyCode >= '0' && keyCode <= '9') ||
        (keyCode >= 112 && keyCode <= 123) || (keyCode >= 96 && keyCode <= 105) ||
        (keyCode >= 33 && keyCode <= 40)) {
        return keyCode;  // letters, digits, F1-F12, the keypad's digits, the arrows and pages
    }
    switch (keyCode) {
        case 8:   // Backspace
        case 9:   // Tab
        case 13:  // Return, and the keypad's Enter
        case 27:  // Escape
        case 32:  // Space
        case 45:  // Insert
        case 46:  // Delete
        case 188:
        case 189:
        case 190:
            return keyCode;
        case 173:  // minus, as some browsers number it
            return 189;
        case 16:
            return right ? 161 : 160;  // Shift
        case 17:
            return right ? 163 : 162;  // Control
        case 18:
            return right ? 165 : 164;  // Alt
        default:
            return 0;
    }
}

int GamepadButtonKey(int button) {
    switch (button) {
        case BUTTON_DPAD_LEFT:
            return 37;
        case BUTTON_DPAD_RIGHT:
            return 39;
        case BUTTON_BOTTOM:
            return 32;
        case BUTTON_START:
            return 80;
        case BUTTON_BACK:
            return 27;
        default:
            return 0;
    }
}

int GamepadButtonPadKey(int button) {
    switch (button) {
        case BUTTON_DPAD_UP:
            return KEY_PAD_UP;
        case BUTTON_DPAD_DOWN:
            return KEY_PAD_DOWN;
        case BUTTON_BOTTOM:
            return KEY_PAD_A;
        case BUTTON_RIGHT:
            return KEY_PAD_B;
        case BUTTON_START:
            return KEY_PAD_START;
        default:
            return 0;
    }
}

int StickDirection(double value) {
    if (value < -STICK_DEAD_ZONE) {
        return -1;
    }
    return value > STICK_DEAD_ZONE ? 1 : 0;
}

int StickAcrossKey(int direction) {
    return GamepadButtonKey(direction < 0 ? BUTTON_DPAD_LEFT : BUTTON_DPAD_RIGHT);
}

int StickUpDownPadKey(int direction) {
    return GamepadButtonPadKey(direction < 0 ? BUTTON_DPAD_UP : BUTTON_DPAD_DOWN);
}

bool IsTypedCharacter(int character) {
    return character >= 32 && character <= 126;
}

}  // namespace web
