// Display-mode arithmetic that needs no display: how modes are reported to
// the game, which one to switch to, and where the picture lands on a screen
// of another size.
#pragma once

#include <vector>

#include "platform/gl/viewport.h"
#include "platform/platform.h"

namespace sdl {

// The game's own picture size.
constexpr int kGameWidth = 1024;
constexpr int kGameHeight = 768;

// Colour depth as a player reads it: a format stored in four bytes per pixel
// counts as 32 bits even when only 24 of them carry colour.
int ReportedDepth(int bitsPerPixel, int bytesPerPixel);

// The modes the game is told about: the display's own, plus a 1024x768 mode
// at the desktop's depth and rate when the desktop is at least that big and
// the display lists no 1024x768 mode at that depth (a single-mode X server,
// or a Wayland output). Full screen shows the picture scaled onto the
// desktop, so such a desktop offers the game's mode.
std::vector<DisplayMode> GameModes(const std::vector<DisplayMode>& offered,
                                   const DisplayMode& desktop);

// Index of the offered mode to switch to for a picture of width x height,
// or -1 when none has that size. Among those of the size it prefers the
// requested depth, then the requested rate (or the nearest one); a rate of 0
// prefers the desktop's rate.
int ChooseMode(const std::vector<DisplayMode>& offered, int width, int height, int depth, int rate,
               int desktopRate);

// Where the picture lies in the drawable, and whether at a whole-number scale
// (1:1 included), where nearest sampling keeps it sharp.
using gl::Viewport;

// The largest area with the picture's aspect ratio, centred in the drawable;
// the rest is left as black bars.
Viewport FitViewport(int drawableWidth, int drawableHeight, int pictureWidth, int pictureHeight);

// Where the picture lands in a drawable: the largest scale that fits, except
// that a whole-number scale within about a tenth of it is taken instead, so
// pixels stay sharp at the cost of a slightly wider border. Centred.
Viewport PictureViewport(int drawableWidth, int drawableHeight, int pictureWidth,
                         int pictureHeight);

struct Size {
    int width = 0;
    int height = 0;
};
// A window's first size on a desktop whose usable area is given: the largest
// whole multiple of the picture that fits, or on a smaller desktop the
// largest size of the picture's aspect.
Size FirstWindowSize(int usableWidth, int usableHeight, int pictureWidth, int pictureHeight);

// No window is smaller than this, so the picture can always be made out.
constexpr Size kSmallestWindow{320, 240};
// The size a window opens at: the remembered size raised to the smallest
// window where it is below it, or the first size when none is remembered
// (0 x 0) or when it would not fit the desktop's usable area.
Size WindowSizeOnDesktop(Size remembered, int usableWidth, int usableHeight, int pictureWidth,
                         int pictureHeight);

}  // namespace sdl
