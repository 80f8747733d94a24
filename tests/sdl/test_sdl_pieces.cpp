// The parts of the SDL backend that need no display: key numbers, the mode
// list the game is told about, the mode switched to, letterboxing, frame
// pacing and texture layout.
#include <SDL.h>
#include <gtest/gtest.h>

#include "platform/gl/atlas.h"
#include "platform/media/image.h"
#include "platform/sdl/sdl_frame_pacer.h"
#include "platform/sdl/sdl_keys.h"
#include "platform/sdl/sdl_modes.h"

namespace {

// Letters and digits map to their ASCII codes, upper case for letters (SDLK_a, which is 97 in SDL,
// gives 65), and a key the game has no number for, such as Caps Lock, gives 0.
TEST(SdlKeys, MapToTheGamesKeyNumbers) {
    struct Case {
        SDL_Keycode key;
        int code;
    };
    for (Case c :
         {Case{SDLK_ESCAPE, 27}, Case{SDLK_SPACE, 32}, Case{SDLK_LEFT, 37}, Case{SDLK_RIGHT, 39},
          Case{SDLK_UP, 38}, Case{SDLK_DOWN, 40}, Case{SDLK_m, 77}, Case{SDLK_p, 80},
          Case{SDLK_x, 88}, Case{SDLK_z, 90}, Case{SDLK_a, 65}, Case{SDLK_LALT, 164},
          Case{SDLK_RETURN, 13}, Case{SDLK_BACKSPACE, 8}, Case{SDLK_0, 48}, Case{SDLK_9, 57},
          Case{SDLK_F1, 112}, Case{SDLK_CAPSLOCK, 0}}) {
        EXPECT_EQ(sdl::GameKeyCode(c.key), c.code) << SDL_GetKeyName(c.key);
    }
}

// In every case the reported depth is the bytes per pixel times eight, so a 24-bit mode stored in
// 4 bytes reads as 32.
TEST(SdlModes, DepthIsReportedAsAPlayerReadsIt) {
    EXPECT_EQ(sdl::ReportedDepth(24, 4), 32);
    EXPECT_EQ(sdl::ReportedDepth(32, 4), 32);
    EXPECT_EQ(sdl::ReportedDepth(24, 3), 24);
    EXPECT_EQ(sdl::ReportedDepth(16, 2), 16);
}

// The made-up mode is appended last and takes the desktop's depth, 32 here.
TEST(SdlModes, ADesktopWithout1024x768GetsOneMadeUp) {
    DisplayMode desktop{1920, 1080, 32, 60};
    std::vector<DisplayMode> native = {{1920, 1080, 32, 60}, {1280, 720, 32, 60}};
    std::vector<DisplayMode> told = sdl::GameModes(native, desktop);
    ASSERT_EQ(told.size(), 3u);
    EXPECT_EQ(told.back().width, 1024);
    EXPECT_EQ(told.back().height, 768);
    EXPECT_EQ(told.back().depth, 32);

    std::vector<DisplayMode> withIt = {{1024, 768, 32, 75}, {1920, 1080, 32, 60}};
    EXPECT_EQ(sdl::GameModes(withIt, desktop).size(), 2u);
    // A desktop of 32 bits offers the game's mode at 32 bits, whatever
    // depths the display lists for 1024x768.
    std::vector<DisplayMode> shallow = {{1024, 768, 16, 75}, {1920, 1080, 32, 60}};
    told = sdl::GameModes(shallow, desktop);
    ASSERT_EQ(told.size(), 3u);
    EXPECT_EQ(told.back().depth, 32);
    // The added mode's rate is the desktop's 60, not the 75 listed for the 16-bit 1024x768.
    EXPECT_EQ(told.back().rate, 60);
    // A lone 800x600 mode on an 800x600 desktop stays the only mode: no 1024x768 is added here.
    EXPECT_EQ(sdl::GameModes({{800, 600, 32, 60}}, DisplayMode{800, 600, 32, 60}).size(), 1u);
}

TEST(SdlModes, SwitchesToTheRequestedDepthAndRate) {
    std::vector<DisplayMode> offered = {
        {1024, 768, 16, 60}, {1024, 768, 32, 60}, {1024, 768, 32, 75}, {800, 600, 32, 75}};
    // The result is an index into the offered list: 1024x768 at 32 bits and 75 Hz is the third
    // entry, and -1 means no mode of that size was offered.
    EXPECT_EQ(sdl::ChooseMode(offered, 1024, 768, 32, 75, 60), 2);
    EXPECT_EQ(sdl::ChooseMode(offered, 1024, 768, 16, 60, 60), 0);
    EXPECT_EQ(sdl::ChooseMode(offered, 640, 480, 32, 60, 60), -1);
}

// The picture's 4:3 shape is kept and centred: on 1920x1080 the height fills, the width is 1080 *
// 4 / 3 = 1440, and x = (1920 - 1440) / 2 = 240; on 1280x1024 the width fills, the height is 960,
// and y = 32.
TEST(SdlModes, LetterboxKeepsTheAspectCentred) {
    sdl::Viewport wide = sdl::FitViewport(1920, 1080, 1024, 768);
    EXPECT_EQ(wide.height, 1080);
    EXPECT_EQ(wide.width, 1440);
    EXPECT_EQ(wide.x, 240);
    EXPECT_EQ(wide.y, 0);
    sdl::Viewport exact = sdl::FitViewport(1024, 768, 1024, 768);
    EXPECT_EQ(exact.width, 1024);
    EXPECT_EQ(exact.x, 0);
    sdl::Viewport tall = sdl::FitViewport(1280, 1024, 1024, 768);
    EXPECT_EQ(tall.width, 1280);
    EXPECT_EQ(tall.height, 960);
    EXPECT_EQ(tall.y, 32);
}

// The best fit is the smaller of the two ratios: at 1280x800 that is min(1.25, 1.04) = 1.04, and 1
// is within a tenth, so the picture stays 1024x768 at (128, 16). At 2200x1600 the fit is 2.08,
// giving 2048x1536 at ((2200 - 2048) / 2, (1600 - 1536) / 2) = (76, 32).
TEST(SdlModes, PictureTakesAWholeScaleWithinATenthOfTheBestFit) {
    struct Case {
        int drawableWidth, drawableHeight;
        sdl::Viewport expected;
        bool wholeScale;
    };
    const Case cases[] = {
        {1024, 768, {0, 0, 1024, 768}, true},
        // A handheld: 1.04 fits, 1 is within a tenth.
        {1280, 800, {128, 16, 1024, 768}, true},
        // 1.41 fits; 1 is too far below, so the picture is smoothed.
        {1920, 1080, {240, 0, 1440, 1080}, false},
        {1920, 1200, {160, 0, 1600, 1200}, false},
        {2048, 1536, {0, 0, 2048, 1536}, true},
        // 2.08 fits: 2 it is.
        {2200, 1600, {76, 32, 2048, 1536}, true},
        // A 2x output of 1920x1080: 2.81 fits, 2 is too far below.
        {3840, 2160, {480, 0, 2880, 2160}, false},
        {3072, 2304, {0, 0, 3072, 2304}, true},
        // Smaller than the picture: scaled down and smoothed.
        {800, 600, {0, 0, 800, 600}, false},
        {640, 600, {0, 60, 640, 480}, false},
        {0, 768, {0, 0, 0, 0}, false},
    };
    for (const Case& c : cases) {
        // A zero-width drawable yields an empty viewport, not a negative or divided-by-zero one.
        sdl::Viewport v = sdl::PictureViewport(c.drawableWidth, c.drawableHeight, 1024, 768);
        EXPECT_EQ(v.x, c.expected.x) << c.drawableWidth << "x" << c.drawableHeight;
        EXPECT_EQ(v.y, c.expected.y) << c.drawableWidth << "x" << c.drawableHeight;
        EXPECT_EQ(v.width, c.expected.width) << c.drawableWidth << "x" << c.drawableHeight;
        EXPECT_EQ(v.height, c.expected.height) << c.drawableWidth << "x" << c.drawableHeight;
        // Whole scale is reported only when the viewport is an exact multiple of 1024x768; every
        // other case is a smoothed picture.
        EXPECT_EQ(gl::WholeNumberScale(v, 1024, 768), c.wholeScale)
            << c.drawableWidth << "x" << c.drawableHeight;
    }
}

// At 1920x1050 twice the size (1536 high) does not fit, so the window is 1024x768; below one whole
// multiple the largest 4:3 size is used, e.g. 740 high gives 740 * 4 / 3 = 986 wide, rounded down.
TEST(SdlModes, TheFirstWindowIsTheLargestWholeMultipleThatFits) {
    struct Case {
        int usableWidth, usableHeight, width, height;
    };
    const Case cases[] = {
        {1920, 1050, 1024, 768},
        {1920, 1080, 1024, 768},
        {2560, 1400, 1024, 768},
        {2560, 1600, 2048, 1536},
        {3840, 2100, 2048, 1536},
        {1024, 768, 1024, 768},
        // Smaller desktops: the largest 4:3 that fits.
        {1366, 740, 986, 740},
        {800, 600, 800, 600},
        {1000, 1000, 1000, 750},
    };
    for (const Case& c : cases) {
        sdl::Size size = sdl::FirstWindowSize(c.usableWidth, c.usableHeight, 1024, 768);
        EXPECT_EQ(size.width, c.width) << c.usableWidth << "x" << c.usableHeight;
        EXPECT_EQ(size.height, c.height) << c.usableWidth << "x" << c.usableHeight;
    }
}

// Each side is raised on its own to at least 320x240, so 200x900 opens at 320x900; a zero size, or
// one beyond the usable 1920x1050 on either side, falls back to the first window size for that
// desktop.
TEST(SdlModes, ARememberedWindowIsRaisedToTheSmallestAndKeptWithinTheDesktop) {
    struct Case {
        sdl::Size remembered, opened;
    };
    const Case cases[] = {
        {{1280, 960}, {1280, 960}},
        {{320, 240}, {320, 240}},
        {{1, 1}, {320, 240}},
        {{200, 900}, {320, 900}},
        {{1000, 100}, {1000, 240}},
        {{0, 0}, {1024, 768}},
        // Beyond the usable 1920x1050: the first size.
        {{2000, 1000}, {1024, 768}},
        {{1, 5000}, {1024, 768}},
    };
    for (const Case& c : cases) {
        sdl::Size size = sdl::WindowSizeOnDesktop(c.remembered, 1920, 1050, 1024, 768);
        EXPECT_EQ(size.width, c.opened.width) << c.remembered.width << "x" << c.remembered.height;
        EXPECT_EQ(size.height, c.opened.height) << c.remembered.width << "x" << c.remembered.height;
    }
}

TEST(SdlFramePacer, KeepsAnExactAverageRate) {
    // A rate of 0 is expected to pace at 60 Hz, as the period below assumes.
    for (int hz : {0, 60, 75}) {
        sdl::FramePacer pacer;
        pacer.SetRate(hz);
        double period = 1.0 / (hz == 0 ? 60 : hz);
        double now = 10.0;
        pacer.Advance(now);
        for (int frame = 0; frame < 600; ++frame) {
            now += 0.004;  // drawing takes 4 ms
            double wait = pacer.DelayAt(now);
            EXPECT_GE(wait, 0.0);
            now += wait;
            pacer.Advance(now);
        }
        // After 600 frames the elapsed time must be within one period of the exact total, e.g. 10
        // s at 60 Hz, so rounding in each wait may not build up over the run.
        EXPECT_NEAR(now - 10.0, 600 * period, period) << hz;
    }
}

TEST(SdlAtlas, CellsKeepTheirOwnPixelsWithABorder) {
    Image image;
    image.width = 2;
    image.height = 1;
    image.pixels = {{0xFF0000FFu, 0xFF00FF00u}, {0xFFFF0000u, 0x80FFFFFFu}};
    // Two frames of 2x1 pixels are laid out; the frame index selects the row of image.pixels.
    gl::AtlasLayout layout = gl::LayoutAtlas(2, 1, 2, 4096);
    std::vector<uint32_t> texels = gl::BuildAtlas(image, layout);
    ASSERT_EQ(texels.size(), static_cast<size_t>(layout.width * layout.height));
    for (int frame = 0; frame < 2; ++frame) {
        gl::TexRect cell = gl::CellRect(layout, frame);
        // Texture coordinates are turned back into texel positions by scaling by the atlas size
        // and rounding to nearest.
        int x0 = static_cast<int>(cell.u0 * layout.width + 0.5f);
        int y0 = static_cast<int>(cell.v0 * layout.height + 0.5f);
        EXPECT_EQ(static_cast<int>(cell.u1 * layout.width + 0.5f) - x0, 2);
        EXPECT_EQ(texels[static_cast<size_t>(y0 * layout.width + x0)], image.pixels[frame][0]);
        EXPECT_EQ(texels[static_cast<size_t>(y0 * layout.width + x0 + 1)], image.pixels[frame][1]);
        // The border repeats the cell's own edge, not the neighbour's.
        EXPECT_EQ(texels[static_cast<size_t>(y0 * layout.width + x0 - 1)], image.pixels[frame][0]);
        // Repeating each cell's own edge pixels in the border keeps sampling at a cell's edge from
        // taking in the colour of the next cell.
        EXPECT_EQ(texels[static_cast<size_t>(y0 * layout.width + x0 + 2)], image.pixels[frame][1]);
    }
}

}  // namespace
