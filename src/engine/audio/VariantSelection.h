#pragma once
// How an item picks the variant of its next play.
namespace engine::audio {

enum class VariantSelection {
    Random,    // uniformly at random, never the same variant twice in a row
    Sequence,  // in order, starting again from the first after a reset
};

// What a sequence does after its last variant.
enum class SequenceEnd {
    Wrap,  // back to the first
    Hold,  // stays on the last until the index is reset
};

}  // namespace engine::audio
