// The SDL backend's input and start-up as the game meets them: game
// controllers (SDL's virtual joystick under the dummy video driver) holding
// the game's keys alongside the keyboard, the window's focus, and the start
// without a display.
#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>

#include "platform/backend.h"
#include "platform/input/keyboard.h"
#include "platform/sdl/sdl_backend.h"
#include "platform/sdl/sdl_keys.h"
#include "platform/sdl/sdl_process.h"
#include "tests/sdl/virtual_pad.h"

namespace {

// SDL's controller buttons and stick in the shared layout; what they hold
// is input::Controller's.
TEST(SdlKeys, ControllerButtonsAndStickInTheSharedLayout) {
    using input::PadButton;
    struct Case {
        int button;
        PadButton shared;
    };
    for (Case c :
         {Case{SDL_CONTROLLER_BUTTON_A, PadButton::A}, Case{SDL_CONTROLLER_BUTTON_B, PadButton::B},
          Case{SDL_CONTROLLER_BUTTON_BACK, PadButton::BACK},
          Case{SDL_CONTROLLER_BUTTON_START, PadButton::START},
          Case{SDL_CONTROLLER_BUTTON_DPAD_UP, PadButton::DPAD_UP},
          Case{SDL_CONTROLLER_BUTTON_DPAD_DOWN, PadButton::DPAD_DOWN},
          Case{SDL_CONTROLLER_BUTTON_DPAD_LEFT, PadButton::DPAD_LEFT},
          Case{SDL_CONTROLLER_BUTTON_DPAD_RIGHT, PadButton::DPAD_RIGHT},
          Case{SDL_CONTROLLER_BUTTON_X, PadButton::OTHER},
          Case{SDL_CONTROLLER_BUTTON_GUIDE, PadButton::OTHER},
          Case{SDL_CONTROLLER_BUTTON_INVALID, PadButton::OTHER}}) {
        EXPECT_EQ(sdl::PadButtonOf(c.button), c.shared) << c.button;
    }
    // The dead zone ends at 10000 of the axis's 32767.
    struct Lean {
        int value;
        int direction;
    };
    for (Lean lean : {Lean{-32768, -1}, Lean{-10001, -1}, Lean{-10000, 0}, Lean{0, 0},
                      Lean{10000, 0}, Lean{10001, 1}, Lean{32767, 1}}) {
        EXPECT_EQ(input::StickDirection(sdl::StickLean(lean.value)), lean.direction) << lean.value;
    }
}

class SdlInput : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        keyboard::Flush();
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_JOYSTICK), 0) << SDL_GetError();
        backend.reset(CreateSdlBackend());
        InstallBackend(backend.get());
    }
    void TearDown() override {
        pads.clear();
        sdl::StopSdl();
    }
    // Each takes in the arrival at once, as a running game would before a
    // button could be pressed.
    void StartBackend() {
        backend->Modes();
        backend->PumpEvents();
    }
    VirtualPad& PlugIn() {
        pads.push_back(std::make_unique<VirtualPad>());
        backend->PumpEvents();
        return *pads.back();
    }
    static void Window(SDL_WindowEventID what) {
        SDL_Event event;
        SDL_zero(event);
        event.type = SDL_WINDOWEVENT;
        event.window.event = static_cast<Uint8>(what);
        SDL_PushEvent(&event);
    }
    static void Keyboard(SDL_Keycode key, SDL_Scancode scancode, bool down) {
        SDL_Event event;
        SDL_zero(event);
        event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        event.key.keysym.sym = key;
        event.key.keysym.scancode = scancode;
        SDL_PushEvent(&event);
    }

    std::unique_ptr<Backend> backend;
    std::vector<std::unique_ptr<VirtualPad>> pads;
};

