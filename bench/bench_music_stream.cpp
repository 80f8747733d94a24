// The music streamed against the same music decoded whole: one second of
// output mixed in device-sized blocks, and the 99th percentile and the
// slowest of the blocks, which the audio thread must fit into its 12 ms
// (the slowest also catches the machine's own hiccups). The decode at
// load is measured beside it: the whole song against the streamed check.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

#include "platform/audio/mixer.h"
#include "platform/platform.h"
#include "shell/embedded_files.h"

namespace {

constexpr int kRate = 44100;
constexpr int kBlock = 512;

EmbeddedBytes Music() {
    RegisterEmbeddedFiles();
    return IncbinOpen("incbin::music/thefly.ogg");
}

void MixMusic(benchmark::State& state, const Sound& music) {
    std::vector<float> out(2 * kBlock);
    Mixer mixer;
    mixer.Resume(mixer.Cue(music));
    std::vector<double> blocks;
    for (auto _ : state) {
        for (int done = 0; done < kRate; done += kBlock) {
            int count = std::min(kBlock, kRate - done);
            std::fill(out.begin(), out.begin() + 2 * count, 0.0f);
            auto start = std::chrono::steady_clock::now();
            mixer.Mix(out.data(), count, kRate);
            std::chrono::duration<double, std::micro> took =
                std::chrono::steady_clock::now() - start;
            blocks.push_back(took.count());
            benchmark::DoNotOptimize(out.data());
        }
    }
    std::sort(blocks.begin(), blocks.end());
    if (!blocks.empty()) {
        state.counters["p99_block_us"] = blocks[blocks.size() * 99 / 100];
        state.counters["worst_block_us"] = blocks.back();
    }
}

void BM_MixMusicDecodedWhole(benchmark::State& state) {
    EmbeddedBytes bytes = Music();
    auto data = std::make_shared<SoundData>();
    if (!DecodeOgg(bytes.data, bytes.length, *data)) {
        state.SkipWithError("the music does not decode");
        return;
    }
    MixMusic(state, Sound{"whole", true, data, nullptr});
}
BENCHMARK(BM_MixMusicDecodedWhole)->Unit(benchmark::kMicrosecond);

void BM_MixMusicStreamed(benchmark::State& state) {
    EmbeddedBytes bytes = Music();
    auto source = std::make_shared<OggSource>();
    if (!InspectOgg(bytes.data, bytes.length, *source)) {
        state.SkipWithError("the music does not decode");
        return;
    }
    MixMusic(state, Sound{"streamed", true, nullptr, source});
}
BENCHMARK(BM_MixMusicStreamed)->Unit(benchmark::kMicrosecond);

void BM_LoadMusicDecodedWhole(benchmark::State& state) {
    EmbeddedBytes bytes = Music();
    for (auto _ : state) {
        SoundData data;
        benchmark::DoNotOptimize(DecodeOgg(bytes.data, bytes.length, data));
    }
}
BENCHMARK(BM_LoadMusicDecodedWhole)->Unit(benchmark::kMillisecond);

void BM_LoadMusicStreamed(benchmark::State& state) {
    EmbeddedBytes bytes = Music();
    for (auto _ : state) {
        OggSource source;
        benchmark::DoNotOptimize(InspectOgg(bytes.data, bytes.length, source));
    }
}
BENCHMARK(BM_LoadMusicStreamed)->Unit(benchmark::kMillisecond);

}  // namespace
