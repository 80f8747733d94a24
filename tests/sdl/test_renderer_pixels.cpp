// The OpenGL renderer's output read back from a real window: sampling,
// blend modes, the colour tint, and the same pixels again in a new context.
// Needs a display (run it in Xvfb); without one every test is skipped.
#include <SDL.h>
#include <SDL_opengl.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/gl/renderer.h"
#include "platform/media/image.h"
#include "platform/platform.h"
#include "platform/sdl/sdl_process.h"
#include "platform/sdl/sdl_video.h"
#include "tests/embedded_png.h"

namespace {

// The window size; ShowOneToOne maps one picture pixel onto one window pixel at this size.
constexpr int kWidth = 1024;
constexpr int kHeight = 768;
// ARGB with alpha in the top byte: opaque, full green, no red or blue.
constexpr uint32_t kOpaqueGreen = 0xFF00FF00u;

struct Rgb {
    int r, g, b;
    bool operator==(const Rgb& o) const { return r == o.r && g == o.g && b == o.b; }
};

std::ostream& operator<<(std::ostream& out, const Rgb& c) {
    return out << "(" << c.r << ", " << c.g << ", " << c.b << ")";
}

// Builds a single-frame picture; every test here draws frame 0 of it.
Image MakePicture(int width, int height, int flags, std::vector<uint32_t> pixels) {
    Image image;
    image.name = "test picture";
    image.width = width;
    image.height = height;
    image.flags = flags;
    image.pixels.push_back(std::move(pixels));
    return image;
}

Image Filled(int width, int height, int flags, uint32_t argb) {
    return MakePicture(width, height, flags,
                       std::vector<uint32_t>(static_cast<size_t>(width) * height, argb));
}

// Every texel different from its neighbours, opaque, so any mixing of
// neighbours shows.
Image Noise(int width, int height, int flags) {
    // A linear congruential step from a fixed seed. Every call with the same size therefore gives
    // the same picture. The top byte is forced to 0xFF and bits 8 to 31 of the seed give the
    // colour.
    std::vector<uint32_t> pixels(static_cast<size_t>(width) * height);
    uint32_t seed = 12345;
    for (uint32_t& p : pixels) {
        seed = seed * 1103515245u + 12345u;
        p = 0xFF000000u | (seed >> 8 & 0xFFFFFFu);
    }
    return MakePicture(width, height, flags, std::move(pixels));
}

// Reads frame 0 of the picture as ARGB and splits it into channels.
Rgb Texel(const Image& image, int x, int y) {
    uint32_t p = image.pixels[0][static_cast<size_t>(y) * image.width + x];
    return Rgb{static_cast<int>(p >> 16 & 0xFF), static_cast<int>(p >> 8 & 0xFF),
               static_cast<int>(p & 0xFF)};
}

// With the defaults the tint is white and the alpha full, so the picture is drawn untinted.
DrawState Blend(int blend, float alpha = 1.0f, int r = 255, int g = 255, int b = 255) {
    DrawState state;
    state.blend = blend;
    state.alpha = alpha;
    state.r = r;
    state.g = g;
    state.b = b;
    return state;
}

class RendererPixels : public ::testing::Test {
protected:
    // Without a display, or when the window or the renderer cannot start, renderer_ stays null and
    // each test's SetUp skips. A failure to start is reported once, for the whole suite.
    static void SetUpTestSuite() {
        const char* display = std::getenv("DISPLAY");
        if (display == nullptr || *display == '\0') {
            return;
        }
        std::string error;
        video_ = new sdl::Video();
        if (!sdl::StartSdl(error) ||
            !video_->Open(kWidth, kHeight, 0, 60, DisplayStyle::WINDOW, sdl::Size{}, error)) {
            ADD_FAILURE() << "no window: " << error;
            delete video_;
            video_ = nullptr;
            return;
        }
        renderer_ = new gl::Renderer();
        if (!renderer_->Start(kWidth, kHeight, error)) {
            ADD_FAILURE() << "no renderer: " << error;
            delete renderer_;
            renderer_ = nullptr;
        }
    }

