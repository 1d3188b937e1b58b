#pragma once
// The one random source of a World. Everything random in the game draws from
// it, so a run is replayed exactly from its seed.
#include <cstdint>
#include <random>

namespace engine {

class Random {
public:
    explicit Random(std::uint64_t seed = 0x5EEDu) { SetSeed(seed); }

    void SetSeed(std::uint64_t seed) {
        m_seed = seed;
        m_engine.seed(seed);
    }
    std::uint64_t Seed() const { return m_seed; }

    // Uniform integer in [minInclusive, maxExclusive); returns minInclusive
    // when the range is empty.
    int Range(int minInclusive, int maxExclusive);
    // Uniform float in [minInclusive, maxInclusive].
    float Range(float minInclusive, float maxInclusive);
    // Uniform float in [0, 1].
    float Value();
    bool Chance(float probability) { return Value() < probability; }

private:
    // Own mapping from raw bits to ranges: the standard distributions differ
    // between library versions, which would break seeded replays.
    std::uint64_t Next() { return m_engine(); }

    std::uint64_t m_seed = 0;
    std::mt19937_64 m_engine;
};

}  // namespace engine
