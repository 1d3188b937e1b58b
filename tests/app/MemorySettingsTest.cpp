// The game keeps a finished round's memory for the next one when its
// allocator is mimalloc (the Release build); elsewhere the call does nothing.
#include <gtest/gtest.h>

#include "app/MemorySettings.h"

#if __has_include(<mimalloc.h>)
#include <dlfcn.h>
#include <mimalloc.h>

TEST(MemorySettings, MimallocKeepsFreedMemoryOnceTold) {
    using IsEnabled = bool (*)(mi_option_t);
    const auto isEnabled = reinterpret_cast<IsEnabled>(dlsym(RTLD_DEFAULT, "mi_option_is_enabled"));
    if (!isEnabled) GTEST_SKIP() << "this program's memory does not come from mimalloc";
    app::KeepFreedMemoryForNextRound();
    app::KeepFreedMemoryForNextRound();
    EXPECT_FALSE(isEnabled(mi_option_allow_decommit));
}
#endif
