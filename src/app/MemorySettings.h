#pragma once
// How the process's allocator treats memory the game frees.

namespace app {

// Keeps memory a finished round frees for the next round instead of handing
// it back to the system (when the build's allocator can be told so). Safe to
// call more than once.
void KeepFreedMemoryForNextRound();

}  // namespace app
