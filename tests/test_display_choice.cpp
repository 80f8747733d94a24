// The remembered display choice: its file in the player's config folder,
// what a damaged or missing one gives, how the command line overrides it,
// and a switch kept for the next start.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/files/display_choice.h"
#include "platform/headless/headless_backend.h"
#include "platform/platform.h"
#include "shell/startup.h"
#include "tests/game_fixture.h"
#include "tests/scratch_folder.h"

namespace {

struct ParseCase {
    std::vector<std::string> lines;
    DisplaySettings expected;
};

TEST(DisplaySettingsFile, EachFileReadsAsItsSettings) {
    const DisplaySettings defaults;
    const ParseCase cases[] = {
        {{}, defaults},
        {{"display = window", "window = 1280x960"}, {DisplayStyle::WINDOW, 1280, 960}},
        {{"display=fullscreen", "window=2048x1536"}, {DisplayStyle::FULL_SCREEN, 2048, 1536}},
        {{"  display =   window  ", "# a comment = x", "colour = blue"},
         {DisplayStyle::WINDOW, 0, 0}},
        // Only full screen and window are ever read back.
        {{"display = exclusive"}, defaults},
        {{"display = Window"}, defaults},
        {{"display"}, defaults},
        {{"window = 1280x"}, defaults},
        {{"window = x960"}, defaults},
        {{"window = 0x960"}, defaults},
        {{"window = -1280x960"}, defaults},
        {{"window = 99999x960"}, defaults},
        {{"window = 1280x960x2"}, defaults},
        {{"window = 12a0x960"}, defaults},
        {{"window = 4294968576x960"}, defaults},
        {{std::string("display = window\x01\xff", 18)}, defaults},
        // A damaged line leaves the good ones alone.
        {{"display = window", "window = lots", "\x7f\x45\x4c\x46"}, {DisplayStyle::WINDOW, 0, 0}},
    };
    for (const ParseCase& c : cases) {
        std::string shown;
        for (const std::string& line : c.lines) {
            shown += "[" + line + "] ";
        }
        DisplaySettings read = ParseDisplaySettings(c.lines);
        EXPECT_EQ(read.style, c.expected.style) << shown;
        EXPECT_EQ(read.windowWidth, c.expected.windowWidth) << shown;
        EXPECT_EQ(read.windowHeight, c.expected.windowHeight) << shown;
    }
}

TEST(DisplaySettingsFile, WrittenSettingsReadBackTheSame) {
    for (const DisplaySettings& settings :
         {DisplaySettings{}, DisplaySettings{DisplayStyle::WINDOW, 1024, 768},
          DisplaySettings{DisplayStyle::FULL_SCREEN, 3000, 2250}}) {
        EXPECT_TRUE(ParseDisplaySettings(FormatDisplaySettings(settings)) == settings);
    }
}

class DisplayChoiceTest : public ScratchFolderTest {
protected:
    void SetUp() override {
        ScratchFolderTest::SetUp();
        backend.configFolder = folder + "/config/quorvex/";
        InstallBackend(&backend);
    }
    // The settings as the backend's config folder holds them.
    DisplaySettings Load() { return LoadDisplaySettings(backend.ConfigFolder(false)); }
    void Save(const DisplaySettings& settings) {
        SaveDisplaySettings(backend.ConfigFolder(true), settings);
    }
    ConfigFolderLookup Folder() {
        return [this](bool make) { return backend.ConfigFolder(make); };
    }
    std::string SettingsPath() const { return backend.configFolder + DISPLAY_SETTINGS_FILE; }
    void WriteSettings(const std::string& content) {
        std::filesystem::create_directories(backend.configFolder);
        std::ofstream(SettingsPath(), std::ios::binary) << content;
    }