    // Deleting a null pointer does nothing, so this runs the same way whether or not setup got as
    // far as a window.
    static void TearDownTestSuite() {
        delete renderer_;
        renderer_ = nullptr;
        if (video_ != nullptr) {
            video_->Close();
        }
        delete video_;
        video_ = nullptr;
        sdl::StopSdl();
    }

    // Some tests change the viewport, so each test starts again at one to one on a cleared
    // picture.
    void SetUp() override {
        if (renderer_ == nullptr) {
            GTEST_SKIP() << "no display";
        }
        ShowOneToOne();
        renderer_->Clear();
    }

    void ShowOneToOne() {
        renderer_->SetViewport(sdl::Viewport{0, 0, kWidth, kHeight}, kWidth, kHeight);
    }

    // The picture's pixels at (x, y), counted from the top-left like the
    // renderer's coordinates, once everything gathered is drawn.
    std::vector<Rgb> Read(int x, int y, int width, int height) {
        // Flushes first, so the sprites gathered so far reach the framebuffer before it is read.
        renderer_->Flush();
        std::vector<uint8_t> rgba(static_cast<size_t>(width) * height * 4);
        // An alignment of 1 packs rows of any width tightly, matching the buffer of width × height
        // × 4 bytes.
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadBuffer(GL_BACK);
        // OpenGL counts rows from the bottom. Read(100, 200, 1, 1) therefore reads GL row 768 −
        // 200 − 1 = 567.
        glReadPixels(x, kHeight - y - height, width, height, GL_RGBA, GL_UNSIGNED_BYTE,
                     rgba.data());
        std::vector<Rgb> out;
        // Top row first.
        for (int row = height - 1; row >= 0; --row) {
            for (int col = 0; col < width; ++col) {
                const uint8_t* p = &rgba[(static_cast<size_t>(row) * width + col) * 4];
                out.push_back(Rgb{p[0], p[1], p[2]});
            }
        }
        return out;
    }

    Rgb ReadOne(int x, int y) { return Read(x, y, 1, 1)[0]; }

    // The sampling the renderer's last batch used.
    GLint LastFilter() {
        // After the flush, the texture still bound is the one the last batch used, so its
        // magnification filter is what that batch sampled with. A zero binding means no batch drew
        // at all.
        renderer_->Flush();
        GLint texture = 0, filter = 0;
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &texture);
        glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, &filter);
        EXPECT_NE(texture, 0);
        return filter;
    }

    // The picture drawn with OpenGL's fixed pipeline from a texture of its
    // own, sampled linearly, opaque: what the renderer's output is held
    // against. The renderer's GL state is put back afterwards.
    struct Area {
        int x, y, width, height;
    };

    std::vector<Rgb> Read(const Area& a) { return Read(a.x, a.y, a.width, a.height); }

    // The pixels a picture drawn at (left, top) covers whole.
    static Area Covered(const Image& image, float left, float top) {
        // Rounds the left and top edges up and the right and bottom edges down, keeping only fully
        // covered pixels. At left 300.5 with a width of 37, x is 301 and the right edge is
        // floor(337.5) = 337, so the width is 36. At left 100, all 37 pixels are covered.
        int x = static_cast<int>(std::ceil(left));
        int y = static_cast<int>(std::ceil(top));
        return Area{x, y, static_cast<int>(std::floor(left + image.width)) - x,
                    static_cast<int>(std::floor(top + image.height)) - y};
    }

    std::vector<Rgb> LinearReference(const Image& image, float left, float top) {
        // Pending sprites are drawn before the GL state changes, so none of them land in the
        // reference.
        renderer_->Flush();
        glPushAttrib(GL_ALL_ATTRIB_BITS);
        GLint program = 0;
        glGetIntegerv(GL_CURRENT_PROGRAM, &program);
        // Program 0 selects the fixed pipeline; the program in use is saved above and put back by
        // hand at the end.
        gl::api.UseProgram(0);
        glMatrixMode(GL_PROJECTION);
        glPushMatrix();
        glLoadIdentity();
        // Top at 0 and bottom at kHeight, matching the renderer's coordinates, which count from
        // the top-left.
        glOrtho(0.0, kWidth, kHeight, 0.0, -1.0, 1.0);
        glMatrixMode(GL_MODELVIEW);
        glPushMatrix();
        glLoadIdentity();
        glEnable(GL_TEXTURE_2D);
        // GL_REPLACE takes the texel as it is, untinted by the current colour.
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
        GLuint texture = 0;
        glGenTextures(1, &texture);
        glBindTexture(GL_TEXTURE_2D, texture);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
        // BGRA with the reversed 8_8_8_8 type reads each 32-bit ARGB value in memory in the right
        // order.
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, image.width, image.height, 0, GL_BGRA,
                     GL_UNSIGNED_INT_8_8_8_8_REV, image.pixels[0].data());
        // With blending and the alpha test off, the picture's alpha is ignored and every texel
        // lands opaque.
        glDisable(GL_BLEND);
        glDisable(GL_ALPHA_TEST);
        glClear(GL_COLOR_BUFFER_BIT);
        float right = left + static_cast<float>(image.width);
        float bottom = top + static_cast<float>(image.height);
        glBegin(GL_QUADS);
        glColor4f(1, 1, 1, 1);
        glTexCoord2f(0, 0);
        glVertex2f(left, top);
        glTexCoord2f(1, 0);
        glVertex2f(right, top);
        glTexCoord2f(1, 1);
        glVertex2f(right, bottom);
        glTexCoord2f(0, 1);
        glVertex2f(left, bottom);
        glEnd();
        std::vector<Rgb> out = Read(Covered(image, left, top));
        glDeleteTextures(1, &texture);
        glMatrixMode(GL_PROJECTION);
        glPopMatrix();
        glMatrixMode(GL_MODELVIEW);
        glPopMatrix();
        gl::api.UseProgram(static_cast<GLuint>(program));
        glPopAttrib();
        // The reference is cleared away, so the renderer's own drawing that follows starts on a
        // blank picture.
        renderer_->Clear();
        return out;
    }

    // Static, so one window and one renderer serve the whole suite.
    static sdl::Video* video_;
    static gl::Renderer* renderer_;
};

