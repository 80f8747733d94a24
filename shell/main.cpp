// The game on the real machine: an SDL window with OpenGL drawing, or in a
// browser, a WebGL canvas.
#include <cstdio>
#include <string>
#include <vector>

#include "platform/platform.h"
#ifdef __EMSCRIPTEN__
#include "platform/web/web_backend.h"
#else
#include "platform/sdl/sdl_backend.h"
#endif
#include "shell/command_line.h"
#include "shell/startup.h"

int main(int argc, char** argv) {
#ifndef __EMSCRIPTEN__
    int watcherStatus = 0;
    if (RunAsWatcher(argc, argv, watcherStatus)) {
        return watcherStatus;
    }
#endif
    // Answered before anything opens, so it works without a display.
    CommandLine line = ParseCommandLine(std::vector<std::string>(argv, argv + argc));
    if (line.action != CommandLine::PLAY) {
        std::fputs(line.text.c_str(), line.action == CommandLine::REFUSED ? stderr : stdout);
        return line.status;
    }
#ifdef __EMSCRIPTEN__
    InstallBackend(CreateWebBackend());
#else
    EnterProgramFolder();
    InstallBackend(CreateSdlBackend());
#endif
    RunQuorvex(line.graphicsFlags);
}
