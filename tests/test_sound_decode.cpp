// The WAV and Ogg Vorbis readers on files made here: exact sample values,
// channel handling, skipped chunks, and damaged or cut-off data.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "platform/audio/mixer.h"
#include "platform/headless/headless_backend.h"
#include "platform/platform.h"
#include "tests/ogg_fixture.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

// Writes the low byte first, so 0x1234 becomes 34 12, the little-endian order that RIFF numbers
// use.
void Put16(Bytes& bytes, uint16_t value) {
    bytes.push_back(static_cast<unsigned char>(value & 0xFF));
    bytes.push_back(static_cast<unsigned char>(value >> 8));
}

// Uses the same order for 32 bits: 44100 (0x0000AC44) goes out as 44 AC 00 00.
void Put32(Bytes& bytes, uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8) {
        bytes.push_back(static_cast<unsigned char>((value >> shift) & 0xFF));
    }
}

// Appends the tag, the body length, the body and, for an odd body when pad is set, one zero byte
// that the length does not count. A 3-byte body therefore takes 4 + 4 + 3 + 1 = 12 bytes. Passing
// pad as false lets a test end a file on an odd chunk.
void PutChunk(Bytes& bytes, const std::string& tag, const Bytes& body, bool pad = true) {
    bytes.insert(bytes.end(), tag.begin(), tag.end());
    Put32(bytes, static_cast<uint32_t>(body.size()));
    bytes.insert(bytes.end(), body.begin(), body.end());
    if (pad && body.size() % 2 == 1) {
        bytes.push_back(0);
    }
}

// Holds the fields of a "fmt " chunk that a test may vary. The defaults describe 16-bit mono PCM
// at 11025 Hz in a 16-byte body.
struct Format {
    uint16_t encoding = 1;
    uint16_t channels = 1;
    uint32_t rate = 11025;
    uint16_t bits = 16;
    int blockAlign = -1;  // -1: the right value
    size_t size = 16;
};

Bytes FormatBody(const Format& format) {
    Bytes body;
    // Derived block align: mono 16-bit gives 1 * 16 / 8 = 2 bytes per frame, stereo 16-bit gives 4
    // and mono 8-bit gives 1. A set value overrides it, to build a header that disagrees with
    // itself.
    uint16_t blockAlign = format.blockAlign >= 0
                              ? static_cast<uint16_t>(format.blockAlign)
                              : static_cast<uint16_t>(format.channels * format.bits / 8);
    Put16(body, format.encoding);
    Put16(body, format.channels);
    Put32(body, format.rate);
    // The byte rate field is rate times block align: 11025 * 2 = 22050 for the default.
    Put32(body, format.rate * blockAlign);
    Put16(body, blockAlign);
    Put16(body, format.bits);
    // Zero-fills up to a longer size (18 adds a zero extension length) or cuts to a shorter one
    // (14 drops the bits field).
    body.resize(format.size, 0);
    return body;
}

// "RIFF" size "WAVE" followed by the given chunks.
Bytes Riff(const Bytes& chunks) {
    Bytes bytes{'R', 'I', 'F', 'F'};
    // The RIFF length counts "WAVE" and the chunks but not the first eight bytes, hence 4 +
    // chunks.size().
    Put32(bytes, static_cast<uint32_t>(4 + chunks.size()));
    bytes.insert(bytes.end(), {'W', 'A', 'V', 'E'});
    bytes.insert(bytes.end(), chunks.begin(), chunks.end());
    return bytes;
}

// Builds a well-formed file: the format chunk first, then one data chunk.
Bytes Wav(const Format& format, const Bytes& samples) {
    Bytes chunks;
    PutChunk(chunks, "fmt ", FormatBody(format));
    PutChunk(chunks, "data", samples);
    return Riff(chunks);
}

// Writes each value as two's complement, low byte first: -2 becomes FE FF and 16384 becomes 00 40.
Bytes Samples16(const std::vector<int16_t>& values) {
    Bytes bytes;
    for (int16_t value : values) {
        Put16(bytes, static_cast<uint16_t>(value));
    }
    return bytes;
}

