/*
 * Turns sprite and text draws into textured quads for the fixed-function OpenGL pipeline. Start
 * must run first with the context current; Clear and DrawSprite do nothing before it. DrawSprite
 * gets the image's texture through TextureFor, which uploads it when it is new or changed, lets
 * Batch decide whether the gathered quads must go out first, then appends one quad. Flush sends
 * the batch in one glDrawArrays after bringing the bound texture, filter, blend and texture
 * environment in line, each cached so unchanged GL state is not set again.
 */
#include "platform/sdl/sdl_renderer.h"

#include <cmath>

#include "platform/gl/builtin_font_image.h"
#include "platform/media/builtin_font.h"

namespace sdl {

void Renderer::Start(int pictureWidth, int pictureHeight) {
    pictureWidth_ = pictureWidth;
    pictureHeight_ = pictureHeight;
    // Read once so LayoutAtlas can keep each atlas within what the driver accepts.
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxTextureSize_);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_LIGHTING);
    glEnable(GL_TEXTURE_2D);
    glAlphaFunc(GL_GREATER, 0.5f);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // Top at 0 and bottom at pictureHeight flips y, so y grows downward as in the game's picture.
    glOrtho(0.0, pictureWidth, pictureHeight, 0.0, -1.0, 1.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    // The three arrays stay enabled for the renderer's life; Flush only points them at vertices_
    // again each time.
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);
    font_ = MakeBuiltinFontImage();
    vertices_.reserve(4096);
    started_ = true;
}

void Renderer::SetViewport(const Viewport& viewport, int drawableWidth, int drawableHeight) {
    // GL counts viewport rows from the bottom, so the top-down y becomes drawableHeight minus the
    // viewport's bottom edge: a 600-high viewport at y 60 in a 720-high drawable starts at row 60.
    glViewport(viewport.x, drawableHeight - viewport.y - viewport.height, viewport.width,
               viewport.height);
    // Any gap around the picture means bars that FrameShown must blacken after each swap.
    letterboxed_ = viewport.x != 0 || viewport.y != 0 || viewport.width != drawableWidth ||
                   viewport.height != drawableHeight;
    // At a whole-number scale nearest sampling keeps the pixels sharp.
    scaled_ = !WholeNumberScale(viewport, pictureWidth_, pictureHeight_);
}

void Renderer::Clear() {
    if (!started_) {
        return;
    }
    // Pending quads are drawn before the clear rather than on top of the next frame after it.
    Flush();
    glClear(GL_COLOR_BUFFER_BIT);
}

void Renderer::FrameShown() {
    // Without bars the picture covers the whole drawable, so nothing outside it needs blackening.
    if (started_ && letterboxed_) {
        glClear(GL_COLOR_BUFFER_BIT);
    }
}

void Renderer::DrawSprite(Image& image, int frame, float left, float top, const DrawState& state) {
    // An out-of-range frame, an empty image or a call before Start draws nothing rather than
    // reading past the frame list.
    if (!started_ || frame < 0 || frame >= static_cast<int>(image.pixels.size()) ||
        image.width <= 0 || image.height <= 0) {
        return;
    }
    Texture& texture = TextureFor(image);
    int blend = gl::SpriteBlend(state);
    gl::SpriteTint tint = gl::TintOf(state, blend);
    // A sprite that only needs smoothing or a tint never splits the batch; Batch raises those
    // settings for the whole batch.
    Batch(texture, blend, NeedsSmoothing(image, left, top), !tint.Plain());
    gl::AppendSpriteQuad(vertices_, gl::CellRect(texture.layout, frame), left, top,
                         static_cast<float>(image.width), static_cast<float>(image.height), tint);
}

void Renderer::DrawText(const std::string& text, int x, int y, const DrawState& state) {
    for (size_t i = 0; i < text.size(); ++i) {
        // Bytes are taken as unsigned so values above 127 do not become negative frames.
        int frame = BuiltinFontFrame(static_cast<unsigned char>(text[i]));
        // Characters sit BUILTIN_FONT_WIDTH apart: with width 8, the third character of a string
        // at x 10 starts at 26.
        float left = static_cast<float>(x + static_cast<int>(i) * BUILTIN_FONT_WIDTH);
        DrawSprite(font_, frame, left, static_cast<float>(y), state);
    }
}

