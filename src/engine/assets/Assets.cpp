/*
 * Turns resource paths under one root folder into templates, scenes and text, and checks the whole
 * folder before the game starts. A synchronous load runs a Session on the calling thread; an
 * asynchronous one runs it on the worker and publishes into a LoadHandle, which OnFrameStart picks
 * up to activate scenes and finish handles. Sessions share one template cache under m_cacheMutex,
 * and it remembers broken and absent templates too, while scenes and text are read afresh each
 * time. Parsing may happen on several threads, but objects are created on the main thread.
 */
#include "engine/assets/Assets.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <system_error>
#include <thread>

#include <sys/stat.h>

#include <spdlog/fmt/fmt.h>

#include "engine/assets/ResourcePath.h"
#include "engine/assets/TemplateParser.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

// Nested template instances may chain this deep (A uses B uses C ...).
constexpr size_t kMaxNesting = 32;

// The full asset check parses on up to this many threads, one per this many
// files at least (a thread costs about as much as parsing a few small files).
constexpr size_t kMaxCheckThreads = 6;
constexpr size_t kFilesPerCheckThread = 24;

// Gives nullopt for a path that is absent, is no regular file or cannot be opened; an empty file
// gives an empty string. Binary mode keeps the bytes as they are.
std::optional<std::string> ReadFile(const fs::path& path) {
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A trailing slash leaves an empty filename, so the parent is used instead: "game/Data/" and
// "game/Data" both give "Data".
std::string RootLabel(const fs::path& root) {
    fs::path p = root.lexically_normal();
    if (p.filename().empty()) p = p.parent_path();
    return p.filename().string();
}

bool HasExtension(std::string_view path, const std::vector<std::string>& extensions) {
    return std::any_of(extensions.begin(), extensions.end(),
                       [&](const std::string& ext) { return path.ends_with(ext); });
}

// Cuts at the last dot only, so "Level.en.csv" gives "Level.en". A name whose only dot comes
// first, such as ".csv", is kept whole instead of becoming empty.
std::string Stem(std::string_view name) {
    std::string_view last = ResourcePath::LastSegment(name);
    const size_t dot = last.rfind('.');
    return std::string(dot == std::string_view::npos || dot == 0 ? last : last.substr(0, dot));
}

}  // namespace

// What is known about one template path. A null value means the file is missing or broken. Once
// the entry is in the cache its value, errors and missing flag are not written again, so threads
// read them without the lock; `reported` is atomic because sessions on different threads may log
// the same entry.
struct Assets::CacheEntry {
    std::shared_ptr<const Template> value;
    std::vector<AssetError> errors;  // this file's own problems
    bool missing = false;
    std::atomic<bool> reported{false};  // problems already logged
    // Asked for since the last ReleaseUnused (guarded by the cache lock).
    bool used = true;
};

// One top-level load (and the nested templates it pulls in), on whichever
// thread runs it. Tracks the chain of templates being read to catch cycles.
class Assets::Session final : public AssetSource {
public:
    explicit Session(Assets& assets) : m_assets(assets) {}

    // Returns the cached entry or reads the file, and never returns null: failure shows as an
    // entry without a value. The lock covers only the lookup and the insertion, because parsing
    // calls back into LoadNested and from there into Load, which takes the lock again. A cache hit
    // does not call `progress`.
    std::shared_ptr<CacheEntry> Load(const std::string& path, const std::function<void(float)>& progress) {
        {
            std::lock_guard lock(m_assets.m_cacheMutex);
            if (auto it = m_assets.m_cache.find(path); it != m_assets.m_cache.end()) {
                // Marks this template alone; the ones nested in it are not marked by a hit on the
                // outer one.
                it->second->used = true;
                return it->second;
            }
        }
        auto entry = std::make_shared<CacheEntry>();
        const std::string file = m_assets.DisplayFile(path + ".json");
        if (std::optional<std::string> text = ReadFile(m_assets.m_root / (path + ".json"))) {
            if (std::optional<Json> doc = TemplateParser::ParseJson(*text, file, entry->errors)) {
                // The path must be on the stack while its content is parsed, since the parser
                // reaches LoadNested through `this` and the cycle check looks there. While A reads
                // B, the stack is {A, B}.
                m_stack.push_back(path);
                TemplateParser::Source source{file, path, std::string(ResourcePath::LastSegment(path)), this,
                                              progress};
                entry->value = TemplateParser::ParseTemplate(*doc, source, entry->errors);
                m_stack.pop_back();
            }
        } else {
            entry->missing = true;
            entry->errors.push_back({file, "/", "no such template file"});
        }
        {
            std::lock_guard lock(m_assets.m_cacheMutex);
            // emplace keeps an entry that is already there. The later thread drops its own result
            // and returns the stored one, so callers share a single template.
            auto [it, inserted] = m_assets.m_cache.emplace(path, entry);
            if (!inserted) {  // another load finished it first
                it->second->used = true;
                return it->second;
            }
        }
        // Nested loads end before the outer one, so the broken inner templates come ahead of those
        // that use them.
        if (!entry->value) m_fresh.push_back(entry);
        return entry;
    }