// These overloads take built bytes while the builder takes a Format, so Wav(Wav(format, samples),
// sound) builds a file and then decodes it.
bool Wav(const Bytes& bytes, SoundData& out) {
    return DecodeWav(bytes.data(), bytes.size(), out);
}
bool Ogg(const Bytes& bytes, SoundData& out) {
    return DecodeOgg(bytes.data(), bytes.size(), out);
}

// ---------------------------------------------------------------- WAV

TEST(DecodeWav, EightBitMonoIsCentredOn128) {
    // Eight-bit samples are unsigned around 128 and scale as (b - 128) / 128, so 0 gives -1, 64
    // gives -0.5 and 255 gives 127/128. The output is interleaved stereo, so each mono sample is
    // checked at both 2 * i and 2 * i + 1.
    Format format;
    format.bits = 8;
    format.rate = 8000;
    SoundData sound;
    ASSERT_TRUE(Wav(Wav(format, {0, 128, 255, 64, 192}), sound));
    EXPECT_EQ(sound.rate, 8000);
    ASSERT_EQ(sound.FrameCount(), 5u);
    const float expected[] = {-1.0f, 0.0f, 127.0f / 128.0f, -0.5f, 0.5f};
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_FLOAT_EQ(sound.frames[2 * i], expected[i]) << i;
        EXPECT_FLOAT_EQ(sound.frames[2 * i + 1], expected[i]) << i;
    }
}

TEST(DecodeWav, SixteenBitMonoIsSignedLittleEndian) {
    Format format;
    SoundData sound;
    ASSERT_TRUE(Wav(Wav(format, Samples16({-32768, 0, 16384, 32767, -8192, 1})), sound));
    EXPECT_EQ(sound.rate, 11025);
    ASSERT_EQ(sound.FrameCount(), 6u);
    // Sixteen-bit samples scale by 1/32768: 16384 gives 0.5, -8192 gives -0.25, and 32767 stops
    // just short of 1.
    const float expected[] = {-1.0f, 0.0f, 0.5f, 32767.0f / 32768.0f, -0.25f, 1.0f / 32768.0f};
    for (size_t i = 0; i < 6; ++i) {
        EXPECT_FLOAT_EQ(sound.frames[2 * i], expected[i]) << i;
        EXPECT_FLOAT_EQ(sound.frames[2 * i + 1], expected[i]) << i;
    }
}

// Frames are interleaved left then right: the first frame, 16384 and -16384, reads back as 0.5 and
// -0.5.
TEST(DecodeWav, StereoKeepsItsSides) {
    Format format;
    format.channels = 2;
    format.rate = 44100;
    SoundData sound;
    ASSERT_TRUE(Wav(Wav(format, Samples16({16384, -16384, 0, 8192})), sound));
    EXPECT_EQ(sound.rate, 44100);
    ASSERT_EQ(sound.FrameCount(), 2u);
    EXPECT_FLOAT_EQ(sound.frames[0], 0.5f);
    EXPECT_FLOAT_EQ(sound.frames[1], -0.5f);
    EXPECT_FLOAT_EQ(sound.frames[2], 0.0f);
    EXPECT_FLOAT_EQ(sound.frames[3], 0.25f);

    // The same SoundData is reused, so these checks also show that a second decode replaces the
    // first one's frames.
    format.bits = 8;
    ASSERT_TRUE(Wav(Wav(format, {255, 0, 128, 192}), sound));
    ASSERT_EQ(sound.FrameCount(), 2u);
    EXPECT_FLOAT_EQ(sound.frames[0], 127.0f / 128.0f);
    EXPECT_FLOAT_EQ(sound.frames[1], -1.0f);
    EXPECT_FLOAT_EQ(sound.frames[2], 0.0f);
    EXPECT_FLOAT_EQ(sound.frames[3], 0.5f);
}

