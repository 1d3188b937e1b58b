// Editor-bound action lists: calls with their arguments, and bindings that
// cannot work reported when the screen is loaded, never at press time.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiFixture.h"
#include "engine/assets/Assets.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/ui/BindableMethods.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

namespace {

using namespace uitest;

enum class Screen { MainMenu, Shop, Settings };
// The unnamed parameter only selects this overload by its type. The table is static because the
// returned span points into it and would otherwise dangle.
inline std::span<const EnumMember<Screen>> EnumMembers(Screen) {
    static constexpr EnumMember<Screen> kMembers[] = {
        {Screen::MainMenu, "MainMenu"}, {Screen::Shop, "Shop"}, {Screen::Settings, "Settings"}};
    return kMembers;
}

// Writes down every call it gets.
class Recorder : public ComponentT<Recorder> {
    HOPRUN_COMPONENT("UiTestRecorder")
    std::vector<std::string> calls;
    void Ping() { calls.push_back("Ping"); }
    void SetCount(int n) { calls.push_back("SetCount " + std::to_string(n)); }
    void SetLevel(float f) { calls.push_back("SetLevel " + std::to_string(f)); }
    void Say(std::string s) { calls.push_back("Say " + s); }
    void Flag(bool b) { calls.push_back(std::string("Flag ") + (b ? "true" : "false")); }
    void Show(Screen s) { calls.push_back("Show " + std::to_string(static_cast<int>(s))); }
    // Writes "Show int 7" where the enum overload writes a bare number, such as "Show 1" for Shop,
    // so the record tells which overload ran.
    void Show(int i) { calls.push_back("Show int " + std::to_string(i)); }
};

// Runs again for each Loaded, so the same type is registered many times in one process. Both Show
// overloads share one bindable name and the argument chooses between them; the casts are needed
// because &Recorder::Show alone is ambiguous.
void RegisterRecorder() {
    ComponentRegistry::Register<Recorder>().Attach(
        BindableMethods::For<Recorder>()
            .Method("Ping", &Recorder::Ping)
            .Method("SetCount", &Recorder::SetCount)
            .Method("SetLevel", &Recorder::SetLevel)
            .Method("Say", &Recorder::Say)
            .Method("Flag", &Recorder::Flag)
            .Method("Show", static_cast<void (Recorder::*)(Screen)>(&Recorder::Show))
            .Method("Show", static_cast<void (Recorder::*)(int)>(&Recorder::Show)));
}

// `actions` is pasted in unchanged as the value of onClick, so it must be a complete JSON array.
// Play is child 1 and its Button is component 2, which fixes the error path
// /children/1/components/2/onClick that the tests expect. Reordering children or components here
// breaks those paths. Targets are relative to Play, so "../Target" goes up to Screen and down
// again.
std::string ScreenWithActions(const std::string& actions) {
    return R"({
      "name": "Screen",
      "components": [ {"type": "RectTransform"}, {"type": "Canvas"}, {"type": "GraphicRaycaster"} ],
      "children": [
        { "name": "Target", "components": [ {"type": "RectTransform"}, {"type": "UiTestRecorder"} ] },
        { "name": "Play", "components": [
            {"type": "RectTransform", "sizeDelta": [200, 100]},
            {"type": "Image"},
            {"type": "Button", "onClick": )" +
           actions + R"( } ] }
      ]
    })";
}

// `w` must stay declared before `assets`, whose initializer uses it. `root` stays null when the
// template is refused, and recorder() and button() follow it unchecked, so tests assert it first.
struct Loaded {
    UiWorld w;
    Assets& assets = w.world.AddService<Assets>(w.world, testsupport::AssetDir());
    std::vector<AssetError> errors;
    GameObject* root = nullptr;

