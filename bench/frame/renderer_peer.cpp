/*
 * Stands in for the game's drawing in the frame benchmark. Open checks the picture sizes, makes a
 * window (desktop-sized when scaled) and a renderer, and uploads the background and sprite as
 * textures. DrawFrame copies the background, then each sprite, and presents. Close clears every
 * handle, so Open's failure paths call it too. Open must succeed before DrawFrame.
 */
#include "bench/frame/renderer_peer.h"

namespace {

constexpr int kWidth = 1024;
constexpr int kHeight = 768;
constexpr int kSpriteSize = 32;

// The rows are width pixels of 4 bytes, so the pitch is width*4. On failure this returns null and
// the caller checks.
SDL_Texture* MakeTexture(SDL_Renderer* renderer, const std::vector<uint32_t>& pixels, int width,
                         int height, SDL_BlendMode blend) {
    SDL_Texture* texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888,
                                             SDL_TEXTUREACCESS_STATIC, width, height);
    if (texture != nullptr) {
        SDL_UpdateTexture(texture, nullptr, pixels.data(), width * 4);
        SDL_SetTextureBlendMode(texture, blend);
    }
    return texture;
}

}  // namespace

bool RendererPeer::Open(const std::vector<uint32_t>& background,
                        const std::vector<uint32_t>& sprite, int sprites, bool scaled) {
    // Wrong sizes are refused before any window exists. A background must hold 1024*768 = 786432
    // pixels, a sprite 1024.
    if (background.size() != static_cast<size_t>(kWidth) * kHeight ||
        sprite.size() != static_cast<size_t>(kSpriteSize) * kSpriteSize) {
        return false;
    }
    // Hints are read when the renderer is created, so they are set before it.
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengl");
    SDL_Rect bounds{0, 0, kWidth, kHeight};
    if (scaled) {
        SDL_GetDisplayBounds(0, &bounds);
        SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    }
    Uint32 flags = SDL_WINDOW_OPENGL;
    if (scaled) {
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    }
    window_ = SDL_CreateWindow("renderer peer", bounds.x, bounds.y, bounds.w, bounds.h, flags);
    if (window_ == nullptr) {
        return false;
    }
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED);
    if (renderer_ == nullptr) {
        Close();
        return false;
    }
    if (scaled && SDL_RenderSetLogicalSize(renderer_, kWidth, kHeight) != 0) {
        Close();
        return false;
    }
    background_ = MakeTexture(renderer_, background, kWidth, kHeight, SDL_BLENDMODE_NONE);
    sprite_ = MakeTexture(renderer_, sprite, kSpriteSize, kSpriteSize, SDL_BLENDMODE_BLEND);
    if (background_ == nullptr || sprite_ == nullptr) {
        Close();
        return false;
    }
    sprites_ = sprites;
    return true;
}

// This works on a partly opened peer, since each handle is checked or reset on its own.
void RendererPeer::Close() {
    if (renderer_ != nullptr) {
        SDL_DestroyRenderer(renderer_);  // takes its textures with it
    }
    if (window_ != nullptr) {
        SDL_DestroyWindow(window_);
    }
    renderer_ = nullptr;
    window_ = nullptr;
    background_ = nullptr;
    sprite_ = nullptr;
}

void RendererPeer::DrawFrame() {
    SDL_RenderCopy(renderer_, background_, nullptr, nullptr);
    // Spread over the screen and drifting a pixel a frame, like sprites in play.
    for (int i = 0; i < sprites_; ++i) {
        // Sprite 2 on frame 10 goes to x = (194 + 10) % 992 = 204 and y = 122 % 736 = 122. The
        // arithmetic is unsigned so the modulo stays non-negative when frame_ wraps.
        int x =
            static_cast<int>((static_cast<uint32_t>(i) * 97u + frame_) % (kWidth - kSpriteSize));
        int y = (i * 61) % (kHeight - kSpriteSize);
        SDL_Rect to{x, y, kSpriteSize, kSpriteSize};
        SDL_RenderCopy(renderer_, sprite_, nullptr, &to);
    }
    SDL_RenderPresent(renderer_);
    ++frame_;
}
