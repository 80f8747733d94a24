// Saving the high-score table while the process is killed at random
// moments: "scores" is always the old file or a complete new one, byte for
// byte, and whatever a killed save leaves behind does not stop the next.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/headless/headless_backend.h"
#include "platform/platform.h"
#include "shell/high_scores.h"
#include "tests/scratch_folder.h"

namespace {

constexpr int KILLS = 200;

// Three tables of different lengths, so that a file cut short or mixed
// from two of them shows.
void FillTable(int version) {
    CreateHighScoreTable();
    for (int row = 0; row < HISCORE_ROWS; ++row) {
        hiScores[row] = (version + 1) * 100000 - 1000 * row;
        hiNames[row] = std::string(static_cast<size_t>(1 + version * 60 + row), 'A' + version);
    }
}

// The file a save of the table in memory writes.
std::string FileOfTheTable() {
    std::string bytes;
    for (int row = 0; row < HISCORE_ROWS; ++row) {
        bytes += std::to_string(hiScores[row]) + "\r\n" + hiNames[row] + "\r\n";
    }
    return bytes;
}

std::string FileOfTable(int version) {
    FillTable(version);
    return FileOfTheTable();
}

std::string ReadScores() {
    return ReadWholeFile("scores");
}

class KilledSave : public ScratchFolderTest {
protected:
    // A kill tests the process, not the disk: a folder in memory, where
    // there is one, keeps the many saves quick.
    void SetUp() override {
        EnterScratchFolder(access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp");
        InstallBackend(&backend);  // the program's folder is writable: "scores" is here
    }
    void TearDown() override {
        ScratchFolderTest::TearDown();
        CreateHighScoreTable();
    }

    HeadlessBackend backend;
};

TEST_F(KilledSave, TheFileIsAlwaysTheOldOrACompleteNewOne) {
    const std::string files[] = {FileOfTable(0), FileOfTable(1), FileOfTable(2)};
    FillTable(0);
    SaveScores();
    ASSERT_EQ(ReadScores(), files[0]);

    // Kill moments spread over a few saves' time, however fast the disk is.
    std::vector<double> saveMicros;
    for (int i = 0; i < 5; ++i) {
        auto start = std::chrono::steady_clock::now();
        SaveScores();
        std::chrono::duration<double, std::micro> took = std::chrono::steady_clock::now() - start;
        saveMicros.push_back(took.count());
    }
    std::sort(saveMicros.begin(), saveMicros.end());
    const int window = static_cast<int>(3 * saveMicros[2]) + 1000;
    std::mt19937 random(2024);
    std::uniform_int_distribution<int> moment(0, window);

    std::string before = ReadScores();
    int changed = 0;
    for (int kill = 0; kill < KILLS; ++kill) {
        int ready[2];
        ASSERT_EQ(pipe(ready), 0);
        pid_t child = fork();
        ASSERT_NE(child, -1);
        if (child == 0) {
            // Saves the next two tables by turns until killed, and says so
            // after the first save, when it is up to speed.
            for (int round = 0;; ++round) {
                FillTable(1 + round % 2);
                SaveScores();
                if (round == 0) {
                    ssize_t told = write(ready[1], "!", 1);
                    (void)told;
                }
            }
        }
        char told = 0;
        ASSERT_EQ(read(ready[0], &told, 1), 1);
        close(ready[0]);
        close(ready[1]);
        usleep(static_cast<useconds_t>(moment(random)));
        ASSERT_EQ(::kill(child, SIGKILL), 0);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status));

        const std::string after = ReadScores();
        const bool whole = after == files[0] || after == files[1] || after == files[2];
        ASSERT_TRUE(whole) << "after kill " << kill << " the file holds " << after.size()
                           << " bytes of no table";
        changed += after != before ? 1 : 0;
        before = after;
    }
    // Saves kept completing after earlier ones were killed half way.
    EXPECT_GT(changed, KILLS / 10);

