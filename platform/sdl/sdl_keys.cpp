/*
 * Translates SDL key symbols into the game's numeric key codes, and SDL controller buttons and
 * stick values into the shared input layout. Ranges are mapped by offset and the rest case by
 * case; anything unlisted falls to 0 or PadButton::OTHER so callers can drop it.
 */
#include "platform/sdl/sdl_keys.h"

#include "platform/platform.h"

namespace sdl {

int GameKeyCode(SDL_Keycode key) {
    if (key >= SDLK_a && key <= SDLK_z) {
        // Letters map to uppercase ASCII, e.g. SDLK_c gives 'A' + 2 = 'C'.
        return 'A' + (key - SDLK_a);
    }
    if (key >= SDLK_0 && key <= SDLK_9) {
        // Digits map to their ASCII digit.
        return '0' + (key - SDLK_0);
    }
    if (key >= SDLK_F1 && key <= SDLK_F12) {
        // F1 through F12 are consecutive in SDL and take consecutive codes from 112, so F5 gives
        // 116.
        return 112 + (key - SDLK_F1);
    }
    switch (key) {
        case SDLK_ESCAPE:
            return 27;
        case SDLK_SPACE:
            return 32;
        case SDLK_RETURN:
            return 13;
        case SDLK_KP_ENTER:
            // Both Enter keys give the same code, so the game cannot tell them apart.
            return 13;
        case SDLK_BACKSPACE:
            return 8;
        case SDLK_TAB:
            return 9;
        case SDLK_LEFT:
            return 37;
        case SDLK_UP:
            return 38;
        case SDLK_RIGHT:
            return 39;
        case SDLK_DOWN:
            return 40;
        case SDLK_LSHIFT:
            return 160;
        case SDLK_RSHIFT:
            return 161;
        case SDLK_LCTRL:
            return 162;
        case SDLK_RCTRL:
            return 163;
        case SDLK_LALT:
            return 164;
        case SDLK_RALT:
            return 165;
        case SDLK_DELETE:
            return 46;
        case SDLK_INSERT:
            return 45;
        case SDLK_HOME:
            return 36;
        case SDLK_END:
            return 35;
        case SDLK_PAGEUP:
            return 33;
        case SDLK_PAGEDOWN:
            return 34;
        case SDLK_KP_0:
            // Keypad digits take 96 to 105 in order.
            return 96;
        case SDLK_KP_1:
            return 97;
        case SDLK_KP_2:
            return 98;
        case SDLK_KP_3:
            return 99;
        case SDLK_KP_4:
            return 100;
        case SDLK_KP_5:
            return 101;
        case SDLK_KP_6:
            return 102;
        case SDLK_KP_7:
            return 103;
        case SDLK_KP_8:
            return 104;
        case SDLK_KP_9:
            return 105;
        case SDLK_MINUS:
            return 189;
        case SDLK_PERIOD:
            return 190;
        case SDLK_COMMA:
            return 188;
        default:
            // Unlisted keys give 0, which the backend drops.
            return 0;
    }
}

input::PadButton PadButtonOf(int button) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_A:
            return input::PadButton::A;
        case SDL_CONTROLLER_BUTTON_B:
            return input::PadButton::B;
        case SDL_CONTROLLER_BUTTON_BACK:
            return input::PadButton::BACK;
        case SDL_CONTROLLER_BUTTON_START:
            return input::PadButton::START;
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
            return input::PadButton::DPAD_UP;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
            return input::PadButton::DPAD_DOWN;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            return input::PadButton::DPAD_LEFT;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            return input::PadButton::DPAD_RIGHT;
        default:
            // Buttons outside the shared layout, such as X, Y and the shoulders, all become OTHER.
            return input::PadButton::OTHER;
    }
}

double StickLean(int value) {
    // Divides by the positive limit, so 32767 gives 1 and 16384 about 0.5.
    return static_cast<double>(value) / 32767.0;
}

}  // namespace sdl
