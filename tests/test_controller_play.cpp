// A game controller as the game's rules meet it: name entry with the pad's
// buttons (a candidate character chosen with Up and Down, added with A),
// alone or mixed with typing; the pause when a controller is unplugged in
// play; and text input asked for only while a name is entered.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "playfield/alien.h"
#include "playfield/ship.h"
#include "presentation/font.h"
#include "shell/game_state.h"
#include "shell/high_scores.h"
#include "shell/main_loop.h"
#include "tests/game_fixture.h"

namespace {

class ControllerPlay : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        backend->pumpMicros = 0;
    }
    void Tick() {
        bool quit = false;
        RunTick(quit);
    }
    // Name entry for row 'rank', begun as the end of a game begins it.
    void BeginEntry(int32_t rank, const std::string& name) {
        entryRank = rank;
        hiNames[static_cast<size_t>(rank)] = name;
        BeginNameEntry();
    }
    // Each press is taken in its own tick, as a player's presses come.
    void Presses(const std::vector<int>& keys) {
        for (int key : keys) {
            backend->Press(key);
            backend->Release(key);
            Tick();
        }
    }
    char Candidate() const { return CHARSET[entryCandidate]; }
    // Runs passes until the state is reached; false after ten seconds.
    bool PassesUntil(int32_t state) {
        const uint32_t start = backend->Millis();
        while (gameState != state && backend->Millis() - start < 10000) {
            RunPass();
        }
        return gameState == state;
    }
};

TEST_F(ControllerPlay, UpAndDownChooseTheCandidateFromAAndWrapRoundTheCharacters) {
    const std::string charset = CHARSET;
    struct Case {
        std::vector<int> presses;
        char candidate;
    };
    const std::vector<Case> cases = {
        {{}, 'A'},
        {{KEY_PAD_UP}, 'B'},
        {{KEY_PAD_DOWN}, '9'},
        {{KEY_PAD_UP, KEY_PAD_UP, KEY_PAD_DOWN}, 'B'},
        // From A, 29 steps up reach the last character, "&", and one more the first, "0".
        {std::vector<int>(29, KEY_PAD_UP), '&'},
        {std::vector<int>(30, KEY_PAD_UP), '0'},
        {std::vector<int>(11, KEY_PAD_DOWN), '&'},
        {std::vector<int>(40, KEY_PAD_DOWN), 'A'},
    };
    for (const Case& c : cases) {
        ResetGameGlobals();
        BeginEntry(3, "");
        Presses(c.presses);
        EXPECT_EQ(Candidate(), c.candidate) << c.presses.size() << " presses";
        EXPECT_EQ(hiNames[3], "") << "choosing adds nothing";
        EXPECT_EQ(gameState, STATE_ENTERNAME);
    }
    EXPECT_EQ(charset.size(), static_cast<size_t>(GLYPH_COUNT));
}

TEST_F(ControllerPlay, AAddsTheCandidateBDeletesAndTheCandidateStaysPut) {
    BeginEntry(5, "");
    // Q, Q, O, then a mistake undone, then R.
    Presses({KEY_PAD_DOWN, KEY_PAD_DOWN, KEY_PAD_DOWN, KEY_PAD_DOWN});  // A back to 6
    EXPECT_EQ(Candidate(), '6');
    Presses(std::vector<int>(20, KEY_PAD_UP));  // 6 + 20 = Q
    Presses({KEY_PAD_A, KEY_PAD_A});
    EXPECT_EQ(hiNames[5], "QQ");
    EXPECT_EQ(Candidate(), 'Q');
    Presses({KEY_PAD_DOWN, KEY_PAD_DOWN, KEY_PAD_A});
    EXPECT_EQ(hiNames[5], "QQO");
    Presses({KEY_PAD_DOWN, KEY_PAD_A, KEY_PAD_B});
    EXPECT_EQ(hiNames[5], "QQO");
    EXPECT_EQ(Candidate(), 'N');
    Presses({KEY_PAD_B, KEY_PAD_B, KEY_PAD_B, KEY_PAD_B});  // one more than there is
    EXPECT_EQ(hiNames[5], "");
    Presses({KEY_PAD_UP, KEY_PAD_UP, KEY_PAD_UP, KEY_PAD_UP, KEY_PAD_A});
    EXPECT_EQ(hiNames[5], "R");
    EXPECT_EQ(gameState, STATE_ENTERNAME);

    // Start ends the entry as Return does: the name stays and the keys are flushed.
    backend->Press(KEY_PAD_UP);
    Presses({KEY_PAD_START});
    EXPECT_EQ(gameState, STATE_TITLE);
    EXPECT_EQ(hiNames[5], "R");
    EXPECT_EQ(KeyHit(KEY_PAD_UP), 0);
}

