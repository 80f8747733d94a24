// A whole game played with a game controller alone, from start-up to quit:
// SDL's virtual joystick under the dummy video driver reaches the game
// through the real SDL backend (events, controllers, clock, text input),
// while the frames are drawn into the headless backend's record, since the
// dummy driver has no OpenGL. The player acts on what each frame shows.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/headless/headless_backend.h"
#include "platform/sdl/sdl_backend.h"
#include "platform/sdl/sdl_process.h"
#include "playfield/bullet.h"
#include "playfield/ship.h"
#include "presentation/font.h"
#include "shell/game_state.h"
#include "shell/high_scores.h"
#include "shell/resources.h"
#include "shell/startup.h"
#include "tests/game_fixture.h"
#include "tests/scratch_folder.h"
#include "tests/sdl/virtual_pad.h"

namespace {

// Input, time and text input from the SDL backend; display, drawing and
// sound into the headless one.
class PadOnlyBackend : public HeadlessBackend {
public:
    explicit PadOnlyBackend(Backend& sdl) : sdl_(sdl) {}
    void PumpEvents() override {
        if (beforePump) {
            beforePump();
        }
        sdl_.PumpEvents();
    }
    std::function<void()> beforePump;
    bool CloseRequested() override { return sdl_.CloseRequested(); }
    bool HasFocus() override { return sdl_.HasFocus(); }
    uint32_t Millis() override { return sdl_.Millis(); }
    void Sleep(int milliseconds) override { sdl_.Sleep(milliseconds); }
    void TextInput(bool on) override {
        HeadlessBackend::TextInput(on);
        sdl_.TextInput(on);
    }
    void Flip(int sync) override {
        HeadlessBackend::Flip(sync);
        sdl_.Sleep(8);  // about the pace of a display's refresh
    }

private:
    Backend& sdl_;
};

// One step of the player: acts on the frame just drawn and says whether it
// is done; the next step starts at the next frame.
struct Step {
    std::string what;
    std::function<bool(const std::vector<TextRun>&)> act;
};

class ControllerGame : public ScratchFolderTest {
protected:
    void SetUp() override {
        ScratchFolderTest::SetUp();
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        PrepareForWholeProgram();
        sdlBackend.reset(CreateSdlBackend());
        sdlBackend->Modes();  // starts SDL
        backend = std::make_unique<PadOnlyBackend>(*sdlBackend);
        backend->recordDrawing = true;
        InstallBackend(backend.get());
    }
    void TearDown() override {
        pad.reset();
        sdl::StopSdl();
        ResetGameGlobals();
        ScratchFolderTest::TearDown();
    }

    void PlugIn() {
        pad = std::make_unique<VirtualPad>();
        sdlBackend->PumpEvents();
    }
    // Pressed now and let go as soon as the game has taken in the press:
    // a quick tap, over before the game could wait for its release.
    void Tap(int button) {
        pad->Button(button, true);
        tapped.push_back(button);
    }
    void BeforePump() {
        for (int button : tapSeen) {
            pad->Button(button, false);
        }
        tapSeen = tapped;
        tapped.clear();
    }
    void OnFrame(HeadlessBackend& b) {
        const std::vector<TextRun> runs = TextRuns(b.calls);
        b.calls.clear();
        wrongTextInput = wrongTextInput ||
                         (SDL_IsTextInputActive() == SDL_TRUE) != (gameState == STATE_ENTERNAME);
        ++frame;
        if (next < steps.size() && steps[next].act(runs)) {
            ++next;
            stepFrame = frame;
        }
        // A stuck step fails the test instead of hanging it.
        if (frame - stepFrame > 3000 && next < steps.size()) {
            stuck = steps[next].what;
            sdl::RequestClose();
        }
    }
    int FramesInStep() const { return frame - stepFrame; }
    // Taps the button every few frames until the condition holds.
    Step TapUntil(const std::string& what, int button, std::function<bool()> done) {
        return Step{what, [this, button, done](const std::vector<TextRun>&) {
                        if (done()) {
                            return true;
                        }
                        if (FramesInStep() % 8 == 1) {
                            Tap(button);
                        }
                        return false;
                    }};
    }
    // A row of taps, one every few frames.
    Step Taps(const std::string& what, std::vector<int> buttons) {
        return Step{what, [this, buttons](const std::vector<TextRun>&) {
                        size_t at = static_cast<size_t>(FramesInStep() / 4);
                        if (FramesInStep() % 4 == 1 && at < buttons.size()) {
                            Tap(buttons[at]);
                        }
                        return at >= buttons.size() + 1;
                    }};
    }

