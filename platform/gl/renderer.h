// Sprite drawing for the desktop and the browser alike, in the OpenGL ES 2.0
// subset: a small shader pair, one vertex buffer and one index buffer. The
// only place in the game that issues draw calls.
//
// Sprites become textured quads gathered in one vertex array, which goes to
// GL only when the texture, the blend mode or the sampling changes, or when
// the screen is cleared or shown: a frame of a few hundred sprites costs a
// handful of draw calls. The mask mode keeps texels of alpha above one
// half, the solid mode copies, the alpha mode blends by alpha; colour and
// alpha tint every texel.
//
// Smoothed pictures are sampled linearly only where that can show: drawn
// between pixels, or onto a picture scaled by other than a whole number.
// Drawn 1:1 at whole pixels, every pixel centre falls on a texel centre,
// where linear sampling weighs that one texel alone; nearest sampling gives
// the same pixels for far less work in a software rasterizer. Because such
// a sprite looks the same either way, it never starts a batch of its own: a
// batch is sampled linearly as soon as one of its sprites needs it.
//
// Likewise a batch of untinted sprites takes the texture's colours as they
// are instead of multiplying them by white, and only the mask mode pays for
// the alpha test: the same pixels, less work per pixel.
//
// A context can be lost (the browser may take it back at any time):
// ForgetContext lets go of every GL name without calling GL, and
// RestoreContext builds everything again in the new context; each picture is
// then uploaded anew when next drawn, its pixels decoded again from the
// embedded file if they were let go.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/gl/atlas.h"
#include "platform/gl/gl_api.h"
#include "platform/gl/sprite_quad.h"
#include "platform/gl/viewport.h"
#include "platform/media/image.h"

namespace gl {

// Draw calls made so far, for measuring.
inline uint64_t drawCallsMade = 0;

class Renderer {
public:
    // Needs the context current and `gl::api` loaded for it; false, saying
    // why, when the shaders do not build. Coordinates are then the
    // picture's pixels, origin at the top-left, shown 1:1 from the
    // drawable's top-left until SetViewport says otherwise.
    bool Start(int pictureWidth, int pictureHeight, std::string& error);
    bool Started() const { return started_; }
    // Where the picture lies in the drawable area of the given size.
    void SetViewport(const Viewport& viewport, int drawableWidth, int drawableHeight);

    void Clear();
    void DrawSprite(Image& image, int frame, float left, float top, const DrawState& state);
    // The built-in 8x16 font, one cell per character.
    void DrawText(const std::string& text, int x, int y, const DrawState& state);
    void Flush();
    // Called after each swap where the back buffer is not kept: it holds
    // anything then, so the bars around a letterboxed picture are cleared.
    void FrameShown();

    // The context is gone: every GL name is dropped without calling GL, and
    // drawing does nothing until RestoreContext.
    void ForgetContext();
    // In a new current context (with `gl::api` loaded for it): builds the
    // shaders and buffers again and puts back the viewport; pictures are
    // uploaded again as they are drawn. False, saying why, when the shaders
    // do not build.
    bool RestoreContext(std::string& error);

private:
    struct Texture {
        GLuint id = 0;
        uint64_t version = 0;
        AtlasLayout layout;
        GLint filter = 0;  // the sampling set on it; 0 before its upload
    };
    bool BuildContextObjects(std::string& error);
    void ApplyViewport();
    Texture& TextureFor(Image& image);
    void Upload(Image& image, Texture& texture);
    bool NeedsSmoothing(const Image& image, float left, float top) const;
    void Batch(Texture& texture, int blend, bool smooth, bool tinted);
    void ApplyProgram(bool tinted, bool masked);
    void ApplyBlend(int blend);

    bool started_ = false;
    bool contextReady_ = false;
    int maxTextureSize_ = 1024;
    int pictureWidth_ = 0;
    int pictureHeight_ = 0;
    Viewport viewport_;
    int drawableHeight_ = 0;
    bool letterboxed_ = false;
    bool scaled_ = false;  // the picture is shown at a scale that is not a whole number
    // The shader programs, with or without the tint, with or without the
    // alpha test: [tinted][masked].
    GLuint programs_[2][2] = {};
    GLuint vertexBuffer_ = 0;
    GLuint indexBuffer_ = 0;
    std::vector<SpriteVertex> vertices_;
    Texture* batchTexture_ = nullptr;
    int batchBlend_ = 0;
    GLint batchFilter_ = 0;
    bool batchTinted_ = false;
    GLuint boundTexture_ = 0;
    GLuint appliedProgram_ = 0;
    int appliedBlend_ = 0;  // 0: not known yet
    // Textures live as long as their images, which is until the process ends.
    std::vector<std::unique_ptr<Texture>> textures_;
    Image font_;
};

}  // namespace gl
