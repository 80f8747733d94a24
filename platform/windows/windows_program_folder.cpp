// The folder that holds quorvex.exe becomes the working folder, so the
// score file of a portable copy is found beside it.
#include <windows.h>

#include <string>

#include "platform/platform.h"

void EnterProgramFolder() {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        DWORD length = ::GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length == 0) {
            return;
        }
        if (length < path.size()) {
            path.resize(length);
            break;
        }
        path.resize(path.size() * 2);  // a long path: ask again with room for it
    }
    size_t slash = path.find_last_of(L"\\/");
    if (slash != std::wstring::npos) {
        ::SetCurrentDirectoryW(path.substr(0, slash + 1).c_str());  // else stay where started
    }
}
