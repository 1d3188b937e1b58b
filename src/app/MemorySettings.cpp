#include "app/MemorySettings.h"

// mimalloc serves the game's memory when the build links it (CMakeLists.txt).
// Left alone, it gives pages freed by a round's teardown back to the system a
// moment later, and the next round's level build then faults each of them in
// again: about a tenth of a level-build frame. A round needs about as much
// memory as the last one, so the game keeps it (peak memory is what the
// budget counts anyway). The switch is looked up at run time: programs built
// without mimalloc, or with the sanitizers' allocator, simply have none.
#if __has_include(<mimalloc.h>)
#include <dlfcn.h>
#include <mimalloc.h>
#define HOPRUN_HAS_MIMALLOC_HEADER 1
#endif

namespace app {

void KeepFreedMemoryForNextRound() {
#ifdef HOPRUN_HAS_MIMALLOC_HEADER
    using Disable = void (*)(mi_option_t);
    static const auto disable = reinterpret_cast<Disable>(dlsym(RTLD_DEFAULT, "mi_option_disable"));
    if (disable) disable(mi_option_allow_decommit);
#endif
}

}  // namespace app
