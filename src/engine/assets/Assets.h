#pragma once
// The asset service of a World: everything under the resource root
// (assets/ by default) addressed by resource path, e.g. "KitManagers/Home"
// for assets/KitManagers/Home.json.
//
// * Text:      LoadText("CSVs/Loc_Strings") tries .csv, .txt, then .json.
// * Templates: LoadTemplate parses once and caches the immutable Template;
//              Instantiate builds a copy in the world. LoadTemplateAsync does
//              the reading and parsing on the asset worker thread.
// * Scenes:    LoadScene("Game") reads Scenes/Game.json, destroys the current
//              scene's objects (World::UnloadSceneObjects keeps the
//              DontDestroyOnLoad ones) and builds the new roots. A broken
//              scene is refused whole and the current one stays.
// * Checks:    ValidateAll parses every template and scene under the root and
//              returns every problem (the asset checker's entry point).
//
// Resource paths from code or data are refused when absolute, when they
// contain "..", backslashes or drive letters (see ResourcePath.h).
//
// Threads: objects are created only on the main thread (the one that made
// this service); asynchronous results are picked up in OnFrameStart. The
// template cache is shared with the worker under a lock.
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <unordered_map>
#include <vector>

#include "engine/assets/AssetError.h"
#include "engine/assets/AssetWorker.h"
#include "engine/assets/LoadHandle.h"
#include "engine/assets/Template.h"
#include "engine/assets/TextAsset.h"
#include "engine/core/Math.h"
#include "engine/core/Service.h"

namespace engine {

class GameObject;
class Transform;
class World;

class Assets final : public Service {
public:
    explicit Assets(World& world, std::filesystem::path root = DefaultRoot());
    ~Assets() override;
    Assets(const Assets&) = delete;
    Assets& operator=(const Assets&) = delete;

    // The build's asset folder (the repository's assets/). Only its defining
    // file sees the folder's absolute path, so no other object file depends on
    // where the sources were checked out.
    static std::filesystem::path DefaultRoot();
    const std::filesystem::path& root() const { return m_root; }

    // --- text ---------------------------------------------------------------
    std::optional<TextAsset> LoadText(std::string_view path);

    // --- templates ----------------------------------------------------------
    // Null (with the problems logged once) when missing or broken.
    std::shared_ptr<const Template> LoadTemplate(std::string_view path);
    std::shared_ptr<LoadHandle> LoadTemplateAsync(std::string_view path);
    // A template written in code (tests, tools); `sourceName` names it in
    // errors. With `errors`, problems go there instead of the log.
    std::shared_ptr<const Template> ParseTemplate(std::string_view jsonText, const std::string& sourceName,
                                                  std::vector<AssetError>* errors = nullptr);

    // Builds a copy under `parent` (a root when null); main thread only.
    GameObject* Instantiate(const Template& original, Transform* parent = nullptr);
    // ... with its root placed at `position` (local to the parent) before it wakes.
    GameObject* Instantiate(const Template& original, Vec3 position, Transform* parent = nullptr);
    GameObject* Instantiate(const std::shared_ptr<const Template>& original, Transform* parent = nullptr);

    // --- scenes -------------------------------------------------------------
    // False (problems logged, current scene kept) when the scene is missing or broken.
    bool LoadScene(std::string_view name);
    std::shared_ptr<LoadHandle> LoadSceneAsync(std::string_view name);
    // The last scene loaded; "" before any.
    const std::string& activeSceneName() const { return m_activeScene; }

    // --- checks -------------------------------------------------------------
    // Every .json under the root is a template, except scenes (Scenes/) and
    // files in the data folders, which their own loaders check.
    std::vector<AssetError> ValidateAll();
    // For start-up: runs ValidateAll, logs every problem and returns false
    // when there is any, so the game can refuse to start half-built.
    // With `stamp` (a file in the player's data folder), a clean check
    // leaves there a fingerprint of every file under the root (path, size,
    // modification time) and of the program itself; while the fingerprint
    // still matches, later starts skip the check (nothing it reads changed).
    bool ValidateForStartup(const std::filesystem::path& stamp = {});
    // The same with the fingerprint of this root already taken (by
    // FingerprintOf, e.g. on another thread while the game set up its other
    // services); none: the check runs in full.
    bool ValidateForStartup(const std::filesystem::path& stamp, std::optional<std::string> fingerprint);
    // What ValidateForStartup's stamp holds for `root`; none when a file
    // cannot be looked at (then the check always runs). Safe on any thread.
    static std::optional<std::string> FingerprintOf(const std::filesystem::path& root);
    static const std::vector<std::string>& DataFolders();

    // Forgets cached templates (and cached failures): the next load re-reads.
    void ClearCache();
    // Forgets the templates nobody asked for since the previous call, and
    // every cached failure; the rest stay parsed. Called between rounds, it
    // keeps what a round of the same level asks for again (the enemies'
    // hearts, the character and its items) and lets the rest go.
    void ReleaseUnused();

    void OnFrameStart(World& world) override;

    // How errors name a file: "<root folder name>/<relative path>".
    std::string DisplayFile(const std::string& relativePath) const;

private:
    struct CacheEntry;
    class Session;
    friend class Session;

    bool OnMainThread(const char* what) const;
    std::shared_ptr<const Template> ParseSceneFile(const std::string& name, Session& session,
                                                   const std::function<void(float)>& progress,
                                                   std::vector<AssetError>& errors);
    void ActivateScene(const std::string& name, const Template& scene);
    static void Report(Session& session, const std::vector<AssetError>& sceneErrors);


    World& m_world;
    const std::filesystem::path m_root;
    const std::string m_rootLabel;
    const std::thread::id m_mainThread;
    std::string m_activeScene;

    std::mutex m_cacheMutex;
    std::unordered_map<std::string, std::shared_ptr<CacheEntry>> m_cache;

    std::vector<std::shared_ptr<LoadHandle>> m_pending;  // main thread only
    AssetWorker m_worker;                                // last: stops before the rest goes
};

}  // namespace engine