    // Returns an empty string when one of the files exists, otherwise the text of the problem. The
    // extension is always appended, so "Icon.png" is looked up as "Icon.png.png"; the hint at the
    // end explains that case.
    std::string CheckExists(const std::string& path, const std::vector<std::string>& extensions) override {
        std::error_code ec;
        std::string looked;
        for (const std::string& ext : extensions) {
            if (fs::is_regular_file(m_assets.m_root / (path + ext), ec)) return {};
            looked += (looked.empty() ? "" : ", ") + m_assets.DisplayFile(path + ext);
        }
        std::string problem = "asset '" + path + "' not found (looked for " + looked + ")";
        if (HasExtension(path, extensions)) problem += "; write resource paths without the extension";
        return problem;
    }

    // Fills `problem` only when it returns null. Both refusals come before Load, so they apply to
    // cached templates as well.
    std::shared_ptr<const Template> LoadNested(const std::string& path, std::string& problem) override {
        // A template enters the cache only when it is finished, so without this test a cycle would
        // read the same files again until the depth limit. With the stack {A, B} and B asking for
        // A, the text is "template cycle: A -> B -> A".
        if (std::find(m_stack.begin(), m_stack.end(), path) != m_stack.end()) {
            problem = "template cycle: ";
            for (const std::string& p : m_stack) problem += p + " -> ";
            problem += path;
            return nullptr;
        }
        // Counts the templates being read now: with 32 on the stack a 33rd is refused. A scene, or
        // text given to ParseTemplate, is not on the stack and does not count.
        if (m_stack.size() >= kMaxNesting) {
            problem = "templates nested more than " + std::to_string(kMaxNesting) + " deep";
            return nullptr;
        }
        // Nested loads get no progress callback, so only the top file moves the caller's progress.
        std::shared_ptr<CacheEntry> entry = Load(path, {});
        if (entry->value) return entry->value;
        if (entry->missing)
            problem =
                "no template '" + path + "' (" + m_assets.DisplayFile(path + ".json") + " does not exist)";
        else
            problem =
                "template '" + path + "' is broken (" +
                (entry->errors.empty() ? std::string("see its file") : entry->errors.front().ToString()) +
                ")";
        return nullptr;
    }

    // Problems of every template this session read and found broken, plus
    // those of `top` if it came broken from the cache.
    std::vector<AssetError> Errors(const std::shared_ptr<CacheEntry>& top) const {
        // A template this session read itself is already in m_fresh, so `top` is added only when
        // it is not found there; otherwise its problems would be listed twice.
        std::vector<AssetError> out;
        for (const auto& e : m_fresh) out.insert(out.end(), e->errors.begin(), e->errors.end());
        if (top && !top->value && std::find(m_fresh.begin(), m_fresh.end(), top) == m_fresh.end())
            out.insert(out.end(), top->errors.begin(), top->errors.end());
        return out;
    }

    // Logs the problems of broken templates met in this session, once each.
    void LogOnce(const std::shared_ptr<CacheEntry>& top) {
        // `top` may be in m_fresh too; the entry's reported flag turns the second call into
        // nothing.
        for (const auto& e : m_fresh) LogEntry(*e);
        if (top && !top->value) LogEntry(*top);
    }

private:
    static void LogEntry(CacheEntry& entry) {
        // exchange hands the old value to one caller at a time, so if two threads meet the same
        // broken entry just one of them logs it.
        if (entry.reported.exchange(true)) return;
        for (const AssetError& error : entry.errors) Log::Error(error.ToString());
    }

    Assets& m_assets;
    // Paths of the templates being parsed, outermost first.
    std::vector<std::string> m_stack;
    // Entries this session read itself that ended without a value, in the order they finished.
    std::vector<std::shared_ptr<CacheEntry>> m_fresh;
};

