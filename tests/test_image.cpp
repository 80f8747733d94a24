// Picture decoding, strip cutting, the masked flag and collision masks.
#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "platform/media/builtin_font.h"
#include "platform/media/image.h"
#include "platform/platform.h"
#include "tests/png_fixture.h"

namespace {

// Non-fatal checks: an empty file or a failed decode is reported, but the picture is still
// returned as DecodePng left it, so the caller's later expectations show the mismatch instead of
// the test stopping here.
DecodedPicture MustDecode(const std::vector<uint8_t>& file) {
    DecodedPicture picture;
    EXPECT_FALSE(file.empty());
    EXPECT_TRUE(DecodePng(file.data(), file.size(), picture));
    return picture;
}

// Rows hold the sample bytes packed at bitDepth bits per sample; for example, four 2-bit grey
// samples fit in the single byte 0x1B.
PngLayout Layout(int width, int height, int colorType, int bitDepth, std::vector<uint8_t> rows) {
    PngLayout layout;
    layout.width = width;
    layout.height = height;
    layout.colorType = colorType;
    layout.bitDepth = bitDepth;
    layout.rows = std::move(rows);
    return layout;
}

// The byte offset of the first chunk of the given type, or 0.
size_t FindChunk(const std::vector<uint8_t>& file, const char* type) {
    // Scanning starts at 8 to step over the signature. Each chunk is a 4-byte length, a 4-byte
    // type, the data and a 4-byte CRC, so the next chunk lies 12 + length bytes further on.
    // Returning 0 for "absent" is unambiguous because no chunk can start inside the signature.
    for (size_t at = 8; at + 8 <= file.size();) {
        const size_t length = size_t{file[at]} << 24 | size_t{file[at + 1]} << 16 |
                              size_t{file[at + 2]} << 8 | file[at + 3];
        // The type name sits in the four bytes after the length field.
        if (std::equal(type, type + 4, file.begin() + static_cast<ptrdiff_t>(at) + 4)) {
            return at;
        }
        at += 12 + length;
    }
    return 0;
}

size_t ChunkLength(const std::vector<uint8_t>& file, size_t at) {
    return size_t{file[at]} << 24 | size_t{file[at + 1]} << 16 | size_t{file[at + 2]} << 8 |
           file[at + 3];
}

// Recomputes a chunk's CRC after its data was altered on purpose.
void FixCrc(std::vector<uint8_t>& file, size_t at) {
    const size_t length = ChunkLength(file, at);
    // The CRC covers the type and the data, so it starts 4 bytes into the chunk and spans length +
    // 4 bytes. For IHDR at offset 8 with length 13, it covers bytes 12 to 28 and is stored at 29
    // to 32.
    const uLong crc = crc32(0, file.data() + at + 4, static_cast<uInt>(length + 4));
    for (int i = 0; i < 4; ++i) {
        // Shifts of 24, 16, 8 and 0 write the most significant byte first.
        file[at + 8 + length + static_cast<size_t>(i)] = static_cast<uint8_t>(crc >> (24 - 8 * i));
    }
}

// Wraps MakeImage's raw pointer so each test frees its image; a null result stays null for the
// nullptr checks. The name is fixed so one test can check that it is kept.
std::unique_ptr<Image> Make(const DecodedPicture& picture, int cellWidth, int cellHeight,
                            int firstCell, int cellCount, int flags) {
    return std::unique_ptr<Image>(
        MakeImage("incbin::test.png", picture, cellWidth, cellHeight, firstCell, cellCount, flags));
}

// Builds a picture without going through the decoder. Pixels are row-major and packed as
// 0xAARRGGBB, matching what DecodePng produces.
DecodedPicture Picture(int width, int height, bool hasAlpha, std::vector<uint32_t> pixels) {
    DecodedPicture picture;
    picture.width = width;
    picture.height = height;
    picture.hasAlpha = hasAlpha;
    picture.pixels = std::move(pixels);
    return picture;
}

// ---------------------------------------------------------------- decoding

TEST(DecodePng, Grey8BecomesOpaqueRgb) {
    // Each grey sample is copied into R, G and B with alpha 0xFF, so 0x7F becomes 0xFF7F7F7F.
    const DecodedPicture p =
        MustDecode(EncodePng(Layout(3, 1, PNG_COLOR_TYPE_GRAY, 8, {0, 0x7F, 0xFF})));
    EXPECT_EQ(p.width, 3);
    EXPECT_EQ(p.height, 1);
    EXPECT_FALSE(p.hasAlpha);
    EXPECT_EQ(p.pixels, (std::vector<uint32_t>{0xFF000000, 0xFF7F7F7F, 0xFFFFFFFF}));
}

TEST(DecodePng, Grey2IsWidenedTo8Bits) {
    // Four 2-bit samples 0, 1, 2, 3 in one byte.
    const DecodedPicture p = MustDecode(EncodePng(Layout(4, 1, PNG_COLOR_TYPE_GRAY, 2, {0x1B})));
    EXPECT_FALSE(p.hasAlpha);
    // 0x1B is binary 00 01 10 11, with the leftmost pixel in the high bits. Each 2-bit value v is
    // scaled by 0x55 (255 / 3), so 1 gives 0x55 and 2 gives 0xAA.
    EXPECT_EQ(p.pixels, (std::vector<uint32_t>{0xFF000000, 0xFF555555, 0xFFAAAAAA, 0xFFFFFFFF}));
}

TEST(DecodePng, Grey1IsWidenedTo8Bits) {
    // 0xA0 is binary 1010 0000. The first three bits give white, black, white, and the last five
    // bits are row padding.
    const DecodedPicture p = MustDecode(EncodePng(Layout(3, 1, PNG_COLOR_TYPE_GRAY, 1, {0xA0})));
    EXPECT_EQ(p.pixels, (std::vector<uint32_t>{0xFFFFFFFF, 0xFF000000, 0xFFFFFFFF}));
}

TEST(DecodePng, GreyAlphaBecomesRgba) {
    // Samples come in grey-then-alpha pairs: (0x40, 0x80) becomes 0x80404040 and (0xC0, 0x00) is
    // fully transparent.
    const DecodedPicture p =
        MustDecode(EncodePng(Layout(2, 1, PNG_COLOR_TYPE_GRAY_ALPHA, 8, {0x40, 0x80, 0xC0, 0x00})));
    EXPECT_TRUE(p.hasAlpha);
    EXPECT_EQ(p.pixels, (std::vector<uint32_t>{0x80404040, 0x00C0C0C0}));
}

TEST(DecodePng, GreyWithTransparentColourGetsAlpha) {
    // The transparent grey 0x20 matches only the second sample. The decoder reports hasAlpha even
    // though the file stores no alpha channel, and only that pixel's alpha is checked.
    PngLayout layout = Layout(2, 1, PNG_COLOR_TYPE_GRAY, 8, {0x10, 0x20});
    layout.hasTransparentColor = true;
    layout.transparentColor.gray = 0x20;
    const DecodedPicture p = MustDecode(EncodePng(layout));
    EXPECT_TRUE(p.hasAlpha);
    EXPECT_EQ(p.pixels[0], 0xFF101010u);
    EXPECT_EQ(p.pixels[1] >> 24, 0u);
}

TEST(DecodePng, RgbIsOpaque) {
    // Rows of three bytes per pixel: 12 34 56 and FF 00 00 on the first row, 00 FF 00 and 00 00 FF
    // on the second.
    const DecodedPicture p = MustDecode(EncodePng(
        Layout(2, 2, PNG_COLOR_TYPE_RGB, 8,
               {0x12, 0x34, 0x56, 0xFF, 0x00, 0x00, 0x00, 0xFF, 0x00, 0x00, 0x00, 0xFF})));
    EXPECT_FALSE(p.hasAlpha);
    EXPECT_EQ(p.pixels, (std::vector<uint32_t>{0xFF123456, 0xFFFF0000, 0xFF00FF00, 0xFF0000FF}));
}

TEST(DecodePng, RgbaKeepsItsAlpha) {
    const DecodedPicture p = MustDecode(EncodePng(Layout(
        2, 1, PNG_COLOR_TYPE_RGB_ALPHA, 8, {0x12, 0x34, 0x56, 0x7F, 0xAB, 0xCD, 0xEF, 0x00})));
    EXPECT_TRUE(p.hasAlpha);
    EXPECT_EQ(p.pixels, (std::vector<uint32_t>{0x7F123456, 0x00ABCDEF}));
}

TEST(DecodePng, PaletteBecomesRgb) {
    // The indices 2, 0, 1 pick palette entries in that order.
    PngLayout layout = Layout(3, 1, PNG_COLOR_TYPE_PALETTE, 8, {2, 0, 1});
    layout.palette = {{0x11, 0x22, 0x33}, {0x44, 0x55, 0x66}, {0x77, 0x88, 0x99}};
    const DecodedPicture p = MustDecode(EncodePng(layout));
    EXPECT_FALSE(p.hasAlpha);
    EXPECT_EQ(p.pixels, (std::vector<uint32_t>{0xFF778899, 0xFF112233, 0xFF445566}));
}

TEST(DecodePng, Palette4BitIsUnpacked) {
    // Two indices per byte, high nibble first: 0x10 gives 1 then 0, and 0x20 gives 2 followed by
    // an unused padding nibble.
    PngLayout layout = Layout(3, 1, PNG_COLOR_TYPE_PALETTE, 4, {0x10, 0x20});
    layout.palette = {{0x11, 0x22, 0x33}, {0x44, 0x55, 0x66}, {0x77, 0x88, 0x99}};
    const DecodedPicture p = MustDecode(EncodePng(layout));
    EXPECT_EQ(p.pixels, (std::vector<uint32_t>{0xFF445566, 0xFF112233, 0xFF778899}));
}

TEST(DecodePng, PaletteTransparencyBecomesAlpha) {
    PngLayout layout = Layout(3, 1, PNG_COLOR_TYPE_PALETTE, 8, {0, 1, 2});
    layout.palette = {{0x11, 0x22, 0x33}, {0x44, 0x55, 0x66}, {0x77, 0x88, 0x99}};
    layout.paletteAlpha = {0x00, 0x80};  // entries past the list stay opaque
    const DecodedPicture p = MustDecode(EncodePng(layout));
    EXPECT_TRUE(p.hasAlpha);
    // Palette alpha lands in the top byte, while the palette's RGB stays in the low three bytes.
    EXPECT_EQ(p.pixels, (std::vector<uint32_t>{0x00112233, 0x80445566, 0xFF778899}));
}

TEST(DecodePng, Rgb16IsReducedTo8Bits) {
    // Samples that are exact multiples of 257 map to their high byte.
    const DecodedPicture p = MustDecode(EncodePng(
        Layout(2, 1, PNG_COLOR_TYPE_RGB, 16,
               {0x12, 0x12, 0x34, 0x34, 0x56, 0x56, 0xFF, 0xFF, 0x00, 0x00, 0x80, 0x80})));
    EXPECT_FALSE(p.hasAlpha);
    // 0xFFFF maps to 0xFF, 0x0000 to 0x00 and 0x8080 to 0x80, giving 0xFFFF0080 for the second
    // pixel.
    EXPECT_EQ(p.pixels, (std::vector<uint32_t>{0xFF123456, 0xFFFF0080}));
}

TEST(DecodePng, Rgba16IsReducedTo8Bits) {
    const DecodedPicture p = MustDecode(EncodePng(Layout(
        1, 1, PNG_COLOR_TYPE_RGB_ALPHA, 16, {0xAB, 0xAB, 0xCD, 0xCD, 0xEF, 0xEF, 0x7F, 0x7F})));
    EXPECT_TRUE(p.hasAlpha);
    EXPECT_EQ(p.pixels, (std::vector<uint32_t>{0x7FABCDEF}));
}

TEST(DecodePng, Grey16IsReducedTo8Bits) {
    const DecodedPicture p =
        MustDecode(EncodePng(Layout(2, 1, PNG_COLOR_TYPE_GRAY, 16, {0x00, 0x00, 0x9A, 0x9A})));
    EXPECT_EQ(p.pixels, (std::vector<uint32_t>{0xFF000000, 0xFF9A9A9A}));
}

// Neither 13 nor 11 is a multiple of 8, so the interlace passes end in partial blocks. i *
// 0x010305 stays below 2^24 up to i = 142, so alpha stays 0xFF and every pixel is distinct; a
// misplaced pixel therefore shows up.
TEST(DecodePng, InterlacedMatchesPlain) {
    std::vector<uint32_t> argb;
    for (int i = 0; i < 13 * 11; ++i) {
        argb.push_back(0xFF000000u | static_cast<uint32_t>(i * 0x010305));
    }
    PngLayout layout = Layout(13, 11, PNG_COLOR_TYPE_RGB, 8, {});
    for (uint32_t v : argb) {
        // Splits each ARGB value into R, G and B bytes, dropping alpha.
        layout.rows.insert(layout.rows.end(), {uint8_t(v >> 16), uint8_t(v >> 8), uint8_t(v)});
    }
    layout.interlaced = true;
    const DecodedPicture p = MustDecode(EncodePng(layout));
    EXPECT_EQ(p.pixels, argb);
}

// Every proper prefix must fail: from zero bytes up to a file missing only its final byte. The
// last EncodeArgb argument selects whether an alpha channel is written.
TEST(DecodePng, EveryTruncationIsRefused) {
    const std::vector<uint8_t> file =
        EncodeArgb(5, 4, std::vector<uint32_t>(20, 0xFF336699), false);
    ASSERT_FALSE(file.empty());
    for (size_t length = 0; length < file.size(); ++length) {
        DecodedPicture picture;
        EXPECT_FALSE(DecodePng(file.data(), length, picture)) << "length " << length;
    }
}

TEST(DecodePng, FailureLeavesOutputUntouched) {
    // The output is pre-filled so the test can see that a failed decode leaves width and pixels as
    // they were.
    DecodedPicture picture = Picture(1, 1, true, {0x12345678});
    const std::vector<uint8_t> file = EncodeArgb(2, 2, std::vector<uint32_t>(4, 0), false);
    ASSERT_FALSE(DecodePng(file.data(), file.size() - 1, picture));
    EXPECT_EQ(picture.width, 1);
    EXPECT_EQ(picture.pixels, (std::vector<uint32_t>{0x12345678}));
}

TEST(DecodePng, NotAPngIsRefused) {
    DecodedPicture picture;
    // sizeof counts the string's terminating NUL byte, so all of its bytes are offered.
    const uint8_t text[] = "GIF89a, not what we want at all";
    EXPECT_FALSE(DecodePng(text, sizeof text, picture));
    EXPECT_FALSE(DecodePng(nullptr, 0, picture));
    EXPECT_FALSE(DecodePng(nullptr, 100, picture));
}

TEST(DecodePng, BadChecksumIsRefused) {
    std::vector<uint8_t> file = EncodeArgb(4, 4, std::vector<uint32_t>(16, 0xFF808080), false);
    const size_t idat = FindChunk(file, "IDAT");
    // FindChunk returns 0 when the chunk is absent, so this guard comes before any indexing from
    // the offset.
    ASSERT_NE(idat, 0u);
    file[idat + 8] ^= 0x01;  // first data byte; the CRC no longer matches
    DecodedPicture picture;
    EXPECT_FALSE(DecodePng(file.data(), file.size(), picture));
}

TEST(DecodePng, BadHeaderIsRefused) {
    std::vector<uint8_t> file = EncodeArgb(4, 4, std::vector<uint32_t>(16, 0xFF808080), false);
    const size_t ihdr = FindChunk(file, "IHDR");
    // IHDR must come first, right after the 8-byte signature.
    ASSERT_EQ(ihdr, 8u);
    // The +8 skips the length and type. Byte 9 of the IHDR data follows width (4), height (4) and
    // bit depth (1).
    file[ihdr + 8 + 9] = 5;  // colour type 5 does not exist
    // The CRC is recomputed so that the refusal comes from the header value and not from the
    // checksum.
    FixCrc(file, ihdr);
    DecodedPicture picture;
    EXPECT_FALSE(DecodePng(file.data(), file.size(), picture));
}

TEST(DecodePng, DamagedCompressedDataIsRefused) {
    std::vector<uint8_t> file = EncodeArgb(16, 16, std::vector<uint32_t>(256, 0xFF102030), false);
    const size_t idat = FindChunk(file, "IDAT");
    ASSERT_NE(idat, 0u);
    const size_t length = ChunkLength(file, idat);
    for (size_t i = 2; i < length; ++i) {
        file[idat + 8 + i] = 0xFF;  // keep the zlib header, wreck the stream
    }
    // With a valid CRC, only the broken compressed stream can cause the refusal.
    FixCrc(file, idat);
    DecodedPicture picture;
    EXPECT_FALSE(DecodePng(file.data(), file.size(), picture));
}

TEST(DecodePng, GarbageAfterTheSignatureIsRefused) {
    std::vector<uint8_t> file = EncodeArgb(3, 3, std::vector<uint32_t>(9, 0xFFFFFFFF), true);
    // A fixed seed makes the garbage identical on every run. The 8-byte signature is kept so the
    // decoder has to reject what follows it.
    uint32_t state = 12345;
    for (size_t i = 8; i < file.size(); ++i) {
        state = state * 1103515245u + 12345u;
        // Takes bits 16 to 23 of the state as each byte.
        file[i] = static_cast<uint8_t>(state >> 16);
    }
    DecodedPicture picture;
    EXPECT_FALSE(DecodePng(file.data(), file.size(), picture));
}

// ---------------------------------------------------------------- MakeImage

TEST(MakeImage, SinglePictureKeepsNameSizeAndHandle) {
    // The cell is the same size as the picture, so there is exactly one frame. With flags 0,
    // nothing is cleared, and all three columns are solid, which puts maxX at 2.
    const auto image =
        Make(Picture(3, 2, false, std::vector<uint32_t>(6, 0xFF102030)), 3, 2, 0, 1, 0);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->name, "incbin::test.png");
    EXPECT_EQ(image->width, 3);
    EXPECT_EQ(image->height, 2);
    EXPECT_EQ(image->handleX, 0.0f);
    EXPECT_EQ(image->handleY, 0.0f);
    ASSERT_EQ(image->pixels.size(), 1u);
    EXPECT_EQ(image->pixels[0], std::vector<uint32_t>(6, 0xFF102030));
    ASSERT_EQ(image->masks.size(), 1u);
    EXPECT_EQ(image->masks[0].maxX, 2);
    EXPECT_EQ(image->backendData, nullptr);
}

