// Broken templates are refused whole, and every problem names the file and
// the JSON path where it is, so a designer can go straight to it.
#include <gtest/gtest.h>

#include "AssetTestKit.h"
#include "engine/core/Log.h"

using namespace engine;
using namespace assettest;

namespace {

// Adds well-formed files for the broken templates to refer to, then offers Problems, which runs
// one text through the loader and returns the errors it logged.
struct BrokenWorld : AssetWorld {
    BrokenWorld() {
        Write("Kits/Coin.json", R"({"name": "Coin"})");
        // Lit is shaped for the override cases: the top object has a Mover and a Lamp but no
        // Gadget, Bulb has a Gadget, and Pair has two Movers, so an override by type cannot tell
        // which one is meant.
        Write("Kits/Lit.json", R"({"name": "Lit", "components": [{"type": "Mover"}, {"type": "Lamp"}],
            "children": [{"name": "Bulb", "components": [{"type": "Gadget"}]},
                         {"name": "Pair", "components": [{"type": "Mover"}, {"type": "Mover"}]}]})");
        // The file exists, so the icon case fails for writing the extension and not for a missing
        // asset.
        Write("Art/Icon.png", "");
    }
    // Loads `text` as KitManagers/Home and returns the problems logged for it.
    std::vector<std::string> Problems(const std::string& text) {
        // The cache remembers failures too. As every call uses the same name, without this the
        // second text would be refused quietly on account of the first, and no errors would be
        // logged.
        assets.ClearCache();
        Write("KitManagers/Home.json", text);
        // Opened right before the load so that earlier messages stay out of the result.
        LogCapture log;
        auto tpl = assets.LoadTemplate("KitManagers/Home");
        // EXPECT and not ASSERT, because gtest's fatal checks can only be used in functions that
        // return void.
        EXPECT_EQ(tpl, nullptr) << "a broken template must not load";
        std::vector<std::string> lines;
        // Keeps errors alone. Besides the located problems this includes the closing "not loaded"
        // line, so callers search the list and do not count it.
        for (const LogEntry& e : log.Entries())
            if (e.level == LogLevel::Error) lines.push_back(e.message);
        return lines;
    }
};

// A plain substring search, false for an empty list. Callers put ": " around a pointer so that
// /layer cannot match a longer path.
bool AnyContains(const std::vector<std::string>& lines, const std::string& fragment) {
    for (const auto& l : lines)
        if (l.find(fragment) != std::string::npos) return true;
    return false;
}

std::string Join(const std::vector<std::string>& lines) {
    std::string out;
    for (const auto& l : lines) out += l + "\n";
    return out;
}

}  // namespace

