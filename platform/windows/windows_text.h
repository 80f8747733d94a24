// The game's paths are UTF-8; Windows takes its file names in UTF-16
// through the wide (W) functions, the only ones that reach every name.
#pragma once

#include <string>

namespace windows {

// Empty when the text is not valid UTF-8 (or UTF-16).
std::wstring Wide(const std::string& utf8);
std::string Utf8(const std::wstring& wide);

}  // namespace windows