// Has to run on the main thread, whose id is recorded here for OnMainThread. The label is computed
// from the m_root member, so m_root must be declared ahead of it.
Assets::Assets(World& world, std::filesystem::path root)
    : m_world(world),
      m_root(std::move(root)),
      m_rootLabel(RootLabel(m_root)),
      m_mainThread(std::this_thread::get_id()) {}

Assets::~Assets() = default;

std::string Assets::DisplayFile(const std::string& relativePath) const {
    return m_rootLabel.empty() ? relativePath : m_rootLabel + "/" + relativePath;
}

// Logs and returns false elsewhere; callers turn that into a null object or a failed load.
bool Assets::OnMainThread(const char* what) const {
    if (std::this_thread::get_id() == m_mainThread) return true;
    Log::Errorf("{} must run on the main thread; refused", what);
    return false;
}

const std::vector<std::string>& Assets::DataFolders() {
    // Folders of JSON read by their own loaders (animators, skeletons, sound
    // catalogue, physics layers, particles), never as templates.
    static const std::vector<std::string> kFolders = {"Anim",  "Art",       "Audio",   "CSVs",
                                                      "Fonts", "Particles", "Physics", "Skeletons"};
    return kFolders;
}

// --- text ----------------------------------------------------------------------

std::optional<TextAsset> Assets::LoadText(std::string_view path) {
    std::string problem;
    std::optional<std::string> tidy = ResourcePath::Normalise(path, problem);
    if (!tidy) {
        Log::Errorf("Text asset refused: {}", problem);
        return std::nullopt;
    }
    // A path that already carries an extension is tried as written first, then with each extension
    // appended. A bare path goes through the extensions in their listed order, and the first file
    // that can be read wins.
    const std::vector<std::string>& extensions = TextAsset::AssetExtensions();
    std::vector<std::string> candidates;
    if (HasExtension(*tidy, extensions)) candidates.push_back(*tidy);
    for (const std::string& ext : extensions) candidates.push_back(*tidy + ext);
    for (const std::string& candidate : candidates) {
        if (std::optional<std::string> text = ReadFile(m_root / candidate))
            return TextAsset{Stem(candidate), std::move(*text)};
    }
    Log::Errorf("Text asset '{}' not found ({}.csv, .txt or .json)", *tidy, DisplayFile(*tidy));
    return std::nullopt;
}

// --- templates -----------------------------------------------------------------

std::shared_ptr<const Template> Assets::LoadTemplate(std::string_view path) {
    std::string problem;
    std::optional<std::string> tidy = ResourcePath::Normalise(path, problem);
    if (!tidy) {
        Log::Errorf("Template refused: {}", problem);
        return nullptr;
    }
    Session session(*this);
    std::shared_ptr<CacheEntry> entry = session.Load(*tidy, {});
    if (!entry->value) {
        // Read before LogOnce, which sets the flag; read afterwards it would be true every time
        // and the summary line would never appear. Later loads of the same broken template return
        // null without logging again.
        const bool firstTime = !entry->reported.load();
        session.LogOnce(entry);
        if (firstTime) Log::Errorf("Template '{}' not loaded: it has problems (above)", *tidy);
    }
    return entry->value;
}

std::shared_ptr<const Template> Assets::ParseTemplate(std::string_view jsonText,
                                                      const std::string& sourceName,
                                                      std::vector<AssetError>* errors) {
    std::vector<AssetError> found;
    Session session(*this);
    std::shared_ptr<const Template> result;
    if (std::optional<Json> doc = TemplateParser::ParseJson(jsonText, sourceName, found)) {
        // The text has no resource path, so that field stays empty and the result is not cached.
        // The name comes from the source: "Menu.json" gives "Menu". Nested templates still go
        // through the session and its cache.
        TemplateParser::Source source{sourceName, "", Stem(sourceName), &session, {}};
        result = TemplateParser::ParseTemplate(*doc, source, found);
    }
    std::vector<AssetError> nested = session.Errors(nullptr);
    found.insert(found.end(), nested.begin(), nested.end());
    // With a list given, problems are appended to what it holds and nothing is logged here;
    // without one they all go to the log.
    if (errors) {
        errors->insert(errors->end(), found.begin(), found.end());
    } else {
        for (const AssetError& e : found) Log::Error(e.ToString());
    }
    return result;
}

