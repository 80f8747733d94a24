/*
 * Implements the drawing backend over SDL. SDL starts lazily on the first call that needs it,
 * OpenDisplay opens the window and then the renderer, and each Flip flushes drawing, presents and
 * pumps events. Events go first to the controllers, then to keyboard, text, window and audio
 * handling, and keyboard presses and controller buttons land in one shared KeyHolds. A focus loss
 * shortly after a full-screen toggle is held back until the settle time passes. Fatal and Exit
 * stop audio, close controllers and video, and shut SDL down before ending the process; Exit also
 * saves a changed display choice.
 */
#include "platform/sdl/sdl_backend.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/gl/drawing_backend.h"
#include "platform/input/controller.h"
#include "platform/input/key_holds.h"
#include "platform/input/keyboard.h"
#include "platform/sdl/sdl_audio.h"
#include "platform/sdl/sdl_clock.h"
#include "platform/sdl/sdl_close_hooks.h"
#include "platform/sdl/sdl_controllers.h"
#include "platform/sdl/sdl_keys.h"
#include "platform/sdl/sdl_process.h"
#include "platform/sdl/sdl_save_folders.h"
#include "platform/sdl/sdl_video.h"
#ifdef QUORVEX_X11_MODE_KEEPER
#include "platform/sdl/x11/mode_keeper.h"
#endif

namespace {

class SdlBackend final : public gl::DrawingBackend {
public:
    void SetTitle(const std::string& title) override { video_.SetTitle(title); }

    std::vector<DisplayMode> Modes() override {
        // Starts SDL if needed (StartSdl returns at once when already started), so the list can be
        // asked for before any window exists.
        Start();
        // The game asks once per mode; the list stays the same while it runs.
        if (!modesKnown_) {
            modes_ = video_.Modes();
            modesKnown_ = true;
        }
        return modes_;
    }

    void OpenDisplay(int width, int height, int depth, int rate, int flags) override {
        Start();
        std::string error;
        if (!video_.IsOpen()) {
            // Only a first open reads the display choice for these flags; its style and remembered
            // window size feed the Open call below.
            display_.Open(flags);
        }
        sdl::Size windowSize{display_.current.windowWidth, display_.current.windowHeight};
        // An already open display is fatal, as is a failed open; error carries SDL's reason into
        // the message.
        if (video_.IsOpen() ||
            !video_.Open(width, height, depth, rate, display_.current.style, windowSize, error)) {
            Fatal(video_.IsOpen() ? "The display is open already"
                                  : "Cannot open the display: " + error);
        }
        // The renderer starts only after the window exists, and the viewport comes from the
        // window's layout before anything is drawn.
        if (!renderer_.Start(width, height, error)) {
            Fatal("Cannot open the display: " + error);
        }
        UpdateViewport();
        // Both buffers start black.
        renderer_.Clear();
        video_.Present(0);
        renderer_.Clear();
        // A depth of 0 leaves displayOpen_ false, so Alt+Enter, F11 and saving the window size on
        // exit then do nothing.
        displayOpen_ = depth != 0;
        // Drains events at once, so focus, close and size changes from the opening are handled now
        // rather than at the first Flip.
        PumpEvents();
    }

    void HideMouse() override {
        Start();
        SDL_ShowCursor(SDL_DISABLE);
    }

    void Flip(int sync) override {
        // Pending drawing goes out before the swap, and the renderer hears the frame was shown
        // only after it; events are then pumped once per frame.
        renderer_.Flush();
        video_.Present(sync);
        renderer_.FrameShown();
        PumpEvents();
    }

    void PumpEvents() override {
        // Without SDL there is nothing to poll; while the session ends, events are left waiting so
        // the system cannot end the process before the game saves. Audio still advances in both
        // cases.
        if (sdl::SdlStarted() && !sdl::SessionEnding()) {
            // The keyboard state gets the current tick count before this pass's key events are
            // handled.
            keyboard::Now(SDL_GetTicks());
            SDL_Event event;
            while (SDL_PollEvent(&event)) {
                Handle(event);
            }
            // Runs after the queue is drained, so a focus regained within the same pass has
            // already cancelled the deferred loss.
            ApplyDeferredFocusLoss();
        }
        audio_.Advance();
    }

    bool CloseRequested() override { return sdl::CloseWasRequested(); }

    // A minimised window counts as unfocused even while it holds the focus.
    bool HasFocus() override { return focused_ && !minimised_; }

    void TextInput(bool on) override {
        textInput_ = on;
        SyncTextInput();
    }

    uint32_t Millis() override { return sdl::SystemMillis(); }

    void Sleep(int milliseconds) override {
        // Negative waits become 0 rather than converting to a huge unsigned delay.
        SDL_Delay(milliseconds > 0 ? static_cast<Uint32>(milliseconds) : 0);
    }

    void StartAudio(Mixer& mixer) override { audio_.Start(mixer); }

    bool ProgramFolderWritable() override { return sdl::FilesBesideProgram(); }
    std::string UserFolder(bool make) override { return sdl::UserFolder(make); }
    std::string ConfigFolder(bool make) override { return sdl::ConfigFolder(make); }