TEST_F(SdlInput, ControllersPresentAtStartOrPluggedInLaterHoldTheGamesKeys) {
    VirtualPad& atStart = PlugIn();
    StartBackend();
    struct Case {
        int button;
        int key;
    };
    for (Case c :
         {Case{SDL_CONTROLLER_BUTTON_A, KEY_SPACE}, Case{SDL_CONTROLLER_BUTTON_START, KEY_P},
          Case{SDL_CONTROLLER_BUTTON_BACK, KEY_ESCAPE},
          Case{SDL_CONTROLLER_BUTTON_DPAD_LEFT, KEY_LEFT},
          Case{SDL_CONTROLLER_BUTTON_DPAD_RIGHT, KEY_RIGHT}}) {
        atStart.Button(c.button, true);
        EXPECT_TRUE(KeyDown(c.key)) << c.button;
        EXPECT_EQ(KeyHit(c.key), 1) << c.button;
        atStart.Button(c.button, false);
        EXPECT_FALSE(KeyDown(c.key)) << c.button;
        EXPECT_EQ(KeyHit(c.key), 0) << c.button;
    }

    VirtualPad& later = PlugIn();
    later.LeftStick(-30000);
    EXPECT_TRUE(KeyDown(KEY_LEFT));
    later.LeftStick(-5000);  // back inside the dead zone
    EXPECT_FALSE(KeyDown(KEY_LEFT));
    later.LeftStick(30000);
    EXPECT_TRUE(KeyDown(KEY_RIGHT));
    EXPECT_FALSE(KeyDown(KEY_LEFT));
    EXPECT_EQ(KeyHit(KEY_LEFT), 1);
    EXPECT_EQ(KeyHit(KEY_RIGHT), 1);

    // Pulled out while holding: nothing stays held.
    later.Button(SDL_CONTROLLER_BUTTON_A, true);
    EXPECT_TRUE(KeyDown(KEY_SPACE));
    later.Unplug();
    EXPECT_FALSE(KeyDown(KEY_SPACE));
    EXPECT_FALSE(KeyDown(KEY_RIGHT));
}

TEST_F(SdlInput, AKeyHeldOnKeyboardAndControllerIsLetGoOnlyWhenBothLetGo) {
    StartBackend();
    VirtualPad& pad = PlugIn();

    Keyboard(SDLK_SPACE, SDL_SCANCODE_SPACE, true);
    pad.Button(SDL_CONTROLLER_BUTTON_A, true);
    EXPECT_EQ(KeyHit(KEY_SPACE), 2);
    pad.Button(SDL_CONTROLLER_BUTTON_A, false);
    EXPECT_TRUE(KeyDown(KEY_SPACE));
    Keyboard(SDLK_SPACE, SDL_SCANCODE_SPACE, false);
    EXPECT_FALSE(KeyDown(KEY_SPACE));

    pad.Button(SDL_CONTROLLER_BUTTON_START, true);
    Keyboard(SDLK_p, SDL_SCANCODE_P, true);
    Keyboard(SDLK_p, SDL_SCANCODE_P, false);
    EXPECT_TRUE(KeyDown(KEY_P));
    pad.Button(SDL_CONTROLLER_BUTTON_START, false);
    EXPECT_FALSE(KeyDown(KEY_P));

    // The D-pad and the stick of one controller hold Left together.
    pad.Button(SDL_CONTROLLER_BUTTON_DPAD_LEFT, true);
    pad.LeftStick(-30000);
    pad.Button(SDL_CONTROLLER_BUTTON_DPAD_LEFT, false);
    EXPECT_TRUE(KeyDown(KEY_LEFT));
    pad.LeftStick(0);
    EXPECT_FALSE(KeyDown(KEY_LEFT));

    // A flush lets go of a held button until it is pressed anew.
    pad.Button(SDL_CONTROLLER_BUTTON_A, true);
    EXPECT_TRUE(KeyDown(KEY_SPACE));
    FlushKeys();
    EXPECT_FALSE(KeyDown(KEY_SPACE));
    EXPECT_EQ(KeyHit(KEY_SPACE), 0);
    pad.Button(SDL_CONTROLLER_BUTTON_A, false);
    EXPECT_FALSE(KeyDown(KEY_SPACE));
    pad.Button(SDL_CONTROLLER_BUTTON_A, true);
    EXPECT_TRUE(KeyDown(KEY_SPACE));
    EXPECT_EQ(KeyHit(KEY_SPACE), 1);
}

