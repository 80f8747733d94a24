// The operating system's own ways of asking the game to close, beside its
// window's close button: signals on Linux, the session's end on Windows.
// Each system has its own file behind these; CMake picks the one it builds.
#pragma once

namespace sdl {

// Installs the handlers once; they only raise a flag, so the game quits
// through its own path at the end of the pass and its table is saved.
void InstallCloseHooks();
// Whether one of them has asked the game to close.
bool CloseHookFired();
// Once nothing is left to save or restore, ends the process again at once
// on such a request (a fatal error's message box must not outlive it).
void RemoveCloseHooks();
// True once the session is ending and the system may end the process as
// soon as the game takes in its next events: events then wait until the
// game has saved and quit.
bool SessionEnding();

}  // namespace sdl
