#include "platform/web/web_backend.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <set>

#include "platform/gl/drawing_backend.h"
#include "platform/gl/gl_api.h"
#include "platform/input/controller.h"
#include "platform/input/key_holds.h"
#include "platform/input/keyboard.h"
#include "platform/web/web_audio.h"
#include "platform/web/web_keys.h"
#include "platform/web/web_storage.h"

namespace {

const char* const CANVAS = "#canvas";
constexpr int KEY_F11 = 122;

// clang-format off
// Waits for the browser's next frame, or a little while in a hidden tab,
// which has no frames to wait for.
EM_ASYNC_JS(void, AwaitNextFrame, (), {
    await new Promise(function(done) {
        if (document.hidden) {
            setTimeout(done, 50);
        } else {
            requestAnimationFrame(function() { done(); });
        }
    });
});

EM_JS(void, HideCanvasPointer, (), {
    var canvas = document.getElementById('canvas');
    if (canvas) {
        canvas.style.cursor = 'none';
    }
});

// The page shows that the game ended, or why it could not go on.
EM_JS(void, ShowGameEnded, (int status), {
    if (Module.quorvexEnded) {
        Module.quorvexEnded(status);
    }
});
EM_JS(void, ShowGameFailed, (const char* message), {
    if (Module.quorvexFailed) {
        Module.quorvexFailed(UTF8ToString(message));
    }
});

// The whole page goes full screen: its own style already fits the picture
// to the screen with its aspect kept. Asked from within the key's own
// event, as browsers require.
EM_JS(void, ToggleFullScreenPage, (), {
    if (document.fullscreenElement) {
        document.exitFullscreen();
    } else if (document.documentElement.requestFullscreen) {
        document.documentElement.requestFullscreen().catch(function(error) {
            console.warn('Quorvex cannot go full screen: ' + error);
        });
    }
});

// A page being closed or left gets no close request: its pagehide says so
// last, after the page was hidden.
EM_JS(void, ListenForPageHide, (), {
    window.addEventListener('pagehide', function() { Module._QuorvexPageHidden(); });
});

// The page's touch controls show the name field only while the game takes
// typed text, and hide while a keyboard or a gamepad is in use.
EM_JS(void, ShowTextInput, (int on), {
    if (Module.quorvexTextInput) {
        Module.quorvexTextInput(on !== 0);
    }
});
EM_JS(void, NoteInputFrom, (const char* source), {
    if (Module.quorvexInputFrom) {
        Module.quorvexInputFrom(UTF8ToString(source));
    }
});

// The wall clock's milliseconds when the page's clock started, so every
// visit counts from its own point, as every run does on the desktop.
EM_JS(double, ClockStartedAt, (), { return Date.now() - performance.now(); });
// clang-format on

class WebBackend;
WebBackend* theWebBackend = nullptr;

class WebBackend final : public gl::DrawingBackend {
public:
    WebBackend() {
        theWebBackend = this;
        clockBase_ = ClockStartedAt();
        web::LoadSavedFiles();
        emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, true, &KeyDown);
        emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, true, &KeyUp);
        emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, true, &Blurred);
        emscripten_set_focus_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, true, &Focused);
        emscripten_set_visibilitychange_callback(this, true, &VisibilityChanged);
    }

    void SetTitle(const std::string& title) override { emscripten_set_window_title(title.c_str()); }

    // The canvas is the one display, redrawn at the browser's own pace.
    std::vector<DisplayMode> Modes() override { return {DisplayMode{1024, 768, 32, 60}}; }

    void OpenDisplay(int width, int height, int /*depth*/, int /*rate*/, int /*flags*/) override {
        if (renderer_.Started()) {
            Fatal("The display is open already");
        }
        emscripten_set_canvas_element_size(CANVAS, width, height);
        EmscriptenWebGLContextAttributes attributes;
        emscripten_webgl_init_context_attributes(&attributes);
        attributes.alpha = EM_FALSE;
        attributes.depth = EM_FALSE;
        attributes.stencil = EM_FALSE;
        attributes.antialias = EM_FALSE;
        attributes.majorVersion = 1;
        EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context =
            emscripten_webgl_create_context(CANVAS, &attributes);
        if (context <= 0 ||
            emscripten_webgl_make_context_current(context) != EMSCRIPTEN_RESULT_SUCCESS) {
            Fatal("Cannot open the display: this browser offers no WebGL");
        }
        emscripten_set_webglcontextlost_callback(CANVAS, this, true, &ContextLost);
        emscripten_set_webglcontextrestored_callback(CANVAS, this, true, &ContextRestored);
        std::string error;
        if (!gl::LoadApi(nullptr, error) || !renderer_.Start(width, height, error)) {
            Fatal("Cannot open the display: " + error);
        }
        renderer_.Clear();
        PumpEvents();
    }

    void HideMouse() override { HideCanvasPointer(); }

    // The canvas shows what was drawn once the game yields to the browser.
    void Flip(int sync) override {
        renderer_.Flush();
        if (sync != 0) {
            AwaitNextFrame();
        }
        PumpEvents();
    }

    // Keys and focus arrive through the page's events while the game
    // yields; gamepads must be asked. The game pumps before every key query,
    // many times a tick, so the browser is asked at most once a millisecond.
    void PumpEvents() override {
        keyboard::Now(Millis());
        double now = emscripten_get_now();
        if (now - lastPoll_ < 1.0) {
            return;
        }
        lastPoll_ = now;
        PollGamepads();
        audio_.Advance();
    }

    // The page has no window to close: the game ends from its title screen.
    bool CloseRequested() override { return false; }

    void SaveWhenLeaving(void (*save)()) override {
        if (save_ == nullptr) {
            ListenForPageHide();
        }
        save_ = save;
    }

    // The page hidden may never be shown again: a phone's browser ends
    // background tabs, and a closed tab has no close request.
    void Leaving() {
        if (save_ != nullptr) {
            save_();
        }
    }

    // A blur and a focus between two looks still count as lost focus once.
    bool HasFocus() override {
        bool focused = focused_ && visible_ && !focusLost_;
        focusLost_ = false;
        return focused;
    }

    // The page always hears typed characters; they reach the game only
    // while it asks for them.
    void TextInput(bool on) override {
        textInput_ = on;
        ShowTextInput(on ? 1 : 0);
    }

    // The page's touch controls hold the game's keys as a device of their own.
    void Touch(int code, bool down) {
        input::KeyHolder holder{TOUCH_DEVICE, code};
        if (down) {
            holds_.Press(code, holder);
        } else {
            holds_.Release(code, holder);
        }
    }

    // Text from the page's name field (a phone's own keyboard sends no key
    // codes), under the rules of typed characters: the game decides.
    void TypeFromPage(int character) {
        if (textInput_ && (character == KEY_RETURN || character == KEY_BACKSPACE ||
                           input::IsTypedCharacter(character))) {
            keyboard::Typed(character);
        }
    }

    uint32_t Millis() override {
        return static_cast<uint32_t>(static_cast<uint64_t>(clockBase_ + emscripten_get_now()));
    }

    void Sleep(int milliseconds) override {
        emscripten_sleep(milliseconds > 0 ? static_cast<unsigned>(milliseconds) : 0);
    }

    void StartAudio(Mixer& mixer) override { audio_.Start(mixer); }

    // The page's own files are not the player's: saved files go to the
    // folder kept in IndexedDB.
    bool ProgramFolderWritable() override { return false; }
    std::string UserFolder(bool /*make*/) override { return web::SAVE_FOLDER; }
    // Full screen in a browser is the page's, asked for by a key each visit:
    // there is no display choice to remember.
    std::string ConfigFolder(bool /*make*/) override { return ""; }

    [[noreturn]] void Fatal(const std::string& message) override {
        std::fprintf(stderr, "Quorvex: %s\n", message.c_str());
        StopHearingKeys();
        audio_.Stop();
        ShowGameFailed(message.c_str());
        Halt();
    }

    [[noreturn]] void Exit(int status) override {
        StopHearingKeys();
        audio_.Stop();
        web::FinishSaving();
        ShowGameEnded(status);
        Halt();
    }