TEST_F(ControllerPlay, AFollowsTheWidthRuleOfTypedCharacters) {
    const std::string twelveW(12, 'W');  // W is 20 pixels wide
    struct Case {
        std::string name;
        int upsFromA;  // to the candidate to add
        bool accepted;
    };
    // "I" fits after 12 W and an I (256 pixels); "W" does not fit after
    // 12 W, nor "&" after 12 W and "1.".
    for (const Case& c : {Case{twelveW + "I", 8, true}, Case{twelveW, 22, false},
                          Case{twelveW + "1.", 29, false}}) {
        ResetGameGlobals();
        BeginEntry(2, c.name);
        Presses(std::vector<int>(static_cast<size_t>(c.upsFromA), KEY_PAD_UP));
        const std::string candidate(1, Candidate());
        Presses({KEY_PAD_A});
        EXPECT_EQ(hiNames[2], c.accepted ? c.name + candidate : c.name) << c.name + candidate;
        EXPECT_EQ(FontTextWidth(c.name + candidate) <= 256, c.accepted) << c.name + candidate;
    }
}

TEST_F(ControllerPlay, ThePadAndTheKeyboardCanBeMixedInOneEntry) {
    BeginEntry(0, "");
    backend->Type('k');
    Tick();
    Presses({KEY_PAD_UP, KEY_PAD_A});  // B
    backend->Type('9');
    Tick();
    Presses({KEY_PAD_B});
    backend->Type(8);  // Backspace
    Tick();
    backend->Type('z');
    Tick();
    Presses({KEY_PAD_A});
    EXPECT_EQ(hiNames[0], "KZB");
    // Typing moves nothing of the pad's, and the keyboard's Space and P,
    // which A and Start also hold, neither add nor finish.
    EXPECT_EQ(Candidate(), 'B');
    Presses({KEY_SPACE, KEY_P, KEY_UP, KEY_DOWN, KEY_ESCAPE});
    EXPECT_EQ(hiNames[0], "KZB");
    EXPECT_EQ(gameState, STATE_ENTERNAME);
    backend->Type(13);
    Tick();
    EXPECT_EQ(gameState, STATE_TITLE);
    EXPECT_EQ(hiNames[0], "KZB");
}

TEST_F(ControllerPlay, ThePadsNameEntryButtonsDoNothingElsewhere) {
    StartPlaying();
    Presses({KEY_PAD_UP, KEY_PAD_DOWN, KEY_PAD_A, KEY_PAD_B, KEY_PAD_START});
    EXPECT_EQ(gameState, STATE_PLAYING);
    EXPECT_EQ(paused, 0);
    EXPECT_EQ(entryCandidate, 0);
}