sdl::Video* RendererPixels::video_ = nullptr;
gl::Renderer* RendererPixels::renderer_ = nullptr;

TEST_F(RendererPixels, SmoothedPictureAtWholePixelsIsTheSameAsLinearAndSampledNearest) {
    Image picture = Noise(37, 23, IMAGE_DEFAULT_FLAGS);
    // At whole pixels, linear and nearest sampling give the same pixels. The renderer is expected
    // to choose nearest and still match the linear reference exactly, in both blend modes.
    std::vector<Rgb> linear = LinearReference(picture, 100, 200);
    for (int blend : {BLEND_SOLID, BLEND_ALPHA}) {
        renderer_->Clear();
        renderer_->DrawSprite(picture, 0, 100, 200, Blend(blend));
        EXPECT_EQ(LastFilter(), GL_NEAREST) << "blend " << blend;
        EXPECT_EQ(Read(Covered(picture, 100, 200)), linear) << "blend " << blend;
        // And texel for texel the picture itself.
        EXPECT_EQ(ReadOne(100, 200), Texel(picture, 0, 0));
        // (136, 222) is the picture's bottom-right texel: 100 + 36 and 200 + 22.
        EXPECT_EQ(ReadOne(136, 222), Texel(picture, 36, 22));
    }
}

TEST_F(RendererPixels, SmoothedPictureBetweenPixelsIsFiltered) {
    Image picture = Noise(37, 23, IMAGE_DEFAULT_FLAGS);
    struct Case {
        float left, top;
    };
    // Half a pixel across, half a pixel down, and a quarter pixel in both directions. Each case
    // has to select linear sampling and match the reference exactly.
    for (Case c : {Case{300.5f, 200.0f}, Case{300.0f, 200.5f}, Case{300.25f, 199.75f}}) {
        std::vector<Rgb> linear = LinearReference(picture, c.left, c.top);
        renderer_->DrawSprite(picture, 0, c.left, c.top, Blend(BLEND_SOLID));
        EXPECT_EQ(LastFilter(), GL_LINEAR) << c.left << ", " << c.top;
        EXPECT_EQ(Read(Covered(picture, c.left, c.top)), linear) << c.left << ", " << c.top;
        // Neighbouring texels mix: next to no pixel keeps the colour of the
        // texel nearest to it.
        Area area = Covered(picture, c.left, c.top);
        std::vector<Rgb> drawn = Read(area);
        int unmixed = 0;
        for (int y = 0; y < area.height; ++y) {
            for (int x = 0; x < area.width; ++x) {
                // The texel under the pixel's centre. At left 300.5, pixel 301 has its centre at
                // 301.5, which lies 1.0 into the picture: texel 1, on the edge it shares with
                // texel 0, where linear sampling mixes the two equally.
                int tx = static_cast<int>(std::floor(area.x + x + 0.5f - c.left));
                int ty = static_cast<int>(std::floor(area.y + y + 0.5f - c.top));
                unmixed += drawn[y * area.width + x] == Texel(picture, tx, ty) ? 1 : 0;
            }
        }
        // Noise neighbours differ, so only a few pixels may keep a single texel's colour by
        // chance; a tenth of the area is the limit.
        EXPECT_LT(unmixed, area.width * area.height / 10) << c.left << ", " << c.top;
    }
}

