/*
 * Tests the high-score table kept in a file named "scores": the defaults used when no usable file
 * exists, how lines are parsed into ten score and name rows, and how a new score is inserted.
 * Saving is checked to replace the file without leaving a temporary file behind, to leave the old
 * file whole when the save cannot finish, and to write through symbolic links while keeping
 * permission bits and owner. Each test runs in its own scratch folder with a headless backend
 * whose program-folder writability and user folder decide where the table lives. Cases that need
 * resource limits or a user without root's power run in a forked child, so the test process itself
 * is unchanged.
 */
#include <grp.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <utility>
#include <vector>

#include "platform/headless/headless_backend.h"
#include "shell/high_scores.h"
#include "tests/scratch_folder.h"

namespace {

// Every test works in a scratch folder of its own, where "scores" lives.
class HighScoreTable : public ScratchFolderTest {
protected:
    void SetUp() override {
        ScratchFolderTest::SetUp();
        InstallBackend(&backend);
        CreateHighScoreTable();
    }
    static void WriteBytes(const std::string& bytes, const std::string& path = "scores") {
        std::ofstream(path, std::ios::binary) << bytes;
    }
    static std::string ReadBytes(const std::string& path = "scores") { return ReadWholeFile(path); }
    // Ten CRLF-terminated pairs of score line then name line, from "100000\r\nTELMORAX\r\n" down
    // to "10000\r\nTELMORAX\r\n".
    static std::string DefaultFile() {
        std::string bytes;
        for (int i = 0; i < 10; ++i) {
            bytes += std::to_string(100000 - 10000 * i) + "\r\nTELMORAX\r\n";
        }
        return bytes;
    }
    void LoadDefaults() {
        LoadScores();  // no file: the default table
    }

    HeadlessBackend backend;  // the program's folder is writable unless a test says not
};

TEST_F(HighScoreTable, MissingFileGivesDefaultsAndQuitWritesThemByteForByte) {
    LoadScores();
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(hiScores[i], 100000 - 10000 * i);
        EXPECT_EQ(hiNames[i], "TELMORAX");
    }
    SaveScores();
    EXPECT_EQ(ReadBytes(), DefaultFile());
}

TEST_F(HighScoreTable, RoundTripKeepsEveryRow) {
    LoadDefaults();
    // A negative score, an empty name, punctuation and a 300-character name are all written and
    // read back unchanged.
    hiScores[3] = -5;
    hiNames[3] = "";
    hiNames[0] = "A.B -&9";
    const std::string longName(300, 'W');  // typed in by hand: any length comes back
    hiNames[5] = longName;
    SaveScores();
    // Recreating the table before loading means the values checked below can only have come from
    // the file.
    CreateHighScoreTable();
    LoadScores();
    EXPECT_EQ(hiScores[3], -5);
    EXPECT_EQ(hiNames[3], "");
    EXPECT_EQ(hiNames[0], "A.B -&9");
    EXPECT_EQ(hiNames[5], longName);
    EXPECT_EQ(hiScores[9], 10000);
}

TEST_F(HighScoreTable, SavingLeavesNoTemporaryFileBehind) {
    LoadDefaults();
    SaveScores();
    // A second save replaces a table that already exists, which must not leave anything beside it
    // either.
    SaveScores();
    EXPECT_EQ(FolderEntries("."), std::set<std::string>{"scores"});
}

TEST_F(HighScoreTable, AFileThatCannotBeReplacedLeavesNoTemporaryFileBehind) {
    // A folder where the file should be cannot be replaced by a file.
    ASSERT_EQ(mkdir("scores", 0700), 0);
    LoadDefaults();
    SaveScores();
    EXPECT_EQ(FolderEntries("."), std::set<std::string>{"scores"});
    // Removes the folder so the scratch folder is empty for later tests.
    rmdir("scores");
}