std::shared_ptr<LoadHandle> Assets::LoadTemplateAsync(std::string_view path) {
    auto handle = std::make_shared<LoadHandle>(LoadHandle::Kind::Template, std::string(path));
    // Registered before the path is looked at, so a refused load also reaches its finish in
    // OnFrameStart. m_pending has no lock: call this from the thread that runs OnFrameStart.
    m_pending.push_back(handle);
    std::string problem;
    std::optional<std::string> tidy = ResourcePath::Normalise(path, problem);
    if (!tidy) {
        Log::Errorf("Template refused: {}", problem);
        handle->PublishParsed(nullptr, {{std::string(path), "/", problem}});
        return handle;
    }
    // The job shares the handle, so the caller may drop theirs. It uses the cache and the root
    // through `this`, so m_worker, whose destructor waits for a running job, must be destroyed
    // before those members.
    m_worker.Post([this, handle, path = *tidy] {
        Session session(*this);
        try {
            std::shared_ptr<CacheEntry> entry =
                session.Load(path, [&handle](float f) { handle->ReportProgress(f); });
            session.LogOnce(entry);
            handle->PublishParsed(entry->value, session.Errors(entry));
        } catch (const std::exception& e) {
            // A throwing load has to publish as well, or the handle would never count as parsed
            // and would stay pending.
            handle->PublishParsed(
                nullptr, {{DisplayFile(path + ".json"), "/", std::string("load failed: ") + e.what()}});
        }
    });
    return handle;
}

GameObject* Assets::Instantiate(const Template& original, Transform* parent) {
    if (!OnMainThread("Instantiate")) return nullptr;
    return original.Instantiate(m_world, parent);
}

GameObject* Assets::Instantiate(const Template& original, Vec3 position, Transform* parent) {
    if (!OnMainThread("Instantiate")) return nullptr;
    return original.Instantiate(m_world, parent, &position);
}

GameObject* Assets::Instantiate(const std::shared_ptr<const Template>& original, Transform* parent) {
    // Lets the result of a failed LoadTemplate be passed on directly: it ends as a logged error
    // and a null object.
    if (!original) {
        Log::Error("Instantiate: no template (it failed to load)");
        return nullptr;
    }
    return Instantiate(*original, parent);
}

// --- scenes --------------------------------------------------------------------

std::shared_ptr<const Template> Assets::ParseSceneFile(const std::string& name, Session& session,
                                                       const std::function<void(float)>& progress,
                                                       std::vector<AssetError>& errors) {
    // Adds the "Scenes/" prefix itself, so callers pass the bare scene name. Failures are appended
    // to `errors` and give null; nothing is logged here, and the nested templates' own problems
    // stay in the session.
    std::string problem;
    std::optional<std::string> path = ResourcePath::Normalise("Scenes/" + name, problem);
    if (!path) {
        errors.push_back({name, "/", problem});
        return nullptr;
    }
    const std::string file = DisplayFile(*path + ".json");
    std::optional<std::string> text = ReadFile(m_root / (*path + ".json"));
    if (!text) {
        errors.push_back({file, "/", "no such scene file"});
        return nullptr;
    }
    std::optional<Json> doc = TemplateParser::ParseJson(*text, file, errors);
    if (!doc) return nullptr;
    TemplateParser::Source source{file, *path, name, &session, progress};
    return TemplateParser::ParseScene(*doc, source, errors);
}

void Assets::Report(Session& session, const std::vector<AssetError>& sceneErrors) {
    for (const AssetError& e : sceneErrors) Log::Error(e.ToString());
    // A scene has no cache entry of its own, hence null: only the broken templates read along the
    // way are logged.
    session.LogOnce(nullptr);
}

void Assets::ActivateScene(const std::string& name, const Template& scene) {
    // The old objects go before the new ones are made, so callers come here only with a scene that
    // has parsed. m_activeScene still holds the old name while InstantiateAll runs.
    m_world.UnloadSceneObjects();
    const std::vector<GameObject*> roots = scene.InstantiateAll(m_world);
    m_activeScene = name;
    Log::Infof("Scene '{}' loaded: {} root objects, {} objects", name, roots.size(), scene.objectCount());
}

