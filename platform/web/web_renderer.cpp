/*
 * Draws sprites as textured quads through one WebGL shader program. Start builds the program, a
 * static index buffer and the vertex layout. DrawSprite finds or uploads the image's texture
 * through TextureFor and Upload, lets Batch send the gathered quads out when the texture, blend or
 * fullness changes, then appends the new quad. Flush binds, sets sampling and blending, streams
 * the vertices and draws them. boundTexture_, appliedBlend_ and each Texture's filter remember
 * what WebGL holds, so unchanged state is not set again; Clear and DrawSprite do nothing until
 * Start has succeeded.
 */
#include "platform/web/web_renderer.h"

#include <cmath>

#include "platform/gl/builtin_font_image.h"
#include "platform/media/builtin_font.h"

namespace web {
namespace {

// 16-bit indices reach 65536 vertices: a batch holds at most this many quads.
constexpr size_t kMaxQuads = 16384;

// Turns picture pixels into clip space, flipping y so the origin is top-left: with pictureSize
// 640×480, x 320 gives 0, y 0 gives 1 and y 480 gives -1.
const char* const kVertexShader = R"(
attribute vec2 position;
attribute vec2 texturePosition;
attribute vec4 tint;
uniform vec2 pictureSize;
varying vec2 texel;
varying vec4 colour;
void main() {
    gl_Position = vec4(position.x * 2.0 / pictureSize.x - 1.0,
                       1.0 - position.y * 2.0 / pictureSize.y, 0.0, 1.0);
    texel = texturePosition;
    colour = tint;
}
)";

// Texels at or below alphaTest are not drawn: one half in the mask mode,
// below zero (nothing left out) in the others.
const char* const kFragmentShader = R"(
#ifdef GL_FRAGMENT_PRECISION_HIGH
precision highp float;
#else
precision mediump float;
#endif
uniform sampler2D picture;
uniform float alphaTest;
varying vec2 texel;
varying vec4 colour;
void main() {
    vec4 pixel = texture2D(picture, texel) * colour;
    if (pixel.a <= alphaTest) {
        discard;
    }
    gl_FragColor = pixel;
}
)";

// Returns the compiled shader, or 0 with error set to the driver's log (cut to 512 bytes) and the
// shader deleted.
GLuint Compile(GLenum kind, const char* source, std::string& error) {
    GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE) {
        char log[512] = {};
        glGetShaderInfoLog(shader, sizeof(log), nullptr, log);
        error = std::string("a shader does not compile: ") + log;
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

// The picture's 0xAARRGGBB words as the R, G, B, A bytes WebGL takes.
std::vector<uint8_t> ToBytes(const std::vector<uint32_t>& words) {
    // Four bytes per word: 0x80FF0000 becomes FF 00 00 80, red full and alpha about half.
    std::vector<uint8_t> bytes(words.size() * 4);
    for (size_t i = 0; i < words.size(); ++i) {
        uint32_t word = words[i];
        bytes[4 * i] = static_cast<uint8_t>(word >> 16);
        bytes[4 * i + 1] = static_cast<uint8_t>(word >> 8);
        bytes[4 * i + 2] = static_cast<uint8_t>(word);
        bytes[4 * i + 3] = static_cast<uint8_t>(word >> 24);
    }
    return bytes;
}

}  // namespace

