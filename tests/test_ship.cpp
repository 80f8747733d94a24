// The player's ship: keys, edges, the fire rhythm, being hit, coming back
// shielded, and how it is drawn.
#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

#include "platform/input/keyboard.h"
#include "platform/platform.h"
#include "playfield/bullet.h"
#include "playfield/explosion.h"
#include "playfield/ship.h"
#include "shell/game_state.h"
#include "shell/resources.h"
#include "sound/sound_effect.h"
#include "tests/game_fixture.h"

namespace {

// Feeds each key straight to the keyboard layer as a fresh press (false means it is not an
// auto-repeat), so Update sees it held without any backend.
void Hold(std::initializer_list<int> keys) {
    for (int key : keys) {
        keyboard::Press(key, false);
    }
}

void Let(std::initializer_list<int> keys) {
    for (int key : keys) {
        keyboard::Release(key);
    }
}

// Keeps only the sprite calls that drew the ship image, so the ship's draw can be picked out among
// the others recorded.
std::vector<DrawCall> ShipDraws(const std::vector<DrawCall>& calls) {
    std::vector<DrawCall> found;
    for (const DrawCall& call : calls) {
        if (call.kind == DrawCall::SPRITE && call.image == imgShip) {
            found.push_back(call);
        }
    }
    return found;
}

}  // namespace

// Each test begins after StartPlaying, with the ship at 512, 720, as the tests that never set x
// expect.
class ShipTest : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        StartPlaying();
    }
};

TEST_F(ShipTest, ResetStartsAGameInTheMiddleOfItsRow) {
    player->x = 100;
    player->score = 4321;
    player->lives = 1;
    player->invulnerable = 50;
    player->respawnDelay = 20;
    fireCooldown = 33;
    // Reset gives a new game's values: centred at 512 on row 720, no score, three lives, no shield
    // and no wait.
    player->Reset();
    EXPECT_EQ(player->x, 512);
    EXPECT_EQ(player->y, 720);
    EXPECT_EQ(player->score, 0);
    EXPECT_EQ(player->lives, 3);
    EXPECT_EQ(player->invulnerable, 0);
    EXPECT_EQ(player->respawnDelay, 0);
    EXPECT_EQ(fireCooldown, 33);  // the fire rhythm is not part of a new game
}

TEST_F(ShipTest, AFreshShipHoldsTheConstructedValues) {
    TShip fresh;
    EXPECT_EQ(fresh.x, 0);
    EXPECT_EQ(fresh.y, 0);
    EXPECT_EQ(fresh.score, 0);
    EXPECT_EQ(fresh.lives, 0);
    EXPECT_EQ(fresh.invulnerable, 0);
    EXPECT_EQ(fresh.respawnDelay, 0);
}

struct SteeringCase {
    const char* name;
    std::vector<int> keys;
    int step;
};

TEST_F(ShipTest, KeysSteerTheShip) {
    // Right and X each add 2 to x per tick, Left and Z each take 2 off, and the steps add up:
    // Right, X and Left give 2 + 2 - 2 = 2.
    const SteeringCase cases[] = {
        {"nothing", {}, 0},
        {"Right", {KEY_RIGHT}, 2},
        {"X", {KEY_X}, 2},
        {"Left", {KEY_LEFT}, -2},
        {"Z", {KEY_Z}, -2},
        {"Right and X", {KEY_RIGHT, KEY_X}, 4},
        {"Left and Z", {KEY_LEFT, KEY_Z}, -4},
        {"Left and Right cancel", {KEY_LEFT, KEY_RIGHT}, 0},
        {"Z and X cancel", {KEY_Z, KEY_X}, 0},
        {"Right and Z cancel", {KEY_RIGHT, KEY_Z}, 0},
        {"all four", {KEY_LEFT, KEY_RIGHT, KEY_Z, KEY_X}, 0},
        {"Right, X and Left", {KEY_RIGHT, KEY_X, KEY_LEFT}, 2},
        {"Left, Z and X", {KEY_LEFT, KEY_Z, KEY_X}, -2},
    };
    for (const SteeringCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the previous case's keys; each key is then pressed anew, since a key held across
        // a flush reads as up until pressed again.
        keyboard::Flush();
        for (int key : c.keys) {
            keyboard::Press(key, false);
        }
        // From 500, two steps of at most 4 stay well inside the edges, and the second Update shows
        // the step does not grow.
        player->x = 500;
        player->Update();
        EXPECT_EQ(player->x, 500 + c.step);
        player->Update();
        EXPECT_EQ(player->x, 500 + 2 * c.step);
        EXPECT_EQ(player->y, 720);
    }
}

