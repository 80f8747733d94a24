// The alien wave: building a formation, marching, bouncing and stepping
// down, animation, bombs, being shot, new waves, extra lives and landing.
#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/platform.h"
#include "playfield/alien.h"
#include "playfield/bomb.h"
#include "playfield/bullet.h"
#include "playfield/explosion.h"
#include "playfield/ship.h"
#include "shell/game_state.h"
#include "shell/resources.h"
#include "sound/sound_effect.h"
#include "tests/game_fixture.h"
#include "tests/solid_pixels.h"

namespace {

// A displacement of one picture from another, in pixels; both zero when default-built.
struct Offset {
    int dx = 0;
    int dy = 0;
};

// Every offset of frame fb of b from frame fa of a at which the two touch
// with solid pixels, as the game's collision test sees it, nearest first.
std::vector<Offset> Overlaps(const Image* a, int fa, const Image* b, int fb) {
    // Square rings of growing radius are walked, so offsets come out nearest first, and within one
    // ring by rising dy and then rising dx. Nothing beyond 47 pixels in either direction is ever
    // tried.
    std::vector<Offset> found;
    for (int ring = 0; ring < 48; ++ring) {
        for (int dy = -ring; dy <= ring; ++dy) {
            for (int dx = -ring; dx <= ring; ++dx) {
                // Only the ring's border is kept, because its inside was covered by earlier rings;
                // each offset is tested once. Ring 0 is just (0,0), and ring 1 is the eight
                // offsets around it.
                if (std::max(std::abs(dx), std::abs(dy)) == ring &&
                    ImagesCollide(a, 0, 0, fa, b, dx, dy, fb)) {
                    found.push_back({dx, dy});
                }
            }
        }
    }
    // Empty when the two pictures never touch within the search square.
    return found;
}

// Adds one alien with the given place and animation state. The list is made on first use because
// it stays null until something creates it. The default timer of 20 keeps the frame unchanged for
// the next nineteen updates.
TAlien* Place(int x, int y, int frame = 1, int animTimer = 20, int animDir = 1) {
    if (alienList == nullptr) {
        alienList = new ObjectList<TAlien>();
    }
    TAlien* alien = alienList->Append(std::make_unique<TAlien>());
    alien->x = x;
    alien->y = y;
    alien->frame = frame;
    alien->animTimer = animTimer;
    alien->animDir = animDir;
    // Keeps aliensLeft equal to the list's length, as CreateWave leaves it. The bomb odds and the
    // clearing of a wave read this count.
    aliensLeft = static_cast<int32_t>(alienList->Count());
    return alien;
}

// A bullet in flight, without the fire sound of a real shot.
void AddBullet(int x, int y) {
    // Made on first use, as the alien list is.
    if (bulletList == nullptr) {
        bulletList = new ObjectList<TBullet>();
    }
    TBullet* bullet = bulletList->Append(std::make_unique<TBullet>());
    bullet->x = x;
    bullet->y = y;
}

enum class Spot { NEAREST, FARTHEST };

// A bullet that the alien will touch once it has made this tick's step,
// as near its centre as can be or as far out.
TBullet* BulletOnto(const TAlien& alien, Spot spot = Spot::NEAREST) {
    // UpdateAll moves the alien by alienDirection before it checks bullets, so the bullet is
    // offset from where the alien will be. With the alien at x 300 and direction 1, an overlap at
    // (0,0) puts the bullet at (301, 200).
    const std::vector<Offset> overlaps = Overlaps(imgAlien, alien.frame, imgBullet, 0);
    EXPECT_FALSE(overlaps.empty()) << "a bullet never touches this alien";
    // Falls back to the zero offset so the test goes on with a failed expectation instead of
    // reading an empty vector.
    const Offset at = overlaps.empty()        ? Offset{}
                      : spot == Spot::NEAREST ? overlaps.front()
                                              : overlaps.back();
    AddBullet(alien.x + alienDirection + at.dx, alien.y + at.dy);
    // The bullet just appended is the list's last.
    return bulletList->At(bulletList->Count() - 1);
}

// Needs alienList to exist, so it runs only after CreateWave or Place.
void MoveFormation(int dx, int dy) {
    alienList->ForEach([&](TAlien* alien) {
        alien->x += dx;
        alien->y += dy;
    });
}

// Positions in list order, for comparing one alien with the same alien later.
std::vector<std::pair<int, int>> Positions() {
    std::vector<std::pair<int, int>> positions;
    alienList->ForEach([&](const TAlien* alien) { positions.emplace_back(alien->x, alien->y); });
    return positions;
}

}  // namespace

