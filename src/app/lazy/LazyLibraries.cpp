// The first call of a function of a library opened lazily (see
// LazyLibraries.cmake): opens its library once, looks the function up and
// stores its address in the function's slot, which the stub jumps through
// from then on. Any thread may make the first call; the lock keeps opening
// and looking up to one at a time, and a slot is written whole, once, with
// the address every thread would find.
#include <dlfcn.h>

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <mutex>

extern "C" {
// Written by the stubs' generator; indexed by function.
extern void* hoprun_lazy_slots[];
extern const char* const hoprun_lazy_names[];
extern const unsigned char hoprun_lazy_owner[];
// Indexed by library.
extern const char* const hoprun_lazy_sonames[];
extern const std::size_t hoprun_lazy_count;
extern const std::size_t hoprun_lazy_library_count;

void* hoprun_lazy_bind(std::size_t index);
}

namespace {

constexpr std::size_t kMaxLibraries = 8;

[[noreturn]] void Fail(const char* what, const char* name, const char* why) {
    // Linked normally, the game would not have started at all without the
    // library; it stops here instead, at the first call that needs it.
    std::fprintf(stderr, "hoprun: %s '%s' (%s); the game cannot go on\n", what, name, why ? why : "unknown reason");
    std::fflush(stderr);
    std::abort();
}

}  // namespace

extern "C" void* hoprun_lazy_bind(std::size_t index) {
    static std::mutex mutex;
    static void* handles[kMaxLibraries] = {};
    std::lock_guard lock(mutex);
    if (index >= hoprun_lazy_count) Fail("unknown lazily bound function number", "?", nullptr);
    const std::size_t library = hoprun_lazy_owner[index];
    if (library >= hoprun_lazy_library_count || library >= kMaxLibraries)
        Fail("unknown library for", hoprun_lazy_names[index], nullptr);
    if (handles[library] == nullptr) {
        handles[library] = dlopen(hoprun_lazy_sonames[library], RTLD_NOW | RTLD_LOCAL);
        if (handles[library] == nullptr) Fail("cannot load the library", hoprun_lazy_sonames[library], dlerror());
    }
    void* function = dlsym(handles[library], hoprun_lazy_names[index]);
    if (function == nullptr) Fail("cannot find the function", hoprun_lazy_names[index], dlerror());
    __atomic_store_n(&hoprun_lazy_slots[index], function, __ATOMIC_RELEASE);
    return function;
}