TEST(MakeImage, DefaultFlagsAreMaskedAndFiltered) {
    const auto image = Make(Picture(1, 1, false, {0xFF000000}), 1, 1, 0, 1, IMAGE_DEFAULT_FLAGS);
    ASSERT_NE(image, nullptr);
    // The stored flags are the expanded value masked | filtered. The lone black pixel is cleared
    // to 0 because masking is on.
    EXPECT_EQ(image->flags, IMAGE_MASKED | IMAGE_FILTERED);
    EXPECT_EQ(image->pixels[0][0], 0u);
}

TEST(MakeImage, OtherFlagsAreKeptAsGiven) {
    const auto image = Make(Picture(1, 1, false, {0xFF000000}), 1, 1, 0, 1, 9);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->flags, 9);
    EXPECT_EQ(image->pixels[0][0], 0u);  // 9 includes masked
}

TEST(MakeImage, MaskedClearsOnlyPureBlackInRgb) {
    // Decoded from a real RGB file: black, near-black and white.
    const DecodedPicture picture =
        MustDecode(EncodeArgb(4, 1, {0xFF000000, 0xFF000001, 0xFF010000, 0xFFFFFFFF}, false));
    ASSERT_FALSE(picture.hasAlpha);
    const auto image = Make(picture, 4, 1, 0, 1, IMAGE_MASKED);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->pixels[0],
              (std::vector<uint32_t>{0x00000000, 0xFF000001, 0xFF010000, 0xFFFFFFFF}));
    EXPECT_EQ(image->masks[0].minX, 1);
    EXPECT_EQ(image->masks[0].maxX, 3);
}

