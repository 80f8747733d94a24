// The SDL window with its OpenGL context: mode listing, full screen on the
// desktop's own mode, the exclusive mode switch, the window and the switch
// between them, and showing frames at the display's pace.
#pragma once

#include <SDL.h>

#include <string>
#include <vector>

#include "platform/files/display_choice.h"
#include "platform/platform.h"
#include "platform/sdl/sdl_frame_pacer.h"
#include "platform/sdl/sdl_modes.h"
#ifdef QUORVEX_X11_MODE_KEEPER
#include "platform/sdl/x11/mode_keeper.h"
#endif

namespace sdl {

class Video {
public:
    // The display's modes in its own order (see GameModes). SDL must have
    // started.
    std::vector<DisplayMode> Modes();

    void SetTitle(const std::string& title);
    // A depth of 0 opens a plain window of the picture's size. Any other
    // depth opens the style asked for: full screen on the desktop's mode
    // with the picture scaled; exclusive, switched to the closest mode of
    // the picture's size (full screen where none can be had, as on
    // Wayland); or a resizable window of 'windowSize' (0 x 0: the first
    // size). False with SDL's reason when no window or context can be had.
    bool Open(int width, int height, int depth, int rate, DisplayStyle style, Size windowSize,
              std::string& error);
    bool IsOpen() const { return window_ != nullptr; }
    // Destroying the window puts the desktop's own mode back.
    void Close();

    // Full screen (either kind) to a window of 'windowSize', or a window to
    // full screen on the desktop's mode.
    void ShowInWindow(Size windowSize);
    void ShowFullScreen();
    bool Windowed() const { return windowed_; }
    // The window's size in the desktop's units.
    Size WindowSize() const;

    // Where the picture lies in the drawable, and the drawable's size.
    void Layout(Viewport& viewport, int& drawableWidth, int& drawableHeight) const;

    // sync -1: at the display's refresh when the swap waits for it, else
    // paced by sleeping at the opened rate; 0: at once.
    void Present(int sync);

private:
    // Opens a full-screen window switched to the offered mode closest to the
    // request; false, with no window left, when there is none or it fails.
    bool SwitchMode(const SDL_Rect& bounds, int width, int height, int depth, int rate,
                    Uint32 flags);
    // The remembered size when it fits the desktop's usable area, else the
    // first size.
    Size SizeOnDesktop(Size wanted) const;
    void StartWatchingAfresh();
    void ReleaseModeKeeper();
    void SetSwapInterval(int interval);
    void WatchVsync(Uint64 now);

    std::string title_;
    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
    int pictureWidth_ = kGameWidth;
    int pictureHeight_ = kGameHeight;
    bool windowed_ = false;
    bool vsync_ = false;  // the swap waits for the display's refresh
    int interval_ = 0;    // swap interval in force
    int displayHz_ = 60;  // the refresh the window is shown at, for checking vsync
    FramePacer pacer_;
#ifdef QUORVEX_X11_MODE_KEEPER
    // Gives the desktop its mode back if the game ends without doing so.
    x11::ModeKeeper modeKeeper_;
#endif
    Uint64 watchStart_ = 0;
    int watchedFrames_ = 0;
};

}  // namespace sdl
