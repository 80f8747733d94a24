/*
 * Mode and layout arithmetic with no display: GameModes and ChooseMode work on mode lists, while
 * the viewport and window-size functions place the picture. PictureViewport and FirstWindowSize
 * build on FitViewport, and WindowSizeOnDesktop falls back to FirstWindowSize.
 */
#include "platform/sdl/sdl_modes.h"

#include <algorithm>
#include <cstdlib>

namespace sdl {

int ReportedDepth(int bitsPerPixel, int bytesPerPixel) {
    // A 24-bit format stored in 4 bytes reports 32; any other keeps its bit count.
    return bytesPerPixel == 4 ? 32 : bitsPerPixel;
}

std::vector<DisplayMode> GameModes(const std::vector<DisplayMode>& offered,
                                   const DisplayMode& desktop) {
    std::vector<DisplayMode> modes = offered;
    bool hasGameSize = std::any_of(offered.begin(), offered.end(), [&](const DisplayMode& m) {
        // Only a 1024x768 entry at the desktop's own depth counts; one at another depth still gets
        // the extra mode added.
        return m.width == kGameWidth && m.height == kGameHeight && m.depth == desktop.depth;
    });
    if (!hasGameSize && desktop.width >= kGameWidth && desktop.height >= kGameHeight) {
        modes.push_back(DisplayMode{kGameWidth, kGameHeight, desktop.depth, desktop.rate});
    }
    return modes;
}

int ChooseMode(const std::vector<DisplayMode>& offered, int width, int height, int depth, int rate,
               int desktopRate) {
    // A rate of 0 means the desktop's rate.
    int wantedRate = rate != 0 ? rate : desktopRate;
    int best = -1;
    long bestScore = 0;
    for (size_t i = 0; i < offered.size(); ++i) {
        const DisplayMode& m = offered[i];
        if (m.width != width || m.height != height) {
            continue;
        }
        // A depth mismatch weighs more than any difference in rate.
        long score = std::labs(static_cast<long>(m.rate) - wantedRate);
        if (depth != 0 && m.depth != depth) {
            score += 1000000;
        }
        // Ties keep the earlier index. E.g. for 1024x768 at depth 32 and rate 75, a 60 Hz 32-bit
        // mode scores 15 and a 75 Hz 16-bit one scores 1000000, so the first wins.
        if (best < 0 || score < bestScore) {
            best = static_cast<int>(i);
            bestScore = score;
        }
    }
    return best;
}

Viewport FitViewport(int drawableWidth, int drawableHeight, int pictureWidth, int pictureHeight) {
    Viewport v;
    if (drawableWidth <= 0 || drawableHeight <= 0 || pictureWidth <= 0 || pictureHeight <= 0) {
        // Any non-positive size gives the default-constructed viewport.
        return v;
    }
    // Compare drawableWidth / pictureWidth with drawableHeight / pictureHeight
    // in integers, so an exact fit stays exact.
    long long wide = static_cast<long long>(drawableWidth) * pictureHeight;
    long long tall = static_cast<long long>(drawableHeight) * pictureWidth;
    // E.g. drawable 1920x1080, picture 1024x768: wide 1474560 is at least tall 1105920, so height
    // 1080, width 1105920 / 768 = 1440, x 240, y 0.
    if (wide >= tall) {
        v.height = drawableHeight;
        v.width = static_cast<int>(tall / pictureHeight);
    } else {
        v.width = drawableWidth;
        v.height = static_cast<int>(wide / pictureWidth);
    }
    v.x = (drawableWidth - v.width) / 2;
    v.y = (drawableHeight - v.height) / 2;
    return v;
}

namespace {

// A whole-number scale is preferred when it is at least this share of the
// largest scale that fits.
constexpr double kWholeScaleShare = 0.9;

Viewport Centred(int drawableWidth, int drawableHeight, int width, int height) {
    Viewport v;
    v.width = width;
    v.height = height;
    v.x = (drawableWidth - width) / 2;
    v.y = (drawableHeight - height) / 2;
    return v;
}

}  // namespace

Viewport PictureViewport(int drawableWidth, int drawableHeight, int pictureWidth,
                         int pictureHeight) {
    Viewport fit = FitViewport(drawableWidth, drawableHeight, pictureWidth, pictureHeight);
    // A zero-width fit comes from bad sizes and is passed through.
    if (fit.width <= 0) {
        return fit;
    }
    int whole = fit.width / pictureWidth;
    double best = static_cast<double>(fit.width) / pictureWidth;
    // whole < best leaves an exact fit to FitViewport. E.g. drawable 2100x1600 fits 2100x1575,
    // best 2.05, whole 2 is at least 1.85, so 2048x1536 is centred; at 1920x1080, best is 1.41 and
    // whole 1 is below 1.27, so the fit stays.
    if (whole >= 1 && whole < best && whole >= best * kWholeScaleShare) {
        return Centred(drawableWidth, drawableHeight, pictureWidth * whole, pictureHeight * whole);
    }
    return fit;
}

Size FirstWindowSize(int usableWidth, int usableHeight, int pictureWidth, int pictureHeight) {
    if (pictureWidth <= 0 || pictureHeight <= 0) {
        return Size{};
    }
    int whole = std::min(usableWidth / pictureWidth, usableHeight / pictureHeight);
    // E.g. usable 1920x1040 gives whole 1 and 1024x768; at 800x600 whole is 0 and FitViewport
    // gives 800x600.
    if (whole >= 1) {
        return Size{pictureWidth * whole, pictureHeight * whole};
    }
    Viewport fit = FitViewport(usableWidth, usableHeight, pictureWidth, pictureHeight);
    return Size{fit.width, fit.height};
}

Size WindowSizeOnDesktop(Size remembered, int usableWidth, int usableHeight, int pictureWidth,
                         int pictureHeight) {
    if (remembered.width <= 0 || remembered.height <= 0) {
        return FirstWindowSize(usableWidth, usableHeight, pictureWidth, pictureHeight);
    }
    // E.g. a remembered 200x150 is raised to 320x240 before the fit check.
    Size size{std::max(remembered.width, kSmallestWindow.width),
              std::max(remembered.height, kSmallestWindow.height)};
    if (size.width > usableWidth || size.height > usableHeight) {
        return FirstWindowSize(usableWidth, usableHeight, pictureWidth, pictureHeight);
    }
    return size;
}

}  // namespace sdl
