/*
 * Tells whether a viewport scales the picture by one whole number in both directions.
 */
#include "platform/gl/viewport.h"

namespace gl {

bool WholeNumberScale(const Viewport& viewport, int pictureWidth, int pictureHeight) {
    if (pictureWidth <= 0 || pictureHeight <= 0 || viewport.width < pictureWidth ||
        viewport.width % pictureWidth != 0 || viewport.height % pictureHeight != 0) {
        return false;
    }
    // 2048x1536 over 1024x768 gives 2 and 2, so true; 2048x768 gives 2 and 1, so false.
    return viewport.width / pictureWidth == viewport.height / pictureHeight;
}

}  // namespace gl
