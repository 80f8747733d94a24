// The desktop's display mode kept by a small watcher process while the
// game holds an exclusive full screen on X11. The watcher notes the mode
// through XRandR before the switch and gives it back as soon as the game
// ends without doing so itself: the kernel closes their socket however the
// game ends, SIGKILL and crashes included. After a clean exit, which gave
// the mode back already, it does nothing.
#pragma once

#include <sys/types.h>

#include <string>

namespace sdl {
namespace x11 {

// The argument the game starts its watcher with.
constexpr const char* KEEPER_ARGUMENT = "--keep-display-mode";

class ModeKeeper {
public:
    ModeKeeper() = default;
    ModeKeeper(const ModeKeeper&) = delete;
    ModeKeeper& operator=(const ModeKeeper&) = delete;
    ~ModeKeeper() { Release(); }

    // Starts the watcher and waits until it has noted the desktop's mode;
    // false, with the reason, when it cannot.
    bool Start(std::string& error);
    // The game gave the mode back itself: the watcher ends without acting.
    void Release();

private:
    int socket_ = -1;
    pid_t watcher_ = -1;
};

// The watcher's own life, in the process started with KEEPER_ARGUMENT: its
// exit status.
int RunModeKeeper();

}  // namespace x11
}  // namespace sdl