TEST_F(HighScoreTable, ScoresThatIsNotAFileGivesTheDefaultsAndIsLeftAlone) {
    for (bool isFolder : {true, false}) {
        if (isFolder) {
            ASSERT_EQ(mkdir("scores", 0700), 0);
            std::ofstream("scores/mine", std::ios::binary) << "kept";
        } else {
            ASSERT_EQ(mkfifo("scores", 0600), 0);  // must not hang the loading
        }
        CreateHighScoreTable();
        LoadScores();
        for (int i = 0; i < 10; ++i) {
            EXPECT_EQ(hiScores[i], 100000 - 10000 * i) << isFolder;
            EXPECT_EQ(hiNames[i], "TELMORAX") << isFolder;
        }
        // Gives the table something new to write, so the save below really tries to replace the
        // non-file.
        InsertScore(123456);
        ::testing::internal::CaptureStderr();
        SaveScores();
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
        struct stat info {};
        ASSERT_EQ(stat("scores", &info), 0);
        EXPECT_TRUE(isFolder ? S_ISDIR(info.st_mode) : S_ISFIFO(info.st_mode));
        EXPECT_EQ(FolderEntries("."), std::set<std::string>{"scores"});
        if (isFolder) {
            EXPECT_EQ(ReadBytes("scores/mine"), "kept");
            std::remove("scores/mine");
        }
        std::remove("scores");
    }
}

struct FailingSaveCase {
    const char* label;
    void (*limit)();  // run in the child before it saves
};