    [[noreturn]] void Fatal(const std::string& message) override {
        std::fprintf(stderr, "Quorvex: %s\n", message.c_str());
        std::fflush(stderr);
        // Read before video_.Close, which would make IsOpen false; the message box shows only when
        // a window had been open.
        bool hadWindow = video_.IsOpen();
        audio_.Stop();
        controllers_.CloseAll();
        // Gives the desktop its own mode back before the message shows.
        video_.Close();
        sdl::RemoveCloseHooks();
        if (hadWindow) {
            SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Quorvex", message.c_str(), nullptr);
        }
        sdl::StopSdl();
        std::exit(1);
    }

    [[noreturn]] void Exit(int status) override {
        // Only a game display saves its window size and display choice; the size is read while the
        // window still exists, before video_.Close.
        if (displayOpen_) {
            NoteWindowSize();
            display_.SaveIfChanged();
        }
        audio_.Stop();
        controllers_.CloseAll();
        video_.Close();
        sdl::StopSdl();
        std::exit(status);
    }

private:
    void Start() {
        std::string error;
        if (!sdl::StartSdl(error)) {
            Fatal(error);
        }
        // Runs on every Start, so text input is put back to the wanted state right after SDL
        // starts its video.
        SyncTextInput();
    }

    // SDL turns text input on when its video starts; the game wants it only
    // while asked for.
    void SyncTextInput() {
        // Acts only when SDL's state differs from textInput_, so repeated calls change nothing.
        if (sdl::SdlStarted() && (SDL_IsTextInputActive() == SDL_TRUE) != textInput_) {
            if (textInput_) {
                SDL_StartTextInput();
            } else {
                SDL_StopTextInput();
            }
        }
    }

    void UpdateViewport() {
        sdl::Viewport viewport;
        int width = 0, height = 0;
        // Layout fills in the viewport and the drawable's size, which the renderer takes together.
        video_.Layout(viewport, width, height);
        renderer_.SetViewport(viewport, width, height);
    }

    // Alt+Enter and F11 switch between full screen and a window; they are
    // the window's keys, not the game's.
    static bool SwitchesDisplay(const SDL_KeyboardEvent& key) {
        SDL_Keycode sym = key.keysym.sym;
        // F11 on its own, or either Enter key with either Alt held.
        return sym == SDLK_F11 ||
               ((sym == SDLK_RETURN || sym == SDLK_KP_ENTER) && (key.keysym.mod & KMOD_ALT) != 0);
    }

    void SwitchDisplay() {
        // Plain windows (depth 0) never switch.
        if (!displayOpen_) {
            return;
        }
        // Drawing queued for the old layout goes out before the display changes.
        renderer_.Flush();
        if (video_.Windowed()) {
            // The window's size is recorded before leaving it, so a later switch back reopens at
            // that size.
            NoteWindowSize();
        }
        // Toggle returns the new style; a window reopens at the size display_ now holds.
        if (display_.Toggle() == DisplayStyle::WINDOW) {
            video_.ShowInWindow(
                sdl::Size{display_.current.windowWidth, display_.current.windowHeight});
        } else {
            video_.ShowFullScreen();
        }
        UpdateViewport();
        // Stamps the switch so a focus loss within the next kSwitchSettleMillis is deferred.
        switched_ = true;
        switchedAt_ = SDL_GetTicks();
    }

    void NoteWindowSize() {
        if (video_.Windowed()) {
            sdl::Size size = video_.WindowSize();
            display_.WindowResized(size.width, size.height);
        }
    }

    // Some window managers take the focus away for a moment while a window
    // goes to or from full screen. A switch by itself must neither pause the
    // game nor let go of held keys, so a focus loss right after one counts
    // only when the focus does not come back soon.
    bool JustSwitched() const {
        // Unsigned subtraction stays right when SDL_GetTicks wraps; e.g. switched at 1000 and now
        // 1400 gives 400, below 500, so still settling.
        return switched_ && SDL_GetTicks() - switchedAt_ < kSwitchSettleMillis;
    }

    void LoseFocus() {
        // Keys let go while another window had the focus never report
        // their release here.
        holds_.ReleaseAll();
        controllers_.ForgetStickPositions();
        focused_ = false;
        // A loss carried out clears any deferred one, so it is not applied twice.
        focusLossDeferred_ = false;
    }

    void ApplyDeferredFocusLoss() {
        // Once the settle time passes with no focus regained, the deferred loss takes effect at
        // the next pump, e.g. the first one 500 ms or more after the switch.
        if (focusLossDeferred_ && !JustSwitched()) {
            LoseFocus();
        }
    }