// Each test starts playing wave 1 with a freshly reset ship and the formation marching right.
class AlienTest : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        gameState = STATE_PLAYING;
        wave = 1;
        player->Reset();
        alienDirection = 1;
    }
};

// ---------------------------------------------------------------- building

struct TopRowCase {
    int wave;
    int top;
};

TEST_F(AlienTest, AWaveStandsInSixRowsOfEightBeyondTheLeftEdge) {
    // The top row stands at 64 + 8 × wave until it reaches 256 at wave 24, then stays there: wave
    // 1 gives 72 and wave 10 gives 144. 64 + 8 × 268435448 is 2^31, one past INT32_MAX, so the
    // cases from there up check that the cap holds where that sum would overflow.
    const TopRowCase cases[] = {{1, 72},          {2, 80},         {10, 144},  {23, 248},
                                {24, 256},        {25, 256},       {100, 256}, {268435448, 256},
                                {268435449, 256}, {INT32_MAX, 256}};
    for (const TopRowCase& c : cases) {
        SCOPED_TRACE(c.wave);
        TAlien::ClearAll();
        wave = c.wave;
        // Set the wrong way so the test shows that CreateWave turns the formation right.
        alienDirection = -1;
        TAlien::CreateWave();
        ASSERT_EQ(alienList->Count(), 48u);
        for (int row = 0; row < 6; ++row) {
            for (int column = 0; column < 8; ++column) {
                const TAlien* alien = alienList->At(static_cast<size_t>(row * 8 + column));
                // Columns run from x -512 to -64, so the whole wave starts left of the screen.
                EXPECT_EQ(alien->x, -512 + 64 * column);
                EXPECT_EQ(alien->y, c.top + 64 * row);
            }
        }
        EXPECT_EQ(alienDirection, 1);
        EXPECT_EQ(aliensLeft, 48);
    }
}

TEST_F(AlienTest, CreateWaveMakesTheListOnceAndAppendsToIt) {
    // The list is null before the first wave.
    EXPECT_EQ(alienList, nullptr);
    TAlien::CreateWave();
    ObjectList<TAlien>* list = alienList;
    ASSERT_NE(list, nullptr);
    TAlien::CreateWave();
    EXPECT_EQ(alienList, list);
    EXPECT_EQ(alienList->Count(), 96u);
    // The count is one wave's 48 even though the list now holds 96.
    EXPECT_EQ(aliensLeft, 48);
}

TEST_F(AlienTest, EachAlienDrawsFrameThenTimerThenDirection) {
    for (int32_t seed : {1, 12345, 424242}) {
        SCOPED_TRACE(seed);
        TAlien::ClearAll();
        SeedRnd(seed);
        TAlien::CreateWave();
        // The draw that follows the wave's own draws, used to check that the wave took no more
        // than it should.
        const int32_t nextAfterWave = Rand(1, 1000000);

        SeedRnd(seed);
        for (size_t i = 0; i < 48; ++i) {
            const TAlien* alien = alienList->At(i);
            int32_t frame = Rand(0, 3);
            int32_t timer = Rand(1, 20);
            // The direction is drawn even for frames 0 and 3, where it is then overridden, so each
            // alien always takes three draws.
            int32_t dir = Rand(1, 2) == 1 ? -1 : 1;
            if (frame == 3) {
                dir = -1;
            } else if (frame == 0) {
                dir = 1;
            }
            EXPECT_EQ(alien->frame, frame) << "alien " << i;
            EXPECT_EQ(alien->animTimer, timer) << "alien " << i;
            EXPECT_EQ(alien->animDir, dir) << "alien " << i;
        }
        // Exactly three draws per alien, nothing more.
        EXPECT_EQ(Rand(1, 1000000), nextAfterWave);
    }
}

// ---------------------------------------------------------------- marching