TEST(MakeImage, UnmaskedKeepsBlackOpaque) {
    const DecodedPicture picture = MustDecode(EncodeArgb(2, 1, {0xFF000000, 0xFFFFFFFF}, false));
    // Without IMAGE_MASKED, black stays opaque and counts as solid, so minX is 0.
    const auto image = Make(picture, 2, 1, 0, 1, IMAGE_FILTERED);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->pixels[0], (std::vector<uint32_t>{0xFF000000, 0xFFFFFFFF}));
    EXPECT_EQ(image->masks[0].minX, 0);
}

TEST(MakeImage, MaskedLeavesBlackOpaqueInRgba) {
    // When the picture has alpha, masking leaves black alone. The transparent white pixel is not
    // solid, so the bounds cover only column 0.
    const DecodedPicture picture = MustDecode(EncodeArgb(2, 1, {0xFF000000, 0x00FFFFFF}, true));
    ASSERT_TRUE(picture.hasAlpha);
    const auto image = Make(picture, 2, 1, 0, 1, IMAGE_DEFAULT_FLAGS);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->pixels[0], (std::vector<uint32_t>{0xFF000000, 0x00FFFFFF}));
    EXPECT_EQ(image->masks[0].minX, 0);
    EXPECT_EQ(image->masks[0].maxX, 0);
}