// Each case runs in a forked child so its resource limit never reaches the test process.
TEST_F(HighScoreTable, ASaveThatCannotCompleteKeepsTheOldFile) {
    const FailingSaveCase cases[] = {
        {"no further file may be opened, so nothing is written beside the old one",
         [] {
             // dup returns the lowest free descriptor; limiting descriptors to that number forbids
             // every new one. If 0 to 4 are open, dup gives 5, and a limit of 5 allows only 0 to 4
             // once 5 is closed.
             int lowest = dup(0);  // the first free descriptor
             rlimit limit{static_cast<rlim_t>(lowest), static_cast<rlim_t>(lowest)};
             close(lowest);
             setrlimit(RLIMIT_NOFILE, &limit);
         }},
        {"files may not grow past 50 bytes, as on a full disk",
         [] {
             // Exceeding the size limit raises SIGXFSZ, whose default action ends the process;
             // ignoring it makes the write fail instead, so the child exits normally, as WIFEXITED
             // requires.
             signal(SIGXFSZ, SIG_IGN);
             rlimit limit{50, 50};
             setrlimit(RLIMIT_FSIZE, &limit);
         }},
    };
    for (const FailingSaveCase& c : cases) {
        SCOPED_TRACE(c.label);
        // An 8-byte one-row table; the table saved over it is far larger than 50 bytes, so the
        // second case cannot fit it.
        const std::string old = "7\r\nOLD\r\n";
        WriteBytes(old);
        LoadDefaults();
        pid_t child = fork();
        ASSERT_NE(child, -1);
        if (child == 0) {
            c.limit();
            SaveScores();
            // _exit ends the child without running the test framework's exit-time work, which
            // belongs to the parent.
            _exit(0);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(ReadBytes(), old);
        EXPECT_EQ(FolderEntries("."), std::set<std::string>{"scores"});
    }
}

// ---------------------------------------------------------------- the file as the player set it up

constexpr uid_t PLAYER = 65534;  // nobody, for tests run as root

// Runs 'work' in a child process as a player without root's power over
// permissions: the user nobody when the tests run as root (the scratch
// folder is then handed to nobody first), else the user running them.
// Returns what the child wrote on standard error, or "child failed".
template <typename Work>
std::string AsThePlayer(const std::string& folder, Work work) {
    const bool root = geteuid() == 0;
    if (root) {
        std::filesystem::path top(folder);
        // chown on the folder and lchown on each entry below it, so links are handed over
        // themselves rather than the files they point to.
        EXPECT_EQ(chown(folder.c_str(), PLAYER, PLAYER), 0);
        for (const auto& entry : std::filesystem::recursive_directory_iterator(top)) {
            EXPECT_EQ(lchown(entry.path().c_str(), PLAYER, PLAYER), 0);
        }
    }
    int errors[2];
    EXPECT_EQ(pipe(errors), 0);
    pid_t child = fork();
    if (child == 0) {
        // The child's standard error goes into the pipe, so the parent can return everything the
        // work printed.
        dup2(errors[1], 2);
        close(errors[0]);
        bool dropped =
            !root || (setgroups(0, nullptr) == 0 && setresgid(PLAYER, PLAYER, PLAYER) == 0 &&
                      setresuid(PLAYER, PLAYER, PLAYER) == 0);
        if (!dropped) {
            // Exit status 3 makes the parent return "child failed" rather than run the work as
            // root.
            _exit(3);
        }
        work();
        _exit(0);
    }
    // The parent closes its write end so read sees end of file once the child exits.
    close(errors[1]);
    std::string written;
    char buffer[256];
    ssize_t got;
    // Reading to the end before waitpid keeps a child that writes a lot from blocking on a full
    // pipe.
    while ((got = read(errors[0], buffer, sizeof(buffer))) > 0) {
        written.append(buffer, static_cast<size_t>(got));
    }
    close(errors[0]);
    int status = 0;
    if (waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        return "child failed";
    }
    return written;
}

mode_t ModeOf(const std::string& path) {
    struct stat info {};
    EXPECT_EQ(stat(path.c_str(), &info), 0) << path;
    // Keeps the permission bits plus setuid, setgid and sticky, dropping the file-type bits.
    return info.st_mode & 07777;
}

TEST_F(HighScoreTable, AReadOnlyTableIsLeftAsItIs) {
    const std::string old = "7\r\nMINE\r\n";
    WriteBytes(old);
    ASSERT_EQ(chmod("scores", 0444), 0);
    // Run as the player because root could write a 0444 file regardless of its permission bits.
    std::string errors = AsThePlayer(folder, [] {
        CreateHighScoreTable();
        LoadScores();
        InsertScore(123456);
        SaveScores();
    });
    EXPECT_EQ(errors, "");  // nothing reported
    EXPECT_EQ(ReadBytes(), old);
    EXPECT_EQ(ModeOf("scores"), 0444u);
    EXPECT_EQ(FolderEntries("."), std::set<std::string>{"scores"});
}

struct LinkCase {
    const char* label;
    std::vector<std::pair<std::string, std::string>> links;  // name, where it points
    const char* table;                                       // where the table ends up
    bool tableThereBefore;
};

void PrintTo(const LinkCase& c, std::ostream* out) {
    *out << c.label;
}

class LinkedTable : public HighScoreTable, public ::testing::WithParamInterface<LinkCase> {};

TEST_P(LinkedTable, IsWrittenThroughTheLinkInTheTargetsOwnFolder) {
    const LinkCase& c = GetParam();
    ASSERT_EQ(mkdir("kept", 0755), 0);
    if (c.tableThereBefore) {
        WriteBytes("5\r\nLINKED\r\n", c.table);
    }
    for (const auto& [name, target] : c.links) {
        // A leading '@' makes the target an absolute path inside the scratch folder; other targets
        // stay relative.
        std::string pointsTo = target[0] == '@' ? folder + "/" + target.substr(1) : target;
        ASSERT_EQ(symlink(pointsTo.c_str(), name.c_str()), 0) << name;
    }
    LoadScores();
    EXPECT_EQ(hiNames[0], c.tableThereBefore ? "LINKED" : "TELMORAX");
    hiNames[1] = "SAVED";
    // After the save, "kept" must hold what it held before plus the table, which may be new.
    std::set<std::string> keptAfter = FolderEntries("kept");
    keptAfter.insert("table");
    SaveScores();

    for (const auto& [name, target] : c.links) {
        struct stat info {};
        // lstat looks at the link itself, so a link replaced by a plain file is caught.
        ASSERT_EQ(lstat(name.c_str(), &info), 0) << name;
        EXPECT_TRUE(S_ISLNK(info.st_mode)) << name << " is no longer a link";
    }
    const std::string saved = ReadBytes(c.table);
    EXPECT_NE(saved.find("\r\nSAVED\r\n"), std::string::npos) << c.table;
    // Reading through the link chain must give the very bytes found at the target.
    EXPECT_EQ(ReadBytes("scores"), saved);
    EXPECT_EQ(FolderEntries("kept"), keptAfter);  // and no temporary file
}

INSTANTIATE_TEST_SUITE_P(
    Links, LinkedTable,
    ::testing::Values(
        LinkCase{"a relative link", {{"scores", "kept/table"}}, "kept/table", true},
        LinkCase{"an absolute link", {{"scores", "@kept/table"}}, "kept/table", true},
        LinkCase{
            "a link to a link", {{"scores", "other"}, {"other", "kept/table"}}, "kept/table", true},
        LinkCase{"a link within the target's folder",
                 {{"kept/link", "table"}, {"scores", "kept/link"}},
                 "kept/table",
                 true},
        LinkCase{
            "a link to a table not made yet", {{"scores", "kept/table"}}, "kept/table", false}),
    [](const ::testing::TestParamInfo<LinkCase>& info) { return std::to_string(info.index); });

TEST_F(HighScoreTable, LinksThatGoRoundInALoopAreLeftAlone) {
    ASSERT_EQ(symlink("other", "scores"), 0);
    ASSERT_EQ(symlink("scores", "other"), 0);
    LoadScores();
    EXPECT_EQ(hiNames[0], "TELMORAX");
    SaveScores();
    // Load falls back to the defaults; the save creates nothing and leaves both links in place.
    EXPECT_EQ(FolderEntries("."), (std::set<std::string>{"other", "scores"}));
}

TEST_F(HighScoreTable, TheSavedTableKeepsItsPermissionBitsAndOwner) {
    // With umask 022 a new file would get 0644, so a table at 0664 keeping 0664 shows the old bits
    // were copied rather than recreated.
    const mode_t umaskBefore = umask(022);
    for (mode_t mode : {0600, 0640, 0664, 0604}) {
        SCOPED_TRACE(mode);
        WriteBytes("1\r\nOLD\r\n");
        ASSERT_EQ(chmod("scores", mode), 0);
        LoadScores();
        SaveScores();
        EXPECT_EQ(ModeOf("scores"), mode);
        // The one-row file is followed by row 1 with score 0, so loading fills the missing rows
        // with zero.
        EXPECT_EQ(ReadBytes().substr(0, 11), "1\r\nOLD\r\n0\r\n");
    }
    // A new table is made as any new file is.
    for (mode_t mask : {022, 077, 002}) {
        SCOPED_TRACE(mask);
        std::remove("scores");
        umask(mask);
        LoadScores();
        SaveScores();
        // A new table gets 0666 minus the umask: 022 gives 0644, 077 gives 0600, 002 gives 0664.
        EXPECT_EQ(ModeOf("scores"), 0666 & ~mask);
    }
    umask(umaskBefore);

    if (geteuid() != 0) {
        return;  // only root may give a file to someone else
    }
    // The table belongs to nobody while root saves it; the owner, group and mode must survive the
    // replacement.
    ASSERT_EQ(chown("scores", PLAYER, PLAYER), 0);
    ASSERT_EQ(chmod("scores", 0644), 0);
    SaveScores();
    struct stat info {};
    ASSERT_EQ(stat("scores", &info), 0);
    EXPECT_EQ(info.st_uid, PLAYER);
    EXPECT_EQ(info.st_gid, PLAYER);
    EXPECT_EQ(info.st_mode & 07777, 0644u);
}

struct ParseCase {
    const char* file;
    int32_t score0;
    const char* name0;
    int32_t score1;
    const char* name1;
};

// Shows CR and LF as \r and \n so that each case's file reads on one line in test output.
void PrintTo(const ParseCase& c, std::ostream* out) {
    for (const char* p = c.file; *p != 0; ++p) {
        *out << (*p == '\r' ? "\\r" : *p == '\n' ? "\\n" : std::string(1, *p));
    }
}

class ScoreFileParsing : public HighScoreTable, public ::testing::WithParamInterface<ParseCase> {};

TEST_P(ScoreFileParsing, ReadsWhatTheLineRulesGive) {
    const ParseCase& c = GetParam();
    WriteBytes(c.file);
    LoadScores();
    EXPECT_EQ(hiScores[0], c.score0);
    EXPECT_EQ(hiNames[0], c.name0);
    EXPECT_EQ(hiScores[1], c.score1);
    EXPECT_EQ(hiNames[1], c.name1);
    // Each file holds at most two rows, so row 9 must keep the empty defaults of score 0 and name
    // "".
    EXPECT_EQ(hiScores[9], 0);
    EXPECT_EQ(hiNames[9], "");
}

// A last line needs no line end; leading spaces are skipped and trailing letters ignored, so " 42"
// and "42abc" both read 42; text with no number reads 0; LF alone ends a line; a lone CR is
// dropped, joining "A" and "B"; values beyond int32 clamp to its limits; an empty file leaves
// every row empty.
INSTANTIATE_TEST_SUITE_P(
    Lines, ScoreFileParsing,
    ::testing::Values(ParseCase{"5000", 5000, "", 0, ""},
                      ParseCase{" 42\r\nBOB\r\n42abc\r\nAL\r\n", 42, "BOB", 42, "AL"},
                      ParseCase{"letters\nX\n-5\nY\n", 0, "X", -5, "Y"},
                      ParseCase{"7\nLF ONLY\n8\nUNIX\n", 7, "LF ONLY", 8, "UNIX"},
                      ParseCase{"1\r\nA\rB\r\n", 1, "AB", 0, ""},
                      ParseCase{"99999999999\r\nBIG\r\n-99999999999\r\nSMALL\r\n", 2147483647,
                                "BIG", -2147483647 - 1, "SMALL"},
                      ParseCase{"", 0, "", 0, ""},
                      // Whole lines, whatever their length.
                      ParseCase{"                                                            "
                                "                                                            "
                                "                                                            "
                                "                                                            "
                                "                                                            "
                                "42\r\nSPACED\r\n",
                                42, "SPACED", 0, ""}));

TEST_F(HighScoreTable, DamagedFileNeverBreaksTheTable) {
    // A zero byte ends a line; a long line is read whole.
    std::string bytes =
        std::string("12") + '\0' + "34\r\n" + std::string(100000, 'Q') + "\r\n77\r\nOK\r\n";
    WriteBytes(bytes);
    LoadScores();
    // The zero byte ends "12"; "34" is then the name; the 100000-byte line of Q's is row 1's
    // score, read as 0; "77" is its name.
    EXPECT_EQ(hiScores[0], 12);
    EXPECT_EQ(hiNames[0], "34");
    EXPECT_EQ(hiScores[1], 0);
    EXPECT_EQ(hiNames[1], "77");
    EXPECT_EQ(hiScores[2], ToInt("OK"));
    // The 300-character line of N's is a score line, so the M's become row 0's name.
    WriteBytes(std::string(300, 'N') + "\n" + std::string(300, 'M') + "\n");
    LoadScores();
    EXPECT_EQ(hiNames[0], std::string(300, 'M'));
}

TEST_F(HighScoreTable, ALineBeyondAMebibyteKeepsItsFirstMebibyteOnly) {
    // A guard against a file made to exhaust memory, far beyond any real table.
    const size_t mebibyte = size_t{1} << 20;
    // The 1000 X's past the first mebibyte are discarded rather than read as the next line, so "6"
    // and "NEXT" still form row 1.
    WriteBytes("5\n" + std::string(mebibyte, 'N') + std::string(1000, 'X') + "\n6\nNEXT\n");
    LoadScores();
    EXPECT_EQ(hiScores[0], 5);
    EXPECT_EQ(hiNames[0], std::string(mebibyte, 'N'));
    EXPECT_EQ(hiScores[1], 6);
    EXPECT_EQ(hiNames[1], "NEXT");
}

// Where the table is read from and saved to, by whether the program's folder
// takes new files and which tables are there already.
struct PlaceCase {
    const char* label;
    bool programFolderWritable;
    const char* programTable;  // null: none
    const char* userTable;     // null: none
    const char* loadedName;    // row 0's name after loading
    bool savedForThePlayer;    // true: in the player's folder, false: beside the program
};

void PrintTo(const PlaceCase& c, std::ostream* out) {
    *out << c.label;
}

class ScoreFilePlace : public HighScoreTable, public ::testing::WithParamInterface<PlaceCase> {};

TEST_P(ScoreFilePlace, InstalledGameKeepsItsTableInThePlayersFolder) {
    const PlaceCase& c = GetParam();
    // The player's folder lies inside the scratch folder, so each case starts without it.
    const std::string userFolder = folder + "/home/.local/share/quorvex/";
    const std::string userFile = userFolder + "scores";
    // Whether the program's folder takes new files decides where the table is saved.
    backend.programFolderWritable = c.programFolderWritable;
    backend.userFolder = userFolder;
    if (c.programTable != nullptr) {
        WriteBytes(c.programTable);
    }
    if (c.userTable != nullptr) {
        std::filesystem::create_directories(userFolder);
        WriteBytes(c.userTable, userFile);
    }

    LoadScores();
    EXPECT_EQ(hiNames[0], c.loadedName);
    // Reading alone makes no folder for the player.
    EXPECT_EQ(std::filesystem::exists(userFolder), c.userTable != nullptr);

    hiNames[1] = "SAVED";
    SaveScores();
    const std::string saved = c.savedForThePlayer ? userFile : "scores";
    const std::string untouched = c.savedForThePlayer ? "scores" : userFile;
    const char* untouchedTable = c.savedForThePlayer ? c.programTable : c.userTable;
    std::string savedBytes = ReadBytes(saved);
    // The loaded row 0 name must be carried into the saved file, showing which table was read.
    EXPECT_NE(savedBytes.find(std::string("\r\n") + c.loadedName + "\r\n"), std::string::npos)
        << savedBytes;
    EXPECT_NE(savedBytes.find("\r\nSAVED\r\n"), std::string::npos) << savedBytes;
    EXPECT_EQ(std::filesystem::exists(untouched), untouchedTable != nullptr);
    if (untouchedTable != nullptr) {
        EXPECT_EQ(ReadBytes(untouched), untouchedTable);
    }
    // Nothing beside the table but what was there: no temporary file.
    std::set<std::string> besideTheTable;
    // For "scores", rfind gives npos, so adding 1 gives an empty prefix and "." lists the current
    // folder; only names starting with "scores" are kept.
    for (const std::string& name : FolderEntries(saved.substr(0, saved.rfind('/') + 1) + ".")) {
        if (name.rfind("scores", 0) == 0) {
            besideTheTable.insert(name);
        }
    }
    EXPECT_EQ(besideTheTable, std::set<std::string>{"scores"});
}

// A writable program folder keeps the table beside the program and ignores the player's; otherwise
// the player's folder is used, and its table is preferred over the program's table, which is read
// only when the player has none.
INSTANTIATE_TEST_SUITE_P(
    Folders, ScoreFilePlace,
    ::testing::Values(PlaceCase{"run from its own folder, which it may write", true, nullptr,
                                "1\nPLAYER\n", "TELMORAX", false},
                      PlaceCase{"run from its own folder with a table there", true, "1\nPROGRAM\n",
                                "1\nPLAYER\n", "PROGRAM", false},
                      PlaceCase{"installed, first run", false, nullptr, nullptr, "TELMORAX", true},
                      PlaceCase{"installed with a table beside the program", false, "1\nPROGRAM\n",
                                nullptr, "PROGRAM", true},
                      PlaceCase{"installed, the player's table wins", false, "1\nPROGRAM\n",
                                "1\nPLAYER\n", "PLAYER", true},
                      PlaceCase{"installed, only the player's table", false, nullptr, "1\nPLAYER\n",
                                "PLAYER", true}),
    [](const ::testing::TestParamInfo<PlaceCase>& info) { return std::to_string(info.index); });

struct InsertCase {
    int32_t score;
    bool enters;
    int32_t rank;
};

void PrintTo(const InsertCase& c, std::ostream* out) {
    *out << "score " << c.score;
}

class ScoreInsertion : public HighScoreTable, public ::testing::WithParamInterface<InsertCase> {};

TEST_P(ScoreInsertion, FollowsTheTieRule) {
    const InsertCase& c = GetParam();
    LoadDefaults();
    for (int row = 0; row < 10; ++row) {
        // Distinct names show whether each row moved along with its score.
        hiNames[row] = "ROW " + std::to_string(row);  // so that moved names show
    }
    std::vector<int32_t> before = hiScores;
    std::vector<std::string> namesBefore = hiNames;
    // -1 is no table row, so a rank set by InsertScore shows up.
    entryRank = -1;
    EXPECT_EQ(InsertScore(c.score), c.enters);
    if (!c.enters) {
        EXPECT_EQ(hiScores, before);
        EXPECT_EQ(hiNames, namesBefore);
        return;
    }
    EXPECT_EQ(entryRank, c.rank);
    EXPECT_EQ(hiScores[c.rank], c.score);
    // The new row starts with an empty name for the player to type.
    EXPECT_EQ(hiNames[c.rank], "");
    for (int row = 0; row < c.rank; ++row) {
        EXPECT_EQ(hiScores[row], before[row]);
        EXPECT_EQ(hiNames[row], namesBefore[row]);
    }
    // Moved down one with their names; the old row 9 is lost.
    for (int row = c.rank + 1; row < 10; ++row) {
        EXPECT_EQ(hiScores[row], before[row - 1]);
        EXPECT_EQ(hiNames[row], namesBefore[row - 1]);
    }
}

// Against the defaults 100000 to 10000: a score must beat row 9 to enter, so 10000 and 0 stay out;
// a tie goes below the equal row, so 100000 takes rank 1 and 60000 takes rank 5; 250000 takes rank
// 0.
INSTANTIATE_TEST_SUITE_P(Table, ScoreInsertion,
                         ::testing::Values(InsertCase{10000, false, 0}, InsertCase{0, false, 0},
                                           InsertCase{10001, true, 9}, InsertCase{95000, true, 1},
                                           InsertCase{100000, true, 1},
                                           InsertCase{60000, true, 5},  // ties row 4
                                           InsertCase{10002, true, 9},
                                           InsertCase{250000, true, 0}));

}  // namespace