// A sprite at whole pixels looks the same sampled either way, so it joins the
// batch it meets instead of starting its own.
TEST_F(RendererPixels, WholeAndBetweenPixelDrawsShareOneBatch) {
    Image picture = Noise(20, 10, IMAGE_DEFAULT_FLAGS);
    renderer_->Flush();
    // The flush above empties earlier batches, so only these three sprites are counted.
    uint64_t before = gl::drawCallsMade;
    renderer_->DrawSprite(picture, 0, 100, 100, Blend(BLEND_ALPHA));
    renderer_->DrawSprite(picture, 0, 200.5f, 100.25f, Blend(BLEND_ALPHA));
    renderer_->DrawSprite(picture, 0, 300, 100, Blend(BLEND_ALPHA));
    // The between-pixel sprite makes the whole batch sample linearly, yet the whole-pixel sprites
    // still come out texel for texel.
    EXPECT_EQ(LastFilter(), GL_LINEAR);
    EXPECT_EQ(gl::drawCallsMade - before, 1u);
    for (int left : {100, 300}) {
        std::vector<Rgb> drawn = Read(left, 100, 20, 10);
        for (int y = 0; y < 10; ++y) {
            for (int x = 0; x < 20; ++x) {
                ASSERT_EQ(drawn[y * 20 + x], Texel(picture, x, y))
                    << left << ": " << x << ", " << y;
            }
        }
    }
}

TEST_F(RendererPixels, SmoothedPictureIsFilteredOnAScaledPicture) {
    Image picture = Noise(16, 16, IMAGE_DEFAULT_FLAGS);
    // The viewport is half the picture's size in each direction, so a texel covers less than a
    // whole pixel and the sprite has to be filtered.
    renderer_->SetViewport(sdl::Viewport{0, 0, 512, 384}, kWidth, kHeight);
    renderer_->DrawSprite(picture, 0, 100, 100, Blend(BLEND_SOLID));
    EXPECT_EQ(LastFilter(), GL_LINEAR);
}

// Twice the size: every texel covers 2x2 whole pixels, so nearest sampling
// keeps the picture sharp.
TEST_F(RendererPixels, SmoothedPictureStaysNearestAtAWholeNumberScale) {
    Image picture = Noise(16, 16, IMAGE_DEFAULT_FLAGS);
    // Only the chosen filter is checked; nothing is read back from this viewport, which is larger
    // than the window.
    renderer_->SetViewport(sdl::Viewport{0, 0, kWidth * 2, kHeight * 2}, kWidth, kHeight);
    renderer_->DrawSprite(picture, 0, 100, 100, Blend(BLEND_SOLID));
    EXPECT_EQ(LastFilter(), GL_NEAREST);
}

TEST_F(RendererPixels, SharpPictureStaysNearestEvenBetweenPixels) {
    Image picture = Noise(16, 16, IMAGE_MASKED);
    renderer_->DrawSprite(picture, 0, 100.5f, 100.5f, Blend(BLEND_SOLID));
    EXPECT_EQ(LastFilter(), GL_NEAREST);
}