TEST(MakeImage, MaskedLeavesBlackOpaqueInPaletteWithTransparency) {
    PngLayout layout = Layout(2, 1, PNG_COLOR_TYPE_PALETTE, 8, {0, 1});
    layout.palette = {{0, 0, 0}, {0xFF, 0xFF, 0xFF}};
    layout.paletteAlpha = {0xFF, 0x00};
    // Palette transparency makes the decoded picture report alpha, so masking leaves the opaque
    // black entry untouched.
    const DecodedPicture picture = MustDecode(EncodePng(layout));
    const auto image = Make(picture, 2, 1, 0, 1, IMAGE_MASKED);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->pixels[0][0], 0xFF000000u);
}

// A 3x2-cell strip of 2x2 cells, each cell filled with its own colour.
DecodedPicture SixColourStrip() {
    // Cells are numbered row by row as (y / 2) * 3 + x / 2. Pixel (5, 3), for example, lies in
    // cell 1 * 3 + 2 = 5 and gets 0xFF660000.
    const uint32_t colours[6] = {0xFF110000, 0xFF220000, 0xFF330000,
                                 0xFF440000, 0xFF550000, 0xFF660000};
    DecodedPicture picture = Picture(6, 4, false, std::vector<uint32_t>(24));
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 6; ++x) {
            picture.pixels[static_cast<size_t>(y * 6 + x)] = colours[(y / 2) * 3 + x / 2];
        }
    }
    return picture;
}