struct EdgeCase {
    const char* name;
    int startX;
    std::vector<int> keys;
    int ticks;
    int endX;
};

TEST_F(ShipTest, TheShipStopsAtEitherEdge) {
    // x is clamped to 32 through 992 after the move: from 34 a step of -4 would give 30 and stops
    // at 32, and from 990 a step of +4 would give 994 and stops at 992.
    const EdgeCase cases[] = {
        {"left, one key", 40, {KEY_LEFT}, 10, 32},
        {"left, both keys from an odd step", 34, {KEY_LEFT, KEY_Z}, 1, 32},
        {"left, already there", 32, {KEY_Z}, 3, 32},
        {"right, one key", 980, {KEY_X}, 10, 992},
        {"right, both keys from an odd step", 990, {KEY_RIGHT, KEY_X}, 1, 992},
        {"right, long push", 512, {KEY_RIGHT, KEY_X}, 400, 992},
        {"left, long push", 512, {KEY_LEFT, KEY_Z}, 400, 32},
    };
    for (const EdgeCase& c : cases) {
        SCOPED_TRACE(c.name);
        keyboard::Flush();
        for (int key : c.keys) {
            keyboard::Press(key, false);
        }
        player->x = c.startX;
        for (int tick = 0; tick < c.ticks; ++tick) {
            player->Update();
            // Checked on every tick, so the ship never passes an edge even for one tick.
            ASSERT_GE(player->x, 32);
            ASSERT_LE(player->x, 992);
        }
        EXPECT_EQ(player->x, c.endX);
    }
}

TEST_F(ShipTest, HeldSpaceFiresAtOnceThenEverySeventySixthTick) {
    // A shot sets fireCooldown to 75 and each later tick takes one off; ticks 2 to 76 bring it
    // from 75 to 0, and tick 77 fires, so shots come on ticks 1, 77, 153 and 229.
    Hold({KEY_SPACE});
    std::vector<int> firedOn;
    for (int tick = 1; tick <= 230; ++tick) {
        size_t before = BulletCount();
        player->Update();
        if (BulletCount() != before) {
            firedOn.push_back(tick);
        }
    }
    EXPECT_EQ(firedOn, (std::vector<int>{1, 77, 153, 229}));
    ASSERT_NE(bulletList, nullptr);
    bulletList->ForEach([](const TBullet* bullet) {
        // The ship never moves here, so each bullet leaves from x 512, 16 above the ship's row.
        EXPECT_EQ(bullet->x, 512);
        EXPECT_EQ(bullet->y, 704);
    });
}

TEST_F(ShipTest, LettingGoForOneTickReArmsTheFire) {
    Hold({KEY_SPACE});
    player->Update();  // fires
    for (int tick = 0; tick < 10; ++tick) {
        player->Update();
    }
    EXPECT_EQ(fireCooldown, 65);
    EXPECT_EQ(BulletCount(), 1u);

    Let({KEY_SPACE});
    // One tick with Space up sets the cooldown straight to 0 (65 goes to 0, not 64), so the next
    // held tick fires at once and sets it to 75 again.
    player->Update();
    EXPECT_EQ(fireCooldown, 0);
    EXPECT_EQ(BulletCount(), 1u);

    Hold({KEY_SPACE});
    player->Update();
    EXPECT_EQ(BulletCount(), 2u);
    EXPECT_EQ(fireCooldown, 75);
}