TEST_F(AlienTest, TheFirstBounceComesInTheWavesUpdateNumber1073) {
    // Column 7 starts at x -64 and moves one pixel per update. After 1072 updates it is at 1008,
    // and the 1073rd takes it to 1009, past the right limit.
    TAlien::CreateWave();
    const std::vector<std::pair<int, int>> start = Positions();
    for (int update = 1; update <= 1072; ++update) {
        TAlien::UpdateAll();
        ASSERT_EQ(alienDirection, 1) << "update " << update;
    }
    std::vector<std::pair<int, int>> now = Positions();
    for (size_t i = 0; i < 48; ++i) {
        EXPECT_EQ(now[i].first, start[i].first + 1072);
        EXPECT_EQ(now[i].second, start[i].second);  // no step down yet
    }
    EXPECT_EQ(now[7].first, 1008);

    // The update that crosses the edge moves the formation first, then turns it and steps every
    // alien down 8.
    TAlien::UpdateAll();
    EXPECT_EQ(alienDirection, -1);
    now = Positions();
    for (size_t i = 0; i < 48; ++i) {
        EXPECT_EQ(now[i].first, start[i].first + 1073);
        EXPECT_EQ(now[i].second, start[i].second + 8);
    }
    EXPECT_EQ(now[7].first, 1009);
    EXPECT_EQ(gameOverCountdown, 0);
    EXPECT_EQ(player->lives, 3);

    // Now marching left.
    TAlien::UpdateAll();
    EXPECT_EQ(alienList->At(7)->x, 1008);
    EXPECT_EQ(alienList->At(7)->y, start[7].second + 8);
}

struct EdgeCase {
    const char* name;
    int direction;
    int x;
    bool bounces;
};

TEST_F(AlienTest, OnlyTheEdgeAheadTurnsTheFormation) {
    // Going right, the formation turns once the moved x is past 1008; going left, once it is below
    // 16. An alien beyond the opposite edge never turns it, which matters for a new wave that
    // starts left of the screen.
    const EdgeCase cases[] = {
        {"right, still inside", 1, 1007, false},
        {"right, edge passes the screen's", 1, 1008, true},
        {"right, far beyond", 1, 1200, true},
        {"left, still inside", -1, 17, false},
        {"left, edge passes the screen's", -1, 16, true},
        {"right, beyond the left edge", 1, -500, false},
        {"left, beyond the right edge", -1, 2000, false},
    };
    for (const EdgeCase& c : cases) {
        SCOPED_TRACE(c.name);
        TAlien::ClearAll();
        alienDirection = c.direction;
        Place(c.x, 200);
        TAlien::UpdateAll();
        const TAlien* alien = alienList->At(0);
        EXPECT_EQ(alien->x, c.x + c.direction);
        EXPECT_EQ(alien->y, c.bounces ? 208 : 200);
        EXPECT_EQ(alienDirection, c.bounces ? -c.direction : c.direction);
    }
}

TEST_F(AlienTest, WhileTheGameIsEndingTheFormationTurnsWithoutSteppingDown) {
    // This alien crosses the right edge on this update.
    Place(1008, 200);
    Place(900, 300);
    // A nonzero countdown stands for a game that is already ending.
    gameOverCountdown = 600;
    TAlien::UpdateAll();
    EXPECT_EQ(alienDirection, -1);
    EXPECT_EQ(alienList->At(0)->y, 200);
    EXPECT_EQ(alienList->At(1)->y, 300);
    EXPECT_EQ(gameOverCountdown, 600);
}

// ---------------------------------------------------------------- animation

TEST_F(AlienTest, FramesRunBackAndForthOneStepEveryTwentyTicks) {
    // The frame steps whenever the timer runs out, then the timer goes back to 20. From timer 1,
    // the first step comes on tick 1: at tick 20 the timer is 1, and at tick 21 the frame becomes
    // pattern[2] = 2 with the timer at 20 again.
    const int pattern[] = {0, 1, 2, 3, 2, 1};
    Place(200, 200, 0, 1, 1);
    for (int tick = 1; tick <= 260; ++tick) {
        TAlien::UpdateAll();
        const TAlien* alien = alienList->At(0);
        // How many times the frame has stepped by this tick; pattern is indexed modulo its length
        // of six.
        int steps = 1 + (tick - 1) / 20;
        ASSERT_EQ(alien->frame, pattern[steps % 6]) << "tick " << tick;
        ASSERT_EQ(alien->animTimer, 20 - (tick - 1) % 20) << "tick " << tick;
    }
}

