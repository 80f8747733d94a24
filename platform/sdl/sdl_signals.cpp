// On Linux and other POSIX systems the requests to close are signals.
#include <csignal>

#include "platform/sdl/sdl_close_hooks.h"

namespace sdl {
namespace {

volatile std::sig_atomic_t closeSignalled = 0;

extern "C" void OnCloseSignal(int) {
    closeSignalled = 1;
}

}  // namespace

void InstallCloseHooks() {
    std::signal(SIGTERM, OnCloseSignal);
    std::signal(SIGINT, OnCloseSignal);
    // A closed terminal or a session's end: also a request to quit, so an
    // exclusive full screen gives the desktop its mode back.
    std::signal(SIGHUP, OnCloseSignal);
}

bool CloseHookFired() {
    return closeSignalled != 0;
}

void RemoveCloseHooks() {
    std::signal(SIGTERM, SIG_DFL);
    std::signal(SIGINT, SIG_DFL);
    std::signal(SIGHUP, SIG_DFL);
}

bool SessionEnding() {
    return false;  // a signal arrives whatever the game does with its events
}

}  // namespace sdl