TEST_F(SdlInput, NameEntryButtonsHoldTheirCodesAndTheStickStepsOncePerPush) {
    StartBackend();
    VirtualPad& pad = PlugIn();
    // A holds Space and its name-entry code; Start holds P and its own.
    pad.Button(SDL_CONTROLLER_BUTTON_A, true);
    EXPECT_TRUE(KeyDown(KEY_SPACE));
    EXPECT_TRUE(KeyDown(KEY_PAD_A));
    pad.Button(SDL_CONTROLLER_BUTTON_A, false);
    EXPECT_FALSE(KeyDown(KEY_SPACE));
    EXPECT_FALSE(KeyDown(KEY_PAD_A));
    pad.Button(SDL_CONTROLLER_BUTTON_START, true);
    backend->PumpEvents();
    pad.Button(SDL_CONTROLLER_BUTTON_START, false);
    pad.Button(SDL_CONTROLLER_BUTTON_B, true);
    pad.Button(SDL_CONTROLLER_BUTTON_DPAD_DOWN, true);
    EXPECT_EQ(KeyHit(KEY_P), 1);
    EXPECT_EQ(KeyHit(KEY_PAD_START), 1);
    EXPECT_EQ(KeyHit(KEY_PAD_B), 1);
    EXPECT_EQ(KeyHit(KEY_PAD_DOWN), 1);
    EXPECT_EQ(KeyHit(KEY_PAD_A), 1);

    // The keyboard's keys hold none of the pad's codes.
    Keyboard(SDLK_UP, SDL_SCANCODE_UP, true);
    Keyboard(SDLK_SPACE, SDL_SCANCODE_SPACE, true);
    Keyboard(SDLK_p, SDL_SCANCODE_P, true);
    Keyboard(SDLK_b, SDL_SCANCODE_B, true);
    EXPECT_EQ(KeyHit(KEY_UP), 1);
    for (int code : {KEY_PAD_UP, KEY_PAD_A, KEY_PAD_START, KEY_PAD_B}) {
        EXPECT_EQ(KeyHit(code), 0) << code;
    }

    // Up is negative on the stick; each push out of the dead zone is one hit,
    // however long it stays there.
    for (int y : {-30000, -31000, -32000, 0, -30000, -5000}) {
        pad.LeftStickUpDown(static_cast<Sint16>(y));
        backend->PumpEvents();
    }
    EXPECT_EQ(KeyHit(KEY_PAD_UP), 2);
    pad.LeftStickUpDown(30000);
    EXPECT_EQ(KeyHit(KEY_PAD_DOWN), 1);
    KeyDown(KEY_PAD_UP);  // reads the earlier pushes, which it had not seen
    EXPECT_FALSE(KeyDown(KEY_PAD_UP));
    // Held by the stick and the D-pad: let go only when both let go.
    pad.Button(SDL_CONTROLLER_BUTTON_DPAD_DOWN, false);
    EXPECT_TRUE(KeyDown(KEY_PAD_DOWN));
    pad.LeftStickUpDown(0);
    EXPECT_FALSE(KeyDown(KEY_PAD_DOWN));
    // The stick's sideways lean is unchanged: the arrow keys, not these codes.
    pad.LeftStick(-30000);
    EXPECT_TRUE(KeyDown(KEY_LEFT));
    EXPECT_EQ(KeyHit(KEY_PAD_UP) + KeyHit(KEY_PAD_DOWN), 0);
}

