#pragma once
// A named mix: per-category volume factors and low-pass cutoffs that the
// mixer moves to over a transition time. Categories a snapshot does not name
// sit at factor 1 with the filter open.
#include <string>
#include <vector>

namespace engine::audio {

struct SnapshotCategory {
    std::string category;
    float volume = 1.0f;     // factor on the category's own volume
    float lowPassHz = 0.0f;  // 0 = no filtering
};

struct MixerSnapshot {
    std::string name;
    std::vector<SnapshotCategory> categories;
};

}  // namespace engine::audio