struct AnimationCase {
    int frame;
    int animDir;
    std::vector<int> next;
};

TEST_F(AlienTest, TheAnimationTurnsAtEitherEnd) {
    // With the timer at 20, the first step comes on tick 20. Each case lists the frame after each
    // further twenty ticks; the direction turns at frames 0 and 3.
    const AnimationCase cases[] = {
        {0, 1, {1, 2, 3, 2, 1, 0, 1}},
        {3, -1, {2, 1, 0, 1, 2, 3, 2}},
        {2, -1, {1, 0, 1, 2, 3, 2, 1}},
        {1, 1, {2, 3, 2, 1, 0, 1, 2}},
    };
    for (const AnimationCase& c : cases) {
        // Only a key that tells the cases apart.
        SCOPED_TRACE(c.frame * 10 + c.animDir);
        TAlien::ClearAll();
        Place(300, 200, c.frame, 20, c.animDir);
        std::vector<int> frames;
        for (int tick = 1; tick <= 20 * static_cast<int>(c.next.size()); ++tick) {
            TAlien::UpdateAll();
            if (tick % 20 == 0) {
                frames.push_back(alienList->At(0)->frame);
            }
        }
        EXPECT_EQ(frames, c.next);
        // Leaves the alien list empty for the next case.
        TAlien::ClearAll();
        alienDirection = 1;
    }
}

// ---------------------------------------------------------------- bombs

struct BombRateCase {
    const char* name;
    int wave;
    bool fullFormation;
    int ticks;
};

// Replays the generator: one draw from 1..200 * aliensLeft per alien per
// tick, in list order, dropping below wave / 30 + 2.
TEST_F(AlienTest, BombsFollowTheDrawsOfEveryAlienInOrder) {
    // Thresholds from wave / 30 + 2: waves 29 and 30 give 2 and 3, waves 59 and 60 give 3 and 4,
    // so each pair straddles a step in the odds.
    const BombRateCase cases[] = {
        {"wave 1, fresh formation off screen", 1, true, 700},
        {"wave 600, fresh formation off screen", 600, true, 40},
        {"wave 29, three aliens", 29, false, 400},
        {"wave 30, three aliens", 30, false, 400},
        {"wave 59, three aliens", 59, false, 300},
        {"wave 60, three aliens", 60, false, 300},
    };
    const int32_t seed = 2024;
    for (const BombRateCase& c : cases) {
        SCOPED_TRACE(c.name);
        TAlien::ClearAll();
        TBomb::ClearAll();
        wave = c.wave;
        alienDirection = 1;
        if (c.fullFormation) {
            TAlien::CreateWave();
        } else {
            Place(200, 100);
            Place(300, 160);
            Place(400, 100);
        }
        SeedRnd(seed);
        std::vector<std::vector<std::pair<int, int>>> before;
        std::vector<size_t> bombsAfter;
        for (int tick = 0; tick < c.ticks; ++tick) {
            before.push_back(Positions());
            TAlien::UpdateAll();
            bombsAfter.push_back(BombCount());
        }
        // The replay assumes every alien moves right without a step down; a turn would change the
        // bomb positions.
        ASSERT_EQ(alienDirection, 1) << "the formation must not turn in this case";

        SeedRnd(seed);
        std::vector<std::pair<int, int>> expected;
        for (int tick = 0; tick < c.ticks; ++tick) {
            // The draw range uses the number of aliens before the update. No alien is shot here,
            // so the number stays the same.
            const int32_t left = static_cast<int32_t>(before[static_cast<size_t>(tick)].size());
            for (const auto& [x, y] : before[static_cast<size_t>(tick)]) {
                if (Rand(1, 200 * left) < c.wave / 30 + 2) {
                    // A bomb starts one pixel right of the alien's old x, the alien's new x, and 8
                    // below it.
                    expected.emplace_back(x + 1, y + 8);
                }
            }
            ASSERT_EQ(bombsAfter[static_cast<size_t>(tick)], expected.size()) << "tick " << tick;
        }
        // A seed that drops nothing would make the test pass without checking anything.
        ASSERT_FALSE(expected.empty()) << "pick a seed that drops something";
        std::vector<std::pair<int, int>> dropped;
        if (bombList != nullptr) {
            bombList->ForEach([&](const TBomb* bomb) { dropped.emplace_back(bomb->x, bomb->y); });
        }
        EXPECT_EQ(dropped, expected);
    }
}

