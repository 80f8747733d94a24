// Windows gives no sound server's socket or device nodes to watch, so the
// sound retries go on at every look.
#include "platform/sdl/sdl_sound_sources.h"

namespace sdl {

std::vector<std::string> SoundSourcePaths() {
    return {};
}

std::string DescribeSoundSources(const std::vector<std::string>&) {
    return "";
}

}  // namespace sdl