bool Assets::LoadScene(std::string_view name) {
    if (!OnMainThread("LoadScene")) return false;
    Session session(*this);
    std::vector<AssetError> errors;
    // The file is parsed in full before the world is touched, which is why a broken scene leaves
    // the current one running.
    std::shared_ptr<const Template> scene = ParseSceneFile(std::string(name), session, {}, errors);
    if (!scene) {
        Report(session, errors);
        Log::Errorf("Scene '{}' not loaded: it has problems (above); the current scene stays", name);
        return false;
    }
    ActivateScene(std::string(name), *scene);
    return true;
}

std::shared_ptr<LoadHandle> Assets::LoadSceneAsync(std::string_view name) {
    auto handle = std::make_shared<LoadHandle>(LoadHandle::Kind::Scene, std::string(name));
    m_pending.push_back(handle);
    m_worker.Post([this, handle, name = std::string(name)] {
        Session session(*this);
        std::vector<AssetError> errors;
        std::shared_ptr<const Template> scene;
        try {
            // The handle's kind tells OnFrameStart to activate this result; the worker itself only
            // parses and never touches the world.
            scene = ParseSceneFile(
                name, session, [&handle](float f) { handle->ReportProgress(f); }, errors);
        } catch (const std::exception& e) {
            errors.push_back({name, "/", std::string("load failed: ") + e.what()});
        }
        // Reported before publishing, so the details are in the log ahead of the line in
        // OnFrameStart that says "above". The nested problems join the list only afterwards,
        // because Report logs those through the session.
        if (!scene) Report(session, errors);
        std::vector<AssetError> nested = session.Errors(nullptr);
        errors.insert(errors.end(), nested.begin(), nested.end());
        handle->PublishParsed(scene, std::move(errors));
    });
    return handle;
}

void Assets::OnFrameStart(World& /*world*/) {
    if (m_pending.empty()) return;
    // Scene activation may start new loads: work on a snapshot.
    std::vector<std::shared_ptr<LoadHandle>> pending = std::move(m_pending);
    // A moved-from vector has no guaranteed content; clearing it gives loads started during
    // activation an empty list to join.
    m_pending.clear();
    std::vector<std::shared_ptr<LoadHandle>> still;
    for (auto& handle : pending) {
        // The worker has not published yet, so the handle waits for another frame and its result
        // is not looked at.
        if (!handle->parsed()) {
            still.push_back(std::move(handle));
            continue;
        }
        const bool ok = handle->m_result != nullptr;
        if (handle->kind() == LoadHandle::Kind::Scene) {
            if (ok)
                ActivateScene(handle->path(), *handle->m_result);
            else
                Log::Errorf("Scene '{}' not loaded: it has problems (above); the current scene stays",
                            handle->path());
        }
        // Finished after the activation, so a scene handle reports success only once the scene's
        // objects exist.
        handle->Finish(ok);
    }
    // Older waiting handles stay ahead of newer ones: if A is unparsed and activating B starts C,
    // the list becomes {A, C}.
    still.insert(still.end(), m_pending.begin(), m_pending.end());
    m_pending = std::move(still);
}

// --- checks --------------------------------------------------------------------