TEST_F(RendererPixels, SolidModeCopiesOpaqueWhateverTheAlpha) {
    Image ground = Filled(64, 64, IMAGE_DEFAULT_FLAGS, kOpaqueGreen);
    struct Case {
        uint32_t pixel;
        float alpha;
    };
    // Zero picture alpha; half picture alpha with a current alpha of 0.25; and full picture alpha
    // with a current alpha of 0. Solid mode turns each of them into pure opaque red.
    for (Case c : {Case{0x00FF0000u, 1.0f}, Case{0x80FF0000u, 0.25f}, Case{0xFFFF0000u, 0.0f}}) {
        Image red = Filled(32, 32, IMAGE_DEFAULT_FLAGS, c.pixel);
        renderer_->DrawSprite(ground, 0, 500, 100, Blend(BLEND_SOLID));
        renderer_->DrawSprite(red, 0, 510, 110, Blend(BLEND_SOLID, c.alpha));
        for (Rgb pixel : Read(510, 110, 32, 32)) {
            ASSERT_EQ(pixel, (Rgb{255, 0, 0})) << std::hex << c.pixel << " alpha " << c.alpha;
        }
        // A pixel of the green ground just outside the red square, which shows the red did not
        // spread.
        EXPECT_EQ(ReadOne(505, 105), (Rgb{0, 255, 0}));
    }
}

TEST_F(RendererPixels, AlphaModeMultipliesThePicturesAlphaByTheCurrentAlpha) {
    Image ground = Filled(64, 64, IMAGE_DEFAULT_FLAGS, kOpaqueGreen);
    struct Case {
        uint32_t pixel;
        float alpha;
    };
    for (Case c : {Case{0xFFFF0000u, 1.0f}, Case{0xFFFF0000u, 0.5f}, Case{0x80FF0000u, 1.0f},
                   Case{0x80FF0000u, 0.5f}, Case{0x40FF0000u, 0.25f}, Case{0x00FF0000u, 1.0f},
                   Case{0xFFFF0000u, 0.0f}}) {
        Image red = Filled(32, 32, IMAGE_DEFAULT_FLAGS, c.pixel);
        renderer_->DrawSprite(ground, 0, 500, 100, Blend(BLEND_SOLID));
        renderer_->DrawSprite(red, 0, 510, 110, Blend(BLEND_ALPHA, c.alpha));
        // The alpha drawn is the picture's alpha over 255 times the current alpha. For 0x80 with
        // 0.5, a ≈ 0.251, so red should be about 64 and green about 191 over the green ground,
        // within 1.
        double a = static_cast<double>(c.pixel >> 24) / 255.0 * c.alpha;
        Rgb pixel = ReadOne(520, 120);
        EXPECT_NEAR(pixel.r, 255.0 * a, 1.0) << std::hex << c.pixel << " alpha " << c.alpha;
        EXPECT_NEAR(pixel.g, 255.0 * (1.0 - a), 1.0) << std::hex << c.pixel << " alpha " << c.alpha;
        EXPECT_EQ(pixel.b, 0);
    }
}

TEST_F(RendererPixels, ColourTintsThePicture) {
    struct Case {
        uint32_t pixel;
        int r, g, b;
        Rgb expected;
    };
    // The tint multiplies each channel. 0x80 tinted by 255, 128 and 0 gives 128, 64 and 0; a white
    // tint leaves the picture as it is.
    for (Case c : {Case{0xFFFFFFFFu, 0, 255, 255, {0, 255, 255}},
                   Case{0xFFFFFFFFu, 255, 0, 255, {255, 0, 255}},
                   Case{0xFF808080u, 255, 128, 0, {128, 64, 0}},
                   Case{0xFF40C0FFu, 255, 255, 255, {64, 192, 255}}}) {
        Image picture = Filled(16, 16, IMAGE_DEFAULT_FLAGS, c.pixel);
        for (int blend : {BLEND_SOLID, BLEND_ALPHA}) {
            renderer_->DrawSprite(picture, 0, 700, 300, Blend(blend, 1.0f, c.r, c.g, c.b));
            // The centre of the 16 × 16 square drawn at (700, 300).
            Rgb pixel = ReadOne(708, 308);
            EXPECT_NEAR(pixel.r, c.expected.r, 1) << std::hex << c.pixel << " blend " << blend;
            EXPECT_NEAR(pixel.g, c.expected.g, 1) << std::hex << c.pixel << " blend " << blend;
            EXPECT_NEAR(pixel.b, c.expected.b, 1) << std::hex << c.pixel << " blend " << blend;
        }
    }
}

