#pragma once
// Opens a web address in the desktop's browser (or the handler the desktop
// has for it). The address usually comes from data, so only http, https and
// mailto addresses without spaces or control characters are passed on, and
// the opener is started directly, never through a shell.
#include <string_view>

namespace engine::platform {

// Whether `url` is an address OpenURL would pass on.
bool IsOpenableUrl(std::string_view url);

// False (logged) when the address is refused or the opener could not start.
// The opener runs on its own; this does not wait for it.
bool OpenURL(std::string_view url);

}  // namespace engine::platform
