/*
 * Turns the built-in bitmap font into an Image with one frame per character from 32 through 126,
 * in that order, so BuiltinFontFrame's result indexes font.pixels directly.
 */
#include "platform/gl/builtin_font_image.h"

#include "platform/media/builtin_font.h"

namespace {

constexpr int kFirstGlyph = 32;
constexpr int kLastGlyph = 126;

}  // namespace

Image MakeBuiltinFontImage() {
    Image font;
    font.name = "builtin font";
    font.width = BUILTIN_FONT_WIDTH;
    font.height = BUILTIN_FONT_HEIGHT;
    for (int c = kFirstGlyph; c <= kLastGlyph; ++c) {
        const uint8_t* rows = BuiltinGlyph(c);
        std::vector<uint32_t> pixels(BUILTIN_FONT_WIDTH * BUILTIN_FONT_HEIGHT, 0);
        for (int y = 0; y < BUILTIN_FONT_HEIGHT; ++y) {
            for (int x = 0; x < BUILTIN_FONT_WIDTH; ++x) {
                // Each glyph row is one byte with the leftmost pixel in the top bit, so column x
                // tests bit 0x80 >> x.
                if (rows[y] & (0x80 >> x)) {
                    pixels[y * BUILTIN_FONT_WIDTH + x] = 0xFFFFFFFFu;
                }
            }
        }
        font.pixels.push_back(std::move(pixels));
    }
    return font;
}

int BuiltinFontFrame(int character) {
    if (character < kFirstGlyph || character > kLastGlyph) {
        character = '?';
    }
    return character - kFirstGlyph;
}
