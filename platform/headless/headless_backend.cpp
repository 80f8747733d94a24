/*
 * A virtual microsecond count drives the millisecond clock, the delivery of scripted events and
 * the mixing of audio. The script methods turn clock readings into microsecond keys of a multimap.
 * Each event pump moves the clock by a fixed cost, then hands every event now due, in time order,
 * to the keyboard module or to the focus, close and display state. Drawing and display calls are
 * appended to a record that tests read back, and LastFrame cuts the last complete frame out of it.
 * Fatal and Exit throw instead of ending the process.
 */
#include "platform/headless/headless_backend.h"

#include <filesystem>
#include <functional>

#include "platform/audio/mixer.h"
#include "platform/input/keyboard.h"
#include "platform/media/image.h"

HeadlessBackend::HeadlessBackend() {
    // Three fixed modes are returned by Modes until a test replaces the list.
    modes = {{1024, 768, 32, 60}, {1024, 768, 32, 75}, {800, 600, 32, 60}};
}

void HeadlessBackend::SetClock(uint32_t millis) {
    // Elapsed time is left alone and only the reading shifts: later readings are this offset plus
    // elapsed milliseconds, wrapping as unsigned. With 5000 microseconds elapsed, SetClock(100)
    // sets the offset to 95.
    clockOffset_ = millis - static_cast<uint32_t>(elapsedMicros_ / 1000);
    now_ = millis;
}

uint64_t HeadlessBackend::MicrosFor(uint32_t at) const {
    // Times in the script are clock readings; the clock may wrap, so count
    // forward from the present reading. A time already past is due now.
    uint32_t ahead = at - now_;
    // A lead of 2^31 ms or more counts as a time already past: with now_ at 100, a time of 90
    // gives 4294967286, which becomes 0.
    if (ahead >= 0x80000000u) {
        ahead = 0;
    }
    // Elapsed time is rounded down to a whole millisecond before the lead is added, so an event
    // for the present reading is already due at the next pump.
    return (elapsedMicros_ / 1000 + ahead) * 1000;
}

void HeadlessBackend::Advance(uint64_t micros) {
    elapsedMicros_ += micros;
    // The check comes after adding, so the clock is left past the limit when it throws, and the
    // reading and the audio are not brought up to it.
    if (elapsedMicros_ > clockLimitMicros) {
        throw ClockLimitReached();
    }
    now_ = clockOffset_ + static_cast<uint32_t>(elapsedMicros_ / 1000);
    MixUpTo();
}

void HeadlessBackend::MixUpTo() {
    if (mixer_ == nullptr) {
        return;
    }
    // Frames owed for all elapsed time, rounded down: at 1000 microseconds that is 44 of 44.1.
    // mixedFrames_ counts every frame mixed so far, so the fraction is mixed once enough time has
    // passed.
    uint64_t due = elapsedMicros_ * AUDIO_RATE / 1000000;
    if (due <= mixedFrames_) {
        return;
    }
    // Two floats per frame (stereo), zeroed before the mixer is given the buffer.
    mixBuffer_.assign(static_cast<size_t>(due - mixedFrames_) * 2, 0.0f);
    mixer_->Mix(mixBuffer_.data(), static_cast<int>(due - mixedFrames_), AUDIO_RATE);
    mixedFrames_ = due;
    if (captureAudio) {
        audio.insert(audio.end(), mixBuffer_.begin(), mixBuffer_.end());
    }
}

void HeadlessBackend::PressAt(uint32_t at, int key) {
    script_.emplace(MicrosFor(at), ScriptedEvent{ScriptedEvent::PRESS, key});
}
void HeadlessBackend::ReleaseAt(uint32_t at, int key) {
    script_.emplace(MicrosFor(at), ScriptedEvent{ScriptedEvent::RELEASE, key});
}
void HeadlessBackend::TypeAt(uint32_t at, int character) {
    script_.emplace(MicrosFor(at), ScriptedEvent{ScriptedEvent::TYPE, character});
}
void HeadlessBackend::LoseFocusAt(uint32_t at) {
    script_.emplace(MicrosFor(at), ScriptedEvent{ScriptedEvent::FOCUS_LOST, 0});
}
void HeadlessBackend::GainFocusAt(uint32_t at) {
    script_.emplace(MicrosFor(at), ScriptedEvent{ScriptedEvent::FOCUS_GAINED, 0});
}
void HeadlessBackend::RequestCloseAt(uint32_t at) {
    script_.emplace(MicrosFor(at), ScriptedEvent{ScriptedEvent::CLOSE, 0});
}
void HeadlessBackend::UnplugControllerAt(uint32_t at) {
    script_.emplace(MicrosFor(at), ScriptedEvent{ScriptedEvent::UNPLUG, 0});
}
void HeadlessBackend::ToggleDisplayAt(uint32_t at) {
    script_.emplace(MicrosFor(at), ScriptedEvent{ScriptedEvent::TOGGLE_DISPLAY, 0});
}
void HeadlessBackend::TapAt(uint32_t at, int key, uint32_t holdMillis) {
    PressAt(at, key);
    ReleaseAt(at + holdMillis, key);
}