TEST(TemplateErrors, EachProblemNamesFileAndJsonPath) {
    struct Case {
        const char* json;
        // Must be the full pointer, since ": " is appended before comparing; a problem with the
        // whole document is "/".
        const char* path;      // JSON pointer expected in the message
        const char* fragment;  // part of the problem text
    };
    // Some values sit past the limits of the field types: 3000000000 is above the int maximum of
    // 2147483647, and 1e300 is beyond the largest float, about 3.4e38. Column 17 in the first case
    // is the second comma. Keys are escaped in the pointers, so Bulb/Nope shows as Bulb~1Nope and
    // a/b~c as a~1b~0c. An object's own components are an array with a type in each entry, while
    // an instance takes an object keyed by type, so the array form is refused there.
    const Case cases[] = {
        {R"({"name": "Home",,})", "/", "invalid JSON: parse error at line 1, column 17"},
        {R"([1, 2])", "/", "expected a template object"},
        {R"({"children": [{}, {}, {}, {"components": [{"type": "Mover", "speed": "fast"}]}]})",
         "/children/3/components/0/speed", "expected a number"},
        {R"({"components": [{"type": "Ghost"}]})", "/components/0/type", "unknown component type 'Ghost'"},
        {R"({"components": [{"speed": 1}]})", "/components/0", "missing \"type\""},
        {R"({"components": [{"type": "Mover", "sped": 1}]})", "/components/0/sped",
         "unknown field 'sped' on Mover (fields: speed)"},
        {R"({"components": [{"type": "Mover", "enabled": "no"}]})", "/components/0/enabled",
         "expected true or false"},
        {R"({"components": [{"type": "Gadget", "count": 2.5}]})", "/components/0/count",
         "expected an integer, not a fraction"},
        {R"({"components": [{"type": "Gadget", "count": 3000000000}]})", "/components/0/count",
         "integer out of range"},
        {R"({"components": [{"type": "Gadget", "speed": 1e300}]})", "/components/0/speed",
         "number out of range"},
        {R"({"components": [{"type": "Gadget", "mood": "Happy"}]})", "/components/0/mood",
         "unknown value 'Happy', expected one of: Calm, Angry, Sleepy"},
        {R"({"components": [{"type": "Gadget", "numbers": [1, "x"]}]})", "/components/0/numbers/1",
         "expected an integer"},
        {R"({"components": [{"type": "Gadget", "offset": [1]}]})", "/components/0/offset",
         "expected a vector [x, y]"},
        {R"({"components": [{"type": "Gadget", "spot": {"x": 1, "w": 2}}]})", "/components/0/spot/w",
         "unknown key 'w'"},
        {R"({"components": [{"type": "Gadget", "tint": "#GG0000"}]})", "/components/0/tint",
         "not a hexadecimal colour"},
        {R"({"components": [{"type": "Gadget", "tint": [2, 0, 0]}]})", "/components/0/tint",
         "colour channels run from 0 to 1"},
        {R"({"components": [{"type": "Gadget", "target": "Nope"}]})", "/components/0/target",
         "dangling reference: no object at 'Nope' from 'Home'"},
        {R"({"components": [{"type": "Gadget", "target": "../.."}]})", "/components/0/target",
         "dangling reference: no object at '../..'"},
        {R"({"components": [{"type": "Gadget", "target": ""}]})", "/components/0/target",
         "empty object path"},
        {R"({"components": [{"type": "Gadget", "target": 5}]})", "/components/0/target",
         "expected an object path (a string) or null"},
        {R"({"components": [{"type": "Gadget", "partner": "Child"}],
             "children": [{"name": "Child", "components": [{"type": "Mover"}]}]})",
         "/components/0/partner", "dangling reference: 'Child' has no Gadget component"},
        {R"({"components": [{"type": "Gadget", "waypoints": [".", "Lost"]}]})", "/components/0/waypoints/1",
         "no object at 'Lost'"},
        {R"({"components": [{"type": "Gadget", "spawn": "Kits/Nothing"}]})", "/components/0/spawn",
         "asset 'Kits/Nothing' not found (looked for assets/Kits/Nothing.json)"},
        {R"({"components": [{"type": "Gadget", "spawn": "../secret"}]})", "/components/0/spawn",
         "may not contain '..'"},
        {R"({"components": [{"type": "Gadget", "icon": "Art/Icon.png"}]})", "/components/0/icon",
         "write resource paths without the extension"},
        {R"({"layer": 40})", "/layer", "layer 40 is outside 0..31"},
        {R"({"active": 1})", "/active", "expected true or false"},
        {R"({"colour": 1})", "/colour", "unknown key 'colour'"},
        {R"({"name": "a/b"})", "/name", "cannot be used in paths"},
        {R"({"transform": {"pos": [1, 2]}})", "/transform/pos", "unknown key 'pos' in a transform"},
        {R"({"children": {"name": "x"}})", "/children", "expected an array of child objects"},
        {R"({"children": [{"template": "Kits/Nothing"}]})", "/children/0/template",
         "no template 'Kits/Nothing' (assets/Kits/Nothing.json does not exist)"},
        {R"({"children": [{"template": "Kits/Coin", "roots": []}]})", "/children/0/roots",
         "cannot be used on a template instance"},
        // Overrides on an instance go through the same fields as components of its own.
        {R"({"children": [{"template": "Kits/Lit", "components": {"Ghost": {}}}]})",
         "/children/0/components/Ghost", "unknown component type 'Ghost'"},
        {R"({"children": [{"template": "Kits/Lit", "components": {"Gadget": {"count": 1}}}]})",
         "/children/0/components/Gadget",
         "the top object of template 'Kits/Lit' has no Gadget (it has Mover, Lamp)"},
        {R"({"children": [{"template": "Kits/Lit", "components": {"Mover": {"sped": 1}}}]})",
         "/children/0/components/Mover/sped", "unknown field 'sped' on Mover (fields: speed)"},
        {R"({"children": [{"template": "Kits/Lit", "components": {"Mover": {"speed": "fast"}}}]})",
         "/children/0/components/Mover/speed", "expected a number"},
        {R"({"children": [{"template": "Kits/Lit", "components": {"Mover": 3}}]})",
         "/children/0/components/Mover", "expected an object of Mover fields"},
        {R"({"children": [{"template": "Kits/Lit", "components": [{"type": "Mover"}]}]})",
         "/children/0/components", "expected an object of overrides by component type"},
        {R"({"children": [{"template": "Kits/Lit",
             "children": {"Bulb": {"components": {"Gadget": {"target": "Nope"}}}}}]})",
         "/children/0/children/Bulb/components/Gadget/target",
         "dangling reference: no object at 'Nope' from 'Bulb'"},
        {R"({"children": [{"template": "Kits/Lit", "children": {"Bulb/Nope": {"active": false}}}]})",
         "/children/0/children/Bulb~1Nope",
         "no object 'Bulb/Nope' below the top object of template 'Kits/Lit'"},
        {R"({"children": [{"template": "Kits/Lit", "children": {"Pair": {"components": {"Mover": {}}}}}]})",
         "/children/0/children/Pair/components/Mover",
         "'Pair' in template 'Kits/Lit' has 2 Mover components"},
        {R"({"children": [{"template": "Kits/Lit", "children": [{"name": "Extra"}]}]})",
         "/children/0/children", "expected an object of overrides by child path"},
        {R"({"children": [{"template": "Kits/Lit", "children": {"Bulb": {"children": {}}}}]})",
         "/children/0/children/Bulb/children", "cannot be changed on a child of an instance"},
        {R"({"components": [{"type": "Mover", "a/b~c": 1}]})", "/components/0/a~1b~0c", "unknown field"},
    };
    // One world serves all cases, which works because Problems clears the cache and rewrites the
    // file each time.
    BrokenWorld w;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        const auto lines = w.Problems(c.json);
        // For the layer case this gives "assets/KitManagers/Home.json: /layer: ". The colon after
        // the pointer stops /components/0 from matching a problem at /components/0/type.
        const std::string where = std::string("assets/KitManagers/Home.json: ") + c.path + ": ";
        // Path and fragment must meet in the same line; further lines are allowed, since one
        // mistake may log more than one.
        bool found = false;
        for (const auto& l : lines)
            found = found || (l.starts_with(where) && l.find(c.fragment) != std::string::npos);
        EXPECT_TRUE(found) << "expected: " << where << "..." << c.fragment << "\nlogged:\n" << Join(lines);
    }
}