TEST_F(SdlInput, UnpluggingAControllerIsToldOncePluggingInIsNot) {
    StartBackend();
    EXPECT_EQ(ControllersRemoved(), 0);
    VirtualPad& first = PlugIn();
    PlugIn();
    EXPECT_EQ(ControllersRemoved(), 0);
    first.Button(SDL_CONTROLLER_BUTTON_A, true);
    first.Unplug();
    EXPECT_EQ(ControllersRemoved(), 1);
    EXPECT_EQ(ControllersRemoved(), 0);
    EXPECT_FALSE(KeyDown(KEY_PAD_A));
    pads.back()->Unplug();
    FlushKeys();  // a flush forgets it, as it forgets keys
    EXPECT_EQ(ControllersRemoved(), 0);
}

TEST_F(SdlInput, TextInputIsOffUntilAskedFor) {
    StartBackend();
    EXPECT_FALSE(SDL_IsTextInputActive());
    TextInput(true);
    EXPECT_TRUE(SDL_IsTextInputActive());
    TextInput(false);
    EXPECT_FALSE(SDL_IsTextInputActive());
    // Asked before SDL starts: kept until it does.
    sdl::StopSdl();
    backend.reset(CreateSdlBackend());
    InstallBackend(backend.get());
    TextInput(true);
    StartBackend();
    EXPECT_TRUE(SDL_IsTextInputActive());
}

TEST_F(SdlInput, LosingTheFocusOrBeingMinimisedIsToldAndLetsGoOfEveryKey) {
    StartBackend();
    VirtualPad& pad = PlugIn();
    Keyboard(SDLK_LEFT, SDL_SCANCODE_LEFT, true);
    pad.Button(SDL_CONTROLLER_BUTTON_A, true);
    EXPECT_TRUE(KeyDown(KEY_LEFT));
    EXPECT_TRUE(KeyDown(KEY_SPACE));
    EXPECT_TRUE(AppHasFocus());

    Window(SDL_WINDOWEVENT_FOCUS_LOST);
    EXPECT_FALSE(KeyDown(KEY_LEFT));
    EXPECT_FALSE(KeyDown(KEY_SPACE));
    EXPECT_FALSE(AppHasFocus());
    Window(SDL_WINDOWEVENT_FOCUS_GAINED);
    KeyDown(KEY_LEFT);
    EXPECT_TRUE(AppHasFocus());

    Window(SDL_WINDOWEVENT_MINIMIZED);
    KeyDown(KEY_LEFT);
    EXPECT_FALSE(AppHasFocus());
    Window(SDL_WINDOWEVENT_RESTORED);
    KeyDown(KEY_LEFT);
    EXPECT_TRUE(AppHasFocus());
}

TEST(SdlDisplay, TheMessageNamesTheDisplayAndGivesSdlsReason) {
    EXPECT_EQ(sdl::NoDisplayMessage(nullptr, "", "no video"),
              "Cannot reach a display: neither DISPLAY nor WAYLAND_DISPLAY is set (no video)");
    EXPECT_EQ(sdl::NoDisplayMessage(":3", nullptr, "x11 not available"),
              "Cannot reach the display \":3\" (x11 not available)");
    EXPECT_EQ(sdl::NoDisplayMessage(":3", "wayland-1", ""),
              "Cannot reach the display \":3\" or the Wayland display \"wayland-1\"");
}

TEST(SdlDisplay, WithoutADisplayStartUpEndsWithTheMessageNotAnUnseenWindow) {
    if (access("/dev/dri", F_OK) == 0) {
        GTEST_SKIP() << "this machine may show the game on its console";
    }
    auto start = [] {
        unsetenv("SDL_VIDEODRIVER");
        unsetenv("WAYLAND_DISPLAY");
        unsetenv("XDG_RUNTIME_DIR");
        setenv("DISPLAY", ":4242", 1);
        std::unique_ptr<Backend> backend(CreateSdlBackend());
        backend->Modes();
        std::exit(0);
    };
    EXPECT_EXIT(start(), ::testing::ExitedWithCode(1),
                "Quorvex: Cannot reach the display \":4242\" \\(.+\\)");
}

}  // namespace
