/*
 * Picks the files whose change shows a sound server or card coming back, and sums them up as one
 * string. SoundSourcePaths gives the PulseAudio socket and /dev/snd; DescribeSoundSources turns
 * each into inode and change time, so two descriptions differ once a socket is made anew or a node
 * added.
 */
#include "platform/sdl/sdl_sound_sources.h"

#include <sys/stat.h>

#include <cstdlib>

namespace sdl {
namespace {

std::string Environment(const char* name) {
    const char* value = std::getenv(name);
    // Unset and empty read alike, so callers test only empty().
    return value != nullptr ? value : "";
}

}  // namespace

std::vector<std::string> SoundSourcePaths() {
    if (!Environment("PULSE_SERVER").empty() || !Environment("SDL_AUDIODRIVER").empty()) {
        return {};
    }
    std::string socket;
    // PULSE_RUNTIME_PATH wins; with XDG_RUNTIME_DIR alone as /run/user/1000 the socket is
    // /run/user/1000/pulse/native.
    if (!Environment("PULSE_RUNTIME_PATH").empty()) {
        socket = Environment("PULSE_RUNTIME_PATH") + "/native";
    } else if (!Environment("XDG_RUNTIME_DIR").empty()) {
        socket = Environment("XDG_RUNTIME_DIR") + "/pulse/native";
    } else {
        return {};
    }
    return {socket, "/dev/snd"};
}

std::string DescribeSoundSources(const std::vector<std::string>& paths) {
    std::string description;
    for (const std::string& path : paths) {
        struct stat status {};
        if (stat(path.c_str(), &status) == 0) {
            description += std::to_string(status.st_ino) + ":" +
                           std::to_string(status.st_ctim.tv_sec) + "." +
                           std::to_string(status.st_ctim.tv_nsec);
        } else {
            // A missing path still adds a dash, so a path appearing or vanishing changes the text.
            description += "-";
        }
        description += ";";
    }
    return description;
}

}  // namespace sdl
