/*
 * Converts between UTF-8 and UTF-16 for the wide Windows calls, each in two passes: the first call
 * measures the output, the second fills a buffer of that length. The invalid-character flags make
 * bad input fail the measuring call, so an empty result stands for both empty input and text that
 * does not convert.
 */
#include "platform/windows/windows_text.h"

#include <windows.h>

namespace windows {

std::wstring Wide(const std::string& utf8) {
    if (utf8.empty()) {
        return L"";
    }
    int length = ::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(),
                                       static_cast<int>(utf8.size()), nullptr, 0);
    if (length <= 0) {
        return L"";
    }
    std::wstring wide(static_cast<size_t>(length), L'\0');
    ::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), static_cast<int>(utf8.size()),
                          wide.data(), length);
    return wide;
}

std::string Utf8(const std::wstring& wide) {
    if (wide.empty()) {
        return "";
    }
    int length = ::WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, wide.data(),
                                       static_cast<int>(wide.size()), nullptr, 0, nullptr, nullptr);
    if (length <= 0) {
        return "";
    }
    std::string utf8(static_cast<size_t>(length), '\0');
    ::WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, wide.data(), static_cast<int>(wide.size()),
                          utf8.data(), length, nullptr, nullptr);
    return utf8;
}

}  // namespace windows
