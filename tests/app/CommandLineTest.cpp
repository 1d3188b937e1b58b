// The command line: options parsed and refused, and the built game's exit codes.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "app/Options.h"
#include "support/HeadlessGame.h"
#include "support/TestSupport.h"

using app::Options;
using app::ParseOptions;

// Parsing hands back the options together with an error text, and an empty error means the
// arguments were accepted. The checks therefore look at the error before they trust the options.
TEST(Options, ParsesAndRefuses) {
    auto ok = ParseOptions({"--headless", "--frames", "30", "--seed", "7", "--data-dir", "/tmp/x"});
    ASSERT_TRUE(ok.error.empty());
    EXPECT_TRUE(ok.options.headless);
    EXPECT_EQ(ok.options.frames, 30);
    EXPECT_EQ(ok.options.seed, 7u);
    EXPECT_EQ(ok.options.dataDir, "/tmp/x");
    EXPECT_EQ(ParseOptions({"check-assets"}).options.command, Options::Command::CheckAssets);
    // Options may come before the command.
    auto late = ParseOptions({"--assets", "/tmp/a", "check-assets"});
    EXPECT_TRUE(late.error.empty()) << late.error;
    EXPECT_EQ(late.options.command, Options::Command::CheckAssets);
    EXPECT_EQ(late.options.assetDir, "/tmp/a");
    EXPECT_TRUE(ParseOptions({"--ui-sample"}).options.uiSample);
    // One window argument fills two options: "1560x720" is split at the x into width and height.
    auto screen = ParseOptions({"--screen", "Shop", "--window", "1560x720"});
    ASSERT_TRUE(screen.error.empty()) << screen.error;
    EXPECT_EQ(screen.options.screen, "Shop");
    EXPECT_EQ(screen.options.windowWidth, 1560);
    EXPECT_EQ(screen.options.windowHeight, 720);

    // --ads: the network's behaviour, and the remote switch on for every
    // mode but off; without it ads.cfg decides.
    using services::AdManager;
    // One row for each mode name, with what the parsed options must yield for the simulated
    // network and for the remote switch.
    struct Ads {
        const char* mode;
        AdManager::Behaviour behaviour;
        bool switchOn;
    };
    for (const Ads a : {Ads{"ready", AdManager::Behaviour::Ready, true}, Ads{"slow", AdManager::Behaviour::Slow, true},
                        Ads{"failing", AdManager::Behaviour::Failing, true},
                        Ads{"off", AdManager::Behaviour::Off, false}}) {
        auto r = ParseOptions({"--ads", a.mode});
        ASSERT_TRUE(r.error.empty()) << r.error;
        EXPECT_EQ(app::AdSettings(r.options).behaviour, a.behaviour) << a.mode;
        // The override is an optional bool, and an empty optional never equals false. The off mode
        // must therefore give a definite false, not merely leave the switch undecided.
        EXPECT_EQ(app::AdSwitchOverride(r.options), a.switchOn) << a.mode;
    }
    // Leaving the option out is a third state beside on and off: no override at all, while the
    // network's behaviour still comes out as Ready.
    EXPECT_EQ(app::AdSwitchOverride(ParseOptions({}).options), std::nullopt);
    EXPECT_EQ(app::AdSettings(ParseOptions({}).options).behaviour, AdManager::Behaviour::Ready);
    EXPECT_NE(app::UsageText().find("--ads MODE"), std::string::npos);

    struct Bad {
        std::vector<std::string> args;
        const char* mentions;
    };
    // Each row is refused with a message containing the given text. Numbers must be valid as a
    // whole, so "1x" is no seed. A window of 1280x20 is refused although both halves are numbers,
    // and a screenshot is refused without a frame count.
    const std::vector<Bad> bad = {
        {{"--frobnicate"}, "unknown option '--frobnicate'"},
        {{"--frames"}, "--frames"},
        {{"--frames", "ten"}, "--frames"},
        {{"--frames", "-3"}, "--frames"},
        {{"--seed", "1x"}, "--seed"},
        {{"--data-dir"}, "--data-dir"},
        {{"--screenshot", "a.png"}, "--frames"},
        {{"--frames", "3", "--frames", "4"}, "'--frames' is given twice"},
        {{"check-assets", "check-assets"}, "'check-assets' is given twice"},
        {{"--headless", "sim"}, "'sim' must come first"},
        // A value is never the next option.
        {{"--data-dir", "--headless"}, "--data-dir needs a folder"},
        {{"--screenshot", "--frames", "3"}, "--screenshot needs a file name"},
        {{"--screen", "--headless"}, "--screen needs a screen name"},
        {{"--screen", "Shoop"}, "no screen named 'Shoop'; the screens are: Popups, HUD, MainMenu,"},
        {{"--screen", "Shop", "--ui-sample"}, "give one"},
        {{"--window", "1280"}, "--window"},
        {{"--window", "1280x20"}, "--window"},
        {{"--window", "x720"}, "--window"},
        {{"--ads"}, "--ads needs a mode: ready, slow, failing or off"},
        {{"--ads", "Ready"}, "--ads: no mode named 'Ready'; the modes are ready, slow, failing and off"},
        {{"--ads", "--headless"}, "--ads needs a mode"},
        {{"--ads", "off", "--ads", "ready"}, "'--ads' is given twice"},
    };
    for (const auto& b : bad) {
        auto r = ParseOptions(b.args);
        // An accepted command line leaves the error empty, and as no expected text is empty, it
        // fails here too.
        EXPECT_NE(r.error.find(b.mentions), std::string::npos) << r.error;
    }
}

