/*
 * Remembers between runs whether the game was shown in a window or full screen, and the window's
 * size, as key = value lines in a small file in the config folder. DisplayChoice holds the current
 * choice and the last one saved. Open loads the saved choice and lets the caller's flags override
 * it. Toggle flips the style and saves at once, WindowResized tracks the window's size, and
 * SaveIfChanged writes the file only when the choice may be remembered and differs from what was
 * saved.
 */
#include "platform/files/display_choice.h"

#include <cctype>
#include <cstdlib>

#include "platform/platform.h"

namespace {

// Larger than any screen; a bigger number is damage, not a size.
constexpr int LARGEST_SIDE = 32768;
// Lines read at most: the file is a few lines long.
constexpr int MOST_LINES = 64;

// Casts to unsigned char because isspace is undefined for negative char values; an all-space text
// trims to empty.
std::string Trimmed(const std::string& text) {
    size_t start = 0;
    size_t end = text.size();
    while (start < end && std::isspace(static_cast<unsigned char>(text[start]))) {
        ++start;
    }
    while (end > start && std::isspace(static_cast<unsigned char>(text[end - 1]))) {
        --end;
    }
    return text.substr(start, end - start);
}

// "1280x960": both sides whole numbers from 1 to LARGEST_SIDE.
bool ParseSize(const std::string& text, int& width, int& height) {
    // Splits at the first 'x', so "12x34x5" fails because its second side "34x5" is not all
    // digits.
    size_t x = text.find('x');
    if (x == std::string::npos) {
        return false;
    }
    auto side = [](const std::string& digits, int& out) {
        // Five digits keep atoi inside int; 99999 passes here but fails the range check below.
        if (digits.empty() || digits.size() > 5) {
            return false;
        }
        for (char c : digits) {
            if (c < '0' || c > '9') {
                return false;
            }
        }
        out = std::atoi(digits.c_str());
        return out >= 1 && out <= LARGEST_SIDE;
    };
    int w = 0, h = 0;
    // Both sides must be valid before either is stored, so a damaged size line leaves the earlier
    // size untouched.
    if (!side(text.substr(0, x), w) || !side(text.substr(x + 1), h)) {
        return false;
    }
    width = w;
    height = h;
    return true;
}

}  // namespace

bool operator==(const DisplaySettings& a, const DisplaySettings& b) {
    return a.style == b.style && a.windowWidth == b.windowWidth && a.windowHeight == b.windowHeight;
}

DisplaySettings ParseDisplaySettings(const std::vector<std::string>& lines) {
    DisplaySettings settings;
    // A later line overrides an earlier one; lines without '=', unknown keys and other display
    // values are ignored.
    for (const std::string& line : lines) {
        size_t equals = line.find('=');
        if (equals == std::string::npos) {
            continue;
        }
        std::string key = Trimmed(line.substr(0, equals));
        std::string value = Trimmed(line.substr(equals + 1));
        if (key == "display" && value == "window") {
            settings.style = DisplayStyle::WINDOW;
        } else if (key == "display" && value == "fullscreen") {
            settings.style = DisplayStyle::FULL_SCREEN;
        } else if (key == "window") {
            ParseSize(value, settings.windowWidth, settings.windowHeight);
        }
    }
    return settings;
}

std::vector<std::string> FormatDisplaySettings(const DisplaySettings& settings) {
    // Any style but window, exclusive included, is written as fullscreen.
    std::vector<std::string> lines{
        "# Quorvex remembers here how it was last shown.",
        std::string("display = ") +
            (settings.style == DisplayStyle::WINDOW ? "window" : "fullscreen")};
    // Without two positive sides the size line is left out, and loading then keeps the settings'
    // defaults.
    if (settings.windowWidth > 0 && settings.windowHeight > 0) {
        lines.push_back("window = " + std::to_string(settings.windowWidth) + "x" +
                        std::to_string(settings.windowHeight));
    }
    return lines;
}

DisplaySettings LoadDisplaySettings(const std::string& folder) {
    // An empty folder means there is no config folder: defaults, and nothing is read.
    if (folder.empty()) {
        return DisplaySettings{};
    }
    Stream* stream = ReadFile(folder + DISPLAY_SETTINGS_FILE);
    if (stream == nullptr) {
        return DisplaySettings{};
    }
    std::vector<std::string> lines;
    // Past the end every line reads empty, and empty lines say nothing.
    for (int i = 0; i < MOST_LINES; ++i) {
        lines.push_back(ReadLine(stream));
    }
    CloseFile(stream);
    return ParseDisplaySettings(lines);
}

void SaveDisplaySettings(const std::string& folder, const DisplaySettings& settings) {
    if (folder.empty()) {
        return;
    }
    Stream* stream = WriteFile(folder + DISPLAY_SETTINGS_FILE);
    if (stream == nullptr) {
        return;
    }
    for (const std::string& line : FormatDisplaySettings(settings)) {
        WriteLine(stream, line);
    }
    CloseFile(stream);
}

void DisplayChoice::Open(int flags) {
    // Loading calls configFolder_ with false, so it never creates the folder.
    saved_ = LoadDisplaySettings(configFolder_(false));
    current = saved_;
    // Only a style the caller did not force is remembered, so a forced one is not written back by
    // SaveIfChanged.
    remember_ = (flags & (GRAPHICS_FULLSCREEN | GRAPHICS_WINDOW | GRAPHICS_EXCLUSIVE)) == 0;
    // When several flags are set, exclusive wins over window, and window over fullscreen.
    if (flags & GRAPHICS_EXCLUSIVE) {
        current.style = DisplayStyle::EXCLUSIVE;
    } else if (flags & GRAPHICS_WINDOW) {
        current.style = DisplayStyle::WINDOW;
    } else if (flags & GRAPHICS_FULLSCREEN) {
        current.style = DisplayStyle::FULL_SCREEN;
    }
}

DisplayStyle DisplayChoice::Toggle() {
    // Exclusive and fullscreen both switch to window.
    current.style =
        current.style == DisplayStyle::WINDOW ? DisplayStyle::FULL_SCREEN : DisplayStyle::WINDOW;
    // A toggle is the player's own choice, so it is saved at once, the folder being made if
    // needed, and later resizes are saved too.
    remember_ = true;
    saved_ = current;
    SaveDisplaySettings(configFolder_(true), saved_);
    return current.style;
}

void DisplayChoice::WindowResized(int width, int height) {
    // Sizes are only taken in window style, and non-positive ones are ignored.
    if (current.style == DisplayStyle::WINDOW && width > 0 && height > 0) {
        current.windowWidth = width;
        current.windowHeight = height;
    }
}

void DisplayChoice::SaveIfChanged() {
    // An unchanged choice writes nothing.
    if (remember_ && !(current == saved_)) {
        saved_ = current;
        SaveDisplaySettings(configFolder_(true), saved_);
    }
}
