/*
 * Draws sprites and built-in text as textured quads, gathering quads that share a texture and
 * blend mode into one batch and drawing each batch with a single indexed call. Start builds four
 * shader programs (tinted or not, masked or not), a shared index buffer and a vertex buffer.
 * DrawSprite finds or uploads the image's atlas texture, lets Batch decide whether to flush, and
 * appends a quad. After a lost context, RestoreContext zeroes every GL name and rebuilds, and each
 * texture is uploaded again when it is next drawn.
 */
#include "platform/gl/renderer.h"

#include <cmath>
#include <cstddef>

#include "platform/gl/builtin_font_image.h"
#include "platform/media/builtin_font.h"

namespace gl {
namespace {

// 16-bit indices reach 65536 vertices: a batch holds at most this many quads.
constexpr size_t kMaxQuads = 16384;

// Attribute locations, bound before linking.
constexpr GLuint kPosition = 0;
constexpr GLuint kTexturePosition = 1;
constexpr GLuint kTint = 2;

#ifdef __EMSCRIPTEN__
// WebGL takes GLSL ES 1.00, while desktop OpenGL 2.1 takes GLSL 1.20.
const char* const kVersion = "#version 100\n";
#else
const char* const kVersion = "#version 120\n";
#endif

// `scale` and `offset` take the picture's pixels, origin at the top-left, to
// GL's -1..1 with y upwards.
const char* const kVertexShader = R"(
attribute vec2 position;
attribute vec2 texturePosition;
attribute vec4 tint;
uniform vec2 scale;
uniform vec2 offset;
varying vec2 texel;
#ifdef TINTED
varying vec4 colour;
#endif
void main() {
    gl_Position = vec4(position * scale + offset, 0.0, 1.0);
    texel = texturePosition;
#ifdef TINTED
    colour = tint;
#endif
}
)";

// In the mask mode texels of alpha one half or less are not drawn.
const char* const kFragmentShader = R"(
#ifdef GL_ES
#ifdef GL_FRAGMENT_PRECISION_HIGH
precision highp float;
#else
precision mediump float;
#endif
#endif
uniform sampler2D picture;
varying vec2 texel;
#ifdef TINTED
varying vec4 colour;
#endif
void main() {
    vec4 pixel = texture2D(picture, texel);
#ifdef TINTED
    pixel *= colour;
#endif
#ifdef MASKED
    if (pixel.a <= 0.5) {
        discard;
    }
#endif
    gl_FragColor = pixel;
}
)";

// Passes the version line, the mode's #defines and the body as three sources, so one shader text
// serves every mode. On failure it returns 0 and puts the driver's log in `error`.
GLuint Compile(GLenum kind, const char* defines, const char* body, std::string& error) {
    GLuint shader = api.CreateShader(kind);
    const char* sources[] = {kVersion, defines, body};
    api.ShaderSource(shader, 3, sources, nullptr);
    api.CompileShader(shader);
    GLint ok = GL_FALSE;
    api.GetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE) {
        char log[512] = {};
        api.GetShaderInfoLog(shader, sizeof(log), nullptr, log);
        error = std::string("a shader does not compile: ") + log;
        api.DeleteShader(shader);
        return 0;
    }
    return shader;
}

// Builds the program for one mode pair. Attribute locations are bound before linking, so every
// program reads the single vertex layout that BuildContextObjects sets up.
GLuint Link(bool tinted, bool masked, std::string& error) {
    std::string defines =
        std::string(tinted ? "#define TINTED\n" : "") + (masked ? "#define MASKED\n" : "");
    GLuint vertex = Compile(GL_VERTEX_SHADER, defines.c_str(), kVertexShader, error);
    if (vertex == 0) {
        return 0;
    }
    GLuint fragment = Compile(GL_FRAGMENT_SHADER, defines.c_str(), kFragmentShader, error);
    if (fragment == 0) {
        api.DeleteShader(vertex);
        return 0;
    }
    GLuint program = api.CreateProgram();
    api.AttachShader(program, vertex);
    api.AttachShader(program, fragment);
    api.BindAttribLocation(program, kPosition, "position");
    api.BindAttribLocation(program, kTexturePosition, "texturePosition");
    api.BindAttribLocation(program, kTint, "tint");
    api.LinkProgram(program);
    // Attached, the shaders go with the program.
    api.DeleteShader(vertex);
    api.DeleteShader(fragment);
    GLint linked = GL_FALSE;
    api.GetProgramiv(program, GL_LINK_STATUS, &linked);
    if (linked != GL_TRUE) {
        char log[512] = {};
        api.GetProgramInfoLog(program, sizeof(log), nullptr, log);
        error = std::string("the shaders do not link: ") + log;
        api.DeleteProgram(program);
        return 0;
    }
    return program;
}

}  // namespace

