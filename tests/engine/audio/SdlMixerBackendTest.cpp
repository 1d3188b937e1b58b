/*
 * Runs SdlMixerBackend against real SDL drivers picked through SDL_AUDIODRIVER: dummy for playback
 * without hardware, disk to record the mixed output, and a made-up name for a machine without
 * sound. The device opens at the first StartVoice, so the variable has to be set before that call.
 * With an open device voices end in real time and the tests poll or sleep; a silent backend moves
 * on by Update alone. One backend at a time holds the device, and others run silently beside it.
 */
#include <gtest/gtest.h>

#include <SDL.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/audio/SdlMixerBackend.h"
#include "engine/core/Log.h"

using namespace engine::audio;

namespace {

// Sets an environment variable for one test and puts the old value back.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : m_name(name) {
        // Copied into a string before setenv, which may invalidate the pointer that getenv
        // returned.
        if (const char* old = std::getenv(name)) m_old = old;
        setenv(name, value, 1);
    }
    ~ScopedEnv() {
        // A variable that was not set before is removed again; setting it to empty text would not
        // be the same state.
        if (m_old)
            setenv(m_name, m_old->c_str(), 1);
        else
            unsetenv(m_name);
    }

private:
    // Only the pointer is kept, so the name must outlive this object, as a string literal does.
    const char* m_name;
    std::optional<std::string> m_old;
};

// Builds a 16-bit sine; 0.5 s at 44100 gives 22050 samples. The peak of 12000 stays well below the
// limit of 32767.
AudioClip Tone(float hz, double seconds, int rate = 44100) {
    AudioClip clip;
    clip.sampleRate = rate;
    clip.samples.resize(static_cast<std::size_t>(seconds * rate));
    for (std::size_t i = 0; i < clip.samples.size(); ++i) {
        clip.samples[i] = static_cast<std::int16_t>(12000 * std::sin(2.0 * 3.14159265 * hz * i / rate));
    }
    return clip;
}

// Looks every 10 ms, as the voice ends in real time outside this thread, and once more after the
// last wait. Success returns at once, so a generous timeout costs time only on failure.
bool WaitUntilStopped(const SdlMixerBackend& backend, VoiceHandle voice, int timeoutMs) {
    for (int waited = 0; waited < timeoutMs; waited += 10) {
        if (!backend.IsVoicePlaying(voice)) return true;
        SDL_Delay(10);
    }
    return !backend.IsVoicePlaying(voice);
}

}  // namespace

TEST(SdlMixerBackend, PlaysStopsAndEndsVoicesOnTheDummyDevice) {
    ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
    // The clips are declared before the backend and so outlive it; their samples stay valid for as
    // long as it might play them.
    const AudioClip shortClip = Tone(440, 0.1);
    const AudioClip loopClip = Tone(220, 0.05);
    SdlMixerBackend backend;
    const int shortId = backend.AddClip(shortClip);
    const int loopId = backend.AddClip(loopClip);
    EXPECT_EQ(backend.DeviceState(), SdlMixerBackend::State::NotOpened);  // opened lazily

    VoiceStart start;
    start.clip = shortId;
    const VoiceHandle once = backend.StartVoice(start);
    ASSERT_EQ(backend.DeviceState(), SdlMixerBackend::State::Open);
    ASSERT_TRUE(once);
    EXPECT_TRUE(backend.IsVoicePlaying(once));
    EXPECT_TRUE(WaitUntilStopped(backend, once, 3000)) << "a 0.1 s one-shot should end by itself";

    start.clip = loopId;
    start.loop = true;
    const VoiceHandle loop = backend.StartVoice(start);
    // 200 ms is four passes of the 0.05 s clip, so a voice still playing has really looped.
    SDL_Delay(200);
    EXPECT_TRUE(backend.IsVoicePlaying(loop));
    backend.SetVoiceVolume(loop, 0.5f);
    backend.SetVoiceLowPass(loop, 800.0f);
    backend.StopVoice(loop, 0.0f);
    EXPECT_FALSE(backend.IsVoicePlaying(loop));

    // Fading out: still playing for a moment, then over.
    const VoiceHandle fading = backend.StartVoice(start);
    // start still asks for a loop, so the clip cannot run out: only the fade can end this voice.
    backend.StopVoice(fading, 0.1f);
    EXPECT_TRUE(backend.IsVoicePlaying(fading));
    EXPECT_TRUE(WaitUntilStopped(backend, fading, 3000));

    // Stale handles and unknown clips are harmless.
    backend.StopVoice(once, 0.0f);
    backend.SetVoiceVolume(VoiceHandle{}, 1.0f);
    // Just two clips were added, so 99 names none, and the handle that comes back is empty.
    start.clip = 99;
    EXPECT_FALSE(backend.StartVoice(start));
}

TEST(SdlMixerBackend, MoreVoicesThanChannelsReplaceTheOldest) {
    ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
    const AudioClip clip = Tone(330, 0.05);
    SdlMixerBackend backend;
    VoiceStart start;
    start.clip = backend.AddClip(clip);
    start.loop = true;
    std::vector<VoiceHandle> voices;
    for (int i = 0; i < SdlMixerBackend::kChannels + 4; ++i) voices.push_back(backend.StartVoice(start));
    int playing = 0;
    // The first four voices lost their channels to newer ones. Their old handles must report false
    // although those channels are busy again, or the count would exceed kChannels.
    for (auto v : voices) playing += backend.IsVoicePlaying(v) ? 1 : 0;
    EXPECT_EQ(playing, SdlMixerBackend::kChannels);
    EXPECT_TRUE(backend.IsVoicePlaying(voices.back()));
}

