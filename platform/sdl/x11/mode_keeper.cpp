/*
 * Keeps the desktop's XRandR layout across the game's exclusive full screen by way of a second
 * process. Start spawns the running executable again with KEEPER_ARGUMENT and hands it a socket on
 * descriptor 3. In that process RunModeKeeper notes the layout with ReadLayout, writes READY and
 * blocks on the socket. Release sends GIVEN_BACK, and the watcher then exits without touching
 * anything. Any other outcome of that read, such as end of file when the game's end closes, makes
 * it call Restore.
 */
#include "platform/sdl/x11/mode_keeper.h"

#include <X11/Xlib.h>
#include <X11/extensions/Xrandr.h>
#include <poll.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <vector>

extern char** environ;

namespace sdl {
namespace x11 {
namespace {

// The watcher's end of the socket, as the game hands it over.
constexpr int KEEPER_SOCKET = 3;
// How long the game waits for the watcher to note the mode.
constexpr int READY_WAIT_MILLIS = 5000;
const char READY = 'r';
const char GIVEN_BACK = 'd';

struct Crtc {
    RRCrtc id = 0;
    int x = 0;
    int y = 0;
    RRMode mode = 0;
    Rotation rotation = RR_Rotate_0;
    std::vector<RROutput> outputs;
};

struct Layout {
    int width = 0;
    int height = 0;
    int widthMm = 0;
    int heightMm = 0;
    std::vector<Crtc> crtcs;
};

// Returns the root window's width and passes its height back through the reference; the other
// values are read only because XGetGeometry requires places for them.
unsigned RootWidth(Display* display, Window root, unsigned& height) {
    Window unusedRoot;
    int x = 0, y = 0;
    unsigned width = 0, border = 0, depth = 0;
    XGetGeometry(display, root, &unusedRoot, &x, &y, &width, &height, &border, &depth);
    return width;
}

// With no screen resources the layout has sizes but no CRTCs, so Restore can only put the size
// back. A CRTC whose info cannot be read is left out and is never restored.
Layout ReadLayout(Display* display, Window root) {
    Layout layout;
    unsigned height = 0;
    layout.width = static_cast<int>(RootWidth(display, root, height));
    layout.height = static_cast<int>(height);
    int screen = DefaultScreen(display);
    layout.widthMm = DisplayWidthMM(display, screen);
    layout.heightMm = DisplayHeightMM(display, screen);
    XRRScreenResources* resources = XRRGetScreenResourcesCurrent(display, root);
    if (resources == nullptr) {
        return layout;
    }
    for (int i = 0; i < resources->ncrtc; ++i) {
        XRRCrtcInfo* info = XRRGetCrtcInfo(display, resources, resources->crtcs[i]);
        if (info == nullptr) {
            continue;
        }
        Crtc crtc;
        crtc.id = resources->crtcs[i];
        crtc.x = info->x;
        crtc.y = info->y;
        crtc.mode = info->mode;
        crtc.rotation = info->rotation;
        crtc.outputs.assign(info->outputs, info->outputs + info->noutput);
        layout.crtcs.push_back(crtc);
        XRRFreeCrtcInfo(info);
    }
    XRRFreeScreenResources(resources);
    return layout;
}

// Position and mode always count. Rotation and outputs count only for an enabled CRTC, so two
// CRTCs with mode None match whatever else they report.
bool SameCrtc(const Crtc& a, const Crtc& b) {
    return a.id == b.id && a.x == b.x && a.y == b.y && a.mode == b.mode &&
           (a.mode == None || (a.rotation == b.rotation && a.outputs == b.outputs));
}

const Crtc* Find(const Layout& layout, RRCrtc id) {
    for (const Crtc& crtc : layout.crtcs) {
        if (crtc.id == id) {
            return &crtc;
        }
    }
    return nullptr;
}

// Puts back every CRTC that differs from the noted layout, and the screen's
// size: the changed ones off first, so the screen can take its old size,
// then on again as they were. Nothing happens when nothing changed.
void Restore(Display* display, Window root, const Layout& noted) {
    // The grab keeps other clients from changing the layout between this read and the writes
    // below.
    XGrabServer(display);
    Layout now = ReadLayout(display, root);
    std::vector<const Crtc*> changed;
    for (const Crtc& crtc : noted.crtcs) {
        const Crtc* current = Find(now, crtc.id);
        if (current == nullptr || !SameCrtc(crtc, *current)) {
            changed.push_back(&crtc);
        }
    }
    bool resized = now.width != noted.width || now.height != noted.height;
    if (!changed.empty() || resized) {
        XRRScreenResources* resources = XRRGetScreenResourcesCurrent(display, root);
        if (resources != nullptr) {
            for (const Crtc* crtc : changed) {
                // The server refuses a screen size that an enabled CRTC would reach beyond, so the
                // changed CRTCs go off before the resize.
                XRRSetCrtcConfig(display, resources, crtc->id, CurrentTime, 0, 0, None, RR_Rotate_0,
                                 nullptr, 0);
            }
            if (resized) {
                XRRSetScreenSize(display, root, noted.width, noted.height, noted.widthMm,
                                 noted.heightMm);
            }
            for (const Crtc* crtc : changed) {
                // A CRTC that was off when noted stays off after the pass above; CRTCs that exist
                // now but were never noted are not touched.
                if (crtc->mode != None) {
                    // A copy, since XRRSetCrtcConfig takes a non-const outputs pointer.
                    std::vector<RROutput> outputs = crtc->outputs;
                    XRRSetCrtcConfig(display, resources, crtc->id, CurrentTime, crtc->x, crtc->y,
                                     crtc->mode, crtc->rotation, outputs.data(),
                                     static_cast<int>(outputs.size()));
                }
            }
            XRRFreeScreenResources(resources);
        }
    }
    XUngrabServer(display);
    XSync(display, False);
}

}  // namespace

bool ModeKeeper::Start(std::string& error) {
    // Ends any earlier watcher, so a second Start leaves just one running.
    Release();
    int ends[2];
    // SOCK_CLOEXEC keeps the game's end out of the watcher; if the watcher held it, its read could
    // never reach end of file when the game dies. The dup2 gives the watcher its own end without
    // the flag.
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0) {
        error = std::strerror(errno);
        return false;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, ends[1], KEEPER_SOCKET);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    // A session of its own: Ctrl+C or Ctrl+\ in the game's terminal must not
    // end the watcher along with the game.
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID);
    char name[] = "quorvex";
    std::string argument = KEEPER_ARGUMENT;
    char* arguments[] = {name, argument.data(), nullptr};
    pid_t watcher = -1;
    // posix_spawn returns its error number instead of setting errno.
    int failed =
        ::posix_spawn(&watcher, "/proc/self/exe", &actions, &attributes, arguments, environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    ::close(ends[1]);
    if (failed != 0) {
        ::close(ends[0]);
        error = std::string("cannot start the watcher: ") + std::strerror(failed);
        return false;
    }
    // The game's copy of the watcher's end is closed, so a watcher that dies early makes the poll
    // return at once, not after the full wait.
    socket_ = ends[0];
    watcher_ = watcher;
    pollfd ready{socket_, POLLIN, 0};
    char answer = 0;
    // A timeout, end of file or any byte other than READY fails Start, and Release then reaps the
    // watcher.
    if (::poll(&ready, 1, READY_WAIT_MILLIS) != 1 || ::read(socket_, &answer, 1) != 1 ||
        answer != READY) {
        error = "the watcher could not note the desktop's mode";
        Release();
        return false;
    }
    return true;
}

// A no-op once socket_ is -1, so the destructor may follow an explicit Release. GIVEN_BACK is what
// tells the watcher this apart from the game dying.
void ModeKeeper::Release() {
    if (socket_ < 0) {
        return;
    }
    // Not a signal if the watcher is gone already.
    ::send(socket_, &GIVEN_BACK, 1, MSG_NOSIGNAL);
    ::close(socket_);
    socket_ = -1;
    // It ends at once; waiting keeps no finished process around.
    ::waitpid(watcher_, nullptr, 0);
    watcher_ = -1;
}

// Terminal signals are ignored so the game's terminal cannot end the watcher. SIGPIPE is ignored
// so a write to a closed socket fails instead of killing the process.
int RunModeKeeper() {
    std::signal(SIGINT, SIG_IGN);
    std::signal(SIGQUIT, SIG_IGN);
    std::signal(SIGHUP, SIG_IGN);
    std::signal(SIGPIPE, SIG_IGN);
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        return 1;
    }
    int eventBase = 0, errorBase = 0, major = 0, minor = 0;
    // Needs RandR 1.2 or later. Without it, or without a display, READY is never written and the
    // game's Start fails.
    if (!XRRQueryExtension(display, &eventBase, &errorBase) ||
        !XRRQueryVersion(display, &major, &minor) || major < 1 || (major == 1 && minor < 2)) {
        XCloseDisplay(display);
        return 1;
    }
    Window root = DefaultRootWindow(display);
    Layout noted = ReadLayout(display, root);
    if (::write(KEEPER_SOCKET, &READY, 1) != 1) {
        XCloseDisplay(display);
        return 1;
    }
    char told = 0;
    ssize_t got = 0;
    // Retries reads cut short by a signal, so an interruption is not taken for the game's end.
    do {
        got = ::read(KEEPER_SOCKET, &told, 1);
    } while (got < 0 && errno == EINTR);
    if (got != 1 || told != GIVEN_BACK) {
        // The game ended without giving the mode back.
        Restore(display, root, noted);
    }
    XCloseDisplay(display);
    return 0;
}

}  // namespace x11
}  // namespace sdl