// Keeps the picture size that the shaders' scale is built from and starts with a viewport that
// covers exactly the picture.
bool Renderer::Start(int pictureWidth, int pictureHeight, std::string& error) {
    pictureWidth_ = pictureWidth;
    pictureHeight_ = pictureHeight;
    viewport_ = Viewport{0, 0, pictureWidth, pictureHeight};
    drawableHeight_ = pictureHeight;
    font_ = MakeBuiltinFontImage();
    vertices_.reserve(4096);
    if (!BuildContextObjects(error)) {
        return false;
    }
    started_ = true;
    return true;
}

// Makes every GL object a context needs. RestoreContext calls it again after ForgetContext, so it
// must not rely on anything kept from an earlier context.
bool Renderer::BuildContextObjects(std::string& error) {
    for (int tinted = 0; tinted < 2; ++tinted) {
        for (int masked = 0; masked < 2; ++masked) {
            GLuint program = Link(tinted != 0, masked != 0, error);
            if (program == 0) {
                return false;
            }
            programs_[tinted][masked] = program;
            api.UseProgram(program);
            // Example for a 320x200 picture: x 0 maps to -1 and x 320 to 1, while y 0 maps to 1
            // and y 200 to -1, which flips y.
            api.Uniform2f(api.GetUniformLocation(program, "scale"),
                          2.0f / static_cast<float>(pictureWidth_),
                          -2.0f / static_cast<float>(pictureHeight_));
            api.Uniform2f(api.GetUniformLocation(program, "offset"), -1.0f, 1.0f);
            // Every program samples texture unit 0, which stays the active unit.
            api.Uniform1i(api.GetUniformLocation(program, "picture"), 0);
        }
    }
    // Clearing this makes the next ApplyProgram issue UseProgram for whichever program a batch
    // needs.
    appliedProgram_ = 0;

    // Every quad is two triangles over its four corners.
    std::vector<GLushort> indices;
    indices.reserve(kMaxQuads * 6);
    // Quad n draws the triangles (4n, 4n+1, 4n+2) and (4n, 4n+2, 4n+3). The last quad's highest
    // vertex is 16383*4+3 = 65535, so Batch flushes before a batch exceeds kMaxQuads.
    for (size_t quad = 0; quad < kMaxQuads; ++quad) {
        auto corner = static_cast<GLushort>(quad * 4);
        for (int offset : {0, 1, 2, 0, 2, 3}) {
            indices.push_back(static_cast<GLushort>(corner + offset));
        }
    }
    api.GenBuffers(1, &indexBuffer_);
    api.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
    api.BufferData(GL_ELEMENT_ARRAY_BUFFER,
                   static_cast<GLsizeiptr>(indices.size() * sizeof(GLushort)), indices.data(),
                   GL_STATIC_DRAW);
    api.GenBuffers(1, &vertexBuffer_);
    // The vertex buffer stays bound and the attribute pointers are set only once; Flush just
    // replaces the buffer's contents.
    api.BindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    const auto stride = static_cast<GLsizei>(sizeof(SpriteVertex));
    api.EnableVertexAttribArray(kPosition);
    api.VertexAttribPointer(kPosition, 2, GL_FLOAT, GL_FALSE, stride,
                            reinterpret_cast<void*>(offsetof(SpriteVertex, x)));
    api.EnableVertexAttribArray(kTexturePosition);
    api.VertexAttribPointer(kTexturePosition, 2, GL_FLOAT, GL_FALSE, stride,
                            reinterpret_cast<void*>(offsetof(SpriteVertex, u)));
    api.EnableVertexAttribArray(kTint);
    api.VertexAttribPointer(kTint, 4, GL_FLOAT, GL_FALSE, stride,
                            reinterpret_cast<void*>(offsetof(SpriteVertex, r)));

    // Read once per context and passed to LayoutAtlas as the widest row of cells an atlas may
    // have.
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxTextureSize_);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    api.ActiveTexture(GL_TEXTURE0);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    ApplyViewport();
    contextReady_ = true;
    return true;
}

