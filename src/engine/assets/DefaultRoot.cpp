// The one translation unit that is compiled with the build's asset folder.
// Kept apart so a checkout in another folder recompiles only this file.
#include "engine/assets/Assets.h"

namespace engine {

std::filesystem::path Assets::DefaultRoot() { return HOPRUN_DEFAULT_ASSET_DIR; }

}  // namespace engine
