/*
 * Runs the alien formation from one shared list. CreateWave lays out a 6 by 8 grid. UpdateAll,
 * called each tick, moves every alien one pixel sideways, animates it, may drop a bomb and checks
 * it against the player's bullets. If any alien passed its edge during that pass, the whole
 * formation steps down afterwards and reverses; reaching the ship's row ends the game and hits the
 * player. alienDirection and aliensLeft are shared with the helpers, and when aliensLeft reaches
 * zero the next wave is laid into the same list.
 */
#include "playfield/alien.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <memory>

#include "platform/platform.h"
#include "playfield/bomb.h"
#include "playfield/bullet.h"
#include "playfield/explosion.h"
#include "playfield/ship.h"
#include "shell/game_state.h"
#include "shell/resources.h"
#include "sound/sound_effect.h"

// Null until the first wave is created; UpdateAll, ClearAll and DrawAll do nothing while it is
// null.
ObjectList<TAlien>* alienList = nullptr;
int32_t alienDirection = 0;
int32_t aliensLeft = 0;

namespace {

constexpr int32_t ROWS = 6;
constexpr int32_t COLUMNS = 8;
constexpr int32_t WAVE_SIZE = ROWS * COLUMNS;
constexpr int32_t SPACING = 64;  // between neighbouring aliens, both ways
// The formation starts beyond the left edge and marches in.
constexpr int32_t FIRST_COLUMN_X = -512;
constexpr int32_t TOP_ROW_BASE = 64;
constexpr int32_t TOP_ROW_PER_WAVE = 8;
constexpr int32_t LOWEST_TOP_ROW = 256;
constexpr int32_t LEFT_BOUND = 16;  // half an alien inside either screen edge
constexpr int32_t RIGHT_BOUND = 1008;
constexpr int32_t STEP_DOWN = 8;
constexpr int32_t FIRST_FRAME = 0;
constexpr int32_t LAST_FRAME = 3;
constexpr int32_t ANIM_TICKS = 20;
constexpr int32_t BOMB_ODDS_PER_ALIEN = 200;
constexpr int32_t WAVES_PER_EXTRA_BOMB = 30;
constexpr int32_t BOMB_DROP_BELOW = 8;
constexpr int32_t EXTRA_LIFE_EVERY = 25;
constexpr int32_t MOST_LIVES = 5;

constexpr int32_t HIGHEST_SCORE = std::numeric_limits<int32_t>::max();
constexpr int32_t LAST_WAVE = std::numeric_limits<int32_t>::max();

// Worked out in 64 bits: the height keeps falling to its limit however high
// the wave number.
int32_t TopRowFor(int32_t waveNumber) {
    // Wave 1 gives 72, wave 24 reaches 256, and wave 30 would give 304 but is held at 256.
    int64_t top = int64_t{TOP_ROW_PER_WAVE} * waveNumber + TOP_ROW_BASE;
    return static_cast<int32_t>(std::min<int64_t>(top, LOWEST_TOP_ROW));
}

// The score stops at the largest 32-bit number instead of wrapping round.
int32_t ScoreWithPoints(int32_t score, int64_t points) {
    return static_cast<int32_t>(std::min<int64_t>(int64_t{score} + points, HIGHEST_SCORE));
}

// Each alien starts somewhere in its animation, heading back from either end.
void StartAnimation(TAlien& alien) {
    alien.frame = Rand(FIRST_FRAME, LAST_FRAME);
    alien.animTimer = Rand(1, ANIM_TICKS);
    // A random direction first, then forced at either end so the frame never steps outside 0 to 3.
    alien.animDir = Rand(1, 2) == 1 ? -1 : 1;
    if (alien.frame == LAST_FRAME) {
        alien.animDir = -1;
    } else if (alien.frame == FIRST_FRAME) {
        alien.animDir = 1;
    }
}

bool PastEdge(const TAlien& alien) {
    if (alienDirection < 0) {
        return alien.x < LEFT_BOUND;
    }
    return alien.x > RIGHT_BOUND;
}

void Animate(TAlien& alien) {
    // The timer starts between 1 and 20, so the first frame change comes within 20 ticks, then
    // every 20.
    if (--alien.animTimer != 0) {
        return;
    }
    alien.animTimer = ANIM_TICKS;
    alien.frame += alien.animDir;
    // Frames run 0, 1, 2, 3, 2, 1, 0 and so on.
    if (alien.frame == FIRST_FRAME || alien.frame == LAST_FRAME) {
        alien.animDir = -alien.animDir;
    }
}

// The whole formation drops about (wave / 30 + 1) bombs every 200 ticks,
// however few aliens are left.
void MaybeDropBomb(const TAlien& alien) {
    // Each alien's chance per tick is (wave / 30 + 1) in 200 × aliensLeft. With wave 45 and 10
    // aliens, Rand(1, 2000) must return 1 or 2, about one bomb per 100 ticks across the formation.
    if (Rand(1, BOMB_ODDS_PER_ALIEN * aliensLeft) < wave / WAVES_PER_EXTRA_BOMB + 2) {
        TBomb::Create(alien.x, alien.y + BOMB_DROP_BELOW);
    }
}

TBullet* FirstBulletTouching(const TAlien& alien) {
    // Bullets are checked in list order, and only the first one touching the alien is returned.
    TBullet* hit = nullptr;
    if (bulletList == nullptr) {
        return hit;
    }
    bulletList->ForEach([&](TBullet* bullet) {
        if (hit == nullptr && ImagesCollide(imgAlien, alien.x, alien.y, alien.frame, imgBullet,
                                            bullet->x, bullet->y, 0)) {
            hit = bullet;
        }
    });
    return hit;
}

void ShootDown(TAlien* alien, TBullet* bullet) {
    TExplosion::Create(alien->x, alien->y, alienDirection);
    alienList->Remove(alien);
    --aliensLeft;
    // The bullet leaves the list here, so later aliens in the same pass cannot be hit by it.
    bulletList->Remove(bullet);
    // Points are wave × lives: for example, wave 3 with 2 lives adds 6.
    player->score = ScoreWithPoints(player->score, int64_t{wave} * player->lives);
    TSoundEffect::Play(sndAlienExplosion, 1.0f, 0);
}

// True when some alien reached the ship's row.
bool StepDown() {
    bool landed = false;
    alienList->ForEach([&](TAlien* alien) {
        alien->y += STEP_DOWN;
        if (alien->y >= player->y) {
            landed = true;
            // Once this is non-zero, UpdateAll stops stepping the formation down, and the caller
            // ends the game.
            gameOverCountdown = 1;
        }
    });
    return landed;
}

void StartNextWave() {
    if (wave < LAST_WAVE) {
        ++wave;  // the last wave number comes round again rather than wrapping
    }
    TAlien::CreateWave();
    // A life is given on waves 25, 50, 75 and so on, only while fewer than 5 are held.
    if (wave % EXTRA_LIFE_EVERY == 0 && player->lives < MOST_LIVES) {
        ++player->lives;
        TSoundEffect::Play(sndLife, 1.0f, 0);
    }
}

}  // namespace

