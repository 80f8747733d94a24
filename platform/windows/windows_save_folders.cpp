// Where the game keeps its files on Windows: the score file beside
// quorvex.exe when that folder takes new files (a portable copy), else in
// %APPDATA%\Quorvex\, which also holds the settings.
#include <shlobj.h>
#include <windows.h>

#include <string>

#include "platform/sdl/sdl_save_folders.h"
#include "platform/windows/windows_text.h"

namespace sdl {
namespace {

const wchar_t* const GAME_FOLDER = L"Quorvex";

// %APPDATA% as the environment gives it, else as the shell knows it.
std::wstring AppData() {
    wchar_t value[MAX_PATH + 1];
    DWORD length = ::GetEnvironmentVariableW(L"APPDATA", value, MAX_PATH + 1);
    if (length > 0 && length <= MAX_PATH) {
        return std::wstring(value, length);
    }
    if (SUCCEEDED(::SHGetFolderPathW(nullptr, CSIDL_APPDATA, nullptr, SHGFP_TYPE_CURRENT, value))) {
        return value;
    }
    return L"";
}

// The game's folder in %APPDATA%, ending in a backslash, made with its
// parents when asked; a level that cannot be made makes the save fail
// where it opens the file.
std::string GameFolder(bool make) {
    std::wstring base = AppData();
    if (base.empty()) {
        return "";
    }
    if (base.back() != L'\\' && base.back() != L'/') {
        base += L'\\';
    }
    std::wstring folder = base + GAME_FOLDER + L"\\";
    if (make) {
        for (size_t slash = folder.find_first_of(L"\\/", 3); slash != std::wstring::npos;
             slash = folder.find_first_of(L"\\/", slash + 1)) {
            ::CreateDirectoryW(folder.substr(0, slash).c_str(), nullptr);
        }
    }
    return windows::Utf8(folder);
}

}  // namespace

bool FilesBesideProgram() {
    // Asked by making a file there: folder permissions, read-only disks and
    // Program Files all answer as they would for the save.
    std::wstring probe = L".quorvex-probe-" + std::to_wstring(::GetCurrentProcessId());
    HANDLE file = ::CreateFileW(probe.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                FILE_ATTRIBUTE_HIDDEN | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return false;
    }
    ::CloseHandle(file);
    return true;
}

std::string UserFolder(bool make) {
    return GameFolder(make);
}

std::string ConfigFolder(bool make) {
    return GameFolder(make);
}

}  // namespace sdl