void Renderer::SetViewport(const Viewport& viewport, int drawableWidth, int drawableHeight) {
    viewport_ = viewport;
    drawableHeight_ = drawableHeight;
    // True whenever the viewport is anything but the whole drawable, for example a 960x720
    // viewport at x 160 in a 1280x720 drawable.
    letterboxed_ = viewport.x != 0 || viewport.y != 0 || viewport.width != drawableWidth ||
                   viewport.height != drawableHeight;
    // At a whole-number scale nearest sampling keeps the pixels sharp.
    scaled_ = !WholeNumberScale(viewport, pictureWidth_, pictureHeight_);
    // Quads already gathered were placed for the old viewport, so they are drawn before it
    // changes. Before a context exists, only the values are kept, and BuildContextObjects applies
    // them later.
    if (contextReady_) {
        Flush();
        ApplyViewport();
    }
}

// Example: a viewport 100 rows tall at y 20 in a 720-row drawable starts at GL row 720 - 20 - 100
// = 600.
void Renderer::ApplyViewport() {
    // GL counts rows from the bottom.
    glViewport(viewport_.x, drawableHeight_ - viewport_.y - viewport_.height, viewport_.width,
               viewport_.height);
}

void Renderer::Clear() {
    if (!contextReady_) {
        return;
    }
    // Gathered quads are drawn before the clear, so the clear covers them and calls keep their
    // order.
    Flush();
    glClear(GL_COLOR_BUFFER_BIT);
}

// glClear ignores the viewport, so this clears the whole drawable, bars included, whenever the
// picture does not fill it.
void Renderer::FrameShown() {
    if (contextReady_ && letterboxed_) {
        glClear(GL_COLOR_BUFFER_BIT);
    }
}

// Nothing is drawn before the context is ready, for a frame number out of range, or for an image
// with no size.
void Renderer::DrawSprite(Image& image, int frame, float left, float top, const DrawState& state) {
    if (!contextReady_ || frame < 0 || frame >= static_cast<int>(image.pixels.size()) ||
        image.width <= 0 || image.height <= 0) {
        return;
    }
    Texture& texture = TextureFor(image);
    int blend = SpriteBlend(state);
    SpriteTint tint = TintOf(state, blend);
    // A texture or blend change may flush the batch; smoothing and a non-plain tint only raise
    // what the batch needs.
    Batch(texture, blend, NeedsSmoothing(image, left, top), !tint.Plain());
    // The quad covers the image's full frame size in picture pixels and samples the frame's cell
    // without its border.
    AppendSpriteQuad(vertices_, CellRect(texture.layout, frame), left, top,
                     static_cast<float>(image.width), static_cast<float>(image.height), tint);
}

void Renderer::DrawText(const std::string& text, int x, int y, const DrawState& state) {
    for (size_t i = 0; i < text.size(); ++i) {
        // Bytes are read unsigned; any byte outside 32..126 draws as '?'.
        int frame = BuiltinFontFrame(static_cast<unsigned char>(text[i]));
        // With 8-wide glyphs, the third character of text drawn at x 10 starts at 10 + 2*8 = 26.
        float left = static_cast<float>(x + static_cast<int>(i) * BUILTIN_FONT_WIDTH);
        DrawSprite(font_, frame, left, static_cast<float>(y), state);
    }
}

// Texture binding, filter, blend and program are each changed only when they differ from what GL
// already has, and the list is emptied after drawing.
void Renderer::Flush() {
    if (vertices_.empty()) {
        return;
    }
    if (boundTexture_ != batchTexture_->id) {
        glBindTexture(GL_TEXTURE_2D, batchTexture_->id);
        boundTexture_ = batchTexture_->id;
    }
    // The filter is stored on each texture, so a batch that needs linear filtering switches it,
    // and a later nearest batch switches it back.
    if (batchTexture_->filter != batchFilter_) {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, batchFilter_);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, batchFilter_);
        batchTexture_->filter = batchFilter_;
    }
    ApplyBlend(batchBlend_);
    ApplyProgram(batchTinted_, batchBlend_ == BLEND_MASK);
    api.BufferData(GL_ARRAY_BUFFER,
                   static_cast<GLsizeiptr>(vertices_.size() * sizeof(SpriteVertex)),
                   vertices_.data(), GL_STREAM_DRAW);
    // Each quad's four vertices become six indices, so 100 quads draw 600 indices from the shared
    // buffer.
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(vertices_.size() / 4 * 6), GL_UNSIGNED_SHORT,
                   nullptr);
    ++drawCallsMade;
    vertices_.clear();
}

