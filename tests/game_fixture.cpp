/*
 * Builds the game world each test runs in and reads back what the headless backend recorded. The
 * embedded pictures, sounds and font widths are loaded once per process and kept across tests;
 * AssetsLoaded checks that every one of them is present, and anything missing makes the next load
 * start from nothing. ResetGameGlobals puts every global back to its start value, frees the object
 * lists and seeds the random numbers with a fixed value, so each test starts the same way. SetUp
 * installs the backend, loads the assets, resets the globals and then clears the recorded calls.
 * The helpers at the end filter those calls and join font sprites into text runs.
 */
#include "tests/game_fixture.h"

#include <filesystem>

#include "platform/audio/mixer.h"
#include "platform/input/keyboard.h"
#include "platform/media/image.h"
#include "playfield/alien.h"
#include "playfield/bomb.h"
#include "playfield/bullet.h"
#include "playfield/explosion.h"
#include "playfield/ship.h"
#include "presentation/font.h"
#include "presentation/starfield.h"
#include "shell/embedded_files.h"
#include "shell/game_state.h"
#include "shell/high_scores.h"
#include "shell/main_loop.h"
#include "shell/resources.h"
#include "shell/startup.h"
#include "sound/sound_effect.h"
#include "tests/scratch_folder.h"

namespace {

// Nulls the pointer after deleting, so the header's counting helpers read 0 and a later reset
// never deletes the same list twice.
template <typename T>
void DropList(ObjectList<T>*& list) {
    delete list;
    list = nullptr;
}

// Addresses of the sound globals, so AssetsLoaded and ReleaseGameAssets can walk them the same way
// allPictures is walked.
Sound** const SOUNDS[] = {&sndFire, &sndShipExplosion, &sndAlienExplosion, &sndLife, &sndMusic};

// True only when every picture, every sound listed here and the measured font widths are all
// present.
bool AssetsLoaded() {
    for (Image** picture : allPictures) {
        if (*picture == nullptr) {
            return false;
        }
    }
    for (Sound** sound : SOUNDS) {
        if (*sound == nullptr) {
            return false;
        }
    }
    return !fontWidths.empty();
}

}  // namespace

// Each global is nulled after it is freed, so AssetsLoaded reports false and the next
// LoadGameAssetsOnce loads everything again.
void ReleaseGameAssets() {
    for (Image** picture : allPictures) {
        delete *picture;
        *picture = nullptr;
    }
    for (Sound** sound : SOUNDS) {
        FreeSound(*sound);
        *sound = nullptr;
    }
    fontWidths.clear();
}

void PrepareForWholeProgram() {
    ResetGameGlobals();
    // ResetGameGlobals has just built a new ship, so it is deleted here, leaving player null for
    // the whole program to create itself.
    delete player;
    player = nullptr;
    ReleaseGameAssets();
}

void LoadGameAssetsOnce(HeadlessBackend& backend) {
    if (AssetsLoaded()) {
        return;
    }
    // Frees whatever a partial earlier load left behind before loading the full set again.
    ReleaseGameAssets();
    RegisterEmbeddedFiles();
    // Keys pressed while the pictures load are forgotten; this one comes just
    // after and skips the introduction.
    backend.PressAt(backend.Millis() + backend.frameMillis + 1, KEY_SPACE);
    LoadResources();
    MeasureFont();
    LoadSounds();
}

void ResetGameGlobals() {
    gameState = STATE_TITLE;
    wave = 0;
    gameOverCountdown = 0;
    paused = 0;
    entryCandidate = 0;
    lastTime = 0;
    nextTick = 0;
    ticksThisFrame = 0;
    screenDepth = 32;

    // Deleting null does nothing, so this also works right after PrepareForWholeProgram has nulled
    // player.
    delete player;
    player = new TShip();
    fireCooldown = 0;

    DropList(alienList);
    DropList(bulletList);
    DropList(bombList);
    DropList(explosionList);
    DropList(starList);
    DropList(soundEffectList);
    alienDirection = 0;
    aliensLeft = 0;
    musicEffect = nullptr;
    musicOn = 1;

    CreateHighScoreTable();
    entryRank = -1;
    // A fixed table falling by 10000 a row (row 0 holds 100000, row 2 holds 80000), all under one
    // name, so a test can predict where a score ranks.
    for (int i = 0; i < HISCORE_ROWS; ++i) {
        hiScores[i] = 100000 - 10000 * i;
        hiNames[i] = "TELMORAX";
    }
    // Stale keys, queued sounds and the random sequence would otherwise carry over from one test
    // into the next.
    keyboard::Flush();
    TheMixer().Clear();
    SeedRnd(12345);
}

