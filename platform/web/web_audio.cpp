/*
 * Plays the mixer through a Web Audio ScriptProcessor whose callback calls QuorvexMixAudio, which
 * reaches the started Audio through a file-level pointer and calls its Fill. While that output is
 * not running, Advance mixes the frames owed by the clock and discards them.
 */
#include "platform/web/web_audio.h"

#include <emscripten.h>

#include <algorithm>

#include "platform/audio/mixer.h"

namespace {

// Caps each catch-up mix: 2500 owed frames are mixed as 1024, 1024 and 452.
constexpr int kScratchFrames = 1024;

// Null before Start and after Stop; the callback then gets nullptr and plays silence.
web::Audio* running = nullptr;

}  // namespace

// Called by the page's audio callback.
extern "C" EMSCRIPTEN_KEEPALIVE const float* QuorvexMixAudio(int frames, int rate) {
    return running != nullptr ? running->Fill(frames, rate) : nullptr;
}

// clang-format off
// 1024 frames is about 21 ms at 48 kHz. Returns the output's rate, or 0
// when the page has no Web Audio.
EM_JS(int, StartAudioOutput, (), {
    var Context = window.AudioContext || window.webkitAudioContext;
    if (!Context) {
        return 0;
    }
    try {
        var context = new Context();
        var node = context.createScriptProcessor(1024, 0, 2);
        node.onaudioprocess = function(event) {
            var out = event.outputBuffer;
            var left = out.getChannelData(0);
            var right = out.getChannelData(1);
            // Fill's byte address shifted right by two is an index into HEAPF32. Frames are
            // interleaved, left at 2i and right at 2i+1, and a null address writes zeros.
            var at = Module._QuorvexMixAudio(out.length, context.sampleRate) >> 2;
            for (var i = 0; i < out.length; ++i) {
                left[i] = at ? HEAPF32[at + 2 * i] : 0;
                right[i] = at ? HEAPF32[at + 2 * i + 1] : 0;
            }
        };
        node.connect(context.destination);
        Module.quorvexAudio = context;
        Module.quorvexAudioNode = node;
        // The page hints at a tap until the browser lets the sound start.
        context.onstatechange = function() {
            if (Module.quorvexAudioChanged) {
                Module.quorvexAudioChanged(context.state);
            }
        };
        // Called once directly so the page learns the state the context starts in.
        context.onstatechange();
        return context.sampleRate;
    } catch (error) {
        console.warn('Quorvex plays without sound: ' + error);
        return 0;
    }
});

EM_JS(int, AudioOutputRuns, (), {
    return Module.quorvexAudio && Module.quorvexAudio.state === 'running' ? 1 : 0;
});

EM_JS(void, StopAudioOutput, (), {
    if (Module.quorvexAudio) {
        Module.quorvexAudio.close();
        Module.quorvexAudio = null;
    }
});
// clang-format on

namespace web {

void Audio::Start(Mixer& mixer) {
    if (mixer_ != nullptr) {
        return;
    }
    mixer_ = &mixer;
    running = this;
    int rate = StartAudioOutput();
    // Without Web Audio, Advance runs its clock at 44100 Hz.
    rate_ = rate > 0 ? rate : 44100;
    lastMillis_ = emscripten_get_now();
}

void Audio::Advance() {
    if (mixer_ == nullptr) {
        return;
    }
    double now = emscripten_get_now();
    // While the callback pulls, only the clock moves, so no backlog builds up for when the output
    // stops.
    if (AudioOutputRuns() != 0) {
        lastMillis_ = now;
        return;
    }
    // Fractions carry over: 16 ms at 48000 Hz adds 768 frames.
    owedFrames_ += (now - lastMillis_) * rate_ / 1000.0;
    lastMillis_ = now;
    while (owedFrames_ >= 1.0) {
        int frames = static_cast<int>(std::min<double>(owedFrames_, kScratchFrames));
        Fill(frames, rate_);
        owedFrames_ -= frames;
    }
}

void Audio::Stop() {
    StopAudioOutput();
    running = nullptr;
    mixer_ = nullptr;
}

const float* Audio::Fill(int frames, int rate) {
    if (mixer_ == nullptr || frames <= 0) {
        return nullptr;
    }
    // Resized and zeroed to two floats per frame before mixing.
    buffer_.assign(static_cast<size_t>(frames) * 2, 0.0f);
    mixer_->Mix(buffer_.data(), frames, rate);
    return buffer_.data();
}

}  // namespace web
