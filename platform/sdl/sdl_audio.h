// Sound output: an SDL audio device pulls stereo float frames from the
// mixer. Without a device (no sound card, no sound server) the mixer is
// still advanced by the clock, its output thrown away, so sounds end on time
// and the game's channel bookkeeping behaves as with sound; meanwhile a
// thread of its own tries the default device again, so sound comes back when
// a sound server does, the music from where the clock has brought it. The
// thread looks once a second and tries as RetrySchedule says: at once when
// a sound server's socket or the sound devices change. A try can take a good
// part of a second; the game's frames never wait for it.
#pragma once

#include <SDL.h>

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/audio/retry_schedule.h"

class Mixer;

namespace sdl {

class Audio {
public:
    Audio() = default;
    Audio(const Audio&) = delete;
    Audio& operator=(const Audio&) = delete;
    ~Audio();
    void Start(Mixer& mixer);
    bool HasDevice() const { return device_ != 0; }
    // Without a device: mixes the time passed since the last call, and
    // starts a device that a retry opened. Called on the game's thread.
    void Advance();
    // The device went away (unplugged, the sound server gone): carry on by
    // the clock and try again.
    void DeviceRemoved(SDL_AudioDeviceID device);
    // Stops the audio thread and the retries; nothing reaches the mixer
    // after this.
    void Stop();

private:
    static void SDLCALL Fill(void* self, Uint8* stream, int length);
    // Starts SDL's audio afresh and opens the default device, paused; 0 when
    // none can be had. At start-up on the game's thread, later only on the
    // retry thread.
    SDL_AudioDeviceID OpenDevice(int& rate);
    // Lets the audio thread pull from an opened device.
    void Play(SDL_AudioDeviceID device, int rate);
    void StartClock();
    void Retry();
    // What the retries watch, as it is now; nullopt when nothing is.
    std::optional<std::string> DescribeSources() const;
    void StopRetrying();

    Mixer* mixer_ = nullptr;
    SDL_AudioDeviceID device_ = 0;
    bool audioStarted_ = false;  // SDL's audio subsystem, as this started it
    int rate_ = 44100;           // the device's; the audio thread reads it
    Uint64 lastCount_ = 0;
    double owedFrames_ = 0.0;
    std::vector<float> scratch_;

    std::vector<std::string> soundSources_;  // set before any retry starts
    RetrySchedule schedule_;                 // the retry thread's own
    std::thread retrier_;
    std::mutex retryLock_;  // guards the three below
    std::condition_variable retryWake_;
    bool stopRetrying_ = false;
    SDL_AudioDeviceID retried_ = 0;  // opened by a retry, not yet playing
    int retriedRate_ = 0;
};

}  // namespace sdl
