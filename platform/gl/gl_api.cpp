#include "platform/gl/gl_api.h"

namespace gl {

bool LoadApi([[maybe_unused]] EntryPointLookup lookup, std::string& error) {
#ifdef __EMSCRIPTEN__
#define QUORVEX_GL_LOAD(type, name) api.name = gl##name;
    QUORVEX_GL_ENTRY_POINTS(QUORVEX_GL_LOAD)
#undef QUORVEX_GL_LOAD
    error.clear();
    return true;
#else
    Api loaded;
    std::string missing;
#define QUORVEX_GL_LOAD(type, name)                             \
    loaded.name = reinterpret_cast<type>(lookup("gl" #name));   \
    if (loaded.name == nullptr) {                               \
        missing += missing.empty() ? "gl" #name : ", gl" #name; \
    }
    QUORVEX_GL_ENTRY_POINTS(QUORVEX_GL_LOAD)
#undef QUORVEX_GL_LOAD
    if (!missing.empty()) {
        error = "the OpenGL driver lacks " + missing + " (OpenGL 2.0 or newer is needed)";
        return false;
    }
    api = loaded;
    error.clear();
    return true;
#endif
}

}  // namespace gl
