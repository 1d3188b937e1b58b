/*
 * Gives each test its own asset folder on disk, a world that loads from it, and components whose
 * fields can be filled from JSON. Constructing an AssetWorld makes the folder, adds the Assets
 * service on that path and registers the components; the test then writes files through Write and
 * loads them by name. Folders are separate per instance, but the component table is reached
 * through static calls and shared by the tests in one process. Asynchronous loads also need
 * frames, which TickUntilDone runs.
 */
#pragma once
// Shared by the asset tests: a throw-away asset folder, a world with the
// Assets service on it, and small component types covering every kind of
// bindable field.
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <span>
#include <string>
#include <thread>
#include <vector>

#include "engine/assets/Assets.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/core/World.h"

namespace assettest {

using namespace engine;

enum class Mood { Calm, Angry, Sleepy };
// The argument is there only for its type: it selects the overload for Mood, and its value is
// ignored. The array is static because the returned span does not own its elements.
inline std::span<const EnumMember<Mood>> EnumMembers(Mood) {
    static constexpr EnumMember<Mood> kMembers[] = {
        {Mood::Calm, "Calm"}, {Mood::Angry, "Angry"}, {Mood::Sleepy, "Sleepy"}};
    return kMembers;
}

// Holds one field of every kind; records what its references read in Awake.
struct Gadget : ComponentT<Gadget> {
    HOPRUN_COMPONENT("Gadget")
    bool flag = false;
    int count = 0;
    float speed = 0;
    std::string label;
    Vec2 offset;
    Vec3 spot;
    Color tint;
    Mood mood = Mood::Calm;
    std::vector<int> numbers;
    std::vector<Mood> moods;
    AssetRef<Template> spawn;
    AssetRef<TextAsset> table;
    std::string icon;
    Handle<GameObject> target;
    Handle<Gadget> partner;
    std::vector<Handle<GameObject>> waypoints;

    GameObject* targetAtAwake = nullptr;
    Gadget* partnerAtAwake = nullptr;
    // Starts at -1 so that an Awake that never ran differs from one that read the default count of
    // 0.
    int countAtAwake = -1;
    void Awake() override {
        targetAtAwake = target.Get();
        partnerAtAwake = partner.Get();
        countAtAwake = count;
    }
};

// Bound through a setter; counts how often the setter ran.
struct Lamp : ComponentT<Lamp> {
    HOPRUN_COMPONENT("Lamp")
    Color colour;
    int setterCalls = 0;
    bool hadOwnerInSetter = false;
    void SetColour(const Color& c) {
        colour = c;
        ++setterCalls;
        // Each call overwrites the last answer, and an owner with an empty name counts as none.
        hadOwnerInSetter = gameObject().name().size() > 0;
    }
};

struct Mover : ComponentT<Mover> {
    HOPRUN_COMPONENT("Mover")
    float speed = 1;
};

inline void RegisterTestComponents() {
    ComponentRegistry::Register<Gadget>()
        .Field("flag", &Gadget::flag)
        .Field("count", &Gadget::count)
        .Field("speed", &Gadget::speed)
        .Field("label", &Gadget::label)
        .Field("offset", &Gadget::offset)
        .Field("spot", &Gadget::spot)
        .Field("tint", &Gadget::tint)
        .Field("mood", &Gadget::mood)
        .Field("numbers", &Gadget::numbers)
        .Field("moods", &Gadget::moods)
        .Field("spawn", &Gadget::spawn)
        .Field("table", &Gadget::table)
        .AssetPathField("icon", &Gadget::icon, {".svg", ".png"})
        .Field("target", &Gadget::target)
        .Field("partner", &Gadget::partner)
        .Field("waypoints", &Gadget::waypoints);
    ComponentRegistry::Register<Lamp>().Field("colour", &Lamp::SetColour);
    ComponentRegistry::Register<Mover>().Field("speed", &Mover::speed);
}

// A fresh asset root under the system temp folder, removed afterwards.
class AssetFolder {
public:
    AssetFolder() {
        static std::atomic<int> counter{0};
        // The process id keeps parallel test runs apart and the counter separates folders within
        // one run, as in hoprun-assets-4242-0/assets. The extra level gives tests a place beside
        // the root that is still removed with it.
        m_path = std::filesystem::temp_directory_path() /
                 ("hoprun-assets-" + std::to_string(getpid()) + "-" + std::to_string(counter++)) / "assets";
        std::filesystem::remove_all(m_path.parent_path());
        std::filesystem::create_directories(m_path);
    }
    ~AssetFolder() {
        // The error_code overload keeps a failed removal from throwing out of the destructor.
        std::error_code ignored;
        std::filesystem::remove_all(m_path.parent_path(), ignored);
    }
    AssetFolder(const AssetFolder&) = delete;
    AssetFolder& operator=(const AssetFolder&) = delete;

    const std::filesystem::path& path() const { return m_path; }
    void Write(const std::string& relative, const std::string& text) const {
        const auto file = m_path / relative;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
    }

private:
    std::filesystem::path m_path;
};

// A world with Assets on a fresh folder.
struct AssetWorld {
    // Member order matters: the service needs the world and the folder's path, and destruction in
    // reverse takes the world down before its files are deleted.
    AssetFolder folder;
    World world;
    Assets& assets;
    AssetWorld() : assets(world.AddService<Assets>(world, folder.path())) { RegisterTestComponents(); }
    void Write(const std::string& relative, const std::string& text) const { folder.Write(relative, text); }
};

// Runs frames until an asynchronous load is over (or ten seconds pass).
inline void TickUntilDone(World& world, const LoadHandle& handle) {
    // Running out of time is not reported here, so callers check isDone themselves.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!handle.isDone() && std::chrono::steady_clock::now() < deadline) {
        world.Tick(1.0f / 60);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

}  // namespace assettest
