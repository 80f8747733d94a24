// Sound output: an SDL audio device pulls stereo float frames from the
// mixer. Without a device (no sound card, no sound server) the mixer is
// still advanced by the clock, its output thrown away, so sounds end on time
// and the game's channel bookkeeping behaves as with sound; and about once a
// second the default device is tried again, so sound comes back when a
// sound server does, the music from where the clock has brought it.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <vector>

class Mixer;

namespace sdl {

class Audio {
public:
    void Start(Mixer& mixer);
    bool HasDevice() const { return device_ != 0; }
    // Without a device: mixes the time passed since the last call, and
    // tries to open a device when a retry is due. Never on the audio thread.
    void Advance();
    // The device went away (unplugged): carry on by the clock.
    void DeviceRemoved(SDL_AudioDeviceID device);
    // Stops the audio thread; nothing reaches the mixer after this.
    void Stop();

private:
    static void SDLCALL Fill(void* self, Uint8* stream, int length);
    // Starts SDL's audio afresh and opens the default device; false when
    // none can be had.
    bool OpenDevice();
    void StartClock();

    Mixer* mixer_ = nullptr;
    SDL_AudioDeviceID device_ = 0;
    bool audioStarted_ = false;  // SDL's audio subsystem, as this started it
    int rate_ = 44100;           // the device's; the audio thread reads it
    Uint64 lastCount_ = 0;
    Uint64 nextTry_ = 0;  // performance-counter time of the next retry
    double owedFrames_ = 0.0;
    std::vector<float> scratch_;
};

}  // namespace sdl
