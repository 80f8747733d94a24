#include "platform/sdl/sdl_save_folders.h"

#include <SDL.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

namespace sdl {

namespace {

const char* const GAME_FOLDER = "quorvex";

// An empty variable counts as unset, as the XDG rules ask; SDL would take
// it as the file system's root.
const char* Variable(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && value[0] != '\0' ? value : nullptr;
}

// The install rules give the marker's place relative to the game's folder;
// a build without them has no installed form.
bool Installed() {
#ifdef QUORVEX_INSTALLED_MARKER
    return ::access(QUORVEX_INSTALLED_MARKER, F_OK) == 0;
#else
    return false;
#endif
}

}  // namespace

bool FilesBesideProgram() {
    return !Installed() && ::access(".", W_OK) == 0;
}

std::string UserFolder(bool make) {
    const char* dataHome = Variable("XDG_DATA_HOME");
    const char* home = Variable("HOME");
    if (dataHome == nullptr && home == nullptr) {
        return "";
    }
    if (make) {
        char* made = SDL_GetPrefPath("", GAME_FOLDER);
        std::string folder = made != nullptr ? made : "";
        SDL_free(made);
        return folder;
    }
    // SDL's rule: one slash after either variable, however it ends.
    std::string base = dataHome != nullptr ? dataHome : home;
    if (base.back() != '/') {
        base += '/';
    }
    if (dataHome == nullptr) {
        base += ".local/share/";
    }
    return base + GAME_FOLDER + "/";
}

std::string ConfigFolder(bool make) {
    const char* configHome = Variable("XDG_CONFIG_HOME");
    const char* home = Variable("HOME");
    if (configHome == nullptr && home == nullptr) {
        return "";
    }
    std::string base = configHome != nullptr ? configHome : home;
    if (base.back() != '/') {
        base += '/';
    }
    if (configHome == nullptr) {
        base += ".config/";
    }
    std::string folder = base + GAME_FOLDER + "/";
    if (make) {
        // Each level in turn; one that exists already is fine, and a level
        // that cannot be made makes the save fail where it opens the file.
        for (size_t slash = folder.find('/', 1); slash != std::string::npos;
             slash = folder.find('/', slash + 1)) {
            ::mkdir(folder.substr(0, slash).c_str(), 0700);
        }
    }
    return folder;
}

}  // namespace sdl