    void Handle(const SDL_Event& event) {
        // Controller events stop here; everything else goes on to the switch below.
        if (controllers_.Handle(event)) {
            return;
        }
        switch (event.type) {
            case SDL_QUIT:
                sdl::RequestClose();
                break;
            case SDL_WINDOWEVENT:
                HandleWindow(event.window);
                break;
            case SDL_KEYDOWN: {
                if (SwitchesDisplay(event.key)) {
                    // Repeats of the switch keys are swallowed so holding them toggles only once;
                    // the key never reaches the game in either case.
                    if (event.key.repeat == 0) {
                        keyboard::AltChordTaken();
                        SwitchDisplay();
                    }
                    break;
                }
                int code = sdl::GameKeyCode(event.key.keysym.sym);
                if (code == 0) {
                    break;
                }
                bool repeat = event.key.repeat != 0;
                // Only the first press adds a hold, keyed by the keyboard device and scancode;
                // repeats still reach TypeEditingKey flagged as such.
                if (!repeat) {
                    holds_.Press(
                        code, input::KeyHolder{input::KEYBOARD_DEVICE, event.key.keysym.scancode});
                }
                input::TypeEditingKey(code, repeat);
                break;
            }
            case SDL_KEYUP: {
                int code = sdl::GameKeyCode(event.key.keysym.sym);
                if (code != 0) {
                    // The release names the same scancode as the press, so it lets go of that same
                    // holder.
                    holds_.Release(
                        code, input::KeyHolder{input::KEYBOARD_DEVICE, event.key.keysym.scancode});
                }
                break;
            }
            case SDL_TEXTINPUT:
                // SDL's text is NUL-terminated; each byte is checked on its own and only those
                // IsTypedCharacter accepts are typed.
                for (const char* c = event.text.text; *c != '\0'; ++c) {
                    if (input::IsTypedCharacter(static_cast<unsigned char>(*c))) {
                        keyboard::Typed(*c);
                    }
                }
                break;
            case SDL_AUDIODEVICEREMOVED:
                // Only a removed output device concerns audio; capture devices are ignored.
                if (event.adevice.iscapture == 0) {
                    audio_.DeviceRemoved(event.adevice.which);
                }
                break;
            default:
                break;
        }
    }

    void HandleWindow(const SDL_WindowEvent& event) {
        switch (event.event) {
            case SDL_WINDOWEVENT_FOCUS_LOST:
                // Within the settle time after a switch the loss is only marked; otherwise keys
                // are let go at once.
                if (JustSwitched()) {
                    focusLossDeferred_ = true;
                } else {
                    LoseFocus();
                }
                break;
            case SDL_WINDOWEVENT_FOCUS_GAINED:
                focused_ = true;
                // A regained focus cancels a deferred loss.
                focusLossDeferred_ = false;
                break;
            case SDL_WINDOWEVENT_MINIMIZED:
                minimised_ = true;
                break;
            case SDL_WINDOWEVENT_RESTORED:
            // Restoring or maximising ends the minimised state.
            case SDL_WINDOWEVENT_MAXIMIZED:
                minimised_ = false;
                break;
            case SDL_WINDOWEVENT_CLOSE:
                sdl::RequestClose();
                break;
            case SDL_WINDOWEVENT_SIZE_CHANGED:
                // Size changes before the renderer starts are ignored; OpenDisplay sets the
                // viewport itself once the renderer is up.
                if (renderer_.Started()) {
                    // Queued drawing is flushed under the old viewport before the new one applies.
                    renderer_.Flush();
                    UpdateViewport();
                }
                break;
            default:
                break;
        }
    }

    // How long after a display switch a focus loss waits to count.
    static constexpr Uint32 kSwitchSettleMillis = 500;

    sdl::Video video_;
    // The display choice finds its config folder through this backend, creating it when make is
    // true.
    DisplayChoice display_{[this](bool make) { return ConfigFolder(make); }};
    bool displayOpen_ = false;  // full screen or a window of the game's, not a plain one
    bool switched_ = false;
    // SDL tick count of the last switch; read only while switched_ is true.
    Uint32 switchedAt_ = 0;
    // Set when a focus loss came during the settle time and still waits to count.
    bool focusLossDeferred_ = false;
    sdl::Audio audio_;
    input::KeyHolds holds_;
    // holds_ is declared above, so it is built before controllers_ takes a reference to it;
    // controller buttons and keyboard keys share one set of holds.
    sdl::Controllers controllers_{holds_};
    std::vector<DisplayMode> modes_;
    bool modesKnown_ = false;
    // A window manager may never announce the first focus, so the window
    // counts as focused until it hears otherwise.
    bool focused_ = true;
    bool minimised_ = false;
    bool textInput_ = false;
};

}  // namespace

Backend* CreateSdlBackend() {
    // The caller owns the returned backend.
    return new SdlBackend();
}

bool RunAsWatcher(int argc, char** argv, int& status) {
#ifdef QUORVEX_X11_MODE_KEEPER
    // Only a start with exactly one argument equal to KEEPER_ARGUMENT runs the mode keeper; any
    // other start returns false with status untouched.
    if (argc == 2 && std::strcmp(argv[1], sdl::x11::KEEPER_ARGUMENT) == 0) {
        status = sdl::x11::RunModeKeeper();
        return true;
    }
#else
    (void)argc;
    (void)argv;
    (void)status;
#endif
    return false;
}