TEST_F(AlienTest, TheBombOddsLeaveOutAnAlienShotEarlierInTheSamePass) {
    // The draws of the two aliens when the second sees 'left' aliens.
    auto drops = [](int32_t seed, int32_t left) {
        SeedRnd(seed);
        // The first alien's draw counts both aliens: it draws before its own hit lowers the count.
        const bool first = Rand(1, 200 * 2) < 3;
        const bool second = Rand(1, 200 * left) < 3;
        return std::make_pair(first, second);
    };
    // A seed for which it matters whether the shot alien still counts.
    int32_t seed = 1;
    // Searches for a seed where the second alien's drop depends on whether the shot alien still
    // counts.
    while (drops(seed, 1) == drops(seed, 2)) {
        ASSERT_LT(++seed, 1000000);
    }
    // Wave 30 gives wave / 30 + 2 = 3, which matches the "< 3" in the replay above.
    wave = 30;  // two bombs' worth: drops below 3
    TAlien* shot = Place(300, 200);
    Place(600, 200);
    BulletOnto(*shot);
    SeedRnd(seed);
    TAlien::UpdateAll();
    ASSERT_EQ(aliensLeft, 1);

    const auto [firstDrops, secondDrops] = drops(seed, 1);
    std::vector<std::pair<int, int>> expected;
    if (firstDrops) {
        expected.emplace_back(301, 208);
    }
    if (secondDrops) {
        expected.emplace_back(601, 208);
    }
    std::vector<std::pair<int, int>> dropped;
    if (bombList != nullptr) {
        bombList->ForEach([&](const TBomb* bomb) { dropped.emplace_back(bomb->x, bomb->y); });
    }
    EXPECT_EQ(dropped, expected);
}

// ---------------------------------------------------------------- being shot

struct ScoreCase {
    int wave;
    int lives;
    int points;
};

TEST_F(AlienTest, AShotAlienScoresWaveTimesLives) {
    // Points are wave × lives, so a ship with no lives scores nothing for the hit. For example,
    // wave 4 with 5 lives adds 20.
    const ScoreCase cases[] = {{1, 3, 3}, {10, 1, 10}, {4, 5, 20}, {7, 0, 0}};
    for (const ScoreCase& c : cases) {
        SCOPED_TRACE(c.wave * 100 + c.lives);
        TAlien::ClearAll();
        TBullet::ClearAll();
        TExplosion::ClearAll();
        alienDirection = 1;
        wave = c.wave;
        player->lives = c.lives;
        player->score = 100;
        TAlien* target = Place(300, 200);
        Place(600, 200);
        BulletOnto(*target);
        const size_t soundsBefore = SoundCount();

        TAlien::UpdateAll();
        EXPECT_EQ(player->score, 100 + c.points);
        EXPECT_EQ(aliensLeft, 1);
        ASSERT_EQ(alienList->Count(), 1u);
        // The surviving alien still made its step, from 600 to 601.
        EXPECT_EQ(alienList->At(0)->x, 601);
        EXPECT_TRUE(bulletList->Empty());
        EXPECT_EQ(SoundCount(), soundsBefore + 1);
        ASSERT_EQ(ExplosionCount(), 1u);
        // The explosion stands where the alien was after its step, and moves in the formation's
        // direction.
        EXPECT_EQ(explosionList->At(0)->x, 301);
        EXPECT_EQ(explosionList->At(0)->y, 200);
        EXPECT_EQ(explosionList->At(0)->dx, 1);
        EXPECT_EQ(wave, c.wave);
    }
}

struct BigScoreCase {
    int32_t scoreBefore;
    int32_t wave;
    int32_t lives;
    int32_t scoreAfter;
};

