// Sound output in the browser: a Web Audio ScriptProcessor pulls stereo
// float frames from the mixer. Browsers start audio only after the player
// did something, so the output waits for the first key press; until then,
// and wherever the page has no audio at all, the mixer is advanced by the
// clock with its output thrown away, as on a desktop without a sound card,
// so sounds end on time and the game's channel bookkeeping behaves alike.
#pragma once

#include <vector>

class Mixer;

namespace web {

class Audio {
public:
    void Start(Mixer& mixer);
    // While the output does not run: mixes the time passed since the last call.
    void Advance();
    // Ends the output; nothing reaches the mixer after this.
    void Stop();

    // The output asks for 'frames' stereo frames at 'rate' Hz; the answer is
    // interleaved and lives until the next call.
    const float* Fill(int frames, int rate);

private:
    Mixer* mixer_ = nullptr;
    int rate_ = 44100;
    double lastMillis_ = 0.0;
    double owedFrames_ = 0.0;
    std::vector<float> buffer_;
};

}  // namespace web
