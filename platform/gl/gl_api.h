// The OpenGL ES 2.0 subset the renderer draws with, on either flavour:
// desktop OpenGL 2.1 (GLSL 1.20) through SDL, or WebGL 1 in the browser.
//
// The GL 1.1 calls (glClear, glTexImage2D, glDrawElements, ...) are called
// by name: every desktop library exports them. The calls that came later
// are reached through `gl::api`, a table filled once a context is current:
// Windows' opengl32.dll exports only GL 1.1, so on the desktop they are
// looked up at run time; in the browser they are the GLES2 functions
// themselves.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#ifdef __EMSCRIPTEN__
#include <GLES2/gl2.h>
#else
#include <SDL_opengl.h>
#endif

namespace gl {

// Type and name of every entry point the table holds.
#define QUORVEX_GL_ENTRY_POINTS(X)                               \
    X(PFNGLACTIVETEXTUREPROC, ActiveTexture)                     \
    X(PFNGLATTACHSHADERPROC, AttachShader)                       \
    X(PFNGLBINDATTRIBLOCATIONPROC, BindAttribLocation)           \
    X(PFNGLBINDBUFFERPROC, BindBuffer)                           \
    X(PFNGLBUFFERDATAPROC, BufferData)                           \
    X(PFNGLCOMPILESHADERPROC, CompileShader)                     \
    X(PFNGLCREATEPROGRAMPROC, CreateProgram)                     \
    X(PFNGLCREATESHADERPROC, CreateShader)                       \
    X(PFNGLDELETEBUFFERSPROC, DeleteBuffers)                     \
    X(PFNGLDELETEPROGRAMPROC, DeleteProgram)                     \
    X(PFNGLDELETESHADERPROC, DeleteShader)                       \
    X(PFNGLENABLEVERTEXATTRIBARRAYPROC, EnableVertexAttribArray) \
    X(PFNGLGENBUFFERSPROC, GenBuffers)                           \
    X(PFNGLGETPROGRAMINFOLOGPROC, GetProgramInfoLog)             \
    X(PFNGLGETPROGRAMIVPROC, GetProgramiv)                       \
    X(PFNGLGETSHADERINFOLOGPROC, GetShaderInfoLog)               \
    X(PFNGLGETSHADERIVPROC, GetShaderiv)                         \
    X(PFNGLGETUNIFORMLOCATIONPROC, GetUniformLocation)           \
    X(PFNGLLINKPROGRAMPROC, LinkProgram)                         \
    X(PFNGLSHADERSOURCEPROC, ShaderSource)                       \
    X(PFNGLUNIFORM1FPROC, Uniform1f)                             \
    X(PFNGLUNIFORM1IPROC, Uniform1i)                             \
    X(PFNGLUNIFORM2FPROC, Uniform2f)                             \
    X(PFNGLUSEPROGRAMPROC, UseProgram)                           \
    X(PFNGLVERTEXATTRIBPOINTERPROC, VertexAttribPointer)

struct Api {
#define QUORVEX_GL_MEMBER(type, name) type name = nullptr;
    QUORVEX_GL_ENTRY_POINTS(QUORVEX_GL_MEMBER)
#undef QUORVEX_GL_MEMBER
};

inline Api api;

// Finds an entry point by its GL name ("glCreateShader") in the current
// context; SDL_GL_GetProcAddress on the desktop.
using EntryPointLookup = void* (*)(const char* name);

// Fills `api` for the context now current (a new context may give other
// addresses, so call it after each one is made). False, naming what is
// missing, when the driver lacks an entry point. The browser build ignores
// `lookup`.
bool LoadApi(EntryPointLookup lookup, std::string& error);

// Fills the bound texture with 0xAARRGGBB texels, row by row. Desktop GL
// takes the words as they are, in the order the window's pixels have;
// WebGL knows only R, G, B, A bytes, so there they are reordered first.
void UploadTexels(int width, int height, const std::vector<uint32_t>& texels);

}  // namespace gl
