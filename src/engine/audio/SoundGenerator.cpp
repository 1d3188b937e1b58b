#include "engine/audio/SoundGenerator.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <mutex>
#include <thread>
#include <utility>

#include "engine/audio/MusicSynth.h"
#include "engine/audio/SfxSynth.h"

namespace engine::audio {

AudioClip SoundGenerator::Render(const AudioItemDef& item, const AudioVariantDef& variant, int sampleRate) {
    const float pitch = item.pitch * variant.pitch;
    if (variant.source == AudioVariantDef::Source::Music) {
        return MusicSynth::Render(variant.music, item.loop, sampleRate, pitch, variant.volume);
    }
    return SfxSynth::Render(variant.sfx, sampleRate, pitch, variant.volume);
}

namespace {

// One piece of music being generated track by track on several threads.
struct MusicWork {
    std::mutex lock;
    // Sum of the finished tracks in fixed point (1/65536 of full scale):
    // integer addition does not depend on the order the tracks finish in,
    // so the piece comes out bit-identical whatever the thread count.
    std::vector<std::int32_t> mix;
    std::atomic<int> remaining{0};
};

constexpr float kFixedOne = 65536.0f;

struct Job {
    std::size_t item = 0;
    std::size_t variant = 0;
    int track = -1;  // -1: an effect, rendered whole
    MusicWork* music = nullptr;
    double cost = 0.0;  // rough seconds of synthesis, to start the longest first
};

double TrackCost(const MusicTrack& track, const MusicPattern& pattern) {
    double held = 0.0;
    for (const auto& step : track.steps) held += step.kind == MusicStep::Kind::Rest ? 0.0 : 1.0;
    return held * pattern.StepSeconds() * pattern.repeats + track.steps.size() * track.instrument.release;
}

}  // namespace

std::vector<std::vector<std::unique_ptr<AudioClip>>> SoundGenerator::RenderAll(
    const AudioCatalogue& catalogue, unsigned threads) {
    std::vector<std::vector<std::unique_ptr<AudioClip>>> result(catalogue.items.size());
    std::vector<std::unique_ptr<MusicWork>> music;
    std::vector<Job> jobs;
    for (std::size_t i = 0; i < catalogue.items.size(); ++i) {
        const AudioItemDef& item = catalogue.items[i];
        result[i].resize(item.variants.size());
        for (std::size_t v = 0; v < item.variants.size(); ++v) {
            const AudioVariantDef& variant = item.variants[v];
            if (variant.source == AudioVariantDef::Source::Music && !variant.music.tracks.empty()) {
                music.push_back(std::make_unique<MusicWork>());
                music.back()->remaining = static_cast<int>(variant.music.tracks.size());
                for (std::size_t t = 0; t < variant.music.tracks.size(); ++t) {
                    jobs.push_back({i, v, static_cast<int>(t), music.back().get(),
                                    TrackCost(variant.music.tracks[t], variant.music)});
                }
            } else {
                jobs.push_back({i, v, -1, nullptr, variant.sfx.Seconds()});
            }
        }
    }
    // Longest first, so no long job is left running alone at the end.
    std::stable_sort(jobs.begin(), jobs.end(), [](const Job& a, const Job& b) { return a.cost > b.cost; });

    const int rate = catalogue.sampleRate;
    auto run = [&](const Job& job) {
        const AudioItemDef& item = catalogue.items[job.item];
        const AudioVariantDef& variant = item.variants[job.variant];
        if (!job.music) {
            result[job.item][job.variant] = std::make_unique<AudioClip>(Render(item, variant, rate));
            return;
        }
        const float pitch = item.pitch * variant.pitch;
        // Reused per thread: fresh multi-megabyte buffers for every track
        // cost more in page faults than the zeroing.
        thread_local std::vector<float> part;
        part.assign(MusicSynth::SampleCount(variant.music, item.loop, rate), 0.0f);
        MusicSynth::RenderTrack(variant.music, static_cast<std::size_t>(job.track), item.loop, rate, pitch,
                                part);
        {
            std::lock_guard<std::mutex> guard(job.music->lock);
            auto& mix = job.music->mix;
            if (mix.empty()) mix.assign(part.size(), 0);
            for (std::size_t k = 0; k < part.size(); ++k) {
                mix[k] += static_cast<std::int32_t>(std::clamp(part[k], -16.0f, 16.0f) * kFixedOne);
            }
        }
        if (job.music->remaining.fetch_sub(1) == 1) {
            // The last track in: this thread finishes the piece.
            std::vector<float> sum(job.music->mix.size());
            for (std::size_t k = 0; k < sum.size(); ++k)
                sum[k] = static_cast<float>(job.music->mix[k]) / kFixedOne;
            job.music->mix = {};
            result[job.item][job.variant] = std::make_unique<AudioClip>(
                MusicSynth::Finish(variant.music, item.loop, rate, variant.volume, std::move(sum)));
        }
    };

    std::atomic<std::size_t> next{0};
    auto work = [&] {
        for (std::size_t j = next.fetch_add(1); j < jobs.size(); j = next.fetch_add(1)) run(jobs[j]);
    };
    if (threads == 0) threads = std::clamp(std::thread::hardware_concurrency(), 1u, 8u);
    threads = std::min<unsigned>(threads, static_cast<unsigned>(std::max<std::size_t>(jobs.size(), 1)));
    std::vector<std::thread> pool;
    for (unsigned t = 1; t < threads; ++t) pool.emplace_back(work);
    work();
    for (auto& t : pool) t.join();
    return result;
}

}  // namespace engine::audio
