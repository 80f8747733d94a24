// The score file, the settings and the game's folders on Windows, through
// the Windows platform files and the game's own loading and saving. Each
// test works in a scratch folder with a name beyond ASCII, which only the
// wide API reaches.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/files/display_choice.h"
#include "platform/headless/headless_backend.h"
#include "platform/sdl/sdl_save_folders.h"
#include "platform/windows/windows_text.h"
#include "shell/high_scores.h"

// Last, so its macros (DrawState is one) rename nothing of the game's.
#include <windows.h>

namespace {

// "Spieler Ü 東京" in UTF-8.
const std::string PLAYER_FOLDER = "Spieler \xC3\x9C \xE6\x9D\xB1\xE4\xBA\xAC";

using windows::Wide;

// Reads a whole file by wide path in 4096-byte chunks, stopping when ReadFile fails or reports
// zero bytes at end of file. Returns the text "(missing)" whenever the file cannot be opened,
// which tests compare against to show that nothing was written.
std::string ReadBytes(const std::wstring& path) {
    HANDLE file = ::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                0, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return "(missing)";
    }
    std::string bytes;
    char chunk[4096];
    DWORD got = 0;
    while (::ReadFile(file, chunk, sizeof(chunk), &got, nullptr) && got > 0) {
        bytes.append(chunk, got);
    }
    ::CloseHandle(file);
    return bytes;
}

// CREATE_ALWAYS replaces any existing file with exactly these bytes. A failed ASSERT here ends
// only this helper, so the calling test goes on and its later checks fail instead.
void WriteBytes(const std::wstring& path, const std::string& bytes) {
    HANDLE file = ::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    DWORD written = 0;
    ASSERT_TRUE(
        ::WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr));
    ::CloseHandle(file);
}