// Untinted sprites need no multiplying by the colour; a tinted one in the
// same batch still gets it, and the untinted ones are the same either way.
TEST_F(RendererPixels, TintedAndUntintedDrawsShareOneBatch) {
    Image picture = Noise(20, 10, IMAGE_DEFAULT_FLAGS);
    renderer_->Flush();
    uint64_t before = gl::drawCallsMade;
    renderer_->DrawSprite(picture, 0, 100, 300, Blend(BLEND_ALPHA));
    renderer_->DrawSprite(picture, 0, 200, 300, Blend(BLEND_ALPHA, 1.0f, 0, 255, 255));
    renderer_->DrawSprite(picture, 0, 300, 300, Blend(BLEND_ALPHA));
    // The first Read flushes the batch, so the draw call count checked afterwards covers all three
    // sprites.
    std::vector<Rgb> plain1 = Read(100, 300, 20, 10);
    std::vector<Rgb> tinted = Read(200, 300, 20, 10);
    std::vector<Rgb> plain2 = Read(300, 300, 20, 10);
    EXPECT_EQ(gl::drawCallsMade - before, 1u);
    for (int y = 0; y < 10; ++y) {
        for (int x = 0; x < 20; ++x) {
            Rgb texel = Texel(picture, x, y);
            ASSERT_EQ(plain1[y * 20 + x], texel) << x << ", " << y;
            ASSERT_EQ(plain2[y * 20 + x], texel) << x << ", " << y;
            // A tint of 0, 255 and 255 removes only the red channel.
            ASSERT_EQ(tinted[y * 20 + x], (Rgb{0, texel.g, texel.b})) << x << ", " << y;
        }
    }
}

// Once a texture holds a loaded picture, its pixels are let go from memory;
// it draws the same, and locked it reads exactly as loaded.
TEST_F(RendererPixels, PictureWhosePixelsWentDrawsAndReadsTheSame) {
    // Three cells of 24 side by side, loaded as three frames. Index 5 lies in row 0 of frame 0.
    const int cell = 24;
    std::vector<uint32_t> strip = Noise(cell * 3, cell, 0).pixels[0];
    strip[5] = 0x00000000u;  // a transparent pixel: the masked draw leaves it out
    const std::string name = EmbedArgb("renderer/strip.png", cell * 3, cell, strip, true);
    Image* image = LoadAnimImage(name, cell, cell, 0, 3, IMAGE_DEFAULT_FLAGS);
    ASSERT_NE(image, nullptr);
    // A copy of the decoded frames, taken before the first draw lets the pixels go; frame 2 drawn
    // as a plain picture serves as the reference.
    const auto loaded = image->pixels;
    Image copy = MakePicture(cell, cell, IMAGE_DEFAULT_FLAGS, loaded[2]);

    renderer_->DrawSprite(copy, 0, 100, 100, Blend(BLEND_MASK));
    std::vector<Rgb> expected = Read(100, 100, cell, cell);
    renderer_->Clear();
    renderer_->DrawSprite(*image, 2, 100, 100, Blend(BLEND_MASK));
    EXPECT_EQ(Read(100, 100, cell, cell), expected);
    // After the upload the frame count stays at 3, but each frame's pixel vector is empty.
    ASSERT_TRUE(image->pixelsReleased);
    EXPECT_EQ(ImageFrames(image), 3);
    for (const std::vector<uint32_t>& frame : image->pixels) {
        EXPECT_TRUE(frame.empty());
    }

    // Unlocked without a lock, it is uploaded anew: decoded again first.
    UnlockImage(image, 2);
    renderer_->Clear();
    renderer_->DrawSprite(*image, 2, 100, 100, Blend(BLEND_MASK));
    EXPECT_EQ(Read(100, 100, cell, cell), expected);
    EXPECT_TRUE(image->pixelsReleased);

    // Locking each frame must give back exactly the loaded pixels, including the transparent one
    // in frame 0.
    for (int f = 0; f < 3; ++f) {
        PixelMap map = LockImage(image, f);
        for (int y = 0; y < cell; ++y) {
            for (int x = 0; x < cell; ++x) {
                ASSERT_EQ(ReadPixel(map, x, y),
                          loaded[static_cast<size_t>(f)][static_cast<size_t>(y) * cell + x])
                    << f << ": " << x << ", " << y;
            }
        }
        UnlockImage(image, f);
    }
    // Unlocked, the picture is uploaded again, from the pixels read back.
    renderer_->Clear();
    renderer_->DrawSprite(*image, 2, 100, 100, Blend(BLEND_MASK));
    EXPECT_EQ(Read(100, 100, cell, cell), expected);
    delete image;
}

