/*
 * Works out the blend mode and tint a sprite is drawn with, and appends the four corners of its
 * textured quad to the renderer's vertex array.
 */
#include "platform/gl/sprite_quad.h"

#include <algorithm>

namespace gl {
namespace {

float ToUnit(int value) {
    // Channels outside 0..255 are clamped first, so 300 gives 1.0 and -5 gives 0.0.
    return static_cast<float>(std::clamp(value, 0, 255)) / 255.0f;
}

}  // namespace

int SpriteBlend(const DrawState& state) {
    return state.blend == BLEND_SOLID || state.blend == BLEND_ALPHA ? state.blend : BLEND_MASK;
}

// Alpha is clamped to 0..1 too, and the solid mode forces it to 1, so a white solid sprite comes
// out as a plain tint whatever its alpha.
SpriteTint TintOf(const DrawState& state, int blend) {
    return SpriteTint{ToUnit(state.r), ToUnit(state.g), ToUnit(state.b),
                      blend == BLEND_SOLID ? 1.0f : std::clamp(state.alpha, 0.0f, 1.0f)};
}

void AppendSpriteQuad(std::vector<SpriteVertex>& vertices, const TexRect& cell, float left,
                      float top, float width, float height, const SpriteTint& tint) {
    const float right = left + width;
    const float bottom = top + height;
    const auto& [r, g, b, a] = tint;
    vertices.push_back({left, top, cell.u0, cell.v0, r, g, b, a});
    vertices.push_back({right, top, cell.u1, cell.v0, r, g, b, a});
    vertices.push_back({right, bottom, cell.u1, cell.v1, r, g, b, a});
    vertices.push_back({left, bottom, cell.u0, cell.v1, r, g, b, a});
}

}  // namespace gl