TEST_F(ShipTest, TheBulletLeavesFromWhereTheShipHasJustMoved) {
    Hold({KEY_SPACE, KEY_RIGHT, KEY_X});
    player->x = 300;
    // The ship moves 4 first and only then fires, so the bullet starts at 304, not 300.
    player->Update();
    ASSERT_EQ(BulletCount(), 1u);
    EXPECT_EQ(bulletList->At(0)->x, 304);
    EXPECT_EQ(bulletList->At(0)->y, 704);
}

TEST_F(ShipTest, WhileWaitingToComeBackNothingMovesAndTheCountersHold) {
    Hold({KEY_RIGHT, KEY_X, KEY_SPACE});
    player->x = 512;
    player->respawnDelay = 5;
    player->invulnerable = 375;
    fireCooldown = 40;
    // While respawnDelay is above 0, each Update only takes one off it: the ship, the shield and
    // the cooldown stay frozen, and Space fires nothing.
    for (int tick = 1; tick <= 5; ++tick) {
        player->Update();
        EXPECT_EQ(player->respawnDelay, 5 - tick);
        EXPECT_EQ(player->x, 512);
        EXPECT_EQ(player->invulnerable, 375);
        EXPECT_EQ(fireCooldown, 40);
    }
    EXPECT_EQ(BulletCount(), 0u);

    // Back in play: the countdown goes on from where it stood.
    player->Update();
    // The first tick after the wait moves by 4 and takes one off both counters; a cooldown of 39
    // still blocks the shot.
    EXPECT_EQ(player->x, 516);
    EXPECT_EQ(fireCooldown, 39);
    EXPECT_EQ(player->invulnerable, 374);
    EXPECT_EQ(BulletCount(), 0u);
}

TEST_F(ShipTest, TheShieldCountsDownInPlayAndStopsAtZero) {
    player->invulnerable = 3;
    player->Update();
    EXPECT_EQ(player->invulnerable, 2);
    player->Update();
    player->Update();
    EXPECT_EQ(player->invulnerable, 0);
    player->Update();
    EXPECT_EQ(player->invulnerable, 0);
}

TEST_F(ShipTest, AHitWithLivesLeftExplodesAndComesBackShielded) {
    player->x = 300;
    size_t soundsBefore = SoundCount();
    // A hit with lives left costs one life, puts the ship back at 512, 720, keeps it away for 75
    // ticks and gives it 375 ticks of shield.
    player->Hit();
    EXPECT_EQ(player->lives, 2);
    EXPECT_EQ(player->x, 512);
    EXPECT_EQ(player->y, 720);
    EXPECT_EQ(player->respawnDelay, 75);
    EXPECT_EQ(player->invulnerable, 375);
    EXPECT_EQ(gameOverCountdown, 0);
    EXPECT_EQ(SoundCount(), soundsBefore + 1);

    // The explosions sit at x - 16, x and x + 16 of where the ship was hit (300), though the ship
    // has already been moved back to 512.
    ASSERT_EQ(ExplosionCount(), 3u);
    const int expectedX[] = {284, 300, 316};
    for (size_t i = 0; i < 3; ++i) {
        const TExplosion* explosion = explosionList->At(i);
        EXPECT_EQ(explosion->x, expectedX[i]);
        EXPECT_EQ(explosion->y, 720);
        EXPECT_EQ(explosion->dx, 0);
        EXPECT_EQ(explosion->frame, 0);
    }
}