    explicit Loaded(const std::string& actions) {
        RegisterRecorder();
        auto t = assets.ParseTemplate(ScreenWithActions(actions), "UI/TestScreen.json", &errors);
        if (t) root = assets.Instantiate(t);
    }
    Recorder* recorder() const {
        return root->transform().Find("Target")->gameObject().GetComponent<Recorder>();
    }
    Button* button() const { return root->transform().Find("Play")->gameObject().GetComponent<Button>(); }
    // The path must match exactly, while the problem only has to contain the fragment.
    bool HasError(const std::string& jsonPath, const std::string& fragment) const {
        for (const AssetError& e : errors)
            if (e.jsonPath == jsonPath && e.problem.find(fragment) != std::string::npos &&
                e.file == "UI/TestScreen.json")
                return true;
        return false;
    }
};

TEST(ActionList, APressCallsEachBoundMethodWithItsArgumentInOrder) {
    // The component name "GameObject" addresses the object itself instead of a component on it.
    // SetActive comes last, so the Recorder's calls are made before its object is switched off.
    Loaded l(R"([
        {"target": "../Target", "component": "UiTestRecorder", "method": "Ping"},
        {"target": "../Target", "component": "UiTestRecorder", "method": "SetCount", "argument": 3},
        {"target": "../Target", "component": "UiTestRecorder", "method": "SetLevel", "argument": 0.25},
        {"target": "../Target", "component": "UiTestRecorder", "method": "Say", "argument": "¡hola!"},
        {"target": "../Target", "component": "UiTestRecorder", "method": "Flag", "argument": true},
        {"target": "../Target", "component": "UiTestRecorder", "method": "Show", "argument": "Shop"},
        {"target": "../Target", "component": "UiTestRecorder", "method": "Show", "argument": 7},
        {"target": "../Target", "component": "GameObject", "method": "SetActive", "argument": false}
    ])");
    // The streamed message is evaluated only on failure, when `errors` has a first element.
    ASSERT_TRUE(l.errors.empty()) << l.errors.front().ToString();
    ASSERT_NE(l.root, nullptr);
    l.w.Frames(1);
    l.w.Tap(l.w.Centre(l.button()->gameObject()));
    EXPECT_EQ(l.recorder()->calls,
              (std::vector<std::string>{"Ping", "SetCount 3", "SetLevel 0.250000", "Say ¡hola!", "Flag true",
                                        "Show 1", "Show int 7"}));
    EXPECT_FALSE(l.recorder()->gameObject().activeSelf());
}

// `jsonPath` is the tail added to the entry's own path. It is empty when the entry as a whole is
// at fault, as with a missing argument, where there is no key to point at.
struct BadBinding {
    const char* actions;
    const char* jsonPath;
    const char* problem;
};

// Each mistake is named with the file and the JSON path of the entry's key.
TEST(ActionList, BindingsThatCannotWorkAreRefusedAtLoadWithFileAndPath) {
    const std::string at = "/children/1/components/2/onClick/0";
    const BadBinding cases[] = {
        {R"([{"target": "../Target", "component": "UiTestRecorder", "method": "Explode"}])", "/method",
         "has no bindable method 'Explode'"},
        {R"([{"target": "../Target", "component": "NoSuchThing", "method": "Ping"}])", "/component",
         "unknown component type 'NoSuchThing'"},
        {R"([{"target": "../Target", "component": "CanvasScaler", "method": "Ping"}])", "/component",
         "declares no bindable methods"},
        {R"([{"target": "../Target", "component": "UiTestRecorder", "method": "SetCount", "argument": "x"}])",
         "/argument", "takes int"},
        {R"([{"target": "../Target", "component": "UiTestRecorder", "method": "Show", "argument": "Moon"}])",
         "/argument", "unknown value 'Moon'"},
        {R"([{"target": "../Target", "component": "UiTestRecorder", "method": "SetCount"}])", "",
         "needs an argument"},
        {R"([{"target": "../Target", "component": "UiTestRecorder", "method": "Ping", "arg": 1}])", "/arg",
         "unknown key 'arg'"},
        {R"([{"target": "../Target", "component": "GameObject", "method": "Destroy"}])", "/method",
         "'GameObject' has no bindable method"},
    };
    for (const BadBinding& c : cases) {
        SCOPED_TRACE(c.actions);
        Loaded l(c.actions);
        // A single bad entry refuses the whole screen, not just its button.
        EXPECT_EQ(l.root, nullptr);
        EXPECT_TRUE(l.HasError(at + c.jsonPath, c.problem))
            << (l.errors.empty() ? std::string("no errors") : l.errors.front().ToString());
    }
}

