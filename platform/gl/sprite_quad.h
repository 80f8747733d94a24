// What the renderer makes of one drawn sprite: its blend mode, its tint and
// its four corners. Plain arithmetic, no GL calls.
#pragma once

#include <vector>

#include "platform/backend.h"
#include "platform/gl/atlas.h"

namespace gl {

// One corner: where on the screen, where in the texture, and the tint the
// texel is multiplied by.
struct SpriteVertex {
    float x, y, u, v, r, g, b, a;
};

struct SpriteTint {
    float r = 1.0f, g = 1.0f, b = 1.0f, a = 1.0f;
    bool Plain() const { return r == 1.0f && g == 1.0f && b == 1.0f && a == 1.0f; }
};

// BLEND_MASK for any mode the game does not know.
int SpriteBlend(const DrawState& state);

// The state's colour and alpha as 0..1; the solid mode copies the picture
// opaque, whatever the alpha.
SpriteTint TintOf(const DrawState& state, int blend);

// Appends the corners of a cell drawn with its top-left corner at
// (left, top), in the order top-left, top-right, bottom-right, bottom-left.
void AppendSpriteQuad(std::vector<SpriteVertex>& vertices, const TexRect& cell, float left,
                      float top, float width, float height, const SpriteTint& tint);

}  // namespace gl