// Lists the names directly inside folder, not recursing and skipping "." and "..", in the order
// the search returns them; gives an empty list when the folder is missing.
std::vector<std::wstring> Entries(const std::wstring& folder) {
    std::vector<std::wstring> names;
    WIN32_FIND_DATAW found;
    HANDLE search = ::FindFirstFileW((folder + L"\\*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) {
        return names;
    }
    do {
        std::wstring name = found.cFileName;
        if (name != L"." && name != L"..") {
            names.push_back(name);
        }
    } while (::FindNextFileW(search, &found));
    ::FindClose(search);
    return names;
}

// Deletes depth first and removes each folder only after its contents. Attributes are reset before
// deleting, so files a test made read-only can still go. Failures are ignored.
void RemoveTree(const std::wstring& folder) {
    for (const std::wstring& name : Entries(folder)) {
        std::wstring path = folder + L"\\" + name;
        ::SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
        if (::GetFileAttributesW(path.c_str()) & FILE_ATTRIBUTE_DIRECTORY) {
            RemoveTree(path);
        } else {
            ::DeleteFileW(path.c_str());
        }
    }
    ::RemoveDirectoryW(folder.c_str());
}

// The bytes a fresh table saves: ten entries from 100000 down to 10000 in steps of 10000 (i = 9
// gives 10000), each a score line and a TELMORAX line, every line ending in CRLF.
std::string DefaultFile() {
    std::string bytes;
    for (int i = 0; i < 10; ++i) {
        bytes += std::to_string(100000 - 10000 * i) + "\r\nTELMORAX\r\n";
    }
    return bytes;
}

// The headless backend with the Windows folders of the real game.
class WindowsFoldersBackend : public HeadlessBackend {
public:
    // Only the two folder queries go to the real Windows code, so files land where the game puts
    // them; everything else stays headless.
    std::string UserFolder(bool make) override { return sdl::UserFolder(make); }
    std::string ConfigFolder(bool make) override { return sdl::ConfigFolder(make); }
};

// A scratch folder under the system's temporary folder, named beyond ASCII,
// entered as the program's folder; %APPDATA% points into it too.
class WindowsFiles : public ::testing::Test {
protected:
    // The root name joins the process id and a per-process serial, so concurrent processes and
    // successive tests each get a new folder. Folders are made before the directory change,
    // APPDATA is saved before it is replaced, and the backend and table come last so they see the
    // new setup.
    void SetUp() override {
        wchar_t temporary[MAX_PATH + 1];
        ASSERT_GT(::GetTempPathW(MAX_PATH + 1, temporary), 0u);
        root_ = std::wstring(temporary) + L"quorvex-test-" +
                std::to_wstring(::GetCurrentProcessId()) + L"-" + std::to_wstring(serial_++);
        // Both folders sit under root_, so RemoveTree(root_) in TearDown clears them together.
        folder = root_ + L"\\" + Wide(PLAYER_FOLDER);
        appData = root_ + L"\\AppData " + Wide(PLAYER_FOLDER);
        ASSERT_TRUE(::CreateDirectoryW(root_.c_str(), nullptr));
        ASSERT_TRUE(::CreateDirectoryW(folder.c_str(), nullptr));
        ASSERT_TRUE(::CreateDirectoryW(appData.c_str(), nullptr));
        wchar_t here[MAX_PATH + 1];
        ASSERT_GT(::GetCurrentDirectoryW(MAX_PATH + 1, here), 0u);
        previous_ = here;
        ASSERT_TRUE(::SetCurrentDirectoryW(folder.c_str()));
        wchar_t oldAppData[MAX_PATH + 1];
        DWORD length = ::GetEnvironmentVariableW(L"APPDATA", oldAppData, MAX_PATH + 1);
        // Left empty when APPDATA is unset or longer than the buffer, since a too-long value makes
        // the call return the size it needs.
        oldAppData_ = length > 0 && length <= MAX_PATH ? oldAppData : L"";
        ASSERT_TRUE(::SetEnvironmentVariableW(L"APPDATA", appData.c_str()));
        InstallBackend(&backend);
        CreateHighScoreTable();
    }
    // The old directory is restored before RemoveTree, because Windows will not remove a folder
    // that is still a process's current directory.
    void TearDown() override {
        ::SetCurrentDirectoryW(previous_.c_str());
        ::SetEnvironmentVariableW(L"APPDATA", oldAppData_.empty() ? nullptr : oldAppData_.c_str());
        RemoveTree(root_);
    }

    std::wstring folder;   // the program's folder
    std::wstring appData;  // %APPDATA%
    WindowsFoldersBackend backend;

private:
    // Shared by every fixture instance, so it counts the tests run in this process.
    static inline int serial_ = 0;
    std::wstring root_;
    std::wstring previous_;
    std::wstring oldAppData_;
};

TEST_F(WindowsFiles, TableSavedBesideTheProgramByteForByteAndReadBack) {
    LoadScores();
    SaveScores();
    EXPECT_EQ(ReadBytes(folder + L"\\scores"), DefaultFile());

    // Saved again over the old file, and read back as it was.
    InsertScore(95000);
    // entryRank is the slot InsertScore gave 95000: 1, just below 100000.
    hiNames[entryRank] = "WINE";
    SaveScores();
    std::string expected = "100000\r\nTELMORAX\r\n95000\r\nWINE\r\n";
    // From i = 1 to 8 this gives 90000 down to 20000; the old 10000 falls off the ten-entry table.
    for (int i = 1; i < 9; ++i) {
        expected += std::to_string(100000 - 10000 * i) + "\r\nTELMORAX\r\n";
    }
    EXPECT_EQ(ReadBytes(folder + L"\\scores"), expected);
    // Resetting first makes the checks below come from the file, not from memory.
    CreateHighScoreTable();
    LoadScores();
    EXPECT_EQ(hiScores[1], 95000);
    EXPECT_EQ(hiNames[1], "WINE");
    // No temporary file stays behind.
    EXPECT_EQ(Entries(folder), std::vector<std::wstring>{L"scores"});
}

// A read-only table still loads, but saving leaves its bytes, its read-only flag and the folder's
// contents unchanged.
TEST_F(WindowsFiles, ReadOnlyTableIsLeftAlone) {
    std::string hand = "5000\r\nMINE\r\n";
    std::wstring scores = folder + L"\\scores";
    WriteBytes(scores, hand);
    ASSERT_TRUE(::SetFileAttributesW(scores.c_str(), FILE_ATTRIBUTE_READONLY));
    LoadScores();
    EXPECT_EQ(hiScores[0], 5000);
    InsertScore(90000);
    SaveScores();
    EXPECT_EQ(ReadBytes(scores), hand);
    EXPECT_NE(::GetFileAttributesW(scores.c_str()) & FILE_ATTRIBUTE_READONLY, 0u);
    EXPECT_EQ(Entries(folder), std::vector<std::wstring>{L"scores"});
}

TEST_F(WindowsFiles, AFolderNamedScoresIsNeitherReadNorReplaced) {
    ASSERT_TRUE(::CreateDirectoryW((folder + L"\\scores").c_str(), nullptr));
    LoadScores();
    EXPECT_EQ(hiNames[0], "TELMORAX");
    SaveScores();
    EXPECT_NE(::GetFileAttributesW((folder + L"\\scores").c_str()) & FILE_ATTRIBUTE_DIRECTORY, 0u);
    EXPECT_EQ(Entries(folder), std::vector<std::wstring>{L"scores"});
}

TEST_F(WindowsFiles, LinesEndAtLineFeedZeroOrEndAndDropCarriageReturns) {
    // The explicit length of 23 keeps the embedded zero byte, where a plain literal would stop
    // there. Lines split as "42 points", "A\rB\r", "7", "X" and "last", so 42 comes from the
    // digits before the space and "AB" from dropping both carriage returns.
    WriteBytes(folder + L"\\scores", std::string("42 points\nA\rB\r\n7\0X\nlast", 23));
    LoadScores();
    EXPECT_EQ(hiScores[0], 42);
    EXPECT_EQ(hiNames[0], "AB");
    EXPECT_EQ(hiScores[1], 7);
    EXPECT_EQ(hiNames[1], "X");
    // The third pair reads "last" as its score line, which has no digits, and has no name line
    // left.
    EXPECT_EQ(hiScores[2], 0);
    EXPECT_EQ(hiNames[2], "");
}

// Without a writable program folder the table goes to %APPDATA%\Quorvex,
// made at the first save and read from there afterwards.
TEST_F(WindowsFiles, TableInAppDataWhenTheProgramFolderTakesNoFiles) {
    backend.programFolderWritable = false;
    EXPECT_EQ(Wide(sdl::UserFolder(false)), appData + L"\\Quorvex\\");
    LoadScores();
    SaveScores();
    EXPECT_EQ(ReadBytes(appData + L"\\Quorvex\\scores"), DefaultFile());
    // Nothing may also appear beside the program.
    EXPECT_EQ(ReadBytes(folder + L"\\scores"), "(missing)");
    WriteBytes(appData + L"\\Quorvex\\scores", "777\r\nAPPDATA\r\n");
    LoadScores();
    EXPECT_EQ(hiScores[0], 777);
    EXPECT_EQ(hiNames[0], "APPDATA");
}

// Settings go to %APPDATA% even though the program folder is writable in this test.
TEST_F(WindowsFiles, SettingsKeptInAppData) {
    EXPECT_EQ(Wide(sdl::ConfigFolder(false)), appData + L"\\Quorvex\\");
    DisplaySettings window{DisplayStyle::WINDOW, 1280, 960};
    // ConfigFolder(true) makes the folder before saving; the load below only names it with false.
    SaveDisplaySettings(backend.ConfigFolder(true), window);
    EXPECT_EQ(ReadBytes(appData + L"\\Quorvex\\settings"),
              "# Quorvex remembers here how it was last shown.\r\ndisplay = window\r\n"
              "window = 1280x960\r\n");
    EXPECT_TRUE(LoadDisplaySettings(backend.ConfigFolder(false)) == window);
}

TEST_F(WindowsFiles, ProgramFolderWritableAskedByMakingAFile) {
    // Expected true because SetUp made the writable scratch folder current.
    EXPECT_TRUE(sdl::FilesBesideProgram());
    // The probe leaves nothing behind.
    EXPECT_TRUE(Entries(folder).empty());
}

}  // namespace