// Each rate from 1 to 192000 must come back unchanged.
TEST(DecodeWav, AnyRateIsKept) {
    for (uint32_t rate : {1u, 8000u, 11025u, 22050u, 96000u, 192000u}) {
        Format format;
        format.rate = rate;
        SoundData sound;
        ASSERT_TRUE(Wav(Wav(format, Samples16({1, 2})), sound)) << rate;
        EXPECT_EQ(sound.rate, static_cast<int>(rate));
    }
}

// The LIST body is 3 bytes, so a reader that skipped only the stated length would land one byte
// short and read the next tag misaligned. The cue chunk after the data must be passed over as
// well. Index 2 is the second frame's left side.
TEST(DecodeWav, UnknownChunksAreSkippedWithTheirPadByte) {
    Bytes chunks;
    PutChunk(chunks, "LIST", {'a', 'b', 'c'});  // odd: one pad byte follows
    PutChunk(chunks, "fmt ", FormatBody(Format{}));
    PutChunk(chunks, "fact", {1, 0, 0, 0});
    PutChunk(chunks, "junk", {9});
    PutChunk(chunks, "data", Samples16({16384, -16384}));
    PutChunk(chunks, "cue ", {1, 2, 3, 4, 5});
    SoundData sound;
    ASSERT_TRUE(Wav(Riff(chunks), sound));
    ASSERT_EQ(sound.FrameCount(), 2u);
    EXPECT_FLOAT_EQ(sound.frames[0], 0.5f);
    EXPECT_FLOAT_EQ(sound.frames[2], -0.5f);
}

// The decoder must not need the format before the samples; 8192 / 32768 reads back as 0.25.
TEST(DecodeWav, DataMayComeBeforeTheFormat) {
    Bytes chunks;
    PutChunk(chunks, "data", Samples16({8192}));
    PutChunk(chunks, "fmt ", FormatBody(Format{}));
    SoundData sound;
    ASSERT_TRUE(Wav(Riff(chunks), sound));
    ASSERT_EQ(sound.FrameCount(), 1u);
    EXPECT_FLOAT_EQ(sound.frames[0], 0.25f);
}

TEST(DecodeWav, LongerFormatChunkIsAccepted) {
    Format format;
    format.size = 18;  // with the zero extension size some writers add
    SoundData sound;
    ASSERT_TRUE(Wav(Wav(format, Samples16({-16384})), sound));
    EXPECT_FLOAT_EQ(sound.frames[0], -0.5f);
}

TEST(DecodeWav, OddDataAtTheEndNeedsNoPadByte) {
    Format format;
    format.bits = 8;
    Bytes chunks;
    PutChunk(chunks, "fmt ", FormatBody(format));
    // The 3-byte data chunk ends the file with no pad byte and must still yield three 8-bit
    // frames.
    PutChunk(chunks, "data", {128, 255, 0}, false);
    SoundData sound;
    ASSERT_TRUE(Wav(Riff(chunks), sound));
    EXPECT_EQ(sound.FrameCount(), 3u);
}

TEST(DecodeWav, PartialLastFrameIsLeftOut) {
    Format format;
    format.channels = 2;
    // Stereo 16-bit frames are 4 bytes, so these 6 bytes hold one whole frame and half of another.
    // The half holding 300 is dropped, and frames[1] is the first frame's right side, 200 / 32768.
    Bytes samples = Samples16({100, 200, 300});  // one and a half frames
    SoundData sound;
    ASSERT_TRUE(Wav(Wav(format, samples), sound));
    ASSERT_EQ(sound.FrameCount(), 1u);
    EXPECT_FLOAT_EQ(sound.frames[1], 200.0f / 32768.0f);
}

TEST(DecodeWav, EmptyDataIsAnEmptySound) {
    SoundData sound;
    // The output is filled beforehand, so the test shows the old frames are replaced by none.
    sound.frames = {0.5f, 0.5f};
    ASSERT_TRUE(Wav(Wav(Format{}, {}), sound));
    EXPECT_EQ(sound.FrameCount(), 0u);
}

