// On Windows the system asks the game to close at logoff and shutdown with
// WM_QUERYENDSESSION, then WM_ENDSESSION, after whose return it may end the
// process at any moment. SDL passes neither on, so a hook on the game's
// thread sees them on their way to the window. The first raises the close
// request and stops the taking in of events, so the second waits until the
// game has saved its table and quit, as it does on SIGTERM on Linux.
// Ctrl+C in the console it was started from is a request to close too.
#include <windows.h>

#include <csignal>

#include "platform/sdl/sdl_close_hooks.h"

namespace sdl {
namespace {

volatile std::sig_atomic_t closeSignalled = 0;
bool sessionEnding = false;
HHOOK hook = nullptr;

extern "C" void OnCloseSignal(int) {
    closeSignalled = 1;
}

LRESULT CALLBACK WatchMessages(int code, WPARAM wParam, LPARAM lParam) {
    if (code == HC_ACTION) {
        const auto* message = reinterpret_cast<const CWPSTRUCT*>(lParam);
        if (message->message == WM_QUERYENDSESSION ||
            (message->message == WM_ENDSESSION && message->wParam != FALSE)) {
            sessionEnding = true;
        }
    }
    return ::CallNextHookEx(hook, code, wParam, lParam);
}

}  // namespace

void InstallCloseHooks() {
    std::signal(SIGINT, OnCloseSignal);
    std::signal(SIGTERM, OnCloseSignal);
    hook = ::SetWindowsHookExW(WH_CALLWNDPROC, WatchMessages, nullptr, ::GetCurrentThreadId());
}

bool CloseHookFired() {
    return closeSignalled != 0 || sessionEnding;
}

void RemoveCloseHooks() {
    std::signal(SIGINT, SIG_DFL);
    std::signal(SIGTERM, SIG_DFL);
    if (hook != nullptr) {
        ::UnhookWindowsHookEx(hook);
        hook = nullptr;
    }
}

bool SessionEnding() {
    return sessionEnding;
}

}  // namespace sdl
