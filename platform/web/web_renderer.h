// Sprite drawing over WebGL 1: the OpenGL ES 2.0 subset, a small shader pair
// and one vertex buffer. Sprites become textured quads gathered in a vertex
// array, which goes to WebGL only when the texture, the blend mode or the
// sampling changes, or when the screen is cleared or shown. The pixels are
// the desktop's: the mask mode keeps texels of alpha above one half, the
// solid mode copies, the alpha mode blends by alpha; colour and alpha tint
// every texel, and smoothed pictures are sampled linearly only where that
// can show, between whole pixels.
#pragma once

#include <GLES2/gl2.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/gl/atlas.h"
#include "platform/gl/sprite_quad.h"
#include "platform/media/image.h"

namespace web {

class Renderer {
public:
    // Needs the WebGL context current; false when the shaders do not build.
    // Coordinates are then the picture's pixels, origin at the top-left.
    bool Start(int pictureWidth, int pictureHeight, std::string& error);
    bool Started() const { return started_; }

    void Clear();
    void DrawSprite(Image& image, int frame, float left, float top, const DrawState& state);
    // The built-in 8x16 font, one cell per character.
    void DrawText(const std::string& text, int x, int y, const DrawState& state);
    void Flush();

private:
    struct Texture {
        GLuint id = 0;
        uint64_t version = 0;
        gl::AtlasLayout layout;
        GLint filter = 0;  // the sampling set on it; 0 before its upload
    };
    Texture& TextureFor(Image& image);
    void Upload(Image& image, Texture& texture);
    void Batch(Texture& texture, int blend, bool smooth);
    void ApplyBlend(int blend);

    bool started_ = false;
    int maxTextureSize_ = 1024;
    GLuint program_ = 0;
    GLint alphaTestAt_ = -1;
    GLuint vertexBuffer_ = 0;
    GLuint indexBuffer_ = 0;
    std::vector<gl::SpriteVertex> vertices_;
    Texture* batchTexture_ = nullptr;
    int batchBlend_ = 0;
    GLint batchFilter_ = 0;
    GLuint boundTexture_ = 0;
    int appliedBlend_ = 0;  // 0: not known yet
    // Textures live as long as their images, which is until the process ends.
    std::vector<std::unique_ptr<Texture>> textures_;
    Image font_;
};

}  // namespace web