TEST_F(ControllerPlay, AControllerUnpluggedInPlayPausesAndAnyPauseKeyResumes) {
    for (int resume : {KEY_SPACE, KEY_P, KEY_ESCAPE}) {
        ResetGameGlobals();
        StartPlaying();
        StartTickClock();
        backend->UnplugControllerAt(backend->Millis() + 100);
        for (int i = 0; i < 100 && paused == 0; ++i) {
            RunPass();
        }
        ASSERT_EQ(paused, 1) << resume;
        int32_t alienX = alienList->At(0)->x;
        for (int i = 0; i < 100; ++i) {
            RunPass();
        }
        EXPECT_EQ(paused, 1);
        EXPECT_EQ(alienList->At(0)->x, alienX);
        EXPECT_EQ(gameState, STATE_PLAYING);
        backend->Press(resume);
        backend->Release(resume);
        RunPass();
        EXPECT_EQ(paused, 0) << resume;
        EXPECT_EQ(gameState, STATE_PLAYING) << resume;
    }
}

TEST_F(ControllerPlay, AControllerUnpluggedAwayFromPlayChangesNothingThenOrLater) {
    // Each screen is left as a player leaves it, and the next game is
    // started with Space on the title screen, through the game's own start.
    for (int32_t state : {STATE_TITLE, STATE_GAMEOVER, STATE_ENTERNAME}) {
        SCOPED_TRACE(state);
        ResetGameGlobals();
        StartPlaying();
        gameState = state;
        if (state == STATE_GAMEOVER) {
            gameOverCountdown = GAMEOVER_TICKS;  // a score of 0 does not enter the table
            player->lives = 0;
        } else if (state == STATE_ENTERNAME) {
            entryRank = 9;
            BeginNameEntry();
        }
        StartTickClock();
        backend->UnplugControllerAt(backend->Millis() + 50);
        PassesFor(500);
        EXPECT_EQ(gameState, state);
        EXPECT_EQ(paused, 0);
        if (state == STATE_ENTERNAME) {
            backend->Type(13);
        }
        ASSERT_TRUE(PassesUntil(STATE_TITLE));
        backend->TapAt(backend->Millis() + 100, KEY_SPACE);
        ASSERT_TRUE(PassesUntil(STATE_PLAYING));
        const int32_t alienX = alienList->At(0)->x;
        PassesFor(500);
        backend->calls.clear();
        RunPass();
        EXPECT_EQ(paused, 0);
        EXPECT_NE(alienList->At(0)->x, alienX);
        EXPECT_EQ(FindRun(TextRuns(backend->LastFrame()), "PAUSED"), nullptr);
    }
}

TEST_F(ControllerPlay, TextInputIsOnOnlyWhileANameIsEntered) {
    // A whole game: title, play, Escape, the game-over screen, a name typed
    // and finished with Start, the title again.
    hiScores[HISCORE_ROWS - 1] = -1;  // a score of 0 goes in last place
    StartTickClock();
    std::vector<int32_t> statesSeen;
    bool wrongText = false;
    backend->onFlip = [&](HeadlessBackend& b) {
        if (statesSeen.empty() || statesSeen.back() != gameState) {
            statesSeen.push_back(gameState);
        }
        wrongText = wrongText || b.textInput != (gameState == STATE_ENTERNAME);
        b.calls.clear();
    };
    uint32_t t = backend->Millis();
    backend->TapAt(t + 100, KEY_SPACE);
    backend->TapAt(t + 500, KEY_ESCAPE);
    backend->TapAt(t + 1500, KEY_SPACE);  // ends the game-over screen
    backend->TypeAt(t + 2000, 'J');
    backend->TapAt(t + 2200, KEY_PAD_A);
    backend->TapAt(t + 2400, KEY_PAD_START);
    while (backend->Millis() < t + 3000) {
        RunPass();
    }
    EXPECT_FALSE(wrongText);
    EXPECT_EQ(statesSeen, (std::vector<int32_t>{STATE_TITLE, STATE_PLAYING, STATE_GAMEOVER,
                                                STATE_ENTERNAME, STATE_TITLE}));
    EXPECT_EQ(hiNames[HISCORE_ROWS - 1], "JA");
    EXPECT_FALSE(backend->textInput);
}

}  // namespace
