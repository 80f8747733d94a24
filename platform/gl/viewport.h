// Where the game's picture lies in a window's drawable area, in the
// drawable's pixels from its top-left corner.
#pragma once

namespace gl {

struct Viewport {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

// True when the viewport shows the picture at 1x, 2x, 3x... in both
// directions, where every texel covers whole pixels.
bool WholeNumberScale(const Viewport& viewport, int pictureWidth, int pictureHeight);

}  // namespace gl
