// The order of lifecycle callbacks for nested objects, and deferred destruction.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/World.h"

using namespace engine;

namespace {

// Writes each callback as "id.callback" into a vector it does not own. Several recorders share one
// vector, so the entries show the order of calls across objects and not just within one.
struct Recorder : ComponentT<Recorder> {
    std::vector<std::string>* log = nullptr;
    std::string id;
    Recorder(std::vector<std::string>* l, std::string i) : log(l), id(std::move(i)) {}
    void Note(const char* what) { log->push_back(id + "." + what); }
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override { Note("Update"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
};

// A parent and a child with one recorder each, both writing to the same log.
struct Tree {
    World world;
    std::vector<std::string> log;
    GameObject* parent;
    GameObject* child;
    Tree() {
        parent = &world.CreateGameObject("Parent");
        child = &world.CreateGameObject("Child", &parent->transform());
        parent->AddComponent<Recorder>(&log, "P");
        child->AddComponent<Recorder>(&log, "C");
    }
    // Hands over the entries so far and leaves the log empty, so each check sees only what
    // happened since the last one.
    std::vector<std::string> Take() { return std::exchange(log, {}); }
};

using Steps = std::vector<std::string>;

}  // namespace

TEST(Lifecycle, CallbackOrderThroughALife) {
    Tree t;
    // Creation while active: Awake and OnEnable at once, per object, parent first.
    EXPECT_EQ(t.Take(), (Steps{"P.Awake", "P.OnEnable", "C.Awake", "C.OnEnable"}));

    // The steps run in order on one Tree, and each starts from the state the one before it left.
    // Reordering, removing or inserting a step changes what the later ones should expect.
    struct Case {
        const char* what;
        std::function<void(Tree&)> act;
        Steps expected;
    };
    const std::vector<Case> cases = {
        {"first frame: Start before Update, parents first",
         [](Tree& tr) { tr.world.Tick(1.0f / 60); },
         {"P.Start", "C.Start", "P.Update", "C.Update"}},
        {"deactivating the parent disables parent then child",
         [](Tree& tr) { tr.parent->SetActive(false); },
         {"P.OnDisable", "C.OnDisable"}},
        {"inactive objects get no Update", [](Tree& tr) { tr.world.Tick(1.0f / 60); }, {}},
        {"re-activation enables again without a second Awake or Start",
         [](Tree& tr) {
             tr.parent->SetActive(true);
             // Start already ran in the first frame, so this tick logs only updates.
             tr.world.Tick(1.0f / 60);
         },
         {"P.OnEnable", "C.OnEnable", "P.Update", "C.Update"}},
        {"disabling one component leaves the others",
         [](Tree& tr) {
             // Switches off the component and not its object, so the parent's recorder still
             // updates in the tick that follows.
             tr.child->GetComponent<Recorder>()->SetEnabled(false);
             tr.world.Tick(1.0f / 60);
         },
         {"C.OnDisable", "P.Update"}},
        {"destroying the parent: nothing until the end of the frame, then disable and destroy",
         [](Tree& tr) {
             // Undoes the previous step, so that the child is enabled and has an OnDisable to
             // report when it is destroyed.
             tr.child->GetComponent<Recorder>()->SetEnabled(true);
             tr.world.Destroy(*tr.parent);
             // A marker placed between Destroy and the tick: the destruction callbacks must come
             // after it. No update follows it either, because objects waiting for destruction are
             // skipped in the frame.
             tr.log.push_back("marked");
             tr.world.Tick(1.0f / 60);
         },
         {"C.OnEnable", "marked", "P.OnDisable", "P.OnDestroy", "C.OnDisable", "C.OnDestroy"}},
    };
    for (const auto& c : cases) {
        c.act(t);
        // Take also empties the log when the comparison fails, so one wrong step does not spill
        // its entries into the next.
        EXPECT_EQ(t.Take(), c.expected) << c.what;
    }
    EXPECT_EQ(t.world.objectCount(), 0u);
}

TEST(Lifecycle, ObjectCreatedInactiveWakesOnFirstActivation) {
    World world;
    std::vector<std::string> log;
    GameObject& root = world.CreateGameObject("Root");
    root.SetActive(false);
    // The child's own switch is on; it stays asleep only because its parent is inactive.
    GameObject& child = world.CreateGameObject("Child", &root.transform());
    child.AddComponent<Recorder>(&log, "C");
    world.Tick(0.016f);
    EXPECT_TRUE(log.empty());
    root.SetActive(true);
    // Awake and OnEnable come from the activation, Start and Update from this tick.
    world.Tick(0.016f);
    EXPECT_EQ(log, (Steps{"C.Awake", "C.OnEnable", "C.Start", "C.Update"}));

    // A component destroyed while never awake gets no callbacks at all.
    std::vector<std::string> log2;
    GameObject& sleeper = world.CreateGameObject("Sleeper");
    sleeper.SetActive(false);
    sleeper.AddComponent<Recorder>(&log2, "S");
    world.Destroy(sleeper);
    world.Tick(0.016f);
    EXPECT_TRUE(log2.empty());
}

TEST(Lifecycle, ObjectMadeDuringAFrameFirstUpdatesInTheNext) {
    World world;
    std::vector<std::string> log;
    // Creates one object from inside Update, while the world is in the middle of its frame. The
    // spawned flag stops a second one in the next tick.
    struct Spawner : ComponentT<Spawner> {
        std::vector<std::string>* log;
        bool spawned = false;
        explicit Spawner(std::vector<std::string>* l) : log(l) {}
        void Update() override {
            if (spawned) return;
            spawned = true;
            world().CreateGameObject("New").AddComponent<Recorder>(log, "N");
        }
    };
    world.CreateGameObject("Spawner").AddComponent<Spawner>(&log);
    world.Tick(0.016f);
    world.Tick(0.016f);
    // Two ticks but a single N.Update: an object that also updated in the frame of its creation
    // would have logged two.
    EXPECT_EQ(log, (Steps{"N.Awake", "N.OnEnable", "N.Start", "N.Update"}));
}

TEST(Lifecycle, DestroyIsDeferredAndHandlesExpireAfterward) {
    World world;
    GameObject& a = world.CreateGameObject("A");
    GameObject& b = world.CreateGameObject("B", &a.transform());
    // Only A is destroyed below; the handle to B shows that the child goes with its parent.
    Handle<GameObject> ha(&a), hb(&b);
    world.Destroy(a);
    // Still there within the frame, but no longer alive for game code.
    EXPECT_EQ(ha.Get(), &a);
    EXPECT_FALSE(ha.IsAlive());
    EXPECT_FALSE(hb.IsAlive());
    EXPECT_EQ(world.FindByPath("A"), nullptr);
    world.Tick(0.016f);
    // After the flush the handle itself tests false. The raw references a and b are dangling from
    // here on and must not be used.
    EXPECT_FALSE(ha);
    EXPECT_FALSE(hb);

    // Destroy twice, and destroying a child and its parent in one frame, is safe.
    GameObject& p = world.CreateGameObject("P");
    GameObject& c = world.CreateGameObject("C", &p.transform());
    // The child is marked first, then the parent whose tree contains it, then the parent again, so
    // both objects are reached more than once.
    world.Destroy(c);
    world.Destroy(p);
    world.Destroy(p);
    world.Tick(0.016f);
    EXPECT_EQ(world.objectCount(), 0u);
}

TEST(Lifecycle, OnDestroyRunsOnceEvenWhenDestroyedAgainInsideIt) {
    World world;
    int destroyed = 0;
    // Asks for its own object's destruction from within OnDestroy. The counter lives in the test
    // because the component is gone by the time it is checked.
    struct SelfDestroyer : ComponentT<SelfDestroyer> {
        int* count;
        explicit SelfDestroyer(int* c) : count(c) {}
        void OnDestroy() override {
            ++*count;
            world().Destroy(gameObject());
        }
    };
    GameObject& go = world.CreateGameObject("X");
    go.AddComponent<SelfDestroyer>(&destroyed);
    world.Destroy(go);
    world.Tick(0.016f);
    EXPECT_EQ(destroyed, 1);
}

TEST(Lifecycle, TreesDestroyedInOneFrameAllHearTheirCallbacksBeforeAnyIsFreed) {
    // B's OnDestroy looks at A (destroyed in the same frame) and destroys C,
    // which goes in the same flush; the survivor keeps its frame.
    struct Watcher : ComponentT<Watcher> {
        Handle<GameObject> other, doomed;
        bool sawOther = false;
        void OnDestroy() override {
            // A was marked before B, so this finds it only if objects are kept in memory until the
            // callbacks of the whole flush have run.
            sawOther = other.Get() != nullptr;
            if (GameObject* d = doomed.Get()) world().Destroy(*d);
        }
    };
    World world;
    std::vector<std::string> log;
    GameObject& a = world.CreateGameObject("A");
    a.AddComponent<Recorder>(&log, "A");
    GameObject& b = world.CreateGameObject("B");
    GameObject& c = world.CreateGameObject("C");
    c.AddComponent<Recorder>(&log, "C");
    GameObject& survivor = world.CreateGameObject("S");
    survivor.AddComponent<Recorder>(&log, "S");
    auto& watcher = b.AddComponent<Watcher>();
    watcher.other.Reset(&a);
    watcher.doomed.Reset(&c);
    bool sawOther = false;
    // Copies the watcher's finding to a local of the test, since the watcher is freed in the
    // flush. It is added to B after the watcher, whose OnDestroy has to run first for the value to
    // be set.
    struct Report : ComponentT<Report> {
        bool* out = nullptr;
        Watcher* w = nullptr;
        void OnDestroy() override { *out = w->sawOther; }
    };
    auto& report = b.AddComponent<Report>();
    report.out = &sawOther;
    report.w = &watcher;
    // Gets the Start calls and the first updates out of the way, so that the log holds only the
    // frame under test.
    world.Tick(0.016f);
    log.clear();

    world.Destroy(a);
    world.Destroy(b);
    world.Tick(0.016f);
    EXPECT_TRUE(sawOther);
    // A is marked and gets no update, while C is not doomed until the flush and still gets one.
    // C's callbacks follow A's because B destroys it during that flush. B has no recorder and
    // leaves no entries.
    EXPECT_EQ(log,
              (Steps{"C.Update", "S.Update", "A.OnDisable", "A.OnDestroy", "C.OnDisable", "C.OnDestroy"}));
    EXPECT_EQ(world.objectCount(), 1u);
    log.clear();
    // The survivor gets exactly one update in the next frame.
    world.Tick(0.016f);
    EXPECT_EQ(log, Steps{"S.Update"});
}

TEST(Lifecycle, DelayedDestroyUsesTheGameClock) {
    World world;
    GameObject& go = world.CreateGameObject("Later");
    Handle<GameObject> h(&go);
    world.Destroy(go, 0.1f);
    // Five ticks of 0.016 s make 0.08 s, short of the 0.1 s delay; five more make 0.16 s, which is
    // past it.
    for (int i = 0; i < 5; ++i) world.Tick(0.016f);
    EXPECT_TRUE(h.IsAlive());
    for (int i = 0; i < 5; ++i) world.Tick(0.016f);
    EXPECT_FALSE(h);
}

TEST(Lifecycle, ActiveAndEnabledFollowsTheObjectTheParentsAndTheComponentsOwnSwitch) {
    // What each callback sees of isActiveAndEnabled: OnEnable true, OnDisable false.
    struct Seer : ComponentT<Seer> {
        std::vector<bool> seen;
        void OnEnable() override { seen.push_back(isActiveAndEnabled()); }
        void OnDisable() override { seen.push_back(isActiveAndEnabled()); }
    };
    World world;
    GameObject& parent = world.CreateGameObject("Parent");
    GameObject& child = world.CreateGameObject("Child");
    child.transform().SetParent(&parent.transform());
    auto& seer = child.AddComponent<Seer>();
    EXPECT_TRUE(seer.isActiveAndEnabled());

    parent.SetActive(false);
    EXPECT_FALSE(seer.isActiveAndEnabled());
    // Its own switch is on, but an inactive ancestor is enough to make the result false.
    auto& late = child.AddComponent<Seer>();  // added under an inactive parent
    EXPECT_FALSE(late.isActiveAndEnabled());
    // Leaving the inactive parent enables both components at once, without a tick.
    child.transform().SetParent(nullptr);  // out from under it
    EXPECT_TRUE(seer.isActiveAndEnabled());
    EXPECT_TRUE(late.isActiveAndEnabled());
    seer.SetEnabled(false);
    EXPECT_FALSE(seer.isActiveAndEnabled());
    seer.SetEnabled(true);
    // In order: added, parent switched off, moved out, switched off, switched on again.
    EXPECT_EQ(seer.seen, (std::vector<bool>{true, false, true, false, true}));

    // Destroys one component only; the object and the first Seer live on, and the check after it
    // still uses them.
    world.Destroy(late);
    world.Tick(0.02f);
    child.SetActive(false);
    EXPECT_FALSE(seer.isActiveAndEnabled());
}
