// The mixer on synthetic sounds: channel lifetime, summing, volume, pause,
// looping, resampling, fades, streamed sounds and thread safety.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <memory>
#include <random>
#include <thread>
#include <vector>

#include "platform/audio/mixer.h"
#include "platform/media/stream_window.h"
#include "tests/ogg_fixture.h"

namespace {

// Output rate for most tests. A sound made at this rate maps one source frame to one output frame,
// so output frame i can be checked against source frame i. At this rate a 4 ms fade is about 176
// frames and kSettle's 256 frames is about 5.8 ms.
constexpr int kRate = 44100;
// Fades take 4 ms; every check of a settled level waits a little longer.
constexpr int kSettle = 256;

// Builds interleaved stereo data: frames holds 2 * frames floats, with left at even indices and
// right at odd ones. Every frame is the same, so any settled output frame shows the level times
// the channel's volume.
std::shared_ptr<SoundData> Constant(int rate, size_t frames, float left, float right) {
    auto data = std::make_shared<SoundData>();
    data->rate = rate;
    data->frames.resize(frames * 2);
    for (size_t i = 0; i < frames; ++i) {
        data->frames[2 * i] = left;
        data->frames[2 * i + 1] = right;
    }
    return data;
}

// Left rises from 0 by peak/frames per frame, right falls likewise: every
// frame has its own value, so the output tells the position.
std::shared_ptr<SoundData> Ramp(int rate, size_t frames, float peak = 0.75f) {
    auto data = std::make_shared<SoundData>();
    data->rate = rate;
    data->frames.resize(frames * 2);
    for (size_t i = 0; i < frames; ++i) {
        // Frame i gets peak * i / frames. For example, frames 1000 and peak 0.75 give 0.3 at frame
        // 400. The first frame is 0 and the last is peak * 999 / 1000, so peak itself is never
        // reached.
        float value = peak * static_cast<float>(i) / static_cast<float>(frames);
        data->frames[2 * i] = value;
        data->frames[2 * i + 1] = -value;
    }
    return data;
}

// Every sound made here carries the same name "test". StopSoundStopsEveryChannelOfThatSound
// expects only one of two such sounds to stop, so name alone must not decide which channels match.
Sound MakeSound(std::shared_ptr<const SoundData> data, bool loop = false) {
    Sound sound;
    sound.name = "test";
    sound.loop = loop;
    sound.data = std::move(data);
    return sound;
}

// Mixes 'frames' frames in blocks of 'block', as an audio device would ask.
std::vector<float> MixFrames(Mixer& mixer, int frames, int rate = kRate, int block = 512) {
    // Zeroed first because Mix adds into the buffer rather than overwriting it (see
    // MixAddsToWhatIsThere).
    std::vector<float> out(static_cast<size_t>(frames) * 2, 0.0f);
    for (int at = 0; at < frames; at += block) {
        // The last block is shorter. For example, 1000 frames in blocks of 512 ask for 512 and
        // then 488.
        mixer.Mix(out.data() + 2 * at, std::min(block, frames - at), rate);
    }
    return out;
}

float Left(const std::vector<float>& out, size_t frame) {
    return out[2 * frame];
}
float Right(const std::vector<float>& out, size_t frame) {
    return out[2 * frame + 1];
}

// Counts frames where either side is not exactly zero. Fade tails count too, so a few milliseconds
// of fade show up in these counts.
size_t AudibleFrames(const std::vector<float>& out) {
    size_t count = 0;
    for (size_t i = 0; i < out.size() / 2; ++i) {
        if (Left(out, i) != 0.0f || Right(out, i) != 0.0f) {
            ++count;
        }
    }
    return count;
}

// Cue gives a paused channel: 2000 mixed frames are silent, yet it still counts as playing and as
// one channel. After Resume, frame 999 lies well past the 4 ms fade-in and reads the full level
// 0.5.
TEST(Mixer, CueLeavesTheChannelPausedAndSilent) {
    Mixer mixer;
    Sound sound = MakeSound(Constant(kRate, 4000, 0.5f, 0.5f));
    int64_t channel = mixer.Cue(sound);
    std::vector<float> out = MixFrames(mixer, 2000);
    EXPECT_EQ(AudibleFrames(out), 0u);
    EXPECT_TRUE(mixer.Playing(channel));
    EXPECT_EQ(mixer.ChannelCount(), 1u);

    mixer.Resume(channel);
    out = MixFrames(mixer, 1000);
    EXPECT_FLOAT_EQ(Left(out, 999), 0.5f);
    EXPECT_TRUE(mixer.Playing(channel));
}

// With a ramp, each output value reveals the position read. Output frame i must equal source frame
// i after 3000 paused frames, which shows that a cued channel does not advance. Checks begin at
// kSettle to skip the fade-in.
TEST(Mixer, ResumedCueStartsAtTheSoundsStart) {
    Mixer mixer;
    auto data = Ramp(kRate, 8000);
    int64_t channel = mixer.Cue(MakeSound(data));
    MixFrames(mixer, 3000);  // paused: must not move
    mixer.Resume(channel);
    std::vector<float> out = MixFrames(mixer, 1000);
    for (size_t i = kSettle; i < 1000; ++i) {
        ASSERT_FLOAT_EQ(Left(out, i), data->frames[2 * i]) << i;
        ASSERT_FLOAT_EQ(Right(out, i), data->frames[2 * i + 1]) << i;
    }
}

// Stop(1) drops the still-cued first channel at once. The second plays its 100 frames within 500
// and is dropped. With no channels left, the next Cue still returns 3, so ids 1 and 2 are not
// handed out again.
TEST(Mixer, ChannelIdsCountUpFromOneAndAreNeverReused) {
    Mixer mixer;
    Sound sound = MakeSound(Constant(kRate, 100, 0.1f, 0.1f));
    EXPECT_EQ(mixer.Cue(sound), 1);
    int64_t second = mixer.Cue(sound);
    EXPECT_EQ(second, 2);
    mixer.Stop(1);
    mixer.Resume(second);
    MixFrames(mixer, 500);  // the second ends and is dropped
    EXPECT_EQ(mixer.ChannelCount(), 0u);
    EXPECT_EQ(mixer.Cue(sound), 3);
}

// Id 0, one past the last issued id, and a negative id all name no channel. Every call on them
// must leave the real channel untouched: still cued, paused and at full volume.
TEST(Mixer, UnknownChannelsAreIgnored) {
    Mixer mixer;
    int64_t channel = mixer.Cue(MakeSound(Constant(kRate, 4000, 0.5f, 0.5f)));
    EXPECT_FALSE(mixer.Playing(0));
    EXPECT_FALSE(mixer.Playing(channel + 1));
    EXPECT_FALSE(mixer.Playing(-5));
    for (int64_t other : {int64_t{0}, channel + 1, int64_t{-5}}) {
        mixer.Resume(other);
        mixer.Pause(other);
        mixer.SetVolume(other, 0.3f);
        mixer.Stop(other);
    }
    EXPECT_EQ(mixer.ChannelCount(), 1u);
    EXPECT_TRUE(mixer.Playing(channel));
    // The real channel was not touched: still paused at full volume.
    EXPECT_EQ(AudibleFrames(MixFrames(mixer, 500)), 0u);
    mixer.Resume(channel);
    EXPECT_FLOAT_EQ(Left(MixFrames(mixer, 500), 499), 0.5f);
}

// The check runs from kSettle up to the sound's 5000 frames. Within that range the output must
// equal the source to float precision, so same-rate playback adds no interpolation error.
TEST(Mixer, SameRateSoundComesOutUnchanged) {
    Mixer mixer;
    auto data = Ramp(kRate, 5000);
    int64_t channel = mixer.Cue(MakeSound(data));
    mixer.Resume(channel);
    std::vector<float> out = MixFrames(mixer, 6000);
    for (size_t i = kSettle; i < 5000; ++i) {
        ASSERT_FLOAT_EQ(Left(out, i), data->frames[2 * i]) << i;
        ASSERT_FLOAT_EQ(Right(out, i), data->frames[2 * i + 1]) << i;
    }
}

TEST(Mixer, StartFadesInOverAFewMilliseconds) {
    Mixer mixer;
    int64_t channel = mixer.Cue(MakeSound(Constant(kRate, 4000, 0.8f, 0.8f)));
    mixer.Resume(channel);
    std::vector<float> out = MixFrames(mixer, 1000);
    EXPECT_GT(Left(out, 0), 0.0f);
    EXPECT_LT(Left(out, 0), 0.02f);
    size_t full = 0;
    while (Left(out, full) < 0.8f) {
        ASSERT_LE(Left(out, full), Left(out, full + 1));
        ++full;
    }
    // Between 2 and 5 ms of output.
    EXPECT_GE(full, static_cast<size_t>(kRate * 0.002));
    EXPECT_LE(full, static_cast<size_t>(kRate * 0.005));
}

// Every sample of the two-channel mix, fade-in included, must be exactly twice the single mix.
// Frame 2999 is 0.4 * 2999 / 3000 ≈ 0.3999 per copy, so about 0.7997 when doubled. That is above
// 0.75 yet still below the 0.8 point where the limiter test starts bending.
TEST(Mixer, TwoCopiesOfOneSoundSum) {
    auto data = Ramp(kRate, 3000, 0.4f);
    Mixer single;
    single.Resume(single.Cue(MakeSound(data)));
    std::vector<float> one = MixFrames(single, 3000);

    Mixer both;
    both.Resume(both.Cue(MakeSound(data)));
    both.Resume(both.Cue(MakeSound(data)));
    std::vector<float> two = MixFrames(both, 3000);
    for (size_t i = 0; i < one.size(); ++i) {
        ASSERT_FLOAT_EQ(two[i], 2.0f * one[i]) << i;
    }
    EXPECT_GT(Left(two, 2999), 0.75f);
}

// The second copy, cued after 1000 frames, starts from its own start. By frame 999 of the second
// block it has settled at 0.25 on top of the first copy's 0.25. The first copy's 3000 frames have
// not run out after 2000, so both channels remain.
TEST(Mixer, LaterCopyOverlapsTheFirst) {
    Mixer mixer;
    Sound sound = MakeSound(Constant(kRate, 3000, 0.25f, 0.25f));
    mixer.Resume(mixer.Cue(sound));
    std::vector<float> first = MixFrames(mixer, 1000);
    mixer.Resume(mixer.Cue(sound));
    std::vector<float> overlap = MixFrames(mixer, 1000);
    EXPECT_FLOAT_EQ(Left(first, 999), 0.25f);
    EXPECT_FLOAT_EQ(Left(overlap, 999), 0.5f);
    EXPECT_EQ(mixer.ChannelCount(), 2u);
}

// Volume is set while the channel is still cued, before Resume. After settling, each sample must
// be exactly half the full-volume mixer's.
TEST(Mixer, VolumeScalesTheSound) {
    auto data = Ramp(kRate, 3000);
    Mixer full;
    full.Resume(full.Cue(MakeSound(data)));
    std::vector<float> loud = MixFrames(full, 3000);

    Mixer half;
    int64_t channel = half.Cue(MakeSound(data));
    half.SetVolume(channel, 0.5f);
    half.Resume(channel);
    std::vector<float> quiet = MixFrames(half, 3000);
    for (size_t i = kSettle; i < 3000; ++i) {
        ASSERT_FLOAT_EQ(Left(quiet, i), 0.5f * Left(loud, i)) << i;
        ASSERT_FLOAT_EQ(Right(quiet, i), 0.5f * Right(loud, i)) << i;
    }
}

// Dropping from 1.0 to 0.25 mid-sound: the first frame afterwards is still above 0.9. Steps
// between frames are at most 0.01, so the 0.75 drop takes at least 75 frames. By frame 999 it has
// settled at 0.25.
TEST(Mixer, VolumeChangeIsGradual) {
    Mixer mixer;
    int64_t channel = mixer.Cue(MakeSound(Constant(kRate, 10000, 1.0f, 1.0f)));
    mixer.Resume(channel);
    MixFrames(mixer, 1000);
    mixer.SetVolume(channel, 0.25f);
    std::vector<float> out = MixFrames(mixer, 1000);
    EXPECT_GT(Left(out, 0), 0.9f);
    for (size_t i = 1; i < 1000; ++i) {
        ASSERT_LE(std::fabs(Left(out, i) - Left(out, i - 1)), 0.01f) << i;
    }
    EXPECT_FLOAT_EQ(Left(out, 999), 0.25f);
}

// A volume of -2 must give silence, not an inverted or louder sound, while the channel keeps
// playing.
TEST(Mixer, NegativeVolumeIsSilence) {
    Mixer mixer;
    int64_t channel = mixer.Cue(MakeSound(Constant(kRate, 4000, 0.5f, 0.5f)));
    mixer.SetVolume(channel, -2.0f);
    mixer.Resume(channel);
    EXPECT_EQ(AudibleFrames(MixFrames(mixer, 1000)), 0u);
    EXPECT_TRUE(mixer.Playing(channel));
}

// At volume 0 the 1000-frame sound is still playing after 999 output frames and ends on the
// 1000th. A silent channel therefore advances at the normal rate and ends on time.
TEST(Mixer, SoundAtVolumeZeroStillRunsItsCourse) {
    Mixer mixer;
    int64_t channel = mixer.Cue(MakeSound(Constant(kRate, 1000, 0.5f, 0.5f)));
    mixer.SetVolume(channel, 0.0f);
    mixer.Resume(channel);
    std::vector<float> out = MixFrames(mixer, 999);
    EXPECT_EQ(AudibleFrames(out), 0u);
    EXPECT_TRUE(mixer.Playing(channel));
    MixFrames(mixer, 1);
    EXPECT_FALSE(mixer.Playing(channel));
}

// The sound has 20000 frames and 1000 have been used. Mixing 40000 more frames would have
// exhausted it had the position moved while paused.
TEST(Mixer, PauseSilencesButKeepsTheChannel) {
    Mixer mixer;
    int64_t channel = mixer.Cue(MakeSound(Constant(kRate, 20000, 0.5f, 0.5f)));
    mixer.Resume(channel);
    MixFrames(mixer, 1000);
    mixer.Pause(channel);
    std::vector<float> out = MixFrames(mixer, 2000);
    // Fades out rather than cutting off, then stays silent.
    EXPECT_GT(Left(out, 0), 0.4f);
    for (size_t i = 1; i < 2000; ++i) {
        ASSERT_LE(Left(out, i), Left(out, i - 1)) << i;
    }
    EXPECT_LE(AudibleFrames(out), static_cast<size_t>(kRate * 0.005));
    EXPECT_TRUE(mixer.Playing(channel));
    EXPECT_EQ(mixer.ChannelCount(), 1u);

    // However long the pause, the sound is not used up.
    MixFrames(mixer, 40000);
    EXPECT_TRUE(mixer.Playing(channel));
}

TEST(Mixer, ResumeContinuesWherePaused) {
    // Peak 1.0 over 40000 frames makes left = i / 40000, so multiplying an output value by 40000
    // recovers the source index. Blocks of 64 frames let the pause and resume land at fine
    // positions.
    auto data = Ramp(kRate, 40000, 1.0f);  // sample i reads i / 40000
    const int before = 10000;
    const int gap = 5000;
    const int after = 3000;

    Mixer reference;
    reference.Resume(reference.Cue(MakeSound(data)));
    std::vector<float> straight = MixFrames(reference, before + after + 1000, kRate, 64);

    Mixer mixer;
    int64_t channel = mixer.Cue(MakeSound(data));
    mixer.Resume(channel);
    MixFrames(mixer, before, kRate, 64);
    mixer.Pause(channel);
    std::vector<float> silent = MixFrames(mixer, gap, kRate, 64);
    // After 5000 paused frames the fade-out is long finished and output is exactly zero.
    EXPECT_EQ(Left(silent, gap - 1), 0.0f);
    mixer.Resume(channel);
    std::vector<float> resumed = MixFrames(mixer, after, kRate, 64);

    // The position went on only while the pause faded out: the output after
    // the resume is the reference shifted by less than one fade.
    const size_t shift =
        static_cast<size_t>(std::lround(Left(resumed, kSettle) * 40000.0f) - (before + kSettle));
    EXPECT_LE(shift, static_cast<size_t>(kRate * 0.005));
    for (size_t i = kSettle; i < static_cast<size_t>(after); ++i) {
        // After the fade-in, the resumed output must match the uninterrupted reference at the same
        // source position, on both sides.
        ASSERT_FLOAT_EQ(Left(resumed, i), Left(straight, before + shift + i)) << i;
        ASSERT_FLOAT_EQ(Right(resumed, i), Right(straight, before + shift + i)) << i;
    }
}

// Output frame i must read source frame i % 1000 on every pass. For example, frame 2345 reads
// source 345. The check starts at 1000 to skip the fade-in on the first pass. A looping channel
// stays alive and counted after three and a half passes.
TEST(Mixer, LoopingSoundWrapsAndRepeats) {
    const size_t length = 1000;
    auto data = Ramp(kRate, length);
    Mixer mixer;
    int64_t channel = mixer.Cue(MakeSound(data, true));
    mixer.Resume(channel);
    std::vector<float> out = MixFrames(mixer, 3500);
    for (size_t i = length; i < 3500; ++i) {
        ASSERT_FLOAT_EQ(Left(out, i), data->frames[2 * (i % length)]) << i;
        ASSERT_FLOAT_EQ(Right(out, i), data->frames[2 * (i % length) + 1]) << i;
    }
    EXPECT_TRUE(mixer.Playing(channel));
    EXPECT_EQ(mixer.ChannelCount(), 1u);
}

TEST(Mixer, LoopBlendsAcrossItsSeam) {
    // At half the output rate every other output frame falls between two
    // source frames, including between the last and the first.
    const size_t length = 1000;
    // The source runs at 22050, so each source frame spans two output frames. Output 2k reads
    // source k, and output 2k + 1 lies halfway to source k + 1.
    auto data = Ramp(kRate / 2, length);
    Mixer mixer;
    mixer.Resume(mixer.Cue(MakeSound(data, true)));
    std::vector<float> out = MixFrames(mixer, 4 * static_cast<int>(length));
    const float last = data->frames[2 * (length - 1)];
    // Output 1998 is source 999, the last frame. Output 1999 blends it with source 0 (value 0),
    // giving half of last. Output 2000 is source 0 again, and 2002 is source 1, so the blend
    // crosses the seam.
    EXPECT_FLOAT_EQ(Left(out, 2 * length - 2), last);
    EXPECT_FLOAT_EQ(Left(out, 2 * length - 1), 0.5f * last);
    EXPECT_FLOAT_EQ(Left(out, 2 * length), 0.0f);
    EXPECT_FLOAT_EQ(Left(out, 2 * length + 2), data->frames[2]);
}

TEST(Mixer, ResamplingInterpolatesBetweenFrames) {
    auto data = Ramp(kRate / 2, 2000);
    Mixer mixer;
    mixer.Resume(mixer.Cue(MakeSound(data)));
    std::vector<float> out = MixFrames(mixer, 4000);
    // i stops at 1998 so that i + 1 stays inside the 2000-frame source. Even outputs must equal
    // the source exactly, and odd ones must be the average within 1e-6.
    for (size_t i = kSettle; i < 1999; ++i) {
        float a = data->frames[2 * i];
        float b = data->frames[2 * (i + 1)];
        ASSERT_FLOAT_EQ(Left(out, 2 * i), a) << i;
        ASSERT_NEAR(Left(out, 2 * i + 1), 0.5f * (a + b), 1e-6f) << i;
    }
}

TEST(Mixer, ResamplingKeepsTheDuration) {
    // Half a second of sound lasts half a second at 44100 Hz.
    for (int rate : {11025, 8000, 22050}) {
        Mixer mixer;
        // rate / 2 frames last half a second at any rate. For example, 4000 frames at 8000 Hz must
        // give about 22050 output frames, within 4. A full second of mixing must end and drop the
        // channel.
        mixer.Resume(mixer.Cue(MakeSound(Constant(rate, rate / 2, 0.5f, 0.5f))));
        std::vector<float> out = MixFrames(mixer, kRate);
        EXPECT_NEAR(static_cast<double>(AudibleFrames(out)), kRate / 2.0, 4.0) << rate;
        EXPECT_EQ(mixer.ChannelCount(), 0u) << rate;
    }
}

TEST(Mixer, FasterSourceIsPlayedFaster) {
    Mixer mixer;
    // At 88200 Hz each output frame steps two source frames, so 4000 source frames fill 2000
    // output frames.
    mixer.Resume(mixer.Cue(MakeSound(Constant(2 * kRate, 4000, 0.5f, 0.5f))));
    EXPECT_EQ(AudibleFrames(MixFrames(mixer, 4000)), 2000u);
}

TEST(Mixer, FinishedChannelStopsPlayingAndIsDropped) {
    Mixer mixer;
    int64_t channel = mixer.Cue(MakeSound(Constant(kRate, 1000, 0.5f, -0.5f)));
    mixer.Resume(channel);
    // Blocks of 300 put the end, at frame 1000, inside the fourth block (frames 900 to 1199).
    std::vector<float> out = MixFrames(mixer, 2000, kRate, 300);
    EXPECT_FLOAT_EQ(Left(out, 999), 0.5f);
    EXPECT_FLOAT_EQ(Right(out, 999), -0.5f);
    // The sound is still at full level at frame 999 and exactly zero at 1000, and exactly 1000
    // frames are audible. A one-shot reaching its end is therefore cut, not faded.
    EXPECT_EQ(Left(out, 1000), 0.0f);
    EXPECT_EQ(AudibleFrames(out), 1000u);
    EXPECT_FALSE(mixer.Playing(channel));
    EXPECT_EQ(mixer.ChannelCount(), 0u);
    // A dropped channel stays gone.
    mixer.Resume(channel);
    EXPECT_FALSE(mixer.Playing(channel));
    EXPECT_EQ(mixer.ChannelCount(), 0u);
}

TEST(Mixer, ManyFinishedSoundsLeaveNothingBehind) {
    Mixer mixer;
    Sound sound = MakeSound(Constant(11025, 200, 0.01f, 0.01f));
    // Each round cues 10 copies of 200 frames at 11025 Hz, which is 800 output frames each, then
    // mixes 1000. Every round must end with no channels left, across 1000 channels in all. Their
    // summed level of 0.1 stays below the limiter's bend.
    for (int round = 0; round < 100; ++round) {
        for (int i = 0; i < 10; ++i) {
            mixer.Resume(mixer.Cue(sound));
        }
        MixFrames(mixer, 1000);
        ASSERT_EQ(mixer.ChannelCount(), 0u) << round;
    }
}

TEST(Mixer, EmptySoundEndsAtTheFirstMix) {
    Mixer mixer;
    int64_t empty = mixer.Cue(MakeSound(std::make_shared<SoundData>()));
    // Channel none is never resumed. A cued channel with data stays through Mix while paused, but
    // this one without data must be gone after the first Mix.
    int64_t none = mixer.Cue(MakeSound(nullptr));
    mixer.Resume(empty);
    EXPECT_EQ(AudibleFrames(MixFrames(mixer, 100)), 0u);
    EXPECT_FALSE(mixer.Playing(empty));
    EXPECT_FALSE(mixer.Playing(none));
    EXPECT_EQ(mixer.ChannelCount(), 0u);
}

TEST(Mixer, StopEndsTheChannelAtOnceAndFadesOut) {
    Mixer mixer;
    int64_t channel = mixer.Cue(MakeSound(Constant(kRate, 20000, 0.5f, 0.5f)));
    mixer.Resume(channel);
    MixFrames(mixer, 1000);
    mixer.Stop(channel);
    // Stop ends Playing at once, before any Mix.
    EXPECT_FALSE(mixer.Playing(channel));
    std::vector<float> out = MixFrames(mixer, 1000);
    // Sound still comes out afterwards: the first frame is above 0.4, it never rises, and it is
    // audible for at most 220 frames. After the fade, the channel is no longer counted.
    EXPECT_GT(Left(out, 0), 0.4f);
    for (size_t i = 1; i < 1000; ++i) {
        ASSERT_LE(Left(out, i), Left(out, i - 1)) << i;
    }
    EXPECT_LE(AudibleFrames(out), static_cast<size_t>(kRate * 0.005));
    EXPECT_EQ(mixer.ChannelCount(), 0u);
    // Stopped is final.
    mixer.Resume(channel);
    EXPECT_FALSE(mixer.Playing(channel));
    EXPECT_EQ(AudibleFrames(MixFrames(mixer, 500)), 0u);
}

TEST(Mixer, StopDuringTheFadeOutStaysStopped) {
    Mixer mixer;
    int64_t channel = mixer.Cue(MakeSound(Constant(kRate, 20000, 0.5f, 0.5f)));
    mixer.Resume(channel);
    MixFrames(mixer, 1000);
    mixer.Stop(channel);
    mixer.Pause(channel);
    mixer.Resume(channel);
    mixer.SetVolume(channel, 1.0f);
    EXPECT_FALSE(mixer.Playing(channel));
    // Pause, Resume and SetVolume after Stop change nothing. The channel stays counted before any
    // Mix because its fade-out has not been played yet, and it is dropped after 1000 frames.
    EXPECT_EQ(mixer.ChannelCount(), 1u);  // still fading
    MixFrames(mixer, 1000);
    EXPECT_EQ(mixer.ChannelCount(), 0u);
}

TEST(Mixer, StoppingASilentChannelDropsItAtOnce) {
    Mixer mixer;
    int64_t cued = mixer.Cue(MakeSound(Constant(kRate, 4000, 0.5f, 0.5f)));
    // A cued channel that never sounded has nothing to fade, so Stop drops it at once without a
    // Mix.
    mixer.Stop(cued);
    EXPECT_FALSE(mixer.Playing(cued));
    EXPECT_EQ(mixer.ChannelCount(), 0u);

    int64_t paused = mixer.Cue(MakeSound(Constant(kRate, 4000, 0.5f, 0.5f)));
    mixer.Resume(paused);
    MixFrames(mixer, 500);
    mixer.Pause(paused);
    // After 500 paused frames the fade-out has finished, so Stop on this channel also drops it at
    // once.
    MixFrames(mixer, 500);
    mixer.Stop(paused);
    EXPECT_EQ(mixer.ChannelCount(), 0u);
}

TEST(Mixer, StopSoundStopsEveryChannelOfThatSound) {
    Mixer mixer;
    Sound shot = MakeSound(Constant(kRate, 20000, 0.1f, 0.1f));
    Sound music = MakeSound(Constant(kRate, 1000, 0.2f, 0.2f), true);
    int64_t first = mixer.Cue(shot);
    int64_t second = mixer.Cue(shot);
    int64_t tune = mixer.Cue(music);
    mixer.Resume(first);
    mixer.Resume(tune);
    MixFrames(mixer, 500);
    // Both shot channels stop, including the second, which is still cued. The looping music, also
    // named "test", goes on alone at 0.2 as the one remaining channel.
    mixer.StopSound(shot);
    EXPECT_FALSE(mixer.Playing(first));
    EXPECT_FALSE(mixer.Playing(second));
    EXPECT_TRUE(mixer.Playing(tune));
    std::vector<float> out = MixFrames(mixer, 1000);
    EXPECT_FLOAT_EQ(Left(out, 999), 0.2f);
    EXPECT_EQ(mixer.ChannelCount(), 1u);
}

TEST(Mixer, LoudOverlapsAreBentBelowFullScaleAndQuietOnesPassUnchanged) {
    struct Case {
        int copies;
        float level;
    };
    // The sums are 0.6, 1.8, 0.9 and 7.2. Only 0.6 is at or below 0.8 and must pass exactly; the
    // rest must land in (0.8, 1.0]. No sample may exceed 1.0 in magnitude. Right mirrors left, so
    // the bend must be symmetric around zero.
    for (Case c : {Case{1, 0.6f}, Case{3, 0.6f}, Case{2, 0.45f}, Case{8, 0.9f}}) {
        Mixer mixer;
        Sound sound = MakeSound(Constant(kRate, 2000, c.level, -c.level));
        for (int i = 0; i < c.copies; ++i) {
            mixer.Resume(mixer.Cue(sound));
        }
        std::vector<float> out = MixFrames(mixer, 1000);
        for (float sample : out) {
            ASSERT_LE(std::fabs(sample), 1.0f);
        }
        float sum = c.copies * c.level;
        if (sum <= 0.8f) {
            EXPECT_FLOAT_EQ(Left(out, 999), sum) << c.copies;
        } else {
            EXPECT_GT(Left(out, 999), 0.8f) << c.copies;
            EXPECT_LE(Left(out, 999), 1.0f) << c.copies;
        }
        EXPECT_FLOAT_EQ(Right(out, 999), -Left(out, 999)) << c.copies;
    }
    // Louder sums stay louder: the bend keeps their order.
    Mixer two, three;
    Sound sound = MakeSound(Constant(kRate, 2000, 0.5f, 0.5f));
    for (int i = 0; i < 2; ++i) two.Resume(two.Cue(sound));
    for (int i = 0; i < 3; ++i) three.Resume(three.Cue(sound));
    // Sums of 1.0 and 1.5 are both bent, and the larger must still come out larger.
    EXPECT_LT(Left(MixFrames(two, 1000), 999), Left(MixFrames(three, 1000), 999));
}

TEST(Mixer, MixAddsToWhatIsThere) {
    Mixer mixer;
    mixer.Resume(mixer.Cue(MakeSound(Constant(kRate, 2000, 0.5f, -0.5f))));
    // 2000 floats hold 1000 frames, each side prefilled with 0.25. Mixing adds 0.5 and -0.5,
    // giving 0.75 and -0.25.
    std::vector<float> out(2000, 0.25f);
    mixer.Mix(out.data(), 1000, kRate);
    EXPECT_FLOAT_EQ(Left(out, 999), 0.75f);
    EXPECT_FLOAT_EQ(Right(out, 999), -0.25f);
}

TEST(Mixer, BadMixArgumentsDoNothing) {
    Mixer mixer;
    int64_t channel = mixer.Cue(MakeSound(Constant(kRate, 100, 0.5f, 0.5f)));
    mixer.Resume(channel);
    std::vector<float> out(200, 0.0f);
    // A null buffer, zero or negative frame counts and a zero rate must neither write anything nor
    // advance the channel. The later real Mix must then produce all 100 audible frames; it would
    // give fewer had any bad call consumed frames.
    mixer.Mix(nullptr, 100, kRate);
    mixer.Mix(out.data(), 0, kRate);
    mixer.Mix(out.data(), -4, kRate);
    mixer.Mix(out.data(), 100, 0);
    EXPECT_EQ(AudibleFrames(out), 0u);
    EXPECT_TRUE(mixer.Playing(channel));
    mixer.Mix(out.data(), 100, kRate);
    EXPECT_EQ(AudibleFrames(out), 100u);
}

TEST(Mixer, TheMixerIsOneForTheProcess) {
    // TheMixer must return the same object on every call. A channel cued through one reference is
    // visible and stoppable through another. Stopping it while cued drops it at once, so it
    // lingers in the shared mixer neither playing nor counted.
    Mixer& mixer = TheMixer();
    EXPECT_EQ(&mixer, &TheMixer());
    int64_t channel = mixer.Cue(MakeSound(Constant(kRate, 100, 0.5f, 0.5f)));
    EXPECT_TRUE(TheMixer().Playing(channel));
    TheMixer().Stop(channel);
    EXPECT_FALSE(mixer.Playing(channel));
}

// ---------------------------------------------------------------- streamed

// A stereo test tune: a different tone on each side, loud enough that the
// limiter has work to do at full volume.
Bytes Tune(size_t frames, int rate) {
    std::vector<float> left(frames), right(frames);
    for (size_t i = 0; i < frames; ++i) {
        double t = static_cast<double>(i) / rate;
        // Full-scale peaks of 0.9 on the left at 440 Hz and 0.6 on the right at 97 Hz. Together
        // with the volumes used in Scenario, they drive the limiter.
        left[i] = static_cast<float>(0.9 * std::sin(2 * 3.141592653589793 * 440.0 * t));
        right[i] = static_cast<float>(0.6 * std::sin(2 * 3.141592653589793 * 97.0 * t));
    }
    return EncodeOgg({left, right}, rate);
}

// The same Ogg bytes as a streamed sound and as a sound decoded whole.
struct TwoWays {
    Bytes bytes;
    Sound streamed;
    Sound whole;
};

TwoWays Prepare(size_t frames, int rate, bool loop) {
    // The streamed sound holds no decoded data, only the source that InspectOgg filled from the
    // bytes. The whole sound holds all frames decoded by DecodeOgg. Both get the same loop flag.
    TwoWays both{Tune(frames, rate), {}, {}};
    auto source = std::make_shared<OggSource>();
    EXPECT_TRUE(InspectOgg(both.bytes.data(), both.bytes.size(), *source));
    both.streamed = Sound{"streamed", loop, nullptr, source};
    auto data = std::make_shared<SoundData>();
    EXPECT_TRUE(DecodeOgg(both.bytes.data(), both.bytes.size(), *data));
    both.whole = MakeSound(data, loop);
    return both;
}

// Two channels of one sound, started apart, paused, turned down and
// resumed, mixed in blocks of the given size.
std::vector<float> Scenario(const Sound& sound, int rate, int block, int total) {
    Mixer mixer;
    std::vector<float> out(static_cast<size_t>(total) * 2, 0.0f);
    int at = 0;
    // at is shared by every call. end is capped at total, so the final mix(total) fills only what
    // remains.
    auto mix = [&](int frames) {
        for (int end = std::min(total, at + frames); at < end;) {
            int count = std::min(block, end - at);
            mixer.Mix(out.data() + 2 * at, count, rate);
            at += count;
        }
    };
    int64_t first = mixer.Cue(sound);
    mixer.Resume(first);
    // First channel alone for a fifth. Then the second joins at half volume for a fifth. Then the
    // first is paused for a fifth, and finally resumed at 0.8 until the end. Each output frame is
    // mixed exactly once into a zeroed buffer, so both sounds go through identical calls.
    mix(total / 5);
    int64_t second = mixer.Cue(sound);
    mixer.SetVolume(second, 0.5f);
    mixer.Resume(second);
    mix(total / 5);
    mixer.Pause(first);
    mix(total / 5);
    mixer.Resume(first);
    mixer.SetVolume(first, 0.8f);
    mix(total);
    return out;
}

TEST(StreamedSound, PlaysSampleForSampleLikeTheSoundDecodedWhole) {
    struct Case {
        size_t frames;  // of the tune
        int rate;       // of the tune
        int outputRate;
        bool loop;
        int block;
        int total;  // output frames
    };
    // Short loops cross their seam many times; the long tune is several
    // windows long; slower and faster tunes blend between frames, also
    // across the seam.
    for (Case c :
         {Case{3000, kRate, kRate, true, 512, 20000}, Case{50000, kRate, kRate, true, 512, 180000},
          Case{50000, kRate, kRate, false, 441, 80000}, Case{7001, 22050, kRate, true, 1024, 40000},
          Case{9000, 48000, kRate, true, 333, 40000}, Case{4000, 8000, kRate, false, 256, 30000},
          Case{600, kRate, kRate, true, 4096, 20000}, Case{7, kRate, kRate, true, 512, 20000}}) {
        // The cases cover a 7-frame loop, far shorter than any block, sources at 22050 and 48000
        // Hz blended across the seam, and tunes several windows long.
        TwoWays both = Prepare(c.frames, c.rate, c.loop);
        // The Ogg round trip must keep the tune's frame count.
        ASSERT_EQ(both.streamed.FrameCount(), c.frames);
        std::vector<float> streamed = Scenario(both.streamed, c.outputRate, c.block, c.total);
        std::vector<float> whole = Scenario(both.whole, c.outputRate, c.block, c.total);
        // Guards against both outputs being silent, which would make them match trivially.
        ASSERT_GT(AudibleFrames(whole), static_cast<size_t>(c.total) / 3) << c.frames;
        size_t differing = 0;
        for (size_t i = 0; i < whole.size(); ++i) {
            differing += streamed[i] != whole[i] ? 1 : 0;
        }
        // Equality is compared float for float with !=, so streamed playback must be bit-identical
        // to the whole-decoded path.
        EXPECT_EQ(differing, 0u) << c.frames << " frames at " << c.rate << " Hz";
    }
}

TEST(StreamedSound, LongPauseKeepsThePlaceAndResumesFromIt) {
    // Paused for longer than the tune, then resumed: the streamed channel
    // carries on exactly where the whole one does.
    TwoWays both = Prepare(30000, kRate, true);
    auto play = [](const Sound& sound) {
        Mixer mixer;
        int64_t channel = mixer.Cue(sound);
        mixer.Resume(channel);
        MixFrames(mixer, 10000);
        mixer.Pause(channel);
        std::vector<float> paused = MixFrames(mixer, 100000);
        EXPECT_TRUE(mixer.Playing(channel));
        // paused.begin() + 2 * kSettle covers the first 256 frames. All audible paused frames must
        // lie within them, that is, within the fade-out.
        EXPECT_EQ(AudibleFrames(paused),
                  AudibleFrames(std::vector<float>(paused.begin(), paused.begin() + 2 * kSettle)));
        mixer.Resume(channel);
        return MixFrames(mixer, 40000);
    };
    std::vector<float> whole = play(both.whole);
    EXPECT_GT(AudibleFrames(whole), 39000u);
    // The 100000-frame pause exceeds the 30000-frame tune, yet after resuming the streamed output
    // must equal the whole one exactly.
    EXPECT_EQ(play(both.streamed), whole);
}

TEST(StreamedSound, OneShotEndsAndStopSoundReachesStreamedChannels) {
    TwoWays once = Prepare(5000, kRate, false);
    TwoWays loop = Prepare(5000, kRate, true);
    Mixer mixer;
    int64_t shot = mixer.Cue(once.streamed);
    mixer.Resume(shot);
    int64_t looping = mixer.Cue(loop.streamed);
    mixer.Resume(looping);
    MixFrames(mixer, 6000);
    // 6000 mixed frames are past the one-shot's 5000, so it has ended, while the loop carries on.
    EXPECT_FALSE(mixer.Playing(shot));
    EXPECT_TRUE(mixer.Playing(looping));
    // Stopping the whole copy of the same bytes leaves the streamed one alone.
    mixer.StopSound(loop.whole);
    EXPECT_TRUE(mixer.Playing(looping));
    mixer.StopSound(loop.streamed);
    EXPECT_FALSE(mixer.Playing(looping));
    // 256 frames are enough for the stopped loop to fade out and be dropped.
    MixFrames(mixer, kSettle);
    EXPECT_EQ(mixer.ChannelCount(), 0u);
}

TEST(StreamedSound, WindowKeepsAFractionOfASecondAheadAndNoMore) {
    TwoWays both = Prepare(100000, kRate, false);
    const std::vector<float>& frames = both.whole.data->frames;
    StreamWindow window(*both.streamed.stream, false);
    // Made ready ahead, before any frame is asked for.
    EXPECT_GE(window.DecodedEnd(), StreamWindow::AHEAD);
    for (uint64_t at : {uint64_t{0}, uint64_t{100}, uint64_t{20000}, uint64_t{99000}}) {
        window.FillAhead(at);
        uint64_t last = std::min<uint64_t>(at + StreamWindow::AHEAD, 100000);
        // Around each position, at least AHEAD frames ahead must be decoded, capped at the tune's
        // end. No more than RING past the position may be decoded, unless the end-capped target
        // itself lies further.
        EXPECT_GE(window.DecodedEnd(), last) << at;
        EXPECT_LE(window.DecodedEnd(), std::max(last, at + StreamWindow::RING)) << at;
        for (uint64_t index : {at, last - 1}) {
            // The first and last required frames must equal the whole decode exactly.
            const float* frame = window.Frame(index, at);
            EXPECT_EQ(frame[0], frames[2 * index]) << index;
            EXPECT_EQ(frame[1], frames[2 * index + 1]) << index;
        }
    }
    // Past a one-shot's end there is only silence.
    EXPECT_EQ(window.Frame(100000, 99999)[0], 0.0f);
    EXPECT_EQ(window.DecodedEnd(), 100000u);
}

TEST(Mixer, GameAndAudioThreadsShareTheChannels) {
    Mixer mixer;
    std::atomic<bool> done{false};
    std::atomic<bool> outOfRange{false};
    std::atomic<int> blocks{0};
    std::thread audio([&] {
        std::vector<float> out(2 * 256);
        while (!done.load()) {
            std::fill(out.begin(), out.end(), 0.0f);
            mixer.Mix(out.data(), 256, kRate);
            for (float sample : out) {
                // Written as !(... <= 1.0f) so that a NaN sample is also flagged.
                if (!(std::fabs(sample) <= 1.0f)) {
                    outOfRange.store(true);
                }
            }
            blocks.fetch_add(1);
            std::this_thread::yield();
        }
    });

    Sound shortSound = MakeSound(Constant(11025, 300, 0.3f, 0.3f));
    Sound longSound = MakeSound(Ramp(8000, 20000));
    Sound loop = MakeSound(Constant(kRate, 500, 0.2f, -0.2f), true);
    TwoWays music = Prepare(4000, kRate, true);
    // A fixed seed of 7 makes the same sequence of actions on every run.
    std::mt19937 random(7);
    std::vector<int64_t> channels;
    int64_t last = 0;
    // Waits until the audio thread has finished count more blocks after the call.
    auto waitForBlocks = [&](int count) {
        int start = blocks.load();
        while (blocks.load() < start + count) {
            std::this_thread::yield();
        }
    };
    for (int step = 0; step < 5000; ++step) {
        if (step % 100 == 0) {
            waitForBlocks(1);  // make sure mixing goes on between the changes
        }
        // Actions 0 and 1 cue a new channel: 0 always the short sound, 1 chosen by step % 3.
        // Actions 2 to 5 act on a random listed channel, 6 forgets an ended channel, and 7 stops
        // sounds or reads the count.
        int action = static_cast<int>(random() % 8);
        if (action < 2 || channels.empty()) {
            const Sound& sound = action == 0     ? shortSound
                                 : step % 3 == 0 ? loop
                                 : step % 3 == 1 ? music.streamed
                                                 : longSound;
            int64_t channel = mixer.Cue(sound);
            // Ids must rise strictly even while the audio thread drops channels.
            EXPECT_GT(channel, last);
            last = channel;
            channels.push_back(channel);
            continue;
        }
        int64_t channel = channels[random() % channels.size()];
        switch (action) {
            case 2:
                mixer.Resume(channel);
                break;
            case 3:
                mixer.Pause(channel);
                break;
            case 4:
                mixer.SetVolume(channel, static_cast<float>(random() % 100) / 100.0f);
                break;
            case 5:
                mixer.Stop(channel);
                // Stop must take effect at once even while the audio thread is mixing.
                EXPECT_FALSE(mixer.Playing(channel));
                break;
            case 6:
                if (!mixer.Playing(channel)) {
                    // A channel is removed from the list only once it no longer plays.
                    channels.erase(std::find(channels.begin(), channels.end(), channel));
                }
                break;
            default:
                // StopSound runs only when such a step draws action 7.
                if (step % 500 == 0) {
                    mixer.StopSound(longSound);
                }
                if (step % 700 == 0) {
                    mixer.StopSound(music.streamed);
                }
                mixer.ChannelCount();
                break;
        }
    }

    // Everything stopped: the audio thread fades the rest out and drops it.
    for (int64_t channel : channels) {
        mixer.Stop(channel);
    }
    mixer.StopSound(loop);
    mixer.StopSound(music.streamed);
    // Four blocks are 1024 frames, well beyond a 4 ms fade, so every stopped channel is faded out
    // and dropped before the count is checked.
    waitForBlocks(4);
    done.store(true);
    audio.join();
    EXPECT_FALSE(outOfRange.load());
    EXPECT_EQ(mixer.ChannelCount(), 0u);
}

}  // namespace