TEST_F(AlienTest, TheScoreStopsAtTheLargestNumberInsteadOfWrappingRound) {
    // Sums that would pass INT32_MAX stop there. INT32_MAX - 16 + 15 gives INT32_MAX - 1, one more
    // point reaches the limit, and the wave × lives product saturates as well.
    const BigScoreCase cases[] = {
        {INT32_MAX - 16, 3, 5, INT32_MAX - 1}, {INT32_MAX - 15, 3, 5, INT32_MAX},
        {INT32_MAX - 14, 3, 5, INT32_MAX},     {INT32_MAX, 1, 1, INT32_MAX},
        {0, INT32_MAX, 5, INT32_MAX},          {2000000000, 100000000, 3, INT32_MAX},
    };
    for (const BigScoreCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.scoreBefore) + " + " + std::to_string(c.wave) + " x " +
                     std::to_string(c.lives));
        TAlien::ClearAll();
        TBullet::ClearAll();
        alienDirection = 1;
        wave = c.wave;
        player->lives = c.lives;
        player->score = c.scoreBefore;
        TAlien* target = Place(300, 200);
        Place(600, 200);
        BulletOnto(*target);
        TAlien::UpdateAll();
        ASSERT_EQ(aliensLeft, 1);
        EXPECT_EQ(player->score, c.scoreAfter);
    }
}

TEST_F(AlienTest, TheLastWaveNumberComesRoundAgainWhenCleared) {
    // Clearing wave INT32_MAX - 1 reaches INT32_MAX, and clearing INT32_MAX stays there instead of
    // wrapping below zero.
    for (int32_t waveBefore : {INT32_MAX - 1, INT32_MAX}) {
        SCOPED_TRACE(waveBefore);
        TAlien::ClearAll();
        TBullet::ClearAll();
        alienDirection = 1;
        wave = waveBefore;
        player->lives = 3;
        player->score = 0;
        TAlien* last = Place(500, 300);
        BulletOnto(*last);
        TAlien::UpdateAll();
        EXPECT_EQ(wave, INT32_MAX);
        EXPECT_EQ(aliensLeft, 48);
        // The top row of the new wave is at the cap of 256.
        EXPECT_EQ(alienList->At(0)->y, 256);
        EXPECT_EQ(player->score, INT32_MAX);
    }
}

TEST_F(AlienTest, ABulletHitsExactlyWhereSolidPixelsMeet) {
    // Every position around the alien, each of its frames: a hit just where
    // pixels of alpha 128 or more of both pictures cover the same spot.
    const SolidPixels bulletPixels(imgBullet, 0);
    int hits = 0;
    int misses = 0;
    for (int frame = 0; frame < 4; ++frame) {
        const SolidPixels alienPixels(imgAlien, frame);
        // Even dy steps keep the scan short. Both pictures are compared at x 401, where the alien
        // will be after its step.
        for (int dy = -26; dy <= 26; dy += 2) {
            for (int dx = -22; dx <= 22; ++dx) {
                TAlien::ClearAll();
                TBullet::ClearAll();
                alienDirection = 1;
                // Timer 5 keeps the frame from stepping during this update, so alienPixels still
                // matches the frame being tested.
                Place(400, 300, frame, 5);
                // A second alien keeps a hit from clearing the wave, which would reset aliensLeft
                // to 48.
                Place(100, 100);
                AddBullet(401 + dx, 300 + dy);
                const bool meet =
                    SolidPixelsMeet(alienPixels, 401, 300, bulletPixels, 401 + dx, 300 + dy);
                TAlien::UpdateAll();
                ASSERT_EQ(bulletList->Empty(), meet) << frame << ": " << dx << "," << dy;
                ASSERT_EQ(aliensLeft, meet ? 1 : 2);
                (meet ? hits : misses) += 1;
            }
        }
    }
    EXPECT_GT(hits, 0);
    EXPECT_GT(misses, 0);
}

TEST_F(AlienTest, OfTwoBulletsOnOneAlienTheEarlierIsSpent) {
    TAlien* target = Place(300, 200);
    Place(700, 200);
    BulletOnto(*target);
    // Somewhere else on the alien, so the two can be told apart.
    const TBullet* later = BulletOnto(*target, Spot::FARTHEST);
    // Copied now, because the pointer may not stay valid after UpdateAll.
    const int laterX = later->x;
    const int laterY = later->y;
    TAlien::UpdateAll();
    ASSERT_EQ(bulletList->Count(), 1u);
    // The bullet that was not spent stays where it was.
    EXPECT_EQ(bulletList->At(0)->x, laterX);
    EXPECT_EQ(bulletList->At(0)->y, laterY);
    EXPECT_EQ(aliensLeft, 1);
}