std::vector<AssetError> Assets::ValidateAll() {
    std::vector<AssetError> problems;
    std::vector<std::string> files;
    std::error_code ec;
    fs::recursive_directory_iterator it(m_root, fs::directory_options::skip_permission_denied, ec), end;
    if (ec) {
        problems.push_back({m_rootLabel, "/", "cannot read the asset folder: " + ec.message()});
        return problems;
    }
    for (; it != end; it.increment(ec)) {
        if (ec) break;
        if (!it->is_regular_file(ec) || it->path().extension() != ".json") continue;
        std::string rel = fs::relative(it->path(), m_root, ec).generic_string();
        if (ec || rel.empty()) continue;
        // Only the top folder decides: "Art/x.json" is skipped, while "Kits/Art/x.json" is checked
        // as a template.
        const std::string first = rel.substr(0, rel.find('/'));
        const auto& data = DataFolders();
        if (rel.find('/') != std::string::npos && std::find(data.begin(), data.end(), first) != data.end())
            continue;
        files.push_back(rel.substr(0, rel.size() - 5));  // drop ".json"
    }
    // Directory order is unspecified; sorting makes the report come out the same from run to run.
    std::sort(files.begin(), files.end());

    // The files are parsed on several threads at once (each with a session
    // of its own; the cache is shared under its lock, and a template two
    // threads happen to read is kept once). Each file's problems land in its
    // own slot, so the list comes out in file order whatever the threads did.
    std::vector<std::vector<AssetError>> found(files.size());
    // fetch_add gives each index to one thread, so each slot in `found` has a single writer and
    // needs no lock.
    std::atomic<size_t> next{0};
    const auto work = [&] {
        Session session(*this);
        for (size_t i = next.fetch_add(1); i < files.size(); i = next.fetch_add(1)) {
            const std::string& path = files[i];
            std::vector<AssetError>& out = found[i];
            try {
                std::string problem;
                if (!ResourcePath::Normalise(path, problem)) {
                    out.push_back({DisplayFile(path + ".json"), "/", problem});
                } else if (path.starts_with("Scenes/")) {
                    // Drops the seven characters of "Scenes/", which ParseSceneFile puts back.
                    ParseSceneFile(path.substr(7), session, {}, out);
                } else {
                    std::shared_ptr<CacheEntry> entry = session.Load(path, {});
                    // Takes this file's own problems only; those of a nested template are left to
                    // the turn of its own file. They are copied even when another session filled
                    // the cache entry.
                    out.insert(out.end(), entry->errors.begin(), entry->errors.end());
                }
            } catch (const std::exception& e) {
                // Caught per file, so one failure does not stop the rest; on a helper thread an
                // escaping exception would end the program.
                out.push_back({DisplayFile(path + ".json"), "/", std::string("check failed: ") + e.what()});
            } catch (...) {
                out.push_back({DisplayFile(path + ".json"), "/", "check failed"});
            }
        }
    };
    // Rounds up to one thread per 24 files: 50 files give (50 + 23) / 24 = 3, and 200 give 9, cut
    // to 6 or to the hardware's count if lower. hardware_concurrency may return 0, hence the 1.
    const size_t threads = std::min<size_t>({kMaxCheckThreads, std::max(1u, std::thread::hardware_concurrency()),
                                             (files.size() + kFilesPerCheckThread - 1) / kFilesPerCheckThread});
    std::vector<std::thread> helpers;
    // Starts at 1 because the calling thread is the first worker; with no files, or few, no helper
    // is started.
    for (size_t t = 1; t < threads; ++t) {
        try {
            helpers.emplace_back(work);
        } catch (const std::system_error&) {
            break;  // no more threads: the ones running (and this one) share the files
        }
    }
    work();
    // Joining comes before `found` is read: it waits for the last slots and makes the helpers'
    // writes visible here.
    for (std::thread& helper : helpers) helper.join();
    for (std::vector<AssetError>& f : found) problems.insert(problems.end(), f.begin(), f.end());
    return problems;
}

// Sums up the program and the files under the root by path, size and modification time, without
// reading their content. Whatever cannot be measured gives nullopt, which makes the caller run the
// full check.
std::optional<std::string> Assets::FingerprintOf(const fs::path& root) {
    struct FileMark {
        std::string path;
        std::uintmax_t size;
        std::int64_t modified;
    };
    std::error_code ec;
    // One stat per file (size and modification time together): a used data
    // folder's start does little else before its first frame.
    const auto mark = [](const fs::path& file, std::string name) -> std::optional<FileMark> {
        struct stat st {};
        if (::stat(file.c_str(), &st) != 0) return std::nullopt;
        const std::int64_t modified = static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1'000'000'000 +
                                      static_cast<std::int64_t>(st.st_mtim.tv_nsec);
        return FileMark{std::move(name), static_cast<std::uintmax_t>(st.st_size), modified};
    };
    std::vector<FileMark> marks;
    // The program: a new build may check differently.
    std::optional<FileMark> self = mark("/proc/self/exe", "");
    if (!self) return std::nullopt;
    marks.push_back(*self);
    fs::recursive_directory_iterator it(root, fs::directory_options::none, ec), end;
    if (ec) return std::nullopt;
    for (; it != end; it.increment(ec)) {
        if (ec) return std::nullopt;
        // Folders get no mark of their own, but their names count through the paths of the files
        // inside.
        if (it->is_directory(ec)) continue;
        std::optional<FileMark> m = mark(it->path(), it->path().lexically_relative(root).generic_string());
        if (!m) return std::nullopt;
        marks.push_back(std::move(*m));
    }
    // A failed increment turns the iterator into the end, so the loop can stop without reaching
    // its own test. A partial walk must not pass for a complete one.
    if (ec) return std::nullopt;
    // The hash depends on order and the directory walk has none to rely on. Starting at begin() +
    // 1 keeps the program's mark in front.
    std::sort(marks.begin() + 1, marks.end(),
              [](const FileMark& a, const FileMark& b) { return a.path < b.path; });
    // FNV-1a over the root and every mark.
    std::uint64_t hash = 14695981039346656037ull;
    const auto mix = [&hash](const void* data, std::size_t n) {
        const auto* bytes = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < n; ++i) hash = (hash ^ bytes[i]) * 1099511628211ull;
    };
    // The absolute form gives one folder the same text however it was reached, and another folder
    // a different one.
    const std::string rootText = fs::absolute(root, ec).lexically_normal().generic_string();
    mix(rootText.data(), rootText.size() + 1);
    for (const FileMark& m : marks) {
        // The extra byte is the string's terminating null, which marks where the path ends and the
        // size begins.
        mix(m.path.data(), m.path.size() + 1);
        // Size and time go in one by one, since hashing the whole struct would take in padding and
        // the string's internals.
        mix(&m.size, sizeof m.size);
        mix(&m.modified, sizeof m.modified);
    }
    // Sixteen hex digits and the number of marks, which includes the program: 40 files end in
    // "41".
    return fmt::format("{:016x} {}", hash, marks.size());
}

