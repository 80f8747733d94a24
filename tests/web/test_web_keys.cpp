// The browser's keys and gamepad buttons reach the game as the same key
// codes as the desktop's: each case names a key both ways.
#include <SDL.h>
#include <gtest/gtest.h>

#include "platform/sdl/sdl_keys.h"
#include "platform/web/web_keys.h"

namespace {

// Location values as the browser reports them with a key event; only these two and
// web::KEY_LOCATION_RIGHT have names here, and the keypad rows pass 3 as a bare number.
constexpr int LEFT_SIDE = 1;
constexpr int STANDARD = 0;

// One row: the browser's key code and location on one side, the SDL keycode on the other; name
// only labels a failing row.
struct KeyCase {
    const char* name;
    int browserCode;
    int location;
    SDL_Keycode desktopKey;
};

// Each row runs through both translations and the results must match, so the test holds whatever
// number the game gives a key. Rows cover keys that share a browser code and differ only by
// location (16, 17 and 18 for Shift, Control and Alt), two browser codes for minus (189 and 173),
// and keys the game has no code for, where both sides need only agree.
TEST(WebKeys, BrowserKeysGiveTheDesktopsCodes) {
    // Letters and digits use their own character as the browser code, so "A" is 65 and "0" is 48.
    const KeyCase cases[] = {
        {"Escape", 27, STANDARD, SDLK_ESCAPE},
        {"Space", 32, STANDARD, SDLK_SPACE},
        {"Return", 13, STANDARD, SDLK_RETURN},
        {"Backspace", 8, STANDARD, SDLK_BACKSPACE},
        {"Tab", 9, STANDARD, SDLK_TAB},
        {"Left", 37, STANDARD, SDLK_LEFT},
        {"Up", 38, STANDARD, SDLK_UP},
        {"Right", 39, STANDARD, SDLK_RIGHT},
        {"Down", 40, STANDARD, SDLK_DOWN},
        {"A", 'A', STANDARD, SDLK_a},
        {"M", 'M', STANDARD, SDLK_m},
        {"P", 'P', STANDARD, SDLK_p},
        {"X", 'X', STANDARD, SDLK_x},
        {"Z", 'Z', STANDARD, SDLK_z},
        {"0", '0', STANDARD, SDLK_0},
        {"9", '9', STANDARD, SDLK_9},
        {"F1", 112, STANDARD, SDLK_F1},
        {"F12", 123, STANDARD, SDLK_F12},
        {"left Shift", 16, LEFT_SIDE, SDLK_LSHIFT},
        {"right Shift", 16, web::KEY_LOCATION_RIGHT, SDLK_RSHIFT},
        {"left Control", 17, LEFT_SIDE, SDLK_LCTRL},
        {"right Control", 17, web::KEY_LOCATION_RIGHT, SDLK_RCTRL},
        {"left Alt", 18, LEFT_SIDE, SDLK_LALT},
        {"right Alt", 18, web::KEY_LOCATION_RIGHT, SDLK_RALT},
        {"Delete", 46, STANDARD, SDLK_DELETE},
        {"Insert", 45, STANDARD, SDLK_INSERT},
        {"Home", 36, STANDARD, SDLK_HOME},
        {"End", 35, STANDARD, SDLK_END},
        {"Page Up", 33, STANDARD, SDLK_PAGEUP},
        {"Page Down", 34, STANDARD, SDLK_PAGEDOWN},
        {"keypad 0", 96, 3, SDLK_KP_0},
        {"keypad 9", 105, 3, SDLK_KP_9},
        {"minus", 189, STANDARD, SDLK_MINUS},
        {"minus, as Firefox numbers it", 173, STANDARD, SDLK_MINUS},
        {"period", 190, STANDARD, SDLK_PERIOD},
        {"comma", 188, STANDARD, SDLK_COMMA},
        {"Caps Lock, which the game has no code for", 20, STANDARD, SDLK_CAPSLOCK},
        {"Print Screen, likewise", 44, STANDARD, SDLK_PRINTSCREEN},
    };
    // EXPECT rather than ASSERT, so every failing row is reported with its name instead of
    // stopping at the first.
    for (const KeyCase& c : cases) {
        EXPECT_EQ(web::GameKeyCode(c.browserCode, c.location), sdl::GameKeyCode(c.desktopKey))
            << c.name;
    }
}

// Each button is the desktop controller's button of the same place.
TEST(WebKeys, GamepadButtonsAsTheDesktopsController) {
    // standardButton is an index in the browser's standard gamepad layout; desktopButton is an SDL
    // controller button value, compared through sdl::PadButtonOf.
    struct ButtonCase {
        const char* name;
        int standardButton;
        int desktopButton;
    };
    // Indices 4 to 7, 10 and 11 have no row, so their mapping is not checked here.
    const ButtonCase cases[] = {
        {"bottom face button", 0, SDL_CONTROLLER_BUTTON_A},
        {"right face button", 1, SDL_CONTROLLER_BUTTON_B},
        {"left face button", 2, SDL_CONTROLLER_BUTTON_X},
        {"top face button", 3, SDL_CONTROLLER_BUTTON_Y},
        {"Back", 8, SDL_CONTROLLER_BUTTON_BACK},
        {"Start", 9, SDL_CONTROLLER_BUTTON_START},
        {"D-pad up", 12, SDL_CONTROLLER_BUTTON_DPAD_UP},
        {"D-pad down", 13, SDL_CONTROLLER_BUTTON_DPAD_DOWN},
        {"D-pad left", 14, SDL_CONTROLLER_BUTTON_DPAD_LEFT},
        {"D-pad right", 15, SDL_CONTROLLER_BUTTON_DPAD_RIGHT},
    };
    for (const ButtonCase& c : cases) {
        EXPECT_EQ(web::StandardPadButton(c.standardButton), sdl::PadButtonOf(c.desktopButton))
            << c.name;
    }
}

}  // namespace