private:
    // Once the game is over the page's own buttons take Space and Enter.
    static void StopHearingKeys() {
        emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, true, nullptr);
        emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, true, nullptr);
    }

    // A page has no process to end. Ending the runtime from within the
    // game's suspended loop throws through the browser's promise chain, so
    // the game stays parked here while the page says that it ended.
    [[noreturn]] static void Halt() {
        for (;;) {
            emscripten_sleep(3600 * 1000);
        }
    }

    struct Pad {
        explicit Pad(input::Controller controller) : mapped(controller) {}
        int buttons[64] = {};
        input::Controller mapped;
    };

    static EM_BOOL KeyDown(int, const EmscriptenKeyboardEvent* event, void* self) {
        return static_cast<WebBackend*>(self)->Pressed(*event) ? EM_TRUE : EM_FALSE;
    }
    static EM_BOOL KeyUp(int, const EmscriptenKeyboardEvent* event, void* self) {
        auto* backend = static_cast<WebBackend*>(self);
        int code =
            web::GameKeyCode(static_cast<int>(event->keyCode), static_cast<int>(event->location));
        if (code != 0) {
            backend->holds_.Release(code, input::KeyHolder{input::KEYBOARD_DEVICE, code});
        }
        return code != 0 && !IsBrowserKey(code) ? EM_TRUE : EM_FALSE;
    }
    static EM_BOOL Blurred(int, const EmscriptenFocusEvent*, void* self) {
        static_cast<WebBackend*>(self)->LoseFocus();
        return EM_FALSE;
    }
    // The picture is gone until the browser gives the context back: the
    // game pauses as on a lost focus, so no life is lost unseen, and the
    // default is prevented so that the browser does give it back.
    static EM_BOOL ContextLost(int, const void*, void* self) {
        auto* backend = static_cast<WebBackend*>(self);
        backend->holds_.ReleaseAll();
        backend->focusLost_ = true;
        backend->renderer_.ForgetContext();
        return EM_TRUE;
    }
    // Back with nothing in it: the renderer builds its state again and
    // uploads every picture anew, and the next frame shows the game.
    static EM_BOOL ContextRestored(int, const void*, void* self) {
        std::string error;
        if (!static_cast<WebBackend*>(self)->renderer_.RestoreContext(error)) {
            ShowGameFailed(("Cannot draw again: " + error).c_str());
        }
        return EM_TRUE;
    }
    static EM_BOOL Focused(int, const EmscriptenFocusEvent*, void* self) {
        static_cast<WebBackend*>(self)->focused_ = true;
        return EM_FALSE;
    }
    static EM_BOOL VisibilityChanged(int, const EmscriptenVisibilityChangeEvent* event,
                                     void* self) {
        auto* backend = static_cast<WebBackend*>(self);
        backend->visible_ = event->hidden == EM_FALSE;
        if (!backend->visible_) {
            backend->LoseFocus();
            backend->Leaving();
        }
        return EM_FALSE;
    }

    // The function keys but F11 keep their meaning to the browser (reload,
    // its tools); every other key of the game's is the game's alone.
    static bool IsBrowserKey(int code) {
        return (code >= 112 && code <= 123 && code != KEY_F11) || code == KEY_TAB;
    }
    static bool IsModifier(int code) { return code >= 160 && code <= 165; }

    // The touch controls' own device number, apart from keyboards and pads.
    static constexpr int TOUCH_DEVICE = -2;

    bool Pressed(const EmscriptenKeyboardEvent& event) {
        keyboard::Now(Millis());
        int code =
            web::GameKeyCode(static_cast<int>(event.keyCode), static_cast<int>(event.location));
        if (code == KEY_F11 || (code == KEY_RETURN && event.altKey)) {
            if (!event.repeat) {
                keyboard::AltChordTaken();
                ToggleFullScreenPage();
            }
            return true;
        }
        if (code == 0) {
            return false;
        }
        // The browser's shortcuts (Ctrl+L, Ctrl+F, Ctrl+0, ...) stay the browser's.
        if ((event.ctrlKey || event.metaKey || event.altKey) && !IsModifier(code)) {
            return false;
        }
        bool repeat = event.repeat != EM_FALSE;
        NoteInputFrom("keyboard");
        if (!repeat) {
            holds_.Press(code, input::KeyHolder{input::KEYBOARD_DEVICE, code});
        }
        input::TypeEditingKey(code, repeat);
        // Enter and Backspace have longer names, and chords returned above.
        if (textInput_ && std::strlen(event.key) == 1 &&
            input::IsTypedCharacter(static_cast<unsigned char>(event.key[0]))) {
            keyboard::Typed(static_cast<unsigned char>(event.key[0]));
        }
        return !IsBrowserKey(code);
    }

    void LoseFocus() {
        // Keys let go while the page had no focus never report their release.
        holds_.ReleaseAll();
        for (auto& entry : pads_) {
            entry.second.mapped.ForgetStick();
        }
        focused_ = false;
        focusLost_ = true;
    }

    void PollGamepads() {
        if (emscripten_sample_gamepad_data() != EMSCRIPTEN_RESULT_SUCCESS) {
            return;
        }
        int count = emscripten_get_num_gamepads();
        // A browser may shorten its list of pads when the last goes away.
        while (!pads_.empty() && pads_.rbegin()->first >= count) {
            Forget(pads_.rbegin()->first);
        }
        for (int index = 0; index < count; ++index) {
            EmscriptenGamepadEvent state;
            bool seen = emscripten_get_gamepad_status(index, &state) == EMSCRIPTEN_RESULT_SUCCESS &&
                        state.connected;
            bool present = seen && std::strcmp(state.mapping, "standard") == 0;
            if (seen && !present) {
                WarnOfUnmappedPad(index, state.id);
            }
            if (!present) {
                Forget(index);
                continue;
            }
            Pad& pad = pads_.try_emplace(index, input::Controller(holds_, index)).first->second;
            for (int button = 0; button < state.numButtons && button < 64; ++button) {
                int down = state.digitalButton[button] ? 1 : 0;
                if (down == pad.buttons[button]) {
                    continue;
                }
                pad.buttons[button] = down;
                if (down != 0) {
                    NoteInputFrom("gamepad");
                }
                pad.mapped.Button(web::StandardPadButton(button), down != 0);
            }
            // The standard layout's left stick: axis 0 across, axis 1 down.
            if (state.numAxes > 0) {
                pad.mapped.StickAcross(state.axis[0]);
            }
            if (state.numAxes > 1) {
                pad.mapped.StickUpDown(state.axis[1]);
            }
        }
    }

    // A pad without the browser's standard layout has buttons in an order
    // of its own: it is left alone, and the console says so once.
    void WarnOfUnmappedPad(int index, const char* id) {
        if (warnedPads_.insert(index).second) {
            std::fprintf(stderr,
                         "Quorvex: the gamepad \"%s\" has no standard mapping in this browser "
                         "and is not used; the keyboard or the touch controls play\n",
                         id);
        }
    }

    // A pad that goes away pauses play, as on the desktop; one that
    // arrives changes nothing.
    void Forget(int index) {
        if (pads_.erase(index) != 0) {
            holds_.ReleaseDevice(index);
            keyboard::ControllerRemoved();
        }
    }

    web::Audio audio_;
    input::KeyHolds holds_;
    std::map<int, Pad> pads_;
    std::set<int> warnedPads_;
    double clockBase_ = 0.0;
    // The page counts as focused until the browser says otherwise.
    bool focused_ = true;
    bool visible_ = true;
    bool focusLost_ = false;
    // Off until the game asks, as on the desktop.
    bool textInput_ = false;
    double lastPoll_ = -1.0;
    void (*save_)() = nullptr;
};

}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE void QuorvexTouch(int code, int down) {
    if (theWebBackend != nullptr) {
        theWebBackend->Touch(code, down != 0);
    }
}

extern "C" EMSCRIPTEN_KEEPALIVE void QuorvexType(int character) {
    if (theWebBackend != nullptr) {
        theWebBackend->TypeFromPage(character);
    }
}

extern "C" EMSCRIPTEN_KEEPALIVE void QuorvexPageHidden() {
    if (theWebBackend != nullptr) {
        theWebBackend->Leaving();
    }
}

Backend* CreateWebBackend() {
    return new WebBackend();
}