void Renderer::Flush() {
    if (vertices_.empty()) {
        return;
    }
    // batchTexture_ is set whenever vertices_ holds quads, since Batch runs before every append.
    if (boundTexture_ != batchTexture_->id) {
        glBindTexture(GL_TEXTURE_2D, batchTexture_->id);
        boundTexture_ = batchTexture_->id;
    }
    // The filter is stored per texture, so it changes only when this batch wants other sampling
    // than the texture last had.
    if (batchTexture_->filter != batchFilter_) {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, batchFilter_);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, batchFilter_);
        batchTexture_->filter = batchFilter_;
    }
    ApplyBlend(batchBlend_);
    ApplyTint(batchTinted_);
    const gl::SpriteVertex* v = vertices_.data();
    glVertexPointer(2, GL_FLOAT, sizeof(gl::SpriteVertex), &v->x);
    glTexCoordPointer(2, GL_FLOAT, sizeof(gl::SpriteVertex), &v->u);
    glColorPointer(4, GL_FLOAT, sizeof(gl::SpriteVertex), &v->r);
    glDrawArrays(GL_QUADS, 0, static_cast<GLsizei>(vertices_.size()));
    ++drawCallsMade;
    vertices_.clear();
}

Renderer::Texture& Renderer::TextureFor(Image& image) {
    // The texture rides on the image itself, so finding it costs no lookup; an image never drawn
    // has none.
    auto* texture = static_cast<Texture*>(image.backendData);
    if (texture == nullptr) {
        textures_.push_back(std::make_unique<Texture>());
        texture = textures_.back().get();
        image.backendData = texture;
    }
    // An id of 0 means never uploaded; a different version means the image's pixels changed since
    // the last upload.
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
    texture.layout = gl::LayoutAtlas(image.width, image.height,
                                     static_cast<int>(image.pixels.size()), maxTextureSize_);
    std::vector<uint32_t> texels = gl::BuildAtlas(image, texture.layout);
    if (texture.id == 0) {
        // The GL name is kept across uploads of the same image; only its contents are replaced.
        glGenTextures(1, &texture.id);
    }
    glBindTexture(GL_TEXTURE_2D, texture.id);
    // Keeps Flush's record of the bound texture true after binding here.
    boundTexture_ = texture.id;
    GLint filter = (image.flags & IMAGE_FILTERED) ? GL_LINEAR : GL_NEAREST;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    texture.filter = filter;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    // 0xAARRGGBB words read the same on any byte order this way.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture.layout.width, texture.layout.height, 0,
                 GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, texels.data());
    // A matching version stops TextureFor from uploading again until the image changes.
    texture.version = image.version;
}

bool Renderer::NeedsSmoothing(const Image& image, float left, float top) const {
    if ((image.flags & IMAGE_FILTERED) == 0) {
        return false;
    }
    bool wholePixels = left == std::floor(left) && top == std::floor(top);
    return !wholePixels || scaled_;
}

void Renderer::Batch(Texture& texture, int blend, bool smooth, bool tinted) {
    // Only a new texture or blend needs a new draw call; sampling and tint merely rise to linear
    // and modulate for the batch.
    if (!vertices_.empty() && (&texture != batchTexture_ || blend != batchBlend_)) {
        Flush();
    }
    // A fresh batch starts at the cheapest settings, nearest and replace, and smooth or tinted
    // sprites raise them.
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

void Renderer::ApplyTint(bool tinted) {
    // appliedTint_ starts at -1, which matches neither 0 nor 1, so the first call always sets the
    // environment.
    if (static_cast<int>(tinted) == appliedTint_) {
        return;
    }
    appliedTint_ = tinted ? 1 : 0;
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, tinted ? GL_MODULATE : GL_REPLACE);
}

void Renderer::ApplyBlend(int blend) {
    if (blend == appliedBlend_) {
        return;
    }
    appliedBlend_ = blend;
    switch (blend) {
        case BLEND_SOLID:
            glDisable(GL_BLEND);
            glDisable(GL_ALPHA_TEST);
            break;
        case BLEND_ALPHA:
            glEnable(GL_BLEND);
            glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
            glDisable(GL_ALPHA_TEST);
            break;
        // Any other blend draws as a cut-out: no blending, and the alpha test set in Start drops
        // texels with alpha of 0.5 or less.
        default:
            glDisable(GL_BLEND);
            glEnable(GL_ALPHA_TEST);
            break;
    }
}

}  // namespace sdl
