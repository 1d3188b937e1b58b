// Screen templates that name an unknown screen or bind an action to a
// method that does not exist are refused when read, with file and path.
#include <gtest/gtest.h>

#include "FrameworkWorld.h"

namespace {

using namespace fwtest;

bool HasError(const FrameworkWorld& w, const std::string& path, const std::string& fragment) {
    for (const auto& e : w.errors)
        if (e.file == "UI/Screens/Broken.json" && e.jsonPath == path && e.problem.find(fragment) != std::string::npos)
            return true;
    return false;
}

TEST(ScreenAssets, AnUnknownScreenOrAMissingBoundMethodIsAnAssetError) {
    FrameworkWorld w;
    const std::string broken =
        fwtest::Screen("Broken", R"("otherPanelsToShow": ["CurrencyBar", "Wallet"])",
                       ButtonObject("Back", "[0, 0]",
                                    R"("onAnimFinish": [{"target": "..", "component": "Panel", "method": "GoBackSomehow"}])"),
                       "Shopp");
    EXPECT_EQ(w.Build(broken, "UI/Screens/Broken.json"), nullptr);
    EXPECT_TRUE(HasError(w, "/components/3/id", "Shopp"));
    EXPECT_TRUE(HasError(w, "/components/3/otherPanelsToShow/1", "Wallet"));
    EXPECT_TRUE(HasError(w, "/children/0/components/2/onAnimFinish/0/method", "GoBackSomehow"));
}

}  // namespace