TEST(MakeImage, StripIsCutRowByRow) {
    // Frames follow the same row-major cell order. No colour here is pure black, so the masked
    // flag clears nothing.
    const auto image = Make(SixColourStrip(), 2, 2, 0, 6, IMAGE_DEFAULT_FLAGS);
    ASSERT_NE(image, nullptr);
    ASSERT_EQ(image->pixels.size(), 6u);
    ASSERT_EQ(image->masks.size(), 6u);
    const uint32_t expected[6] = {0xFF110000, 0xFF220000, 0xFF330000,
                                  0xFF440000, 0xFF550000, 0xFF660000};
    for (size_t f = 0; f < 6; ++f) {
        EXPECT_EQ(image->pixels[f], std::vector<uint32_t>(4, expected[f])) << f;
    }
}

TEST(MakeImage, StripStartsAtTheFirstCell) {
    // Starting at cell 2 takes cells 2, 3 and 4. Cell 3 begins the second row, so counting wraps
    // from the end of one row to the start of the next.
    const auto image = Make(SixColourStrip(), 2, 2, 2, 3, IMAGE_DEFAULT_FLAGS);
    ASSERT_NE(image, nullptr);
    ASSERT_EQ(image->pixels.size(), 3u);
    EXPECT_EQ(image->pixels[0][0], 0xFF330000u);
    EXPECT_EQ(image->pixels[1][0], 0xFF440000u);
    EXPECT_EQ(image->pixels[2][0], 0xFF550000u);
}