TEST(ActionList, ATargetPathThatFindsNothingIsRefusedAtLoad) {
    // The valid entry comes first, so the expected path ends in onClick/1/target and shows that
    // the reported index is that of the faulty entry.
    Loaded l(R"([{"target": "../Target", "component": "UiTestRecorder", "method": "Ping"},
                 {"target": "../Missing", "component": "UiTestRecorder", "method": "Ping"}])");
    EXPECT_EQ(l.root, nullptr);
    EXPECT_TRUE(l.HasError("/children/1/components/2/onClick/1/target", "no object at '../Missing'"))
        << (l.errors.empty() ? std::string("no errors") : l.errors.front().ToString());
}

TEST(ActionList, ATargetWithoutTheComponentIsReportedWhenBuiltAndSkippedAtPress) {
    LogCapture log;
    // "../Play" exists and UiTestRecorder is a known type, so unlike a missing object this does
    // not refuse the screen. The error is logged during construction, which is why the capture
    // starts before Loaded.
    Loaded l(R"([{"target": "../Play", "component": "UiTestRecorder", "method": "Ping"},
                 {"target": "../Target", "component": "UiTestRecorder", "method": "Ping"}])");
    ASSERT_NE(l.root, nullptr);
    EXPECT_TRUE(
        log.Contains(LogLevel::Error,
                     "UI/TestScreen.json: /children/1/components/2/onClick/0/target: '../Play' has no "
                     "UiTestRecorder component"));
    // At press time the broken entry is skipped out loud; the good one runs.
    log.Clear();
    l.w.Frames(1);
    l.w.Tap(l.w.Centre(l.button()->gameObject()));
    EXPECT_EQ(l.recorder()->calls, (std::vector<std::string>{"Ping"}));
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
}

TEST(ActionList, ACopyOfAScreenCallsItsOwnObjects) {
    Loaded l(
        R"([{"target": "../Target", "component": "UiTestRecorder", "method": "Say", "argument": "copy"}])");
    ASSERT_NE(l.root, nullptr);
    GameObject* copy = l.w.world.Instantiate(*l.root);
    ASSERT_NE(copy, nullptr);
    // Pressing the copy's own button leaves no doubt about which screen is used. Had the copy kept
    // links to the original objects, the call would show up in l.recorder() instead.
    copy->transform().Find("Play")->gameObject().GetComponent<Button>()->Press();
    EXPECT_TRUE(l.recorder()->calls.empty());
    EXPECT_EQ(copy->transform().Find("Target")->gameObject().GetComponent<Recorder>()->calls,
              (std::vector<std::string>{"Say copy"}));
}

TEST(ActionList, ASliderPassesItsNewValueToEntriesWithoutAnArgument) {
    RegisterRecorder();
    UiWorld w;
    GameObject& canvas = w.Canvas();
    Recorder& r = canvas.AddComponent<Recorder>();
    Slider& s = w.Box(canvas, "Slider", {0, 0}, {200, 20}).AddComponent<Slider>();
    // AddDynamic forwards the slider's value, while Add stores a fixed argument, so one change to
    // 0.75 gives "SetLevel 0.750000" and then "SetCount 9", in the order they were added. The
    // refused string binding must leave no third call.
    ASSERT_TRUE(s.onValueChanged.AddDynamic(r, "SetLevel"));
    ASSERT_TRUE(s.onValueChanged.Add(r, "SetCount", ActionArgument::Int(9)));
    EXPECT_FALSE(s.onValueChanged.Add(r, "SetCount", ActionArgument::String("no")));  // logged, not added
    s.SetValue(0.75f);
    s.SetValue(0.75f);  // no change, no call
    EXPECT_EQ(r.calls, (std::vector<std::string>{"SetLevel 0.750000", "SetCount 9"}));
}

}  // namespace
