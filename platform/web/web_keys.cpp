/*
 * Translates browser key codes and standard-layout gamepad button indices into the game's key
 * codes and PadButton values. Keys the game does not use become 0, and unlisted buttons become
 * OTHER.
 */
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

// Most codes pass through unchanged; only minus and the modifiers are renumbered, and any unlisted
// key gives 0.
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
            // So both numberings of minus arrive as 189.
            return 189;
        // The location picks the side: left Shift is 160 and right Shift 161, and Control and Alt
        // follow in pairs up to 165.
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

// Buttons 0, 1, 8, 9 and 12 to 15 have a meaning; every other index gives OTHER.
input::PadButton StandardPadButton(int button) {
    switch (button) {
        case BUTTON_BOTTOM:
            return input::PadButton::A;
        case BUTTON_RIGHT:
            return input::PadButton::B;
        case BUTTON_BACK:
            return input::PadButton::BACK;
        case BUTTON_START:
            return input::PadButton::START;
        case BUTTON_DPAD_UP:
            return input::PadButton::DPAD_UP;
        case BUTTON_DPAD_DOWN:
            return input::PadButton::DPAD_DOWN;
        case BUTTON_DPAD_LEFT:
            return input::PadButton::DPAD_LEFT;
        case BUTTON_DPAD_RIGHT:
            return input::PadButton::DPAD_RIGHT;
        default:
            return input::PadButton::OTHER;
    }
}

}  // namespace web
