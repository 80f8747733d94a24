// What a game controller holds among the game's keys, shared by the desktop
// and the browser: read back from the shared keyboard state.
#include <gtest/gtest.h>

#include "platform/input/controller.h"
#include "platform/input/key_holds.h"
#include "platform/input/keyboard.h"
#include "platform/platform.h"

namespace {

using input::PadButton;

constexpr int PAD = 3;  // a controller's device number

class ControllerMapping : public ::testing::Test {
protected:
    void SetUp() override { keyboard::Flush(); }
    void TearDown() override { keyboard::Flush(); }

    // Held now: a tap nobody looked at yet is read first, as it would read
    // as down once.
    static bool Held(int key) {
        keyboard::Down(key);
        return keyboard::Down(key);
    }

    input::KeyHolds holds;
    input::Controller pad{holds, PAD};
};

TEST_F(ControllerMapping, EachButtonHoldsItsKeyAndItsNameEntryCode) {
    struct Case {
        PadButton button;
        int key;
        int nameEntryKey;
    };
    for (Case c :
         {Case{PadButton::A, KEY_SPACE, KEY_PAD_A}, Case{PadButton::B, 0, KEY_PAD_B},
          Case{PadButton::BACK, KEY_ESCAPE, 0}, Case{PadButton::START, KEY_P, KEY_PAD_START},
          Case{PadButton::DPAD_UP, 0, KEY_PAD_UP}, Case{PadButton::DPAD_DOWN, 0, KEY_PAD_DOWN},
          Case{PadButton::DPAD_LEFT, KEY_LEFT, 0}, Case{PadButton::DPAD_RIGHT, KEY_RIGHT, 0},
          Case{PadButton::OTHER, 0, 0}}) {
        const int button = static_cast<int>(c.button);
        EXPECT_EQ(input::PadButtonKey(c.button), c.key) << button;
        EXPECT_EQ(input::PadButtonNameEntryKey(c.button), c.nameEntryKey) << button;
        pad.Button(c.button, true);
        for (int key : {c.key, c.nameEntryKey}) {
            if (key != 0) {
                EXPECT_TRUE(Held(key)) << button << ": " << key;
            }
        }
        pad.Button(c.button, false);
        for (int key : {c.key, c.nameEntryKey}) {
            if (key != 0) {
                EXPECT_FALSE(Held(key)) << button << ": " << key;
            }
        }
    }
}

TEST_F(ControllerMapping, TheDeadZoneIsAThirdOfTheStickTravel) {
    const double edge = input::STICK_DEAD_ZONE;
    EXPECT_NEAR(edge, 0.305, 0.001);
    struct Lean {
        double lean;
        int direction;
    };
    for (Lean l : {Lean{-1.0, -1}, Lean{-edge - 1e-6, -1}, Lean{-edge, 0}, Lean{0.0, 0},
                   Lean{edge, 0}, Lean{edge + 1e-6, 1}, Lean{1.0, 1}}) {
        EXPECT_EQ(input::StickDirection(l.lean), l.direction) << l.lean;
    }
}

// Sideways the stick holds the arrow keys; up and down it steps the name
// entry once per push out of the dead zone, however long it stays there.
TEST_F(ControllerMapping, TheStickHoldsArrowsAndStepsNameEntryOncePerPush) {
    for (double y : {-0.9, -0.95, -1.0, 0.0, -0.9, -0.1}) {
        pad.StickUpDown(y);
    }
    EXPECT_EQ(keyboard::Hit(KEY_PAD_UP), 2);
    EXPECT_FALSE(Held(KEY_PAD_UP));
    pad.StickUpDown(0.9);
    EXPECT_TRUE(Held(KEY_PAD_DOWN));
    // Straight from down to up lets go of down.
    pad.StickUpDown(-0.9);
    EXPECT_FALSE(Held(KEY_PAD_DOWN));
    EXPECT_TRUE(Held(KEY_PAD_UP));
    pad.StickUpDown(0.0);

    pad.StickAcross(-0.5);
    EXPECT_TRUE(Held(KEY_LEFT));
    // Held by the stick and the D-pad: let go only when both let go.
    pad.Button(PadButton::DPAD_LEFT, true);
    pad.StickAcross(0.0);
    EXPECT_TRUE(Held(KEY_LEFT));
    pad.Button(PadButton::DPAD_LEFT, false);
    EXPECT_FALSE(Held(KEY_LEFT));
    pad.StickAcross(0.5);
    EXPECT_TRUE(Held(KEY_RIGHT));
    EXPECT_EQ(keyboard::Hit(KEY_PAD_UP) + keyboard::Hit(KEY_PAD_DOWN), 2);
}

// After a focus loss every hold is gone; a stick still leaning counts as a
// new push once it is moved, not as still held.
TEST_F(ControllerMapping, AForgottenStickPushesAgain) {
    pad.StickAcross(0.9);
    EXPECT_EQ(keyboard::Hit(KEY_RIGHT), 1);
    holds.ReleaseAll();
    pad.ForgetStick();
    EXPECT_FALSE(Held(KEY_RIGHT));
    pad.StickAcross(0.95);
    EXPECT_TRUE(Held(KEY_RIGHT));
    EXPECT_EQ(keyboard::Hit(KEY_RIGHT), 1);
}

TEST_F(ControllerMapping, OnlyPrintableAsciiIsTyped) {
    for (int c : {' ', 'A', 'z', '0', '~'}) {
        EXPECT_TRUE(input::IsTypedCharacter(c)) << c;
    }
    for (int c : {0, 8, 13, 31, 127, 0xE9, -23}) {
        EXPECT_FALSE(input::IsTypedCharacter(c)) << c;
    }
}

// Return types once per press, Backspace on every repeat; other keys type
// nothing by themselves.
TEST_F(ControllerMapping, ReturnAndBackspaceAreTypedByTheirKeys) {
    input::TypeEditingKey(KEY_RETURN, false);
    input::TypeEditingKey(KEY_RETURN, true);
    input::TypeEditingKey(KEY_BACKSPACE, false);
    input::TypeEditingKey(KEY_BACKSPACE, true);
    input::TypeEditingKey(KEY_SPACE, false);
    input::TypeEditingKey(KEY_P, false);
    EXPECT_EQ(keyboard::NextChar(), KEY_RETURN);
    EXPECT_EQ(keyboard::NextChar(), KEY_BACKSPACE);
    EXPECT_EQ(keyboard::NextChar(), KEY_BACKSPACE);
    EXPECT_EQ(keyboard::NextChar(), 0);
}

}  // namespace