    HeadlessBackend backend;
};

TEST_F(DisplayChoiceTest, AMissingOrUnusableFileGivesFullScreen) {
    EXPECT_TRUE(Load() == DisplaySettings{});  // no folder at all
    WriteSettings(std::string("\0\0\xff\xfe garbage\r\n\r\nwindow = 1024", 30));
    EXPECT_TRUE(Load() == DisplaySettings{});
    // Something that is not a file where the file should be.
    std::filesystem::remove(SettingsPath());
    std::filesystem::create_directories(SettingsPath());
    EXPECT_TRUE(Load() == DisplaySettings{});
    std::filesystem::remove(SettingsPath());
    ASSERT_EQ(mkfifo(SettingsPath().c_str(), 0600), 0);
    EXPECT_TRUE(Load() == DisplaySettings{});
    // A player without a config folder.
    backend.configFolder.clear();
    EXPECT_TRUE(Load() == DisplaySettings{});
    Save(DisplaySettings{DisplayStyle::WINDOW, 1024, 768});
}

TEST_F(DisplayChoiceTest, SavingMakesTheFolderAndReplacesTheFileWhole) {
    std::ofstream("scores") << "100\nKEEP\n";
    Save(DisplaySettings{DisplayStyle::WINDOW, 1280, 960});
    EXPECT_EQ(ReadWholeFile(SettingsPath()),
              "# Quorvex remembers here how it was last shown.\r\ndisplay = window\r\nwindow = "
              "1280x960\r\n");
    Save(DisplaySettings{});
    EXPECT_TRUE(Load() == DisplaySettings{});
    // Nothing else is left in the folder, and the score file is untouched.
    int entries = 0;
    for (const auto& entry : std::filesystem::directory_iterator(backend.configFolder)) {
        EXPECT_EQ(entry.path().filename(), DISPLAY_SETTINGS_FILE);
        ++entries;
    }
    EXPECT_EQ(entries, 1);
    EXPECT_EQ(ReadWholeFile("scores"), "100\nKEEP\n");
}

struct OpenCase {
    const char* file;  // null: none
    int flags;
    DisplayStyle opened;
};

TEST_F(DisplayChoiceTest, TheCommandLineOverridesTheRememberedChoice) {
    const OpenCase cases[] = {
        {nullptr, 0, DisplayStyle::FULL_SCREEN},
        {"display = window\n", 0, DisplayStyle::WINDOW},
        {"display = fullscreen\n", 0, DisplayStyle::FULL_SCREEN},
        {"display = window\n", GRAPHICS_FULLSCREEN, DisplayStyle::FULL_SCREEN},
        {"display = window\n", GRAPHICS_EXCLUSIVE, DisplayStyle::EXCLUSIVE},
        {"display = fullscreen\n", GRAPHICS_WINDOW, DisplayStyle::WINDOW},
        {nullptr, GRAPHICS_WINDOW, DisplayStyle::WINDOW},
    };
    for (const OpenCase& c : cases) {
        std::filesystem::remove_all(backend.configFolder);
        if (c.file != nullptr) {
            WriteSettings(c.file);
        }
        DisplayChoice choice{Folder()};
        choice.Open(c.flags);
        EXPECT_EQ(choice.current.style, c.opened) << (c.file ? c.file : "no file") << c.flags;
        // Without a switch the run changes nothing in the file.
        choice.SaveIfChanged();
        EXPECT_EQ(std::filesystem::exists(SettingsPath()), c.file != nullptr);
    }
}

TEST_F(DisplayChoiceTest, ASwitchIsSavedAtOnceAndAWindowsNewSizeAtExit) {
    DisplayChoice run{Folder()};
    run.Open(GRAPHICS_EXCLUSIVE);
    run.WindowResized(800, 600);  // not a window: nothing to keep
    EXPECT_EQ(run.Toggle(), DisplayStyle::WINDOW);
    EXPECT_TRUE(Load() == (DisplaySettings{DisplayStyle::WINDOW, 0, 0}));
    run.WindowResized(1400, 1050);
    run.SaveIfChanged();
    EXPECT_TRUE(Load() == (DisplaySettings{DisplayStyle::WINDOW, 1400, 1050}));

    // The next start, without an option, comes back in that window; a
    // switch back to full screen keeps the window's size for later.
    DisplayChoice next{Folder()};
    next.Open(0);
    EXPECT_EQ(next.current.style, DisplayStyle::WINDOW);
    EXPECT_EQ(next.current.windowWidth, 1400);
    EXPECT_EQ(next.Toggle(), DisplayStyle::FULL_SCREEN);
    EXPECT_TRUE(Load() == (DisplaySettings{DisplayStyle::FULL_SCREEN, 1400, 1050}));

    // A window asked for on the command line may be resized without the
    // size being kept: the option applies to its run only.
    DisplayChoice optioned{Folder()};
    optioned.Open(GRAPHICS_WINDOW);
    optioned.WindowResized(640, 480);
    optioned.SaveIfChanged();
    EXPECT_TRUE(Load() == (DisplaySettings{DisplayStyle::FULL_SCREEN, 1400, 1050}));
}

// The whole program: the command line's choice reaches the display, and a
// switch during the introduction is kept for the next start, which comes
// back in a window without an option.
class DisplayChoiceWholeProgram : public ScratchFolderTest {
protected:
    void TearDown() override {
        ScratchFolderTest::TearDown();
        ResetGameGlobals();
    }
    // Skips the introduction and quits from the title screen.
    int Run(int graphicsFlags, bool switchDuringIntroduction) {
        PrepareForWholeProgram();
        backend = std::make_unique<HeadlessBackend>();
        backend->configFolder = folder + "/config/quorvex/";
        InstallBackend(backend.get());
        if (switchDuringIntroduction) {
            backend->ToggleDisplayAt(300);
        }
        backend->TapAt(1000, KEY_SPACE);
        backend->TapAt(3000, KEY_ESCAPE);
        try {
            RunQuorvex(graphicsFlags);
        } catch (const ProgramExit& exit) {
            return exit.status;
        }
        return -1;
    }

    std::unique_ptr<HeadlessBackend> backend;
};

TEST_F(DisplayChoiceWholeProgram, ASwitchInTheIntroductionIsKeptForTheNextStart) {
    EXPECT_EQ(Run(GRAPHICS_FULLSCREEN, true), 0);
    EXPECT_EQ(backend->displaySwitches, 1);
    EXPECT_EQ(backend->display.current.style, DisplayStyle::WINDOW);
    EXPECT_EQ(Run(0, false), 0);
    EXPECT_EQ(backend->display.current.style, DisplayStyle::WINDOW);
    EXPECT_EQ(Run(GRAPHICS_EXCLUSIVE, false), 0);
    EXPECT_EQ(backend->display.current.style, DisplayStyle::EXCLUSIVE);
    EXPECT_EQ(backend->opened.width, 1024);
    EXPECT_EQ(backend->opened.rate, 75);
}

}  // namespace