namespace {
// Runs the game with its output thrown away and returns its exit code, or -1 if it did not end by
// itself. The shell splits the arguments at spaces, so a path passed in here must not contain any.
int RunGame(const std::string& args) {
    const std::string cmd = testsupport::GameBinary().string() + " " + args + " >/dev/null 2>&1";
    int status = std::system(cmd.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}
}  // namespace

// The exit code tells a script what happened: 0 for a completed run and 2 for a refused command
// line. The tests below add 1, for a start that fails on its assets.
TEST(GameBinary, ExitCodes) {
    ASSERT_TRUE(std::filesystem::exists(testsupport::GameBinary())) << "build the hoprun target first";
    // A folder of this process's own: test programs run side by side.
    const testsupport::TempDataDir dataDir("cli");
    const std::filesystem::path& data = dataDir.path();
    EXPECT_EQ(RunGame("--version"), 0);
    EXPECT_EQ(RunGame("--help"), 0);
    EXPECT_EQ(RunGame("--no-such-option"), 2);
    EXPECT_EQ(RunGame("--ads sometimes"), 2);
    EXPECT_EQ(RunGame("--headless --frames 5 --seed 3 --data-dir " + data.string()), 0);
    EXPECT_EQ(RunGame("--headless --ui-sample --frames 3 --data-dir " + data.string()), 0);
    EXPECT_EQ(RunGame("--play-level 12 --headless --frames 3 --data-dir " + data.string()), 2);
    EXPECT_EQ(RunGame("--play-level 1 --play-level 2 --headless --frames 3 --data-dir " + data.string()), 2);
    // The accepted runs above share this folder and have created the save by now. A refused run
    // cannot be judged by it, which is why another folder is used further down.
    EXPECT_TRUE(std::filesystem::exists(data / "save.db"));
    EXPECT_EQ(RunGame("--screen Shop --headless --frames 3 --data-dir " + data.string()), 0);
    EXPECT_EQ(RunGame("--screen NoSuchScreen --headless --frames 3 --data-dir " + data.string()), 2);

    // Refused before anything is made: no data folder, no sound cache.
    const testsupport::TempDataDir untouched("cli-refused");
    EXPECT_EQ(RunGame("--play-level 12 --headless --frames 3 --data-dir " + untouched.path().string()), 2);
    // If the option took the next one as its value, a folder called --headless would appear in the
    // working directory; the last check looks for exactly that.
    EXPECT_EQ(RunGame("--data-dir --headless --frames 3"), 2);
    // Holds only while TempDataDir hands out a path without creating the folder itself.
    EXPECT_FALSE(std::filesystem::exists(untouched.path()));
    EXPECT_FALSE(std::filesystem::exists("--headless"));
}

// The asset folder does not exist, so the start fails with 1 and the path is printed in the error.
// The newline and the escape byte in it must come out as visible text, or the part after the
// newline would look like a log line of its own.
TEST(GameBinary, ControlCharactersInAPathCannotForgeLogLines) {
    ASSERT_TRUE(std::filesystem::exists(testsupport::GameBinary())) << "build the hoprun target first";
    // An asset folder named with a newline, a fake log line and a terminal escape.
    const std::string cmd = testsupport::GameBinary().string() +
                            " --headless --frames 1 --assets \"$(printf '/no/such\\n[error] forged\\033[2J')\" 2>&1";
    // The shell's printf makes the real control bytes, and the double quotes around it keep the
    // result one argument. Stderr is joined to stdout so that messages on either are examined.
    FILE* pipe = popen(cmd.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string out;
    char buffer[4096];
    for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
    const int status = pclose(pipe);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << out;
    EXPECT_EQ(out.find("\n[error] forged"), std::string::npos) << out;
    EXPECT_EQ(out.find('\033'), std::string::npos) << out;
    // The path must still be readable in the log: the newline as a backslash and an n, the escape
    // byte as \x1b, all on one line.
    EXPECT_NE(out.find("/no/such\\n[error] forged\\x1b[2J"), std::string::npos) << out;
}

TEST(GameBinary, ALevelWithoutItsKitManagerStopsTheStart) {
    ASSERT_TRUE(std::filesystem::exists(testsupport::GameBinary())) << "build the hoprun target first";
    const testsupport::TempDataDir folder("no-kit-manager");
    const std::filesystem::path assets = folder.path() / "assets";
    // The recursive copy creates its target folder but not that folder's missing parents, so the
    // parent is made first.
    std::filesystem::create_directories(folder.path());
    std::filesystem::copy(testsupport::AssetDir(), assets, std::filesystem::copy_options::recursive);
    std::filesystem::remove(assets / "KitManagers" / "Space.json");
    // Ends with the asset option so that the two runs below differ in nothing but the folder
    // appended to it.
    const std::string run = "--headless --frames 3 --data-dir " + (folder.path() / "data").string() + " --assets ";
    // The result is 1 and not 2, since the command line is fine and the content is not. The second
    // run shows that the missing file makes the difference.
    EXPECT_EQ(RunGame(run + assets.string()), 1) << "a level the game cannot build";
    EXPECT_EQ(RunGame(run + testsupport::AssetDir().string()), 0) << "the shipped assets start";
}
