/*
 * Checks an address against three schemes, then hands it to xdg-open as a separate process.
 * OpenURL runs the check first, so a refused address starts nothing.
 */
#include "engine/platform/OpenUrl.h"

#include <spawn.h>
#include <sys/wait.h>

#include <string>
#include <thread>

#include "engine/core/Log.h"

extern char** environ;

namespace engine::platform {

bool IsOpenableUrl(std::string_view url) {
    bool schemeKnown = false;
    for (std::string_view scheme : {"https://", "http://", "mailto:"}) {
        if (url.size() > scheme.size() && url.substr(0, scheme.size()) == scheme) schemeKnown = true;
    }
    if (!schemeKnown) return false;
    // As unsigned char, UTF-8 bytes from 0x80 up don't turn negative and fail the `<= ' '` test.
    for (unsigned char c : url)
        if (c <= ' ' || c == 0x7F) return false;
    return true;
}

bool OpenURL(std::string_view url) {
    if (!IsOpenableUrl(url)) {
        Log::Errorf("Refusing to open the address '{}'", url);
        return false;
    }
    std::string program = "xdg-open";
    std::string address(url);
    char* argv[] = {program.data(), address.data(), nullptr};
    pid_t pid = 0;
    const int failed = posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ);
    if (failed != 0) {
        Log::Errorf("Could not start the opener for '{}' (error {})", url, failed);
        return false;
    }
    // Reap the opener when it ends so no zombie stays behind.
    std::thread([pid] { waitpid(pid, nullptr, 0); }).detach();
    return true;
}

}  // namespace engine::platform