bool Renderer::Start(int pictureWidth, int pictureHeight, std::string& error) {
    GLuint vertex = Compile(GL_VERTEX_SHADER, kVertexShader, error);
    // The fragment shader is built only when the vertex one was, so error keeps the first failure.
    GLuint fragment = vertex != 0 ? Compile(GL_FRAGMENT_SHADER, kFragmentShader, error) : 0;
    if (fragment == 0) {
        return false;
    }
    program_ = glCreateProgram();
    glAttachShader(program_, vertex);
    glAttachShader(program_, fragment);
    // Slots fixed before linking match the glVertexAttribPointer calls below.
    glBindAttribLocation(program_, 0, "position");
    glBindAttribLocation(program_, 1, "texturePosition");
    glBindAttribLocation(program_, 2, "tint");
    glLinkProgram(program_);
    GLint linked = GL_FALSE;
    glGetProgramiv(program_, GL_LINK_STATUS, &linked);
    if (linked != GL_TRUE) {
        error = "the shaders do not link";
        return false;
    }
    glUseProgram(program_);
    glUniform2f(glGetUniformLocation(program_, "pictureSize"), static_cast<float>(pictureWidth),
                static_cast<float>(pictureHeight));
    // The sampler reads texture unit 0, the unit made active below.
    glUniform1i(glGetUniformLocation(program_, "picture"), 0);
    // Kept for ApplyBlend, which sets the discard threshold per blend mode.
    alphaTestAt_ = glGetUniformLocation(program_, "alphaTest");

    // Every quad is two triangles over its four corners.
    std::vector<GLushort> indices;
    indices.reserve(kMaxQuads * 6);
    for (size_t quad = 0; quad < kMaxQuads; ++quad) {
        // Quad n uses vertices 4n to 4n+3: quad 1 gives indices 4,5,6 and 4,6,7; the last quad,
        // 16383, tops out at 65535, the largest GLushort.
        auto corner = static_cast<GLushort>(quad * 4);
        for (int offset : {0, 1, 2, 0, 2, 3}) {
            indices.push_back(static_cast<GLushort>(corner + offset));
        }
    }
    glGenBuffers(1, &indexBuffer_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
    // This buffer stays bound, so every glDrawElements in Flush reads its indices from it at
    // offset 0.
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(indices.size() * sizeof(GLushort)), indices.data(),
                 GL_STATIC_DRAW);
    glGenBuffers(1, &vertexBuffer_);
    // Also stays bound: Flush refills it, and the pointers below are offsets into its SpriteVertex
    // records.
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    const auto stride = static_cast<GLsizei>(sizeof(gl::SpriteVertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(0));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(gl::SpriteVertex, u)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(gl::SpriteVertex, r)));

    // Bounds the atlas that Upload lays out.
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxTextureSize_);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glActiveTexture(GL_TEXTURE0);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glViewport(0, 0, pictureWidth, pictureHeight);
    // The font image is made once; its texture is uploaded at the first DrawText.
    font_ = MakeBuiltinFontImage();
    vertices_.reserve(4096);
    started_ = true;
    return true;
}

void Renderer::Clear() {
    if (!started_) {
        return;
    }
    // Pending quads go out before the clear, leaving no quad of the last frame to land on the new
    // one.
    Flush();
    glClear(GL_COLOR_BUFFER_BIT);
}

void Renderer::DrawSprite(Image& image, int frame, float left, float top, const DrawState& state) {
    // A frame outside the picture's frames, or an empty picture, draws nothing.
    if (!started_ || frame < 0 || frame >= static_cast<int>(image.pixels.size()) ||
        image.width <= 0 || image.height <= 0) {
        return;
    }
    Texture& texture = TextureFor(image);
    int blend = gl::SpriteBlend(state);
    // Drawn 1:1 at whole pixels, each pixel centre meets a texel centre, where
    // linear sampling gives that texel alone: nearest does the same.
    bool wholePixels = left == std::floor(left) && top == std::floor(top);
    // Linear sampling only for a filtered picture at a fractional spot: left 10, top 5.5 samples
    // linearly; left 10, top 5 does not.
    Batch(texture, blend, (image.flags & IMAGE_FILTERED) != 0 && !wholePixels);
    // The quad takes the frame's cell in the atlas and the picture's own size, so it is drawn 1:1.
    gl::AppendSpriteQuad(vertices_, gl::CellRect(texture.layout, frame), left, top,
                         static_cast<float>(image.width), static_cast<float>(image.height),
                         gl::TintOf(state, blend));
}

void Renderer::DrawText(const std::string& text, int x, int y, const DrawState& state) {
    for (size_t i = 0; i < text.size(); ++i) {
        // Each byte is one cell, so a multibyte character takes several; byte i lands at x + i ×
        // BUILTIN_FONT_WIDTH.
        int frame = BuiltinFontFrame(static_cast<unsigned char>(text[i]));
        float left = static_cast<float>(x + static_cast<int>(i) * BUILTIN_FONT_WIDTH);
        DrawSprite(font_, frame, left, static_cast<float>(y), state);
    }
}