// The music low-pass is a real filter on the mixed output: recorded through
// the disk driver, a 5 kHz tone filtered at 600 Hz comes out far quieter.
TEST(SdlMixerBackend, LowPassFiltersTheOutput) {
    auto recordRms = [](float lowPassHz) {
        const auto file = std::filesystem::temp_directory_path() /
                          ("hoprun_audio_disk_" + std::to_string(::getpid()) + ".raw");
        ScopedEnv driver("SDL_AUDIODRIVER", "disk");
        ScopedEnv out("SDL_DISKAUDIOFILE", file.c_str());
        // 5000 Hz for 0.5 s is exactly 2500 periods, so the loop joins without a click that would
        // add other frequencies.
        const AudioClip tone = Tone(5000, 0.5);
        double rms = 0;
        {
            // This scope closes the device before the file is read, so the recording is finished.
            // The variables set above outlive it.
            SdlMixerBackend backend;
            VoiceStart start;
            start.clip = backend.AddClip(tone);
            start.loop = true;
            start.lowPassHz = lowPassHz;
            const VoiceHandle voice = backend.StartVoice(start);
            EXPECT_TRUE(voice);
            SDL_Delay(400);
        }
        std::ifstream in(file, std::ios::binary);
        std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::filesystem::remove(file);
        const std::size_t count = bytes.size() / 2;
        // Two bytes make one sample. A recording under 4000 samples returns -1, which the floor of
        // 1000 on the unfiltered run catches.
        if (count < 4000) return -1.0;
        const auto* samples = reinterpret_cast<const std::int16_t*>(bytes.data());
        double energy = 0;
        // Leaves out the first 2000 samples, so the start of the recording does not count. The sum
        // is a double because a single square can already reach about 1.07 billion.
        for (std::size_t i = 2000; i < count; ++i) energy += static_cast<double>(samples[i]) * samples[i];
        rms = std::sqrt(energy / static_cast<double>(count - 2000));
        return rms;
    };
    const double open = recordRms(0.0f);
    const double filtered = recordRms(600.0f);
    ASSERT_GT(open, 1000.0) << "the disk driver recorded nothing";
    // A simple first-order filter would weaken 5 kHz only about 8 times at a 600 Hz cutoff, so a
    // factor of 20 asks for a steeper one.
    EXPECT_LT(filtered, open / 20.0) << "open " << open << ", filtered " << filtered;  // over 26 dB down
}

// A missing device is an ordinary state: the game still gets valid handles, and a single Info line
// tells of it, with no warning or error.
TEST(SdlMixerBackend, WithoutADeviceRunsSilentlyInSimulatedTime) {
    ScopedEnv driver("SDL_AUDIODRIVER", "no_such_driver");
    engine::LogCapture log;
    const AudioClip clip = Tone(440, 0.25);
    SdlMixerBackend backend;
    VoiceStart start;
    start.clip = backend.AddClip(clip);
    const VoiceHandle voice = backend.StartVoice(start);
    EXPECT_EQ(backend.DeviceState(), SdlMixerBackend::State::Silent);
    EXPECT_TRUE(voice);
    backend.StartVoice(start);  // no second attempt, no second log line
    EXPECT_EQ(log.Count(engine::LogLevel::Info), 1);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "runs silently"));
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0);

    EXPECT_TRUE(backend.IsVoicePlaying(voice));
    // 0.2 s is within the 0.25 s clip; another 0.1 s makes 0.3 s and ends it.
    backend.Update(0.2f);
    EXPECT_TRUE(backend.IsVoicePlaying(voice));
    backend.Update(0.1f);
    EXPECT_FALSE(backend.IsVoicePlaying(voice));
}

TEST(SdlMixerBackend, ASecondBackendLeavesTheDeviceToTheFirst) {
    ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
    const AudioClip clip = Tone(440, 0.5);
    VoiceStart start;
    SdlMixerBackend first;
    start.clip = first.AddClip(clip);
    const VoiceHandle playing = first.StartVoice(start);
    ASSERT_EQ(first.DeviceState(), SdlMixerBackend::State::Open);
    {
        engine::LogCapture log;
        SdlMixerBackend second;
        // Clip ids belong to the backend that gave them out, so start.clip is set anew for each
        // one.
        start.clip = second.AddClip(clip);
        EXPECT_TRUE(second.StartVoice(start));
        EXPECT_EQ(second.DeviceState(), SdlMixerBackend::State::Silent);
        EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "in use by another audio system"));
    }
    EXPECT_TRUE(first.IsVoicePlaying(playing));  // the second one's end did not close the device
    // While the first holds the device, any further backend stays silent.
    SdlMixerBackend third;
    start.clip = third.AddClip(clip);
    third.StartVoice(start);
    EXPECT_EQ(third.DeviceState(), SdlMixerBackend::State::Silent);
}