    // And a save now, after all of that, works, and removes what the killed
    // saves left behind: nothing is left but the table.
    const std::set<std::string> leftBehind = FolderEntries(".");
    FillTable(0);
    SaveScores();
    EXPECT_EQ(ReadScores(), files[0]);
    EXPECT_EQ(FolderEntries("."), std::set<std::string>{"scores"})
        << leftBehind.size() << " entries before";
}

// A save under way in another game is no leftover: its temporary file stays,
// and that save still completes after this one.
TEST_F(KilledSave, ASaveUnderWayElsewhereIsLeftToFinish) {
    FillTable(0);
    SaveScores();
    int go[2], opened[2];
    ASSERT_EQ(pipe(go), 0);
    ASSERT_EQ(pipe(opened), 0);
    pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        // Opens the file for a save of table 2, then waits to be told to finish.
        FillTable(2);
        Stream* stream = WriteFile("scores");
        ssize_t told = write(opened[1], stream != nullptr ? "!" : "?", 1);
        char wait = 0;
        told = read(go[0], &wait, 1);
        (void)told;
        for (int row = 0; row < HISCORE_ROWS; ++row) {
            WriteLine(stream, std::to_string(hiScores[row]));
            WriteLine(stream, hiNames[row]);
        }
        CloseFile(stream);
        _exit(0);
    }
    char told = 0;
    ASSERT_EQ(read(opened[0], &told, 1), 1);
    ASSERT_EQ(told, '!');
    ASSERT_EQ(FolderEntries(".").size(), 2u);  // the table and the other save's

    FillTable(1);
    SaveScores();
    EXPECT_EQ(ReadScores(), FileOfTable(1));
    EXPECT_EQ(FolderEntries(".").size(), 2u);

    ASSERT_EQ(write(go[1], "!", 1), 1);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_EQ(ReadScores(), FileOfTable(2));
    EXPECT_EQ(FolderEntries("."), std::set<std::string>{"scores"});
    for (int fd : {go[0], go[1], opened[0], opened[1]}) {
        close(fd);
    }
}

// Tables of names typed in by hand, long enough that a save takes many writes.
void FillLongTable(int version) {
    FillTable(version);
    for (std::string& name : hiNames) {
        name = std::string(static_cast<size_t>(3000 * version), name[0]);
    }
}

std::string FileOfLongTable(int version) {
    FillLongTable(version);
    return FileOfTheTable();
}

// Two copies of the game quitting at the same moment, again and again: the
// file is always one whole table, never a mix, and no temporary file stays.
TEST_F(KilledSave, TwoGamesQuittingAtOnceLeaveOneWholeTable) {
    const std::string files[] = {"", FileOfLongTable(1), FileOfLongTable(2)};
    constexpr int ROUNDS = 20;
    constexpr int SAVES = 20;
    for (int round = 0; round < ROUNDS; ++round) {
        int go[2];
        ASSERT_EQ(pipe(go), 0);
        pid_t games[2];
        for (int game = 0; game < 2; ++game) {
            games[game] = fork();
            ASSERT_NE(games[game], -1);
            if (games[game] == 0) {
                close(go[1]);
                char start = 0;
                ssize_t told = read(go[0], &start, 1);  // both start together
                (void)told;
                FillLongTable(1 + game);
                for (int save = 0; save < SAVES; ++save) {
                    SaveScores();
                    // Whatever either game saved last, the file is whole.
                    const std::string now = ReadScores();
                    if (now != files[1] && now != files[2]) {
                        _exit(1);
                    }
                }
                _exit(0);
            }
        }
        close(go[0]);
        close(go[1]);  // the end of the pipe lets both go at once
        for (pid_t game : games) {
            int status = 0;
            ASSERT_EQ(waitpid(game, &status, 0), game);
            ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
                << "round " << round << ": a game found the file mixed from two tables";
        }
        const std::string after = ReadScores();
        ASSERT_TRUE(after == files[1] || after == files[2])
            << "round " << round << ": the file holds " << after.size() << " bytes of no table";
        ASSERT_EQ(FolderEntries("."), std::set<std::string>{"scores"}) << "round " << round;
    }
}

}  // namespace