void Renderer::Flush() {
    // Also keeps batchTexture_, null before the first batch, from being read.
    if (vertices_.empty()) {
        return;
    }
    // Upload also binds and records it in boundTexture_, so this check sees every binding.
    if (boundTexture_ != batchTexture_->id) {
        glBindTexture(GL_TEXTURE_2D, batchTexture_->id);
        boundTexture_ = batchTexture_->id;
    }
    // Sampling is state of the texture itself, so it changes only when the batch asks for other
    // than what was last set on it.
    if (batchTexture_->filter != batchFilter_) {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, batchFilter_);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, batchFilter_);
        batchTexture_->filter = batchFilter_;
    }
    ApplyBlend(batchBlend_);
    // The whole batch replaces the bound vertex buffer's contents each time.
    glBufferData(GL_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(vertices_.size() * sizeof(gl::SpriteVertex)),
                 vertices_.data(), GL_STREAM_DRAW);
    // Four vertices and six indices per quad: 40 vertices draw 10 quads with 60 indices.
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(vertices_.size() / 4 * 6), GL_UNSIGNED_SHORT,
                   nullptr);
    vertices_.clear();
}

Renderer::Texture& Renderer::TextureFor(Image& image) {
    // The image carries its Texture in backendData; the first draw makes one, owned by textures_.
    auto* texture = static_cast<Texture*>(image.backendData);
    if (texture == nullptr) {
        textures_.push_back(std::make_unique<Texture>());
        texture = textures_.back().get();
        image.backendData = texture;
    }
    // Uploaded when never uploaded yet or when the image's version has moved on.
    if (texture->id == 0 || texture->version != image.version) {
        // Quads gathered so far must still see the old pixels.
        Flush();
        Upload(image, *texture);
        // The texture holds the pixels now; the copy in memory can go.
        ReleasePixels(image);
    }
    return *texture;
}

void Renderer::Upload(Image& image, Texture& texture) {
    // Uploaded anew (after UnlockImage), a picture whose pixels went after
    // the first upload needs them back.
    RestorePixels(image);
    // The layout, from frame size, frame count and the largest texture WebGL allows, places each
    // frame in the atlas.
    texture.layout = gl::LayoutAtlas(image.width, image.height,
                                     static_cast<int>(image.pixels.size()), maxTextureSize_);
    std::vector<uint8_t> bytes = ToBytes(gl::BuildAtlas(image, texture.layout));
    if (texture.id == 0) {
        // The name is made once; later uploads reuse it, so the id a batch holds stays valid.
        glGenTextures(1, &texture.id);
    }
    glBindTexture(GL_TEXTURE_2D, texture.id);
    boundTexture_ = texture.id;
    // The picture's own sampling to start with; Flush switches it per batch.
    GLint filter = (image.flags & IMAGE_FILTERED) ? GL_LINEAR : GL_NEAREST;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    texture.filter = filter;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, texture.layout.width, texture.layout.height, 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, bytes.data());
    // Recorded so TextureFor uploads again only after the image's version changes.
    texture.version = image.version;
}

void Renderer::Batch(Texture& texture, int blend, bool smooth) {
    // A new texture or blend, or a batch already at kMaxQuads quads, sends the gathered quads out
    // first; sampling never does.
    if (!vertices_.empty() &&
        (&texture != batchTexture_ || blend != batchBlend_ || vertices_.size() >= kMaxQuads * 4)) {
        Flush();
    }
    if (vertices_.empty()) {
        batchFilter_ = GL_NEAREST;
    }
    batchTexture_ = &texture;
    batchBlend_ = blend;
    // A batch is sampled linearly as soon as one of its sprites needs it.
    if (smooth) {
        batchFilter_ = GL_LINEAR;
    }
}

void Renderer::ApplyBlend(int blend) {
    // Unchanged blending costs no GL calls; appliedBlend_ holds the last mode set.
    if (blend == appliedBlend_) {
        return;
    }
    appliedBlend_ = blend;
    switch (blend) {
        case BLEND_SOLID:
            glDisable(GL_BLEND);
            // Alpha is never at or below -1, so no texel is discarded.
            glUniform1f(alphaTestAt_, -1.0f);
            break;
        case BLEND_ALPHA:
            glEnable(GL_BLEND);
            glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
            glUniform1f(alphaTestAt_, -1.0f);
            break;
        default:
            glDisable(GL_BLEND);
            // Any other mode is the mask: no blending, and texels of alpha at or below one half
            // are discarded.
            glUniform1f(alphaTestAt_, 0.5f);
            break;
    }
}

}  // namespace web