TEST(TemplateErrors, EveryProblemInAFileIsReportedAtOnce) {
    BrokenWorld w;
    // Four mistakes in separate places: a layer below 0, a boolean for a number, an unknown type
    // and a dangling reference in a child. Finding them all shows that the reader goes on after a
    // problem, and that references are checked even when fields have failed.
    const auto lines = w.Problems(R"({"layer": -1,
        "components": [{"type": "Mover", "speed": true}, {"type": "Nope"}],
        "children": [{"components": [{"type": "Gadget", "target": "Missing"}]}]})");
    EXPECT_TRUE(AnyContains(lines, ": /layer: "));
    EXPECT_TRUE(AnyContains(lines, ": /components/0/speed: "));
    EXPECT_TRUE(AnyContains(lines, ": /components/1/type: "));
    EXPECT_TRUE(AnyContains(lines, ": /children/0/components/0/target: "));
    // The closing line uses the resource name, not the file path.
    EXPECT_TRUE(AnyContains(lines, "Template 'KitManagers/Home' not loaded"));
}

TEST(TemplateErrors, ABrokenNestedTemplateIsNamedWithItsOwnProblem) {
    BrokenWorld w;
    w.Write("Kits/Broken.json", R"({"components": [{"type": "Mover", "speed": "x"}]})");
    const auto lines = w.Problems(R"({"children": [{"template": "Kits/Broken"}]})");
    // The user's file points at the instance, and says what is wrong inside it.
    EXPECT_TRUE(
        AnyContains(lines,
                    "assets/KitManagers/Home.json: /children/0/template: template 'Kits/Broken' is broken "
                    "(assets/Kits/Broken.json: /components/0/speed: expected a number)"))
        << Join(lines);
    // The nested file's problem is also logged under its own name, so it appears once by itself
    // and once inside the message for Home.
    EXPECT_TRUE(AnyContains(lines, "assets/Kits/Broken.json: /components/0/speed: expected a number"));
}

TEST(TemplateErrors, CyclesBetweenTemplatesAreRefused) {
    BrokenWorld w;
    // A needs B and B needs A, so following the references without remembering the way would not
    // end.
    w.Write("Loop/A.json", R"({"children": [{"template": "Loop/B"}]})");
    w.Write("Loop/B.json", R"({"children": [{"template": "Loop/A"}]})");
    LogCapture log;
    EXPECT_EQ(w.assets.LoadTemplate("Loop/A"), nullptr);
    // The chain starts at the requested template and stops at the first repeat.
    EXPECT_TRUE(log.Contains(LogLevel::Error, "template cycle: Loop/A -> Loop/B -> Loop/A"));
    // The other member of the cycle must be refused as well when asked for directly.
    EXPECT_EQ(w.assets.LoadTemplate("Loop/B"), nullptr);
}

TEST(TemplateErrors, MissingAndBrokenTemplatesAreLoggedOnceThenQuietlyRefused) {
    BrokenWorld w;
    LogCapture log;
    EXPECT_EQ(w.assets.LoadTemplate("Kits/Absent"), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "assets/Kits/Absent.json: /: no such template file"));
    // Counted and not fixed at 1, because a single failure may log several lines.
    const int afterFirst = log.Count(LogLevel::Error);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(w.assets.LoadTemplate("Kits/Absent"), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error), afterFirst);  // a spawner retrying must not flood the log

    // The failed load hands null to Instantiate, which returns null and logs an error of its own.
    // That is why this comes after the count check.
    EXPECT_EQ(w.assets.Instantiate(w.assets.LoadTemplate("Kits/Absent")), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Instantiate: no template"));
}

TEST(TemplateErrors, InCodeTemplatesReportUnderTheirSourceName) {
    BrokenWorld w;
    std::vector<AssetError> errors;
    // The source name stands where a file path would, with no folder or .json added to it. null is
    // refused for a number, though object references accept it.
    EXPECT_EQ(w.assets.ParseTemplate(R"({"components": [{"type": "Mover", "speed": null}]})", "test/Inline",
                                     &errors),
              nullptr);
    // With an error list passed in, the problem comes back to the caller as data; the one mistake
    // gives one entry.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].ToString(), "test/Inline: /components/0/speed: expected a number");
}
