#include "platform/sdl/sdl_audio.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>

#ifdef __linux__
#include <pthread.h>
#endif

#include "platform/audio/mixer.h"
#include "platform/sdl/sdl_process.h"
#include "platform/sdl/sdl_sound_sources.h"

namespace sdl {
namespace {

constexpr int kPreferredRate = 44100;
// 512 frames is about 12 ms at 44.1 kHz: effects start promptly.
constexpr Uint16 kDeviceFrames = 512;
constexpr int kScratchFrames = 1024;
// How often a missing device is tried again.
constexpr std::chrono::seconds kRetryEvery{1};

Audio* running = nullptr;

uint64_t SteadyMillis() {
    return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                     std::chrono::steady_clock::now().time_since_epoch())
                                     .count());
}

// Registered once the mixer exists, so it runs before the mixer is
// destroyed at exit: the audio thread must not outlive it.
void StopAtExit() {
    if (running != nullptr) {
        running->Stop();
    }
}

}  // namespace

Audio::~Audio() {
    Stop();
    if (running == this) {
        running = nullptr;
    }
}

void Audio::Start(Mixer& mixer) {
    if (mixer_ != nullptr) {
        return;
    }
    mixer_ = &mixer;
    soundSources_ = SoundSourcePaths();
    InstallProcessHooks();
    running = this;
    std::atexit(StopAtExit);
    // Audio starts on its own: a machine without sound still plays the game.
    int rate = kPreferredRate;
    SDL_AudioDeviceID device = OpenDevice(rate);
    if (device != 0) {
        Play(device, rate);
    } else {
        rate_ = kPreferredRate;
        StartClock();
    }
}

SDL_AudioDeviceID Audio::OpenDevice(int& rate) {
    // A sound server that was not there when SDL's audio started leaves it
    // on another driver, or on none, for good; and a server that came back
    // announces no new device. So each try starts SDL's audio afresh.
    if (audioStarted_) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    audioStarted_ = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
    if (!audioStarted_) {
        return 0;
    }
    SDL_AudioSpec want{};
    want.freq = kPreferredRate;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = kDeviceFrames;
    want.callback = &Audio::Fill;
    want.userdata = this;
    SDL_AudioSpec have{};
    SDL_AudioDeviceID device =
        SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    rate = have.freq;
    return device;
}

void Audio::Play(SDL_AudioDeviceID device, int rate) {
    // The device may run at another rate than the last one; the mixer
    // follows it. Set before the audio thread first asks.
    rate_ = rate;
    device_ = device;
    SDL_PauseAudioDevice(device_, 0);
}

void Audio::Fill(void* self, Uint8* stream, int length) {
    auto* audio = static_cast<Audio*>(self);
    std::memset(stream, 0, static_cast<size_t>(length));
    int frames = length / static_cast<int>(2 * sizeof(float));
    audio->mixer_->Mix(reinterpret_cast<float*>(stream), frames, audio->rate_);
}

void Audio::StartClock() {
    lastCount_ = SDL_GetPerformanceCounter();
    owedFrames_ = 0.0;
    scratch_.assign(2 * kScratchFrames, 0.0f);
    StopRetrying();
    stopRetrying_ = false;
    retrier_ = std::thread([this] { Retry(); });
}

void Audio::Retry() {
#ifdef __linux__
    // Named, so that a look at the game's threads tells the retries apart.
    pthread_setname_np(pthread_self(), "SoundRetry");
#endif
    schedule_.Start(SteadyMillis(), DescribeSources());
    std::unique_lock<std::mutex> lock(retryLock_);
    while (!retryWake_.wait_for(lock, kRetryEvery, [this] { return stopRetrying_; })) {
        lock.unlock();
        int rate = kPreferredRate;
        SDL_AudioDeviceID device = 0;
        if (schedule_.TryNow(SteadyMillis(), DescribeSources())) {
            device = OpenDevice(rate);
        }
        lock.lock();
        if (device != 0) {
            // The game's thread starts it at its next look.
            retried_ = device;
            retriedRate_ = rate;
            return;
        }
    }
}

std::optional<std::string> Audio::DescribeSources() const {
    if (soundSources_.empty()) {
        return std::nullopt;
    }
    return DescribeSoundSources(soundSources_);
}

void Audio::StopRetrying() {
    {
        std::lock_guard<std::mutex> guard(retryLock_);
        stopRetrying_ = true;
    }
    retryWake_.notify_all();
    if (retrier_.joinable()) {
        retrier_.join();
    }
}

void Audio::Advance() {
    if (mixer_ == nullptr || device_ != 0) {
        return;
    }
    Uint64 now = SDL_GetPerformanceCounter();
    owedFrames_ += static_cast<double>(now - lastCount_) * rate_ /
                   static_cast<double>(SDL_GetPerformanceFrequency());
    lastCount_ = now;
    while (owedFrames_ >= 1.0) {
        int frames = static_cast<int>(std::min<double>(owedFrames_, kScratchFrames));
        std::fill(scratch_.begin(), scratch_.end(), 0.0f);
        mixer_->Mix(scratch_.data(), frames, rate_);
        owedFrames_ -= frames;
    }
    // Never waits: a retry under way keeps the lock only for a moment.
    std::unique_lock<std::mutex> lock(retryLock_, std::try_to_lock);
    if (!lock.owns_lock() || retried_ == 0) {
        return;
    }
    SDL_AudioDeviceID device = retried_;
    int rate = retriedRate_;
    retried_ = 0;
    lock.unlock();
    retrier_.join();  // it has finished: it stops once a device opened
    // The device may have gone away since the retry opened it (the sound
    // server stopped again); its removal was announced while it was not yet
    // the game's, so it is checked here, and the retries go on.
    if (SDL_GetAudioDeviceStatus(device) == SDL_AUDIO_STOPPED) {
        SDL_CloseAudioDevice(device);
        StartClock();
        return;
    }
    Play(device, rate);
}

void Audio::DeviceRemoved(SDL_AudioDeviceID device) {
    if (device_ == 0 || device != device_) {
        return;
    }
    SDL_CloseAudioDevice(device_);
    device_ = 0;
    StartClock();
}

void Audio::Stop() {
    StopRetrying();
    if (retried_ != 0) {
        SDL_CloseAudioDevice(retried_);
        retried_ = 0;
    }
    if (device_ != 0) {
        SDL_CloseAudioDevice(device_);
        device_ = 0;
    }
    mixer_ = nullptr;
}

}  // namespace sdl