TEST_F(AlienTest, TheSpareBulletCanHitALaterAlienInTheSamePass) {
    TAlien* first = Place(300, 200);
    // It sits in the same place, so the second bullet touches it too.
    Place(300, 200);  // a second alien in the very same spot, later in the list
    // A third alien keeps the wave from being cleared in this pass.
    Place(800, 400);
    BulletOnto(*first);
    BulletOnto(*first);
    TAlien::UpdateAll();
    EXPECT_TRUE(bulletList->Empty());
    EXPECT_EQ(aliensLeft, 1);
    EXPECT_EQ(alienList->Count(), 1u);
    EXPECT_EQ(ExplosionCount(), 2u);
}

TEST_F(AlienTest, AnAlienShotAsItCrossesTheEdgeStillTurnsTheFormation) {
    // At 1008, this alien's step takes it to 1009 and across the right limit.
    TAlien* edge = Place(1008, 200);
    Place(500, 264);
    BulletOnto(*edge);
    TAlien::UpdateAll();
    EXPECT_EQ(aliensLeft, 1);
    EXPECT_EQ(alienDirection, -1);
    // The other alien stepped down from 264 even though the alien that crossed was shot.
    EXPECT_EQ(alienList->At(0)->y, 272);
    // The explosion keeps the way the formation was going when it was shot.
    ASSERT_EQ(ExplosionCount(), 1u);
    EXPECT_EQ(explosionList->At(0)->dx, 1);
    EXPECT_EQ(explosionList->At(0)->x, 1009);
}

TEST_F(AlienTest, TheLastAlienShotBuildsTheNextWaveInTheSameTick) {
    // The new wave is 4, so its top row is at 64 + 8 × 4 = 96 and its last alien at 96 + 5 × 64 =
    // 416.
    wave = 3;
    TAlien* last = Place(500, 300);
    BulletOnto(*last);
    alienDirection = 1;
    TAlien::UpdateAll();
    EXPECT_EQ(wave, 4);
    EXPECT_EQ(aliensLeft, 48);
    EXPECT_EQ(alienDirection, 1);
    ASSERT_EQ(alienList->Count(), 48u);
    EXPECT_EQ(alienList->At(0)->x, -512);
    EXPECT_EQ(alienList->At(0)->y, 96);
    EXPECT_EQ(alienList->At(47)->x, -64);
    EXPECT_EQ(alienList->At(47)->y, 416);
    // The hit is scored at the old wave: 3 × 3 lives.
    EXPECT_EQ(player->score, 3 * 3);
}

TEST_F(AlienTest, ANewWaveTurnsTheFormationRightAgain) {
    wave = 5;
    alienDirection = -1;
    TAlien* last = Place(500, 300);
    BulletOnto(*last);
    TAlien::UpdateAll();
    EXPECT_EQ(wave, 6);
    EXPECT_EQ(alienDirection, 1);
    // The explosion moves left, the way the formation was going, while the new wave goes right.
    EXPECT_EQ(explosionList->At(0)->dx, -1);
}

struct ExtraLifeCase {
    int waveBefore;
    int livesBefore;
    int livesAfter;
};

TEST_F(AlienTest, EveryTwentyFifthWaveGivesALifeUpToFive) {
    // Reaching waves 25, 50 and 75 adds a life unless the ship already has five. Reaching 24 or 26
    // adds none.
    const ExtraLifeCase cases[] = {
        {24, 4, 5}, {24, 5, 5}, {24, 3, 4}, {49, 1, 2},
        {74, 5, 5}, {23, 4, 4}, {25, 4, 4}, {24, 0, 1},  // the last is after the game was lost
    };
    for (const ExtraLifeCase& c : cases) {
        SCOPED_TRACE(c.waveBefore * 10 + c.livesBefore);
        TAlien::ClearAll();
        TBullet::ClearAll();
        alienDirection = 1;
        wave = c.waveBefore;
        player->lives = c.livesBefore;
        TAlien* last = Place(500, 300);
        BulletOnto(*last);
        const size_t soundsBefore = SoundCount();
        TAlien::UpdateAll();
        EXPECT_EQ(wave, c.waveBefore + 1);
        EXPECT_EQ(aliensLeft, 48);
        EXPECT_EQ(player->lives, c.livesAfter);
        const bool gained = c.livesAfter > c.livesBefore;
        // The alien's explosion sound, and the life's when one was given.
        EXPECT_EQ(SoundCount(), soundsBefore + (gained ? 2u : 1u));
    }
}