// Zeroes every GL name without deleting anything, because the names belonged to the lost context.
// Textures stay owned by textures_ and the images keep pointing at them, so each image is uploaded
// again the next time it is drawn.
void Renderer::ForgetContext() {
    for (auto& texture : textures_) {
        texture->id = 0;
        texture->filter = 0;
    }
    for (auto& row : programs_) {
        for (GLuint& program : row) {
            program = 0;
        }
    }
    vertexBuffer_ = 0;
    indexBuffer_ = 0;
    // What was gathered was meant for the lost picture.
    vertices_.clear();
    batchTexture_ = nullptr;
    boundTexture_ = 0;
    appliedProgram_ = 0;
    appliedBlend_ = 0;
    contextReady_ = false;
}

bool Renderer::RestoreContext(std::string& error) {
    if (!started_) {
        error = "the display was never opened";
        return false;
    }
    ForgetContext();
    return BuildContextObjects(error);
}

// An image's texture hangs off its backendData and is owned by textures_. It is uploaded when it
// has no GL name yet or when the image's version has changed.
Renderer::Texture& Renderer::TextureFor(Image& image) {
    auto* texture = static_cast<Texture*>(image.backendData);
    if (texture == nullptr) {
        textures_.push_back(std::make_unique<Texture>());
        texture = textures_.back().get();
        image.backendData = texture;
    }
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
    // Uploaded anew (after UnlockImage, or in a new context), a picture
    // whose pixels went after the first upload needs them back.
    RestorePixels(image);
    // The layout is worked out again on each upload, since the frame count or size may have
    // changed since the last one.
    texture.layout = LayoutAtlas(image.width, image.height, static_cast<int>(image.pixels.size()),
                                 maxTextureSize_);
    if (texture.id == 0) {
        glGenTextures(1, &texture.id);
    }
    glBindTexture(GL_TEXTURE_2D, texture.id);
    boundTexture_ = texture.id;
    GLint filter = (image.flags & IMAGE_FILTERED) ? GL_LINEAR : GL_NEAREST;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    texture.filter = filter;
    // Clamping the edges keeps sampling at a cell's border from wrapping to the far side of the
    // atlas.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    UploadTexels(texture.layout.width, texture.layout.height, BuildAtlas(image, texture.layout));
    texture.version = image.version;
}

// Linear filtering applies only to filtered images drawn off whole pixels or onto a scaled
// viewport. At x 10.0 on a whole-number scale, nearest sampling gives the same result.
bool Renderer::NeedsSmoothing(const Image& image, float left, float top) const {
    if ((image.flags & IMAGE_FILTERED) == 0) {
        return false;
    }
    bool wholePixels = left == std::floor(left) && top == std::floor(top);
    return !wholePixels || scaled_;
}

// A change of texture or blend, or a full batch, flushes first. Smoothing and tint are only ever
// switched on, so a single linear or tinted quad makes its whole batch linear or tinted.
void Renderer::Batch(Texture& texture, int blend, bool smooth, bool tinted) {
    if (!vertices_.empty() &&
        (&texture != batchTexture_ || blend != batchBlend_ || vertices_.size() >= kMaxQuads * 4)) {
        Flush();
    }
    if (vertices_.empty()) {
        batchFilter_ = GL_NEAREST;
        batchTinted_ = false;
    }
    batchTexture_ = &texture;
    batchBlend_ = blend;
    if (smooth) {
        batchFilter_ = GL_LINEAR;
    }
    if (tinted) {
        batchTinted_ = true;
    }
}

void Renderer::ApplyProgram(bool tinted, bool masked) {
    GLuint program = programs_[tinted ? 1 : 0][masked ? 1 : 0];
    if (program != appliedProgram_) {
        api.UseProgram(program);
        appliedProgram_ = program;
    }
}

void Renderer::ApplyBlend(int blend) {
    if (blend == appliedBlend_) {
        return;
    }
    appliedBlend_ = blend;
    // Only BLEND_ALPHA turns GL blending on. Every other mode draws opaque, and the mask mode
    // drops pixels in the shader with discard.
    if (blend == BLEND_ALPHA) {
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    } else {
        glDisable(GL_BLEND);
    }
}

}  // namespace gl