TEST(MakeImage, StripFromEncodedFile) {
    const DecodedPicture strip = SixColourStrip();
    const auto image = Make(MustDecode(EncodeArgb(6, 4, strip.pixels, false)), 2, 2, 0, 6, 0);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->pixels[4], std::vector<uint32_t>(4, 0xFF550000u));
}

TEST(MakeImage, PartialCellsAtTheEdgesAreIgnored) {
    // 7x5 of 3x2 cells: two cells per row, two rows; the rest is left over.
    DecodedPicture picture = Picture(7, 5, true, std::vector<uint32_t>(35));
    for (int y = 0; y < 5; ++y) {
        for (int x = 0; x < 7; ++x) {
            // Each value is y * 16 + x, so its hex digits read as row and column: 0x13 is row 1,
            // column 3.
            picture.pixels[static_cast<size_t>(y * 7 + x)] = static_cast<uint32_t>(y * 16 + x);
        }
    }
    const auto image = Make(picture, 3, 2, 0, 4, 0);
    ASSERT_NE(image, nullptr);
    // Cell 1 covers columns 3 to 5 of rows 0 and 1, and cell 2 starts the second cell row at row
    // 2. Column 6 and row 4 are never used.
    EXPECT_EQ(image->pixels[1], (std::vector<uint32_t>{0x03, 0x04, 0x05, 0x13, 0x14, 0x15}));
    EXPECT_EQ(image->pixels[2], (std::vector<uint32_t>{0x20, 0x21, 0x22, 0x30, 0x31, 0x32}));
    // Only 7 / 3 = 2 cells per row times 5 / 2 = 2 rows exist, so a fifth cell, or four cells
    // starting at cell 1, is refused. Cell 3 alone is the last valid cell.
    EXPECT_EQ(Make(picture, 3, 2, 0, 5, 0), nullptr);
    EXPECT_EQ(Make(picture, 3, 2, 1, 4, 0), nullptr);
    EXPECT_NE(Make(picture, 3, 2, 3, 1, 0), nullptr);
}

TEST(MakeImage, TooFewCellsGivesNull) {
    const DecodedPicture strip = SixColourStrip();
    // The strip holds cells 0 to 5, so asking for 7 cells, or starting at cell 6, runs past the
    // end.
    EXPECT_EQ(Make(strip, 2, 2, 0, 7, 0), nullptr);
    EXPECT_EQ(Make(strip, 2, 2, 6, 1, 0), nullptr);
    EXPECT_EQ(Make(strip, 7, 2, 0, 1, 0), nullptr);  // cell wider than the picture
    // A cell 5 pixels high does not fit in the 4-pixel picture.
    EXPECT_EQ(Make(strip, 2, 5, 0, 1, 0), nullptr);
}