    std::unique_ptr<Backend> sdlBackend;
    std::unique_ptr<PadOnlyBackend> backend;
    std::unique_ptr<VirtualPad> pad;
    std::vector<int> tapped;   // pressed, not yet taken in
    std::vector<int> tapSeen;  // taken in at the last pump
    std::vector<Step> steps;
    size_t next = 0;
    int frame = 0;
    int stepFrame = 0;
    bool wrongTextInput = false;
    std::string stuck;
};

TEST_F(ControllerGame, AWholeGameFromStartUpToQuitWithThePadAlone) {
    // A table any score beats, so the game ends in name entry.
    {
        std::ofstream table("scores", std::ios::binary);
        for (int i = 0; i < HISCORE_ROWS; ++i) {
            table << "0\r\nNOBODY\r\n";
        }
    }
    PlugIn();
    bool fired = false;
    int32_t startX = 0;
    bool candidateShown = false;
    int32_t movedX = 0;
    bool pauseHeldAfterPlugIn = false;
    char candidateAfterStick = 0;

    steps = {
        TapUntil("skipping the introduction and starting with A", SDL_CONTROLLER_BUTTON_A,
                 [] { return gameState == STATE_PLAYING; }),
        Step{"moving right and firing until an alien is shot",
             [&](const std::vector<TextRun>&) {
                 if (FramesInStep() == 1) {
                     startX = player->x;
                     pad->Button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, true);
                 }
                 if (FramesInStep() == 20) {
                     pad->Button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, false);
                     movedX = player->x;
                 }
                 if (FramesInStep() % 6 == 1) {
                     Tap(SDL_CONTROLLER_BUTTON_A);
                 }
                 fired = fired || (bulletList != nullptr && bulletList->Count() > 0);
                 return FramesInStep() > 20 && player->score > 0;
             }},
        Step{"unplugging the controller",
             [&](const std::vector<TextRun>&) {
                 pad->Unplug();
                 return true;
             }},
        Step{"seeing PAUSED",
             [&](const std::vector<TextRun>& runs) {
                 return paused == 1 && FindRun(runs, "PAUSED") != nullptr;
             }},
        Step{"plugging it in again",
             [&](const std::vector<TextRun>&) {
                 PlugIn();
                 return true;
             }},
        Step{"waiting a moment, still paused",
             [&](const std::vector<TextRun>& runs) {
                 pauseHeldAfterPlugIn = paused == 1 && FindRun(runs, "PAUSED") != nullptr;
                 return FramesInStep() >= 30;
             }},
        TapUntil("resuming with Start", SDL_CONTROLLER_BUTTON_START, [] { return paused == 0; }),
        TapUntil("ending the game with Back", SDL_CONTROLLER_BUTTON_BACK,
                 [] { return gameState == STATE_GAMEOVER; }),
        TapUntil("ending the game-over screen with A", SDL_CONTROLLER_BUTTON_A,
                 [] { return gameState == STATE_ENTERNAME; }),
        Step{"seeing the candidate A after the empty name",
             [&](const std::vector<TextRun>& runs) {
                 for (const TextRun& run : runs) {
                     candidateShown = candidateShown || (run.text == "A" && run.state.alpha < 1.0f);
                 }
                 return candidateShown || FramesInStep() > 10;
             }},
        // B, A (down from B), D; then E added and taken back; the stick
        // pushed up once is one step.
        Taps("entering a name with Up, Down, A and B",
             {SDL_CONTROLLER_BUTTON_DPAD_UP, SDL_CONTROLLER_BUTTON_A,
              SDL_CONTROLLER_BUTTON_DPAD_DOWN, SDL_CONTROLLER_BUTTON_A,
              SDL_CONTROLLER_BUTTON_DPAD_UP, SDL_CONTROLLER_BUTTON_DPAD_UP,
              SDL_CONTROLLER_BUTTON_DPAD_UP, SDL_CONTROLLER_BUTTON_A}),
        Step{"pushing the stick up once",
             [&](const std::vector<TextRun>&) {
                 if (FramesInStep() == 1) {
                     pad->LeftStickUpDown(-32000);
                 }
                 if (FramesInStep() == 30) {
                     pad->LeftStickUpDown(0);
                 }
                 candidateAfterStick = CHARSET[entryCandidate];
                 return FramesInStep() > 32;
             }},
        Taps("adding E and deleting it", {SDL_CONTROLLER_BUTTON_A, SDL_CONTROLLER_BUTTON_B}),
        TapUntil("finishing with Start", SDL_CONTROLLER_BUTTON_START,
                 [] { return gameState == STATE_TITLE; }),
        TapUntil("quitting with Back", SDL_CONTROLLER_BUTTON_BACK, [] { return false; }),
    };
    backend->onFlip = [this](HeadlessBackend& b) { OnFrame(b); };
    backend->beforePump = [this] { BeforePump(); };

    int status = -1;
    try {
        RunQuorvex();
    } catch (const ProgramExit& exit) {
        status = exit.status;
    }
    EXPECT_EQ(stuck, "");
    EXPECT_EQ(status, 0);
    EXPECT_EQ(next, steps.size() - 1)
        << "ended while " << steps[std::min(next, steps.size() - 1)].what;
    EXPECT_TRUE(fired);
    EXPECT_GT(movedX, startX);
    EXPECT_TRUE(pauseHeldAfterPlugIn);
    EXPECT_TRUE(candidateShown);
    EXPECT_FALSE(wrongTextInput);

    EXPECT_EQ(candidateAfterStick, 'E');

    // The new best score heads the table with the name entered on the pad.
    const std::string table = ReadWholeFile("scores");
    EXPECT_EQ(table.rfind(Str(hiScores[0]) + "\r\nBAD\r\n0\r\nNOBODY\r\n", 0), 0u) << table;
}

}  // namespace
