// The built-in 8x16 font as an image a display backend draws from: one
// frame per printable ASCII character, white glyphs on transparent black,
// so the solid mode shows them on black boxes rather than as white blocks.
#pragma once

#include "platform/media/image.h"

Image MakeBuiltinFontImage();
// The font image's frame for a character; '?' stands in for the others.
int BuiltinFontFrame(int character);