TEST(MakeImage, NonPositiveSizesGiveNull) {
    const DecodedPicture strip = SixColourStrip();
    EXPECT_EQ(Make(strip, 0, 2, 0, 1, 0), nullptr);
    EXPECT_EQ(Make(strip, 2, 0, 0, 1, 0), nullptr);
    EXPECT_EQ(Make(strip, -2, 2, 0, 1, 0), nullptr);
    EXPECT_EQ(Make(strip, 2, 2, 0, 0, 0), nullptr);
    EXPECT_EQ(Make(strip, 2, 2, -1, 2, 0), nullptr);
    // A default picture has no pixels, and the test expects it to be refused.
    EXPECT_EQ(Make(DecodedPicture{}, 1, 1, 0, 1, 0), nullptr);
}

// ---------------------------------------------------------------- masks

bool Bit(const CollisionMask& mask, int x, int y) {
    // Bits are stored row by row, rowWords 64-bit words per row. Pixel x is bit x % 64 of word x /
    // 64, so the lowest bit is the leftmost pixel.
    const uint64_t word = mask.bits[static_cast<size_t>(y * mask.rowWords + x / 64)];
    return (word >> (x % 64) & 1) != 0;
}

TEST(BuildMask, SolidFromAlpha128) {
    // A pixel is solid when its alpha is at least 0x80: 0x7F is not, 0x80 is.
    const CollisionMask mask = BuildMask({0x7FFFFFFF, 0x80000000, 0xFF000000, 0x00FFFFFF}, 4, 1);
    EXPECT_FALSE(Bit(mask, 0, 0));
    EXPECT_TRUE(Bit(mask, 1, 0));
    EXPECT_TRUE(Bit(mask, 2, 0));
    EXPECT_FALSE(Bit(mask, 3, 0));
    EXPECT_EQ(mask.minX, 1);
    EXPECT_EQ(mask.maxX, 2);
    EXPECT_EQ(mask.minY, 0);
    EXPECT_EQ(mask.maxY, 0);
}

TEST(BuildMask, BoundsOfScatteredPixels) {
    std::vector<uint32_t> pixels(10 * 8, 0);
    pixels[2 * 10 + 7] = 0xFF000000;
    pixels[6 * 10 + 3] = 0x90000000;
    const CollisionMask mask = BuildMask(pixels, 10, 8);
    // Ten columns fit in one word, so there is one word for each of the 8 rows. The bounds are the
    // box around both set pixels; (3, 2) lies inside that box but is not set.
    EXPECT_EQ(mask.rowWords, 1);
    EXPECT_EQ(mask.bits.size(), 8u);
    EXPECT_EQ(mask.minX, 3);
    EXPECT_EQ(mask.maxX, 7);
    EXPECT_EQ(mask.minY, 2);
    EXPECT_EQ(mask.maxY, 6);
    EXPECT_TRUE(Bit(mask, 7, 2));
    EXPECT_TRUE(Bit(mask, 3, 6));
    EXPECT_FALSE(Bit(mask, 3, 2));
}

TEST(BuildMask, EmptyFrameHasEmptyBounds) {
    // Every alpha is 0x7F, just below the threshold. An empty mask is shown by maxX being less
    // than minX.
    const CollisionMask mask = BuildMask(std::vector<uint32_t>(12, 0x7FFFFFFF), 4, 3);
    EXPECT_LT(mask.maxX, mask.minX);
    for (uint64_t word : mask.bits) {
        EXPECT_EQ(word, 0u);
    }
}

TEST(BuildMask, WideRowsSpanSeveralWords) {
    std::vector<uint32_t> pixels(130 * 2, 0);
    pixels[63] = 0xFF000000;
    pixels[64] = 0xFF000000;
    pixels[130 + 129] = 0xFF000000;
    // 130 columns need 3 words per row. Pixel 63 is the top bit of word 0, pixel 64 is bit 0 of
    // word 1, and (129, 1) falls in word 3 + 2 = 5 at bit 129 - 128 = 1.
    const CollisionMask mask = BuildMask(pixels, 130, 2);
    EXPECT_EQ(mask.rowWords, 3);
    EXPECT_EQ(mask.bits.size(), 6u);
    EXPECT_EQ(mask.bits[0], uint64_t{1} << 63);
    EXPECT_EQ(mask.bits[1], 1u);
    EXPECT_EQ(mask.bits[2], 0u);
    EXPECT_EQ(mask.bits[5], uint64_t{1} << 1);
    EXPECT_EQ(mask.minX, 63);
    EXPECT_EQ(mask.maxX, 129);
}

