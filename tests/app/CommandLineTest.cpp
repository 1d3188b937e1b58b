// The command line: options parsed and refused, and the built game's exit codes.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "app/Options.h"
#include "support/TestSupport.h"

using app::Options;
using app::ParseOptions;

TEST(Options, ParsesAndRefuses) {
    auto ok = ParseOptions({"--headless", "--frames", "30", "--seed", "7", "--data-dir", "/tmp/x"});
    ASSERT_TRUE(ok.error.empty());
    EXPECT_TRUE(ok.options.headless);
    EXPECT_EQ(ok.options.frames, 30);
    EXPECT_EQ(ok.options.seed, 7u);
    EXPECT_EQ(ok.options.dataDir, "/tmp/x");
    EXPECT_EQ(ParseOptions({"check-assets"}).options.command, Options::Command::CheckAssets);
    EXPECT_TRUE(ParseOptions({"--ui-sample"}).options.uiSample);

    struct Bad {
        std::vector<std::string> args;
        const char* mentions;
    };
    const std::vector<Bad> bad = {
        {{"--frobnicate"}, "unknown option '--frobnicate'"},
        {{"--frames"}, "--frames"},
        {{"--frames", "ten"}, "--frames"},
        {{"--frames", "-3"}, "--frames"},
        {{"--seed", "1x"}, "--seed"},
        {{"--data-dir"}, "--data-dir"},
        {{"--screenshot", "a.png"}, "--frames"},
        {{"--headless", "check-assets"}, "unknown option 'check-assets'"},
    };
    for (const auto& b : bad) {
        auto r = ParseOptions(b.args);
        EXPECT_NE(r.error.find(b.mentions), std::string::npos) << r.error;
    }
}

namespace {
int RunGame(const std::string& args) {
    const std::string cmd = testsupport::GameBinary().string() + " " + args + " >/dev/null 2>&1";
    int status = std::system(cmd.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}
}  // namespace

TEST(GameBinary, ExitCodes) {
    ASSERT_TRUE(std::filesystem::exists(testsupport::GameBinary())) << "build the hoprun target first";
    const auto data = std::filesystem::temp_directory_path() / "hoprun-cli-test";
    EXPECT_EQ(RunGame("--version"), 0);
    EXPECT_EQ(RunGame("--help"), 0);
    EXPECT_EQ(RunGame("--no-such-option"), 2);
    EXPECT_EQ(RunGame("--headless --frames 5 --seed 3 --data-dir " + data.string()), 0);
    EXPECT_EQ(RunGame("--headless --ui-sample --frames 3 --data-dir " + data.string()), 0);
    EXPECT_EQ(RunGame("--play-level 12 --headless --frames 3 --data-dir " + data.string()), 2);
    EXPECT_TRUE(std::filesystem::exists(data / "save.db"));
    std::filesystem::remove_all(data);
}
