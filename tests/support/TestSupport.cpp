// The only test file compiled with the checkout's and build's folders, so the
// other test objects stay the same wherever the sources live.
#include "support/TestSupport.h"

#include "engine/assets/Assets.h"

namespace testsupport {

std::filesystem::path AssetDir() { return engine::Assets::DefaultRoot(); }
std::filesystem::path TestSourceDir() { return HOPRUN_TEST_DIR; }
std::filesystem::path BuildDir() { return HOPRUN_BINARY_DIR; }
std::filesystem::path GameBinary() { return BuildDir() / "hoprun"; }

}  // namespace testsupport