// Every prefix shorter than the whole file, from 0 bytes up, must fail. The output is refilled
// with one frame each round so the test can see it stay unchanged.
TEST(DecodeWav, EveryCutOffFileIsRejected) {
    Bytes whole = Wav(Format{}, Samples16({1, 2, 3, 4, 5, 6, 7, 8}));
    SoundData sound;
    ASSERT_TRUE(Wav(whole, sound));
    for (size_t length = 0; length < whole.size(); ++length) {
        sound.frames = {0.125f, 0.125f};
        EXPECT_FALSE(DecodeWav(whole.data(), length, sound)) << length;
        // A failed decode leaves the output alone.
        EXPECT_EQ(sound.FrameCount(), 1u);
    }
    // A null pointer with zero length must be rejected too.
    EXPECT_FALSE(DecodeWav(nullptr, 0, sound));
}

// Each Format differs from the accepted default in one field. They cover float, ADPCM and
// extensible encodings, 24- and 4-bit samples, zero and three channels, and a zero rate. They also
// cover a block align of 4 where mono 16-bit needs 2, and a 14-byte format body.
TEST(DecodeWav, UnsupportedOrBrokenHeadersAreRejected) {
    Bytes samples = Samples16({1, 2, 3, 4});
    SoundData sound;
    auto rejects = [&](const Format& format) { return !Wav(Wav(format, samples), sound); };

    Format floats;
    floats.encoding = 3;
    Format adpcm;
    adpcm.encoding = 2;
    Format extensible;
    extensible.encoding = 0xFFFE;
    Format deep;
    deep.bits = 24;
    Format nibbles;
    nibbles.bits = 4;
    Format silent;
    silent.channels = 0;
    Format surround;
    surround.channels = 3;
    Format still;
    still.rate = 0;
    Format misaligned;
    misaligned.blockAlign = 4;
    Format shortFormat;
    shortFormat.size = 14;
    for (const Format& format : {floats, adpcm, extensible, deep, nibbles, silent, surround, still,
                                 misaligned, shortFormat}) {
        EXPECT_TRUE(rejects(format));
    }
}

// Byte 0 is the R of RIFF and byte 8 the W of WAVE. Changing either byte, or leaving out either
// chunk, must fail.
TEST(DecodeWav, MissingPartsAreRejected) {
    SoundData sound;
    Bytes noFormat;
    PutChunk(noFormat, "data", Samples16({1}));
    EXPECT_FALSE(Wav(Riff(noFormat), sound));

    Bytes noData;
    PutChunk(noData, "fmt ", FormatBody(Format{}));
    EXPECT_FALSE(Wav(Riff(noData), sound));

    Bytes good = Wav(Format{}, Samples16({1}));
    Bytes notRiff = good;
    notRiff[0] = 'X';
    EXPECT_FALSE(Wav(notRiff, sound));
    Bytes notWave = good;
    notWave[8] = 'A';
    EXPECT_FALSE(Wav(notWave, sound));
}

TEST(DecodeWav, ChunkLongerThanTheFileIsRejected) {
    Bytes chunks;
    PutChunk(chunks, "fmt ", FormatBody(Format{}));
    PutChunk(chunks, "data", Samples16({1, 2}));
    Bytes bytes = Riff(chunks);
    // The sizes run from one just past the real 4-byte body up to the top of the 32-bit range,
    // where adding a size to an offset can pass 2^32.
    for (uint32_t size : {6u, 0x7FFFFFFFu, 0xFFFFFFF8u, 0xFFFFFFFFu}) {
        Bytes damaged = bytes;
        // The data chunk is last and its body is two 16-bit samples, so its size field sits in the
        // 4 bytes before the final 4.
        size_t at = damaged.size() - 4 - 4;  // the data chunk's size field
        for (int i = 0; i < 4; ++i) {
            damaged[at + i] = static_cast<unsigned char>(size >> (8 * i));
        }
        SoundData sound;
        EXPECT_FALSE(Wav(damaged, sound)) << size;
    }
}

