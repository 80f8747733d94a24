// A backend that draws with the shared renderer: the drawing calls of the
// seam go straight to it. The desktop's and the browser's backends build on
// this and add their window, keys, clock and sound.
#pragma once

#include <string>

#include "platform/backend.h"
#include "platform/gl/renderer.h"

namespace gl {

class DrawingBackend : public Backend {
public:
    void Clear() override { renderer_.Clear(); }

    void DrawSprite(Image& image, int frame, float left, float top,
                    const DrawState& state) override {
        renderer_.DrawSprite(image, frame, left, top, state);
    }

    void DrawBuiltinText(const std::string& text, int x, int y, const DrawState& state) override {
        renderer_.DrawText(text, x, y, state);
    }

protected:
    Renderer renderer_;
};

}  // namespace gl
