// How the picture reaches the screen, and the player's last choice of it.
// Full screen keeps the desktop's own mode and scales the picture onto it;
// exclusive switches the display to the picture's mode; a window is what
// it says. Alt+Enter or F11 switch between full screen and a window, and
// that choice (with the window's size) is kept in a small text file in the
// player's config folder for the next start. Both backends share this, so
// the rules are the same on the machine and in the tests.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

enum class DisplayStyle { FULL_SCREEN, EXCLUSIVE, WINDOW };

struct DisplaySettings {
    DisplayStyle style = DisplayStyle::FULL_SCREEN;
    // The window's size in the desktop's units; 0 x 0 before the player had
    // a window.
    int windowWidth = 0;
    int windowHeight = 0;
};

bool operator==(const DisplaySettings& a, const DisplaySettings& b);

// The settings file's name in the config folder.
inline constexpr const char* DISPLAY_SETTINGS_FILE = "settings";

// Lines of "key = value". Unknown keys and damaged values are skipped, so
// they give the defaults; only full screen or window are ever read back.
DisplaySettings ParseDisplaySettings(const std::vector<std::string>& lines);
std::vector<std::string> FormatDisplaySettings(const DisplaySettings& settings);

// From and to the config folder (ending in a slash; empty when the player
// has none). A missing, damaged or unreadable file gives the defaults; a
// failed save is skipped.
DisplaySettings LoadDisplaySettings(const std::string& folder);
void SaveDisplaySettings(const std::string& folder, const DisplaySettings& settings);

// The backend's config folder, made first when `make` is true.
using ConfigFolderLookup = std::function<std::string(bool make)>;

// The display's state through one run: what opened, what the player
// switched to, and whether that is to be remembered.
class DisplayChoice {
public:
    // The backend that owns the choice says where the file lives.
    explicit DisplayChoice(ConfigFolderLookup configFolder)
        : configFolder_(std::move(configFolder)) {}

    // Graphics flags 0 take the remembered choice; GRAPHICS_FULLSCREEN,
    // GRAPHICS_WINDOW or GRAPHICS_EXCLUSIVE apply to this run only.
    void Open(int flags);
    // Alt+Enter or F11: full screen (or exclusive) becomes a window and a
    // window full screen. The new choice is saved at once.
    DisplayStyle Toggle();
    // The player gave the window a new size; kept at exit when the window
    // belongs to a remembered choice.
    void WindowResized(int width, int height);
    // At exit: saves the window's new size, if there is one to keep.
    void SaveIfChanged();

    DisplaySettings current;

private:
    ConfigFolderLookup configFolder_;
    DisplaySettings saved_;
    bool remember_ = false;  // the style in force came from the file or a switch
};