// A lost context takes every texture, shader and buffer with it. In a new
// context the renderer builds them again, puts back the viewport and
// uploads each picture anew as it is drawn: one whose pixels went after its
// first upload, the built-in font, tinted and blended alike.
TEST_F(RendererPixels, DrawsTheSameInANewContext) {
    const int cell = 16;
    const std::string name = EmbedArgb("renderer/restored.png", cell * 2, cell,
                                       Noise(cell * 2, cell, 0).pixels[0], true);
    Image* loaded = LoadAnimImage(name, cell, cell, 0, 2, IMAGE_DEFAULT_FLAGS);
    ASSERT_NE(loaded, nullptr);
    Image ground = Noise(64, 48, IMAGE_DEFAULT_FLAGS);
    // Draws solid, masked, between-pixel tinted half-alpha sprites and tinted text in one scene,
    // so every path has to survive the new context.
    auto drawScene = [&] {
        renderer_->Clear();
        renderer_->DrawSprite(ground, 0, 200, 100, Blend(BLEND_SOLID));
        renderer_->DrawSprite(*loaded, 1, 210, 110, Blend(BLEND_MASK));
        renderer_->DrawSprite(*loaded, 0, 230.5f, 110, Blend(BLEND_ALPHA, 0.5f, 255, 128, 0));
        renderer_->DrawText("Restored 123", 200, 130, Blend(BLEND_ALPHA, 1.0f, 0, 255, 255));
    };
    // Shown at a scale, so a viewport left at the window's size shows.
    const sdl::Viewport half{0, 0, kWidth / 2, kHeight / 2};
    renderer_->SetViewport(half, kWidth, kHeight);
    drawScene();
    // Under the half-size viewport, the scene's picture point (200, 100) lands on window pixel
    // (100, 50).
    const std::vector<Rgb> before = Read(100, 50, 40, 30);
    ASSERT_TRUE(loaded->pixelsReleased);

    SDL_Window* window = SDL_GL_GetCurrentWindow();
    SDL_GLContext first = SDL_GL_GetCurrentContext();
    // The renderer lets go of the first context before a second one is made; LoadApi runs again in
    // the new context before RestoreContext.
    renderer_->ForgetContext();
    // A new context shares no names with the first.
    SDL_GLContext second = SDL_GL_CreateContext(window);
    ASSERT_NE(second, nullptr) << SDL_GetError();
    std::string error;
    ASSERT_TRUE(gl::LoadApi(SDL_GL_GetProcAddress, error)) << error;
    ASSERT_TRUE(renderer_->RestoreContext(error)) << error;
    drawScene();
    const std::vector<Rgb> after = Read(100, 50, 40, 30);
    renderer_->Clear();
    EXPECT_EQ(after, before);
    // The scene must not be all black, so the equality cannot come from two empty screens.
    EXPECT_NE(after, std::vector<Rgb>(after.size(), Rgb{0, 0, 0}));

    // Back to the first context for the tests that follow.
    renderer_->ForgetContext();
    SDL_GL_MakeCurrent(window, first);
    SDL_GL_DeleteContext(second);
    ASSERT_TRUE(gl::LoadApi(SDL_GL_GetProcAddress, error)) << error;
    ASSERT_TRUE(renderer_->RestoreContext(error)) << error;
    delete loaded;
}

}  // namespace