TEST(DecodeWav, GarbageNeverCrashes) {
    // The fixed seed makes the 3000 rounds the same on every run.
    std::mt19937 random(11);
    Bytes good = Wav(Format{}, Samples16({100, -100, 200, -200, 300, -300}));
    SoundData sound;
    int rejected = 0;
    for (int round = 0; round < 3000; ++round) {
        Bytes bytes;
        // One round in three is up to 79 random bytes; the other rounds overwrite one to four
        // bytes of a valid file.
        if (round % 3 == 0) {
            bytes.resize(random() % 80);
            for (unsigned char& byte : bytes) {
                byte = static_cast<unsigned char>(random());
            }
        } else {
            bytes = good;
            for (int flips = 1 + random() % 4; flips > 0; --flips) {
                bytes[random() % bytes.size()] = static_cast<unsigned char>(random());
            }
        }
        // Anything accepted must be whole stereo pairs at a positive rate, with every sample
        // within -1 to 1.
        if (Wav(bytes, sound)) {
            // Whatever was accepted is well formed.
            ASSERT_EQ(sound.frames.size() % 2, 0u);
            ASSERT_GT(sound.rate, 0);
            for (float sample : sound.frames) {
                ASSERT_LE(std::fabs(sample), 1.0f);
            }
        } else {
            ++rejected;
        }
    }
    // More than a third of the rounds must fail.
    EXPECT_GT(rejected, 1000);
}

// ---------------------------------------------------------------- Ogg

std::vector<float> Sine(size_t frames, int rate, double hertz, float level) {
    std::vector<float> wave(frames);
    for (size_t i = 0; i < frames; ++i) {
        // Sample i is level * sin(2π f i / rate); at 440 Hz and 22050 Hz one period spans about 50
        // frames.
        wave[i] = level * static_cast<float>(std::sin(2.0 * kPi * hertz * i / rate));
    }
    return wave;
}

// Computes the root mean square of one side of the interleaved frames, 0 for left and 1 for right.
double Rms(const SoundData& sound, int side) {
    double sum = 0;
    for (size_t i = 0; i < sound.FrameCount(); ++i) {
        double sample = sound.frames[2 * i + side];
        sum += sample * sample;
    }
    // Taking the max with 1 keeps an empty sound from dividing by zero, and it then gives 0.
    return std::sqrt(sum / std::max<size_t>(1, sound.FrameCount()));
}

TEST(DecodeOgg, MonoIsHeardOnBothSides) {
    const size_t frames = 5512;  // a quarter second
    // EncodeOgg takes one vector per channel plus the rate; 5512 frames at 22050 Hz is about 0.25
    // s.
    Bytes bytes = EncodeOgg({Sine(frames, 22050, 440.0, 0.5f)}, 22050);
    ASSERT_FALSE(bytes.empty());
    SoundData sound;
    ASSERT_TRUE(Ogg(bytes, sound));
    EXPECT_EQ(sound.rate, 22050);
    // The decoded frame count must equal the encoded count exactly.
    EXPECT_EQ(sound.FrameCount(), frames);
    for (size_t i = 0; i < sound.FrameCount(); ++i) {
        ASSERT_EQ(sound.frames[2 * i], sound.frames[2 * i + 1]) << i;
        ASSERT_LE(std::fabs(sound.frames[2 * i]), 1.0f);
    }
    // A 0.5 sine has an RMS of about 0.35.
    EXPECT_NEAR(Rms(sound, 0), 0.5 / std::sqrt(2.0), 0.05);
}