TEST(RebuildMasks, FollowsChangedPixels) {
    // Two 1x1 frames, both transparent, with flags 0 so nothing is masked. Writing to pixels
    // leaves the masks stale until RebuildMasks recomputes every frame.
    auto image = Make(Picture(2, 1, true, {0x00000000, 0x00000000}), 1, 1, 0, 2, 0);
    ASSERT_NE(image, nullptr);
    EXPECT_LT(image->masks[1].maxX, image->masks[1].minX);
    image->pixels[1][0] = 0xFFFFFFFF;
    RebuildMasks(*image);
    ASSERT_EQ(image->masks.size(), 2u);
    EXPECT_EQ(image->masks[1].maxX, 0);
    EXPECT_LT(image->masks[0].maxX, image->masks[0].minX);
}

TEST(RebuildMasks, OneFrameAtATime) {
    auto image = Make(Picture(2, 1, true, {0x00000000, 0x00000000}), 1, 1, 0, 2, 0);
    ASSERT_NE(image, nullptr);
    image->pixels[0][0] = 0xFFFFFFFF;
    image->pixels[1][0] = 0xFFFFFFFF;
    // Only frame 1 is recomputed. Frame 0's pixel has changed too, but its mask stays empty.
    RebuildMask(*image, 1);
    EXPECT_EQ(image->masks[1].maxX, 0);
    EXPECT_LT(image->masks[0].maxX, image->masks[0].minX);  // not rebuilt
    // Indices outside 0 to frame count - 1 are ignored.
    for (int frame : {-1, 2}) {
        RebuildMask(*image, frame);  // no such frame: nothing happens
    }
    EXPECT_LT(image->masks[0].maxX, image->masks[0].minX);
    // UnlockImage on frame 0 brings that frame's mask up to date with the pixel written earlier.
    UnlockImage(image.get(), 0);
    EXPECT_EQ(image->masks[0].maxX, 0);
}

// ---------------------------------------------------------------- built-in font

int InkCount(const uint8_t* glyph) {
    // Counts the set bits across BUILTIN_FONT_HEIGHT rows of one byte each, so a glyph is at most
    // 8 pixels wide.
    int count = 0;
    for (int y = 0; y < BUILTIN_FONT_HEIGHT; ++y) {
        for (int bit = 0; bit < 8; ++bit) {
            count += glyph[y] >> bit & 1;
        }
    }
    return count;
}

TEST(BuiltinFont, SpaceIsBlankAndOthersHaveInk) {
    EXPECT_EQ(InkCount(BuiltinGlyph(' ')), 0);
    for (int c = 33; c <= 126; ++c) {
        EXPECT_GT(InkCount(BuiltinGlyph(c)), 0) << char(c);
    }
}

TEST(BuiltinFont, GlyphsAreDistinct) {
    // Compares every pair among the 95 codes from 32 to 126, which makes 4465 comparisons.
    for (int a = 32; a <= 126; ++a) {
        for (int b = a + 1; b <= 126; ++b) {
            EXPECT_FALSE(
                std::equal(BuiltinGlyph(a), BuiltinGlyph(a) + BUILTIN_FONT_HEIGHT, BuiltinGlyph(b)))
                << char(a) << " and " << char(b);
        }
    }
}

TEST(BuiltinFont, OutsideTheRangeGivesQuestionMark) {
    // These compare pointers: codes below 32, codes above 126 (including negative values and 0xE9)
    // all return the very glyph used for '?'.
    EXPECT_EQ(BuiltinGlyph(31), BuiltinGlyph('?'));
    EXPECT_EQ(BuiltinGlyph(127), BuiltinGlyph('?'));
    EXPECT_EQ(BuiltinGlyph(-5), BuiltinGlyph('?'));
    EXPECT_EQ(BuiltinGlyph(0xE9), BuiltinGlyph('?'));
    EXPECT_NE(BuiltinGlyph('A'), BuiltinGlyph('?'));
}

TEST(BuiltinFont, RowsReadLeftmostPixelFirst) {
    // 'L' is a stem in the second column with a foot along the bottom.
    const uint8_t* l = BuiltinGlyph('L');
    // Bit 7 is the leftmost pixel, so 0x40 is the second column. 0x7C is binary 0111 1100,
    // covering columns 1 to 5 for the foot, and row 0 is a blank top row.
    EXPECT_EQ(l[5], 0x40);
    EXPECT_EQ(l[11], 0x7C);
    EXPECT_EQ(l[0], 0x00);
    // '_' lies below the baseline.
    EXPECT_EQ(BuiltinGlyph('_')[13], 0xFE);
}

}  // namespace