void TAlien::CreateWave() {
    const int32_t top = TopRowFor(wave);
    if (alienList == nullptr) {
        alienList = new ObjectList<TAlien>();
    }
    for (int32_t row = 0; row < ROWS; ++row) {
        for (int32_t column = 0; column < COLUMNS; ++column) {
            TAlien* alien = alienList->Append(std::make_unique<TAlien>());
            // Columns start at x = -512 through -64, so the whole grid begins off the left edge.
            // Moving right, PastEdge only checks the right bound, so the negative x values do not
            // cause a bounce.
            alien->x = SPACING * column + FIRST_COLUMN_X;
            alien->y = top + SPACING * row;
            StartAnimation(*alien);
        }
    }
    // Every wave starts moving right, which the off-screen start needs.
    alienDirection = 1;
    aliensLeft = WAVE_SIZE;
}

void TAlien::UpdateAll() {
    if (alienList == nullptr) {
        return;
    }
    bool bounce = false;
    bool landed = false;
    alienList->ForEach([&](TAlien* alien) {
        alien->x += alienDirection;
        // The direction is only flagged here and flipped after the loop, so every alien moves the
        // same distance this tick.
        if (PastEdge(*alien)) {
            bounce = true;
        }
        Animate(*alien);
        MaybeDropBomb(*alien);
        if (TBullet* bullet = FirstBulletTouching(*alien)) {
            ShootDown(alien, bullet);
        }
    });
    if (bounce) {
        // Once the game is ending the formation only turns.
        if (gameOverCountdown == 0) {
            // StepDown only runs on the tick of a bounce, so landing is only detected at the
            // edges.
            landed = StepDown();
        }
        alienDirection = -alienDirection;
    }
    if (landed) {
        // The hit is applied once after the pass, even if several aliens landed.
        player->Hit();
    }
    // The next wave is created in the same tick the last alien falls.
    if (aliensLeft == 0) {
        StartNextWave();
    }
}

void TAlien::ClearAll() {
    if (alienList == nullptr) {
        return;
    }
    alienList->Clear();
}

void TAlien::DrawAll() {
    if (alienList == nullptr) {
        return;
    }
    alienList->ForEach([](const TAlien* alien) {
        DrawImage(imgAlien, static_cast<float>(alien->x), static_cast<float>(alien->y),
                  alien->frame);
    });
}