TEST(DecodeOgg, StereoKeepsItsSides) {
    const size_t frames = 11025;
    Bytes bytes =
        EncodeOgg({Sine(frames, 44100, 330.0, 0.6f), std::vector<float>(frames, 0.0f)}, 44100);
    ASSERT_FALSE(bytes.empty());
    SoundData sound;
    ASSERT_TRUE(Ogg(bytes, sound));
    EXPECT_EQ(sound.rate, 44100);
    EXPECT_EQ(sound.FrameCount(), frames);
    // The left side carries a 0.6 sine with an RMS of about 0.42, and the right side is silence.
    // The bounds 0.3 and 0.05 leave room for lossy coding.
    EXPECT_GT(Rms(sound, 0), 0.3);
    EXPECT_LT(Rms(sound, 1), 0.05);
}

TEST(DecodeOgg, MoreThanTwoChannelsKeepTheFirstTwo) {
    const size_t frames = 8000;
    std::vector<float> quiet(frames, 0.0f);
    // Three channels go in with the sine in the middle one. Only channels 0 and 1 reach the
    // output, so the sine is heard on the right and the left stays quiet.
    Bytes bytes = EncodeOgg({quiet, Sine(frames, 32000, 500.0, 0.6f), quiet}, 32000);
    ASSERT_FALSE(bytes.empty());
    SoundData sound;
    ASSERT_TRUE(Ogg(bytes, sound));
    EXPECT_EQ(sound.rate, 32000);
    EXPECT_EQ(sound.FrameCount(), frames);
    EXPECT_LT(Rms(sound, 0), 0.05);
    EXPECT_GT(Rms(sound, 1), 0.3);
}

TEST(DecodeOgg, CutOffStreamIsRejected) {
    Bytes whole = EncodeOgg({Sine(22050, 22050, 440.0, 0.5f)}, 22050);
    ASSERT_FALSE(whole.empty());
    SoundData sound;
    ASSERT_TRUE(Ogg(whole, sound));
    // The cut lengths include none, one byte, the 27-byte fixed part of an Ogg page header, and
    // points through to one byte short.
    for (size_t length : {size_t{0}, size_t{1}, size_t{27}, size_t{100}, whole.size() / 4,
                          whole.size() / 2, whole.size() - 100, whole.size() - 1}) {
        sound.frames = {0.125f, 0.125f};
        EXPECT_FALSE(DecodeOgg(whole.data(), length, sound)) << length;
        EXPECT_EQ(sound.FrameCount(), 1u);
    }
    EXPECT_FALSE(DecodeOgg(nullptr, 0, sound));
}

TEST(DecodeOgg, DamagedBytesAreRejected) {
    Bytes whole = EncodeOgg({Sine(22050, 22050, 440.0, 0.5f)}, 22050);
    ASSERT_FALSE(whole.empty());
    SoundData sound;
    for (size_t at :
         {size_t{5}, size_t{40}, whole.size() / 3, whole.size() / 2, whole.size() - 10}) {
        Bytes damaged = whole;
        // XOR with 0x5A always changes the byte, whatever its value.
        damaged[at] ^= 0x5A;
        EXPECT_FALSE(Ogg(damaged, sound)) << at;
    }
    // Three extra bytes after a complete stream must also fail.
    Bytes trailing = whole;
    trailing.insert(trailing.end(), {1, 2, 3});
    EXPECT_FALSE(Ogg(trailing, sound));
}

TEST(DecodeOgg, OtherDataIsRejected) {
    std::mt19937 random(5);
    SoundData sound;
    for (int round = 0; round < 200; ++round) {
        Bytes bytes(random() % 400);
        for (unsigned char& byte : bytes) {
            byte = static_cast<unsigned char>(random());
        }
        // Half the rounds begin with the OggS capture pattern, so the input looks like an Ogg page
        // at first glance.
        if (round % 2 == 0 && bytes.size() >= 4) {
            bytes[0] = 'O';
            bytes[1] = 'g';
            bytes[2] = 'g';
            bytes[3] = 'S';
        }
        EXPECT_FALSE(Ogg(bytes, sound)) << round;
    }
    // A WAV file must not decode as Ogg.
    EXPECT_FALSE(Ogg(Wav(Format{}, Samples16({1, 2, 3})), sound));
}