// ---------------------------------------------------------------- landing

struct LandingCase {
    const char* name;
    int bottomRowBefore;
    int lives;
    int invulnerable;
    bool lands;
};

TEST_F(AlienTest, AStepDownOntoTheShipsRowEndsTheGame) {
    const LandingCase cases[] = {
        {"one step short", 704, 3, 0, false},
        {"reaches the row", 712, 3, 0, true},
        {"shielded ship", 712, 3, 300, true},
        {"last life", 712, 1, 0, true},
    };
    for (const LandingCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts over, so a countdown left by the previous landing does not stop this
        // step down.
        ResetGameGlobals();
        gameState = STATE_PLAYING;
        wave = 1;
        player->Reset();
        player->lives = c.lives;
        // Protection from invulnerable still lets the landing count.
        player->invulnerable = c.invulnerable;
        TAlien::CreateWave();
        // The rightmost column one step from the edge, the bottom row as given.
        MoveFormation(1072, c.bottomRowBefore - 392);
        const std::vector<std::pair<int, int>> before = Positions();

        TAlien::UpdateAll();
        const std::vector<std::pair<int, int>> after = Positions();
        ASSERT_EQ(after.size(), 48u);
        for (size_t i = 0; i < 48; ++i) {
            EXPECT_EQ(after[i].second, before[i].second + 8);  // every alien steps down
        }
        EXPECT_EQ(alienDirection, -1);
        EXPECT_EQ(gameOverCountdown, c.lands ? 1 : 0);
        // The ship's Hit runs once however many aliens reach the row.
        EXPECT_EQ(player->lives, c.lands ? c.lives - 1 : c.lives);
        EXPECT_EQ(ExplosionCount(), c.lands ? 3u : 0u);
        if (c.lands && c.lives > 1) {
            // Only when a life remains after the landing.
            EXPECT_EQ(player->respawnDelay, 75);
            EXPECT_EQ(player->invulnerable, 375);
        }
    }
}

// ---------------------------------------------------------------- clearing and drawing

TEST_F(AlienTest, BeforeAnyWaveClearingDoesNothing) {
    // Before any wave the list is null. All three calls are expected to do nothing, with no
    // drawing reaching the backend.
    TAlien::ClearAll();
    TAlien::UpdateAll();
    TAlien::DrawAll();
    EXPECT_EQ(alienList, nullptr);
    EXPECT_TRUE(backend->calls.empty());
}

TEST_F(AlienTest, ClearAllEmptiesTheWaveButKeepsTheCount) {
    TAlien::CreateWave();
    ObjectList<TAlien>* list = alienList;
    TAlien::ClearAll();
    // The list object is kept and emptied; aliensLeft keeps its old value.
    EXPECT_EQ(alienList, list);
    EXPECT_TRUE(alienList->Empty());
    EXPECT_EQ(aliensLeft, 48);
}

TEST_F(AlienTest, DrawAllDrawsEachAliensFrameInListOrderWithTheStateInForce) {
    Place(100, 200, 0);
    Place(164, 200, 3);
    Place(228, 264, 2);
    SetAlpha(0.6f);
    TAlien::DrawAll();
    ASSERT_EQ(backend->calls.size(), 3u);
    // Each frame is drawn 16 pixels left of and above the alien's position: x 100 gives 84, and y
    // 200 gives 184.
    const float left[] = {84, 148, 212};
    const float top[] = {184, 184, 248};
    const int frames[] = {0, 3, 2};
    for (size_t i = 0; i < 3; ++i) {
        const DrawCall& call = backend->calls[i];
        EXPECT_EQ(call.image, imgAlien);
        EXPECT_EQ(call.frame, frames[i]);
        EXPECT_FLOAT_EQ(call.left, left[i]);
        EXPECT_FLOAT_EQ(call.top, top[i]);
        EXPECT_FLOAT_EQ(call.state.alpha, 0.6f);
    }
    // Puts full opacity back so later tests do not draw with this alpha.
    SetAlpha(1.0f);
}
