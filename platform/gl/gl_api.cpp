/*
 * Fills the entry point table and uploads texels, each in a desktop form and a browser form chosen
 * at compile time.
 */
#include "platform/gl/gl_api.h"

namespace gl {

bool LoadApi([[maybe_unused]] EntryPointLookup lookup, std::string& error) {
#ifdef __EMSCRIPTEN__
// In the browser each entry is the GLES2 function of the same name, so nothing can be missing.
#define QUORVEX_GL_LOAD(type, name) api.name = gl##name;
    QUORVEX_GL_ENTRY_POINTS(QUORVEX_GL_LOAD)
#undef QUORVEX_GL_LOAD
    error.clear();
    return true;
#else
    // Entries go into a local table first, so a failed load leaves `api` as it was.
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

void UploadTexels(int width, int height, const std::vector<uint32_t>& texels) {
    // Each texel is four bytes, so every row is a multiple of four bytes and an alignment of 4
    // adds no padding.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
#ifdef __EMSCRIPTEN__
    // Each 0xAARRGGBB word is split into R, G, B, A bytes in that order, which is how GL_RGBA with
    // GL_UNSIGNED_BYTE reads them.
    std::vector<uint8_t> bytes(texels.size() * 4);
    for (size_t i = 0; i < texels.size(); ++i) {
        uint32_t word = texels[i];
        bytes[4 * i] = static_cast<uint8_t>(word >> 16);
        bytes[4 * i + 1] = static_cast<uint8_t>(word >> 8);
        bytes[4 * i + 2] = static_cast<uint8_t>(word);
        bytes[4 * i + 3] = static_cast<uint8_t>(word >> 24);
    }
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 bytes.data());
#else
    // 0xAARRGGBB words read the same on any byte order this way.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV,
                 texels.data());
#endif
}

}  // namespace gl