TEST(DecodeWav, OggIsNotAWav) {
    Bytes ogg = EncodeOgg({Sine(4000, 8000, 200.0, 0.5f)}, 8000);
    ASSERT_FALSE(ogg.empty());
    SoundData sound;
    EXPECT_FALSE(Wav(ogg, sound));
}

// The music's header with another sampling rate, its page checksum put right.
Bytes WithRate(Bytes ogg, uint32_t rate) {
    // The Vorbis identification header starts with packet type 1 followed by "vorbis".
    const std::string id = "\x01vorbis";
    auto found = std::search(ogg.begin(), ogg.end(), id.begin(), id.end());
    // After the packet type and name: a 32-bit version, the channel count, the rate.
    size_t at = static_cast<size_t>(found - ogg.begin()) + id.size() + 5;
    // The rate is written low byte first, as the header stores it.
    for (int shift = 0; shift < 32; shift += 8) {
        ogg[at++] = static_cast<unsigned char>(rate >> shift);
    }
    // Rebuilds a view of the first page: 27 fixed header bytes plus the segment table, whose
    // length is byte 26, and a body as long as the segment sizes added up. The identification
    // header is taken to be in this first page.
    ogg_page first;
    first.header = ogg.data();
    first.header_len = 27 + ogg[26];
    first.body = ogg.data() + first.header_len;
    first.body_len = 0;
    for (int segment = 0; segment < ogg[26]; ++segment) {
        first.body_len += ogg[27 + segment];
    }
    // Recomputes the page CRC over the edited bytes, so the page's checksum matches its new
    // contents.
    ogg_page_checksum_set(&first);
    return ogg;
}

// A stream's every frame is decoded to be resampled, so music claiming a
// rate no music has would cost the mixer thousands of decoded frames for
// each frame heard; a rate beyond 32 bits would wrap to a negative one and
// end at once. Both are refused when the music is loaded.
TEST(LoadSound, MusicFasterThan384KilohertzIsRefused) {
    // LoadSound and the mixer run on this backend, whose clock is advanced by hand.
    HeadlessBackend backend;
    InstallBackend(&backend);
    const Bytes ogg = EncodeOgg({Sine(4000, 8000, 200.0, 0.5f)}, 8000);
    struct Case {
        uint32_t rate;
        bool loads;
        // 4000 frames last 0.5 s at 8000 Hz, so 1.5 s is three loops; at 384000 Hz they last about
        // 10.4 ms, so 40 ms is nearly four.
        uint32_t playMicros;  // a few times round the loop at that rate
    };
    // 384000 is the highest rate that loads. The larger values include ones with the top bit set,
    // which read as negative in a signed 32-bit number.
    for (Case c :
         {Case{8000, true, 1500 * 1000}, Case{384000, true, 40 * 1000}, Case{384001, false, 0},
          Case{2046864452u, false, 0}, Case{0x7FFFFFFFu, false, 0}, Case{0x80000000u, false, 0},
          Case{4287387170u, false, 0}, Case{0xFFFFFFFFu, false, 0}}) {
        const Bytes bytes = WithRate(ogg, c.rate);
        // Each case registers its edited bytes under the same name before loading.
        IncbinRegister("test/rate.ogg", bytes.data(), bytes.size());
        Sound* sound = LoadSound("incbin::test/rate.ogg", SOUND_LOOP);
        // Compares whether a Sound came back with whether one was expected.
        ASSERT_EQ(sound != nullptr, c.loads) << c.rate;
        if (sound != nullptr) {
            // Loaded, the looping sound plays on until stopped.
            Channel channel = CueSound(sound);
            ResumeChannel(channel);
            backend.Advance(c.playMicros);
            EXPECT_TRUE(ChannelPlaying(channel)) << c.rate;
            FreeSound(sound);
        }
    }
    // Leaves the shared mixer cleared for the tests that follow.
    TheMixer().Clear();
}

}  // namespace