void GameFixture::SetUp() {
    backend = std::make_unique<HeadlessBackend>();
    // Finishing a name saves the table: into a folder of this test's own.
    std::string folder = MakeScratchFolder(std::filesystem::temp_directory_path().string());
    ASSERT_FALSE(folder.empty());
    // With the program folder reported as not writable, the user folder is the only place a save
    // can go.
    backend->programFolderWritable = false;
    backend->userFolder = folder + "/";
    InstallBackend(backend.get());
    LoadGameAssetsOnce(*backend);
    ResetGameGlobals();
    // Drops the calls made while loading and resetting, so a test sees only its own draws.
    backend->calls.clear();
}

void GameFixture::TearDown() {
    ResetGameGlobals();
    std::filesystem::remove_all(backend->userFolder);
}

// The unsigned subtraction still gives the elapsed time when the clock wraps. Every RunPass must
// advance the virtual clock, or this loop never ends.
void GameFixture::PassesFor(uint32_t millis) {
    const uint32_t start = backend->Millis();
    while (backend->Millis() - start < millis) {
        RunPass();
    }
}

void GameFixture::StartPlaying() {
    gameState = STATE_PLAYING;
    gameOverCountdown = 0;
    wave = 1;
    player->Reset();
    TAlien::CreateWave();
}

std::vector<DrawCall> CallsOf(const std::vector<DrawCall>& calls, const Image* image) {
    std::vector<DrawCall> found;
    for (const DrawCall& call : calls) {
        if (call.kind == DrawCall::SPRITE && call.image == image) {
            found.push_back(call);
        }
    }
    return found;
}

std::vector<DrawCall> TextsOf(const std::vector<DrawCall>& calls) {
    std::vector<DrawCall> found;
    for (const DrawCall& call : calls) {
        if (call.kind == DrawCall::TEXT) {
            found.push_back(call);
        }
    }
    return found;
}

// A font sprite continues the last run only when it is the very next call after that run's last
// glyph (firstCall plus length equals i), starts where the previous glyph's advance ended, and has
// the same top, colour and alpha. Any other call sets nextLeft far off-screen, so the next glyph
// always starts a new run. For example, a glyph at left 10 with a width of 8 lets the next one at
// 18 join the run; one at 19 starts a new run.
std::vector<TextRun> TextRuns(const std::vector<DrawCall>& calls) {
    std::vector<TextRun> runs;
    float nextLeft = 0;
    for (size_t i = 0; i < calls.size(); ++i) {
        const DrawCall& call = calls[i];
        if (call.kind != DrawCall::SPRITE || call.image != imgFont) {
            nextLeft = -1e9f;
            continue;
        }
        const bool continues =
            !runs.empty() && runs.back().firstCall + runs.back().text.size() == i &&
            call.left == nextLeft && call.top == runs.back().top &&
            call.state.r == runs.back().state.r && call.state.g == runs.back().state.g &&
            call.state.b == runs.back().state.b && call.state.alpha == runs.back().state.alpha;
        if (!continues) {
            TextRun run;
            run.left = call.left;
            run.top = call.top;
            run.state = call.state;
            run.firstCall = i;
            runs.push_back(run);
        }
        runs.back().text += CHARSET[call.frame];
        nextLeft = call.left + static_cast<float>(fontWidths[static_cast<size_t>(call.frame)]);
    }
    return runs;
}

// Returns a pointer into runs, which is valid only while that vector lives and is not changed.
const TextRun* FindRun(const std::vector<TextRun>& runs, const std::string& text) {
    for (const TextRun& run : runs) {
        if (run.text == text) {
            return &run;
        }
    }
    return nullptr;
}
