// The component table: registration is repeatable, conflicts and types that
// cannot be copied are refused, and modules can add field parsers and per-type
// data of their own.
#include <gtest/gtest.h>

#include "AssetTestKit.h"
#include "engine/core/Log.h"

using namespace engine;
using namespace assettest;

namespace {

// Declares one name but is registered under another, which is the mismatch the refusal test needs.
struct Impostor : ComponentT<Impostor> {
    HOPRUN_COMPONENT("Impostor")
};
struct Plain : ComponentT<Plain> {};  // no HOPRUN_COMPONENT
struct Sliced : Mover {};             // inherits Mover's Clone: a copy would be a Mover

// A game's own small value type with its own text form "lo..hi".
struct Range {
    float lo = 0, hi = 0;
};
struct Spawner : ComponentT<Spawner> {
    HOPRUN_COMPONENT("Spawner")
    Range gap;
    std::vector<Range> waves;
};

struct Odd : ComponentT<Odd> {
    HOPRUN_COMPONENT("Odd")
    int a = 0;
};

// Plain data that a module hangs on a component type with Attach and gets back by asking for this
// C++ type.
struct BindableMethods {
    std::vector<std::string> names;
};

}  // namespace

TEST(ComponentRegistry, RegisteringAgainIsANoOp) {
    // Other tests in the process may have registered these already, so the baseline is taken after
    // a first call of its own.
    RegisterTestComponents();
    auto first = ComponentRegistry::Find("Gadget");
    ASSERT_NE(first, nullptr);
    const size_t fields = first->fields().size();
    LogCapture log;
    RegisterTestComponents();
    EXPECT_EQ(ComponentRegistry::Find("Gadget"), first);
    EXPECT_EQ(first->fields().size(), fields);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
    EXPECT_EQ(ComponentRegistry::Find(typeid(Gadget)), first);
    EXPECT_EQ(first->Create()->TypeName(), "Gadget");
}

TEST(ComponentRegistry, ConflictsAndUncopyableTypesAreRefused) {
    RegisterTestComponents();
    struct Case {
        std::function<void()> act;
        const char* logged;
    };
    // Order matters: the third case puts Plain in the table as PlainThing, with a complaint, and
    // the fourth relies on that entry to be refused a second name.
    const Case cases[] = {
        {[] { ComponentRegistry::Register<Impostor>("Mover"); }, "declares itself as 'Impostor'"},
        {[] { ComponentRegistry::Register<Plain>("Mover"); }, "already taken"},
        {[] { ComponentRegistry::Register<Plain>("PlainThing"); },
         "declare HOPRUN_COMPONENT(\"PlainThing\")"},
        {[] { ComponentRegistry::Register<Plain>("PlainOther"); }, "already registered as 'PlainThing'"},
        // Sliced inherits Mover's name and Clone: a copy of it would be a plain Mover.
        {[] { ComponentRegistry::Register<Sliced>("Mover"); }, "cannot be copied"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.logged);
        // A new capture per case keeps an earlier case's message from satisfying a later check.
        LogCapture log;
        c.act();
        EXPECT_TRUE(log.Contains(LogLevel::Error, c.logged) || log.Contains(LogLevel::Warning, c.logged));
    }
    // The first owner of a name keeps it after every refused attempt.
    EXPECT_EQ(ComponentRegistry::Find("Mover")->cppType(), std::type_index(typeid(Mover)));
    EXPECT_EQ(ComponentRegistry::Find("PlainOther"), nullptr);
    EXPECT_EQ(ComponentRegistry::Find(typeid(Sliced)), nullptr);
}

TEST(ComponentRegistry, ReservedAndDuplicateFieldNamesAreRefused) {
    LogCapture log;
    ComponentRegistry::Register<Odd>()
        .Field("a", &Odd::a)
        .Field("a", &Odd::a)
        .Field("type", &Odd::a)
        .Field("enabled", &Odd::a);
    // The second "a", "type" and "enabled" give one error each. The first "a" stays, so a refused
    // field does not undo the registration.
    EXPECT_EQ(log.Count(LogLevel::Error), 3);
    ASSERT_NE(ComponentRegistry::Find("Odd"), nullptr);
    EXPECT_EQ(ComponentRegistry::Find("Odd")->fields().size(), 1u);
}

TEST(ComponentRegistry, CustomFieldParsersAndAttachedDataExtendTypes) {
    // One parser for Range also serves a vector of Range, where it runs per element. It returns
    // true once out is filled; on failure it reports through ctx, which knows the JSON path, and
    // returns false.
    CustomFieldParsers::Register<Range>([](const Json& value, ParseContext& ctx, Range& out) {
        if (value.is_string()) {
            const auto& s = value.get_ref<const std::string&>();
            const size_t dots = s.find("..");
            if (dots != std::string::npos) {
                // For "1..2.5" dots is 1, so lo comes from "1" and hi from "2.5", the text that
                // starts two characters further on.
                out = {std::stof(s.substr(0, dots)), std::stof(s.substr(dots + 2))};
                return true;
            }
        }
        ctx.Error("expected a range \"lo..hi\"");
        return false;
    });
    ComponentRegistry::Register<Spawner>()
        .Field("gap", &Spawner::gap)
        .Field("waves", &Spawner::waves)
        .Attach(BindableMethods{{"Spawn", "Stop"}});

    AssetWorld w;
    auto tpl = w.assets.ParseTemplate(R"({"components": [{"type": "Spawner", "gap": "1..2.5",
                                          "waves": ["0..1", "3..4"]}]})",
                                      "code/Spawner");
    ASSERT_NE(tpl, nullptr);
    // The reference points into the world's instance, so it holds only while w and that object
    // live.
    const Spawner& s = *w.assets.Instantiate(*tpl)->GetComponent<Spawner>();
    EXPECT_FLOAT_EQ(s.gap.hi, 2.5f);
    ASSERT_EQ(s.waves.size(), 2u);
    EXPECT_FLOAT_EQ(s.waves[1].lo, 3);

    std::vector<AssetError> errors;
    // The 7 is not a string, so the parser reports it. The good first element does not save the
    // template, and the error carries the index 1.
    EXPECT_EQ(w.assets.ParseTemplate(R"({"components": [{"type": "Spawner", "waves": ["0..1", 7]}]})",
                                     "code/Bad", &errors),
              nullptr);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].ToString(), "code/Bad: /components/0/waves/1: expected a range \"lo..hi\"");

    const auto* methods = ComponentRegistry::Find("Spawner")->Attachment<BindableMethods>();
    ASSERT_NE(methods, nullptr);
    EXPECT_EQ(methods->names, (std::vector<std::string>{"Spawn", "Stop"}));
}