void HeadlessBackend::PumpEvents() {
    ++pumps;
    // The clock moves before the script is checked, so every pump costs pumpMicros even when
    // nothing is due, and the keyboard learns the new reading before any event reaches it.
    Advance(pumpMicros);
    keyboard::Now(now_);
    // Events at the same microsecond come out in the order they were scheduled, because a multimap
    // keeps equal keys in insertion order.
    while (!script_.empty() && script_.begin()->first <= elapsedMicros_) {
        ScriptedEvent event = script_.begin()->second;
        script_.erase(script_.begin());
        switch (event.kind) {
            case ScriptedEvent::PRESS:
                keyboard::Press(event.value, false);
                break;
            case ScriptedEvent::RELEASE:
                keyboard::Release(event.value);
                break;
            case ScriptedEvent::TYPE:
                keyboard::Typed(event.value);
                break;
            case ScriptedEvent::FOCUS_LOST:
                // Losing focus lets go of every held key before the flag clears.
                keyboard::ReleaseAll();
                focused_ = false;
                break;
            case ScriptedEvent::FOCUS_GAINED:
                focused_ = true;
                break;
            case ScriptedEvent::CLOSE:
                closeRequested_ = true;
                break;
            case ScriptedEvent::UNPLUG:
                keyboard::ControllerRemoved();
                break;
            case ScriptedEvent::TOGGLE_DISPLAY:
                // Scripted as Alt+Enter is pressed: a left Alt held back is
                // part of the switch.
                keyboard::AltChordTaken();
                // With no display open, the toggle does nothing beyond taking the Alt chord.
                if (displayOpen) {
                    display.Toggle();
                    ++displaySwitches;
                }
                break;
        }
    }
}

void HeadlessBackend::SetTitle(const std::string& text) {
    title = text;
    DrawCall call;
    call.kind = DrawCall::SET_TITLE;
    call.name = text;
    calls.push_back(call);
}

void HeadlessBackend::OpenDisplay(int width, int height, int depth, int rate, int flags) {
    display.Open(flags);
    displayOpen = true;
    opened = DisplayMode{width, height, depth, rate};
    DrawCall call;
    call.kind = DrawCall::OPEN_DISPLAY;
    calls.push_back(call);
}

void HeadlessBackend::HideMouse() {
    mouseHidden = true;
    DrawCall call;
    call.kind = DrawCall::HIDE_MOUSE;
    calls.push_back(call);
}

void HeadlessBackend::Clear() {
    DrawCall call;
    call.kind = DrawCall::CLEAR;
    calls.push_back(call);
}

void HeadlessBackend::DrawSprite(Image& image, int frame, float left, float top,
                                 const DrawState& state) {
    // With recording off the call is dropped, so long runs keep no sprite records.
    if (!recordDrawing) {
        return;
    }
    DrawCall call;
    call.kind = DrawCall::SPRITE;
    call.name = image.name;
    call.image = &image;
    call.frame = frame;
    call.left = left;
    call.top = top;
    call.state = state;
    calls.push_back(call);
}

void HeadlessBackend::DrawBuiltinText(const std::string& text, int x, int y,
                                      const DrawState& state) {
    if (!recordDrawing) {
        return;
    }
    DrawCall call;
    call.kind = DrawCall::TEXT;
    call.name = text;
    call.left = static_cast<float>(x);
    call.top = static_cast<float>(y);
    call.state = state;
    calls.push_back(call);
}

void HeadlessBackend::Flip(int sync) {
    // The hook sees the frame before its FLIP is recorded and before any event or time moves.
    if (onFlip) {
        onFlip(*this);
    }
    if (recordDrawing) {
        DrawCall call;
        call.kind = DrawCall::FLIP;
        call.sync = sync;
        calls.push_back(call);
    }
    ++flips;
    // Every flip pumps events, then any non-zero sync adds frameMillis; sync 0 costs only the
    // pump.
    PumpEvents();
    if (sync != 0) {
        Advance(static_cast<uint64_t>(frameMillis) * 1000);
    }
}

std::vector<DrawCall> HeadlessBackend::LastFrame() const {
    size_t end = calls.size();
    // Calls after the last FLIP belong to an unfinished frame and are skipped; with no FLIP at all
    // the result is empty.
    while (end > 0 && calls[end - 1].kind != DrawCall::FLIP) {
        --end;
    }
    if (end == 0) {
        return {};
    }
    size_t begin = end - 1;
    // Walks back to just after the previous FLIP, or to the first call: CLEAR, SPRITE, FLIP,
    // SPRITE, FLIP, CLEAR gives SPRITE, FLIP.
    while (begin > 0 && calls[begin - 1].kind != DrawCall::FLIP) {
        --begin;
    }
    return std::vector<DrawCall>(calls.begin() + static_cast<long>(begin),
                                 calls.begin() + static_cast<long>(end));
}

void HeadlessBackend::Sleep(int milliseconds) {
    // A sleep of zero or less neither counts nor moves the clock.
    if (milliseconds > 0) {
        sleptMillis += static_cast<uint64_t>(milliseconds);
        Advance(static_cast<uint64_t>(milliseconds) * 1000);
    }
}

std::string HeadlessBackend::UserFolder(bool make) {
    if (make && !userFolder.empty()) {
        std::error_code ignored;  // a folder that cannot be made fails the save, as on a machine
        std::filesystem::create_directories(userFolder, ignored);
    }
    return userFolder;
}

std::string HeadlessBackend::ConfigFolder(bool make) {
    if (make && !configFolder.empty()) {
        std::error_code ignored;
        std::filesystem::create_directories(configFolder, ignored);
    }
    return configFolder;
}

void HeadlessBackend::Fatal(const std::string& message) {
    throw FatalError(message);
}
void HeadlessBackend::Exit(int status) {
    // The display choice is saved only when a display was opened, and before the exit throws.
    if (displayOpen) {
        display.SaveIfChanged();
    }
    throw ProgramExit(status);
}
