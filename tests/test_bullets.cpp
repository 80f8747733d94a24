// Player bullets: creation, the climb, leaving the top, clearing and drawing.
#include <gtest/gtest.h>

#include <vector>

#include "platform/input/keyboard.h"
#include "platform/platform.h"
#include "playfield/alien.h"
#include "playfield/bullet.h"
#include "playfield/ship.h"
#include "shell/game_state.h"
#include "shell/main_loop.h"
#include "shell/resources.h"
#include "sound/sound_effect.h"
#include "tests/game_fixture.h"

namespace {

// The y of every bullet, in list order.
std::vector<int> Heights() {
    std::vector<int> heights;
    bulletList->ForEach([&](const TBullet* bullet) { heights.push_back(bullet->y); });
    return heights;
}

}  // namespace

using BulletTest = GameFixture;

// With no bullet ever created the list is null, and all three calls must do nothing and draw
// nothing.
TEST_F(BulletTest, BeforeTheFirstShotThereIsNoListAndNothingHappens) {
    TBullet::UpdateAll();
    TBullet::DrawAll();
    TBullet::ClearAll();
    EXPECT_EQ(bulletList, nullptr);
    EXPECT_TRUE(backend->calls.empty());
}

// Every Create plays one fire sound. The list is made once and bullets are appended in call order.
TEST_F(BulletTest, CreateAppendsAndPlaysTheFireSound) {
    TBullet::Create(100, 704);
    ASSERT_NE(bulletList, nullptr);
    ObjectList<TBullet>* list = bulletList;
    EXPECT_EQ(SoundCount(), 1u);
    TBullet::Create(200, 600);
    EXPECT_EQ(bulletList, list);  // made once, then kept
    EXPECT_EQ(SoundCount(), 2u);
    ASSERT_EQ(bulletList->Count(), 2u);
    EXPECT_EQ(bulletList->At(0)->x, 100);
    EXPECT_EQ(bulletList->At(0)->y, 704);
    EXPECT_EQ(bulletList->At(1)->x, 200);
    EXPECT_EQ(bulletList->At(1)->y, 600);
}

// A bullet fired in a tick has already climbed once by the end of that tick, ending at 701. It
// then climbs 3 more per tick.
TEST_F(BulletTest, ABulletFiredInATickEndsItAt701) {
    StartPlaying();
    keyboard::Press(KEY_SPACE, false);
    player->x = 400;
    bool quit = false;
    RunTick(quit);
    ASSERT_NE(bulletList, nullptr);
    ASSERT_EQ(bulletList->Count(), 1u);
    EXPECT_EQ(bulletList->At(0)->x, 400);
    EXPECT_EQ(bulletList->At(0)->y, 701);
    RunTick(quit);
    EXPECT_EQ(bulletList->At(0)->y, 698);
}

TEST_F(BulletTest, EachTickABulletRisesThreePixels) {
    TBullet::Create(300, 704);
    for (int tick = 1; tick <= 50; ++tick) {
        TBullet::UpdateAll();
        ASSERT_EQ(bulletList->At(0)->y, 704 - 3 * tick);
        ASSERT_EQ(bulletList->At(0)->x, 300);
    }
}

// From 704, after 235 climbs y is 704 - 705 = -1, which is kept. The 236th climb gives -4, which
// is removed. The 1000 cap stops a bullet that never leaves.
TEST_F(BulletTest, AFreeBulletIsRemovedOnItsTwoHundredAndThirtySixthUpdate) {
    TBullet::Create(300, 704);
    int updates = 0;
    while (!bulletList->Empty() && updates < 1000) {
        TBullet::UpdateAll();
        ++updates;
    }
    EXPECT_EQ(updates, 236);
}

struct TopCase {
    int y;
    bool stays;
};

TEST_F(BulletTest, ABulletLeavesOnceItIsAboveMinusThree) {
    // After one update: 0 -> -3 stays, 1 -> -2 stays, -1 -> -4 goes.
    const TopCase cases[] = {{3, true}, {1, true}, {0, true}, {-1, false}, {-3, false}};
    for (const TopCase& c : cases) {
        SCOPED_TRACE(c.y);
        TBullet::Create(500, c.y);
        TBullet::UpdateAll();
        EXPECT_EQ(bulletList->Count(), c.stays ? 1u : 0u);
        TBullet::ClearAll();
    }
}

TEST_F(BulletTest, RemovingBulletsAtTheTopLeavesTheOthersMovingInOrder) {
    // First pass: -1 to -4 goes, 100 to 97, 0 to -3 stays, -2 to -5 goes, 50 to 47, 2 to -1.
    // Second pass: -3 to -6 and -1 to -4 go, leaving 94 and 44.
    const int start[] = {-1, 100, 0, -2, 50, 2};
    for (int y : start) {
        TBullet::Create(10, y);
    }
    TBullet::UpdateAll();
    EXPECT_EQ(Heights(), (std::vector<int>{97, -3, 47, -1}));
    TBullet::UpdateAll();
    EXPECT_EQ(Heights(), (std::vector<int>{94, 44}));
}

TEST_F(BulletTest, ClearAllEmptiesTheListAndKeepsIt) {
    for (int i = 0; i < 4; ++i) {
        TBullet::Create(100 + 10 * i, 704);
    }
    ObjectList<TBullet>* list = bulletList;
    TBullet::ClearAll();
    EXPECT_EQ(bulletList, list);
    EXPECT_TRUE(bulletList->Empty());
    TBullet::Create(1, 2);
    EXPECT_EQ(bulletList->Count(), 1u);
}

TEST_F(BulletTest, DrawAllDrawsEveryBulletCentredInListOrder) {
    TBullet::Create(100, 704);
    TBullet::Create(300, 200);
    TBullet::Create(50, -3);
    // Cleared so only DrawAll's calls are counted.
    backend->calls.clear();
    TBullet::DrawAll();
    ASSERT_EQ(backend->calls.size(), 3u);
    // Each bullet is drawn 4 pixels left and 8 up of its position, at full alpha. For example,
    // (50, -3) gives (46, -11).
    const float left[] = {96, 296, 46};
    const float top[] = {696, 192, -11};
    for (size_t i = 0; i < 3; ++i) {
        const DrawCall& call = backend->calls[i];
        EXPECT_EQ(call.kind, DrawCall::SPRITE);
        EXPECT_EQ(call.image, imgBullet);
        EXPECT_EQ(call.frame, 0);
        EXPECT_FLOAT_EQ(call.left, left[i]);
        EXPECT_FLOAT_EQ(call.top, top[i]);
        EXPECT_FLOAT_EQ(call.state.alpha, 1.0f);
    }
}

TEST_F(BulletTest, BulletsKeepFlyingThroughTheGameOverCountdown) {
    StartPlaying();
    // Bullets still climb during the game-over countdown: 500 becomes 497 after one tick.
    TBullet::Create(700, 500);
    gameState = STATE_GAMEOVER;
    gameOverCountdown = GAMEOVER_TICKS;
    player->lives = 0;
    bool quit = false;
    RunTick(quit);
    ASSERT_EQ(bulletList->Count(), 1u);
    EXPECT_EQ(bulletList->At(0)->y, 497);
    // Runs the rest of the countdown, stopping early if the state changes. Leaving game over must
    // have emptied the bullet list.
    for (int tick = 1; tick < GAMEOVER_TICKS && gameState == STATE_GAMEOVER; ++tick) {
        RunTick(quit);
    }
    EXPECT_NE(gameState, STATE_GAMEOVER);
    EXPECT_TRUE(bulletList->Empty());
}
