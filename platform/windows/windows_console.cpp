// quorvex.exe is a windowed program, so Windows gives it no console. Started
// from one, it borrows that console for what it prints (--help, --version,
// a refused option, a fatal error's reason), unless its output goes to a
// file or a pipe already. Linked into the executable itself, this runs
// before main.
#include <windows.h>

#include <cstdio>

namespace {

bool HasHandle(DWORD which) {
    HANDLE handle = ::GetStdHandle(which);
    return handle != nullptr && handle != INVALID_HANDLE_VALUE;
}

struct ParentConsole {
    ParentConsole() {
        bool out = HasHandle(STD_OUTPUT_HANDLE);
        bool err = HasHandle(STD_ERROR_HANDLE);
        if ((out && err) || !::AttachConsole(ATTACH_PARENT_PROCESS)) {
            return;
        }
        if (!out && std::freopen("CONOUT$", "w", stdout) != nullptr) {
            std::setvbuf(stdout, nullptr, _IONBF, 0);
        }
        if (!err && std::freopen("CONOUT$", "w", stderr) != nullptr) {
            std::setvbuf(stderr, nullptr, _IONBF, 0);
        }
    }
};

const ParentConsole parentConsole;

}  // namespace