bool Assets::ValidateForStartup(const fs::path& stamp) {
    // Without a stamp path there is nothing to compare with, so the walk over the files is spared.
    return ValidateForStartup(stamp, stamp.empty() ? std::nullopt : FingerprintOf(m_root));
}

bool Assets::ValidateForStartup(const fs::path& stamp, std::optional<std::string> fingerprint) {
    if (!stamp.empty()) {
        if (fingerprint) {
            // Only an exact match skips the check; an absent stamp or a missing fingerprint leads
            // on to ValidateAll.
            if (std::optional<std::string> last = ReadFile(stamp); last && *last == *fingerprint) return true;
        }
    }
    const std::vector<AssetError> problems = ValidateAll();
    for (const AssetError& e : problems) Log::Error(e.ToString());
    if (problems.empty()) {
        // The two-argument form takes the fingerprint before the check runs, so a file edited
        // meanwhile gives a different one at the next start and is checked again.
        if (fingerprint) {
            // Written aside and renamed, so a stamp is whole or absent; a
            // stamp that cannot be written only means checking next time.
            std::error_code ec;
            fs::path part = stamp;
            // The suffix keeps the temporary file in the stamp's own folder, where a rename can
            // replace the old stamp in one step.
            part += ".part";
            // The unnamed stream is destroyed at the end of this statement, which flushes and
            // closes the file before the rename.
            std::ofstream(part, std::ios::binary | std::ios::trunc) << *fingerprint;
            fs::rename(part, stamp, ec);
            if (ec) fs::remove(part, ec);
        }
        return true;
    }
    if (!stamp.empty()) {
        std::error_code ec;
        // No stamp is left beside data that failed. The error code is ignored, as there may have
        // been none to remove.
        fs::remove(stamp, ec);
    }
    Log::Errorf("{} asset problem(s) under {}; fix them before the game can start", problems.size(),
                m_root.string());
    return false;
}

void Assets::ClearCache() {
    // Templates that others still hold live on through their shared pointers; the next load of a
    // path reads its file again.
    std::lock_guard lock(m_cacheMutex);
    m_cache.clear();
}

void Assets::ReleaseUnused() {
    // Declared outside the lock, so the cache is free again before the entries are handed on.
    std::vector<std::shared_ptr<CacheEntry>> released;
    {
        std::lock_guard lock(m_cacheMutex);
        for (auto it = m_cache.begin(); it != m_cache.end();) {
            CacheEntry& entry = *it->second;
            // A template survives the first call after its load, which only clears the mark, and
            // goes at the second unless it was asked for in between. Broken and missing ones go at
            // once, so the next request tries their file again. One still held elsewhere leaves
            // the cache but stays alive.
            if (!entry.used || !entry.value) {
                released.push_back(std::move(it->second));
                it = m_cache.erase(it);
            } else {
                entry.used = false;
                ++it;
            }
        }
    }
    // The cache has let them go now; freeing a few hundred parsed templates
    // takes a millisecond or more, so the worker does it instead of the
    // frame that asked (templates are immutable: nothing on this thread can
    // be using what it frees, once no one here holds them). A job the worker
    // never starts is dropped, and the templates go with it.
    if (!released.empty()) m_worker.Post([released = std::move(released)]() mutable { released.clear(); });
}

}  // namespace engine