TEST_F(ShipTest, TheShipReturnsAfterSeventyFiveTicks) {
    player->Hit();
    for (int tick = 0; tick < 74; ++tick) {
        player->Update();
    }
    // The shield holds at 375 through the whole wait, including the tick that ends it; only the
    // tick after begins the countdown.
    EXPECT_EQ(player->respawnDelay, 1);
    player->Update();
    EXPECT_EQ(player->respawnDelay, 0);
    EXPECT_EQ(player->invulnerable, 375);
    player->Update();
    EXPECT_EQ(player->invulnerable, 374);
}

TEST_F(ShipTest, AHitOnTheLastLifeEndsTheGameWhereTheShipStood) {
    player->lives = 1;
    player->x = 300;
    player->invulnerable = 7;
    size_t soundsBefore = SoundCount();
    // On the last life the game-over countdown starts at 1 and the ship stays put, with no wait
    // and its shield untouched, yet the explosions and the sound still come.
    player->Hit();
    EXPECT_EQ(player->lives, 0);
    EXPECT_EQ(gameOverCountdown, 1);
    EXPECT_EQ(player->x, 300);
    EXPECT_EQ(player->respawnDelay, 0);
    EXPECT_EQ(player->invulnerable, 7);
    EXPECT_EQ(ExplosionCount(), 3u);
    EXPECT_EQ(SoundCount(), soundsBefore + 1);
}

TEST_F(ShipTest, HitIgnoresTheShield) {
    player->invulnerable = 200;
    // Hit does not check the shield: a life is lost anyway and the shield is set back to 375.
    player->Hit();
    EXPECT_EQ(player->lives, 2);
    EXPECT_EQ(player->invulnerable, 375);
}

struct AlphaCase {
    int invulnerable;
    float alpha;
};

TEST_F(ShipTest, DrawFadesTheShieldedShipInAndRestoresTheAlpha) {
    // Alpha is 1 with no shield, 0.5 from 100 ticks up, and 1 - n / 200 below that: 99 gives
    // 0.505, 50 gives 0.75 and 1 gives 0.995.
    const AlphaCase cases[] = {
        {0, 1.0f},    {375, 0.5f}, {101, 0.5f}, {100, 0.5f},
        {99, 0.505f}, {50, 0.75f}, {20, 0.9f},  {1, 0.995f},
    };
    for (const AlphaCase& c : cases) {
        SCOPED_TRACE(c.invulnerable);
        backend->calls.clear();
        player->x = 400;
        player->invulnerable = c.invulnerable;
        player->Draw();
        // Drawn after the ship, so it shows whether Draw put the alpha back to 1.
        DrawImage(imgBullet, 100, 100, 0);  // whatever is drawn next
        ASSERT_EQ(backend->calls.size(), 2u);
        const DrawCall& ship = backend->calls[0];
        EXPECT_EQ(ship.image, imgShip);
        EXPECT_EQ(ship.frame, 0);
        // The ship is drawn 32 left of x and 16 above y: 400 - 32 = 368 and 720 - 16 = 704.
        EXPECT_FLOAT_EQ(ship.left, 368.0f);
        EXPECT_FLOAT_EQ(ship.top, 704.0f);
        EXPECT_FLOAT_EQ(ship.state.alpha, c.alpha);
        EXPECT_FLOAT_EQ(backend->calls[1].state.alpha, 1.0f);
    }
}

TEST_F(ShipTest, AnUnshieldedShipLeavesTheAlphaAlone) {
    // With no shield, Draw sets no alpha of its own, so the 0.3 reaches both the ship and the next
    // draw.
    SetAlpha(0.3f);
    player->Draw();
    DrawImage(imgBullet, 100, 100, 0);
    std::vector<DrawCall> ships = ShipDraws(backend->calls);
    ASSERT_EQ(ships.size(), 1u);
    EXPECT_FLOAT_EQ(ships[0].state.alpha, 0.3f);
    EXPECT_FLOAT_EQ(backend->calls.back().state.alpha, 0.3f);
    // Puts the alpha back to 1 so that 0.3 does not carry into later draws.
    SetAlpha(1.0f);
}
