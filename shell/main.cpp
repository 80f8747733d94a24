// The game on the real machine: an SDL window with OpenGL drawing, or in a
// browser, a WebGL canvas.
#include "platform/platform.h"
#ifdef __EMSCRIPTEN__
#include "platform/web/web_backend.h"
#else
#include "platform/sdl/sdl_backend.h"
#endif
#include "shell/startup.h"

int main() {
#ifdef __EMSCRIPTEN__
    InstallBackend(CreateWebBackend());
#else
    EnterProgramFolder();
    InstallBackend(CreateSdlBackend());
#endif
    RunQuorvex();
}
