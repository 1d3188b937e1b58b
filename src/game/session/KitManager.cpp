/*
 * Lays a level as a chain of kits, normally each at the end pivot of the one before, and can
 * switch that chain off in favour of a single portal kit and on again. Awake sizes liveKits and
 * requests the templates, so it must run before BuildLevel; Resolve caches them by path for kits
 * and backgrounds alike. A routine fills the slots over several frames, and m_buildGeneration
 * tells it when its level was cleared. A slot can be null, so the code checks each one before
 * using it.
 */
#include "game/session/KitManager.h"

#include <chrono>

#include "engine/assets/Assets.h"
#include "engine/audio/Audio.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderService.h"
#include "game/character/Character.h"
#include "game/level/PlatformVanisher.h"
#include "game/progression/GameTables.h"
#include "game/progression/Milestone.h"
#include "game/progression/SaveGame.h"
#include "game/session/GameLogic.h"
#include "game/session/BackgroundScroller.h"
#include "game/session/LevelCam.h"
#include "game/session/LevelKit.h"
#include "game/session/Session.h"

namespace game {

using engine::audio::Audio;


namespace {
// Slots laid in the same frame as the start kit (1 to 8); the rest follow
// one per frame.
constexpr int kKitsInFirstFrame = 9;

}  // namespace

Character* KitManager::LiveCharacter() const {
    const Session* session = Session::Of(world());
    Character* c = session ? session->character() : nullptr;
    // The session's handle can still reach a character already marked for destruction; callers get
    // null for it, so nothing repositions or binds a dying one.
    return c != nullptr && !c->IsDestroyPending() ? c : nullptr;
}

LevelCam* KitManager::levelCam() const {
    const Session* session = Session::Of(world());
    return session ? session->levelCam.Get() : nullptr;
}

engine::Assets* KitManager::assets() const {
    auto* a = world().GetService<engine::Assets>();
    if (a == nullptr) engine::Log::Error("KitManager: the world has no asset service; no kit can be made");
    return a;
}

// --- creation ---------------------------------------------------------------

void KitManager::Awake() {
    if (Session* session = Session::Of(world())) {
        if (session->kitManager && session->kitManager.Get() != this)
            engine::Log::Warning("KitManager: a second kit manager replaces the first as instance");
        session->kitManager = this;
    }
    // The slot index is the kit's place in the chain, with slot 0 for the start kit. BuildRoutine
    // writes that slot without a check, so poolSize must be at least 1.
    liveKits.assign(poolSize, {});
    ReadMilestones();
    StartPreloads();
}

void KitManager::ReadMilestones() {
    GameTables* tables = world().GetService<GameTables>();
    if (tables == nullptr) return;
    if (milestoneCSV.empty()) {
        engine::Log::Warning("KitManager: no milestone table is set; the level has no milestones");
        return;
    }
    engine::Assets* a = assets();
    if (a == nullptr) return;
    const Session* session = Session::Of(world());
    const GameLogic* logic = session != nullptr ? session->gameLogic.Get() : nullptr;
    // Set before the progress lookup below, which uses it as its key; GameLogic::StartGame reads
    // it again to apply newer progress. Without a GameLogic in the session it is -1.
    tables->milestoneLevel = logic != nullptr ? logic->currentLevelIndex : -1;
    const SaveGame* saves = world().GetService<SaveGame>();
    const CharacterSave::MilestoneArray* progress =
        saves != nullptr ? saves->record().LevelMilestoneProgress(tables->milestoneLevel) : nullptr;
    if (auto table = a->LoadText(milestoneCSV.path()))
        tables->milestones = Milestone::ReadFromString(table->text, progress);
    else
        engine::Log::Errorf("KitManager: the milestone table '{}' cannot be read", milestoneCSV.path());
}

void KitManager::StartPreloads() {
    engine::Assets* a = assets();
    if (a == nullptr) return;
    // Parsing happens on the asset worker while the level is being chosen,
    // so building the level later only copies ready templates.
    auto request = [&](const engine::AssetRef<engine::Template>& ref) {
        // A template named in several lists, say both easy and medium, is requested once, because
        // its path is already a key after the first request.
        if (ref.empty() || m_templates.count(ref.path())) return;
        m_templates[ref.path()].pending = a->LoadTemplateAsync(ref.path());
    };
    for (const KitList* list : {&startKits, &levelKitsEasy, &levelKitsMedium, &levelKitsHard, &timeWarpKits})
        for (const auto& ref : *list) request(ref);
    request(normalBG);
    request(timeWarpBG);
}

// Each entry settles once. A finished preload supplies the value; if it is still running or gave
// nothing, the template is loaded directly. After that either value or failed is set, so later
// calls return at the second check, without another load attempt or a repeated error for a broken
// template.
std::shared_ptr<const engine::Template> KitManager::Resolve(const engine::AssetRef<engine::Template>& ref) {
    if (ref.empty()) return nullptr;
    Cached& entry = m_templates[ref.path()];
    if (entry.value || entry.failed) return entry.value;
    if (entry.pending && entry.pending->isDone()) entry.value = entry.pending->result();
    if (!entry.value) {
        // Not parsed yet (or never asked for): load it now.
        if (engine::Assets* a = assets()) entry.value = a->LoadTemplate(ref.path());
    }
    entry.pending.reset();
    if (!entry.value) {
        entry.failed = true;
        engine::Log::Errorf("KitManager: the template '{}' cannot be loaded", ref.path());
    }
    return entry.value;
}

// Picks a random starting index and walks on from it, wrapping round, until a template loads. With
// four entries and a drawn index of 2 the order is 2, 3, 0, 1. Broken templates are thus skipped
// at the cost of a single random number, and null means that the list is empty or that none of its
// entries loads.
std::shared_ptr<const engine::Template> KitManager::Draw(const KitList& list, const char* listName) {
    if (list.empty()) {
        engine::Log::Errorf("KitManager: {} is empty; nothing can be drawn from it", listName);
        return nullptr;
    }
    const int count = static_cast<int>(list.size());
    const int drawn = world().random().Range(0, count);
    for (int i = 0; i < count; ++i) {
        if (auto kit = Resolve(list[static_cast<size_t>((drawn + i) % count)])) return kit;
    }
    return nullptr;
}

// Goes through Resolve, so the check may itself load templates and mark broken ones as failed, but
// it creates no object and uses no random number.
bool KitManager::CanDraw(const KitList& list) {
    for (const auto& ref : list)
        if (Resolve(ref)) return true;
    return false;
}

LevelKit* KitManager::CreateKit(const std::shared_ptr<const engine::Template>& kit, engine::Vec3 position) {
    engine::Assets* a = assets();
    if (!kit || a == nullptr) return nullptr;
    engine::GameObject* root = a->Instantiate(*kit, position);
    if (root == nullptr) return nullptr;
    // The LevelKit has to sit on the root object. When it does not, the new object is destroyed
    // and null is returned, so no stray geometry stays behind without a slot that could clear it.
    LevelKit* levelKit = root->GetComponent<LevelKit>();
    if (levelKit == nullptr) {
        engine::Log::Errorf("KitManager: the template '{}' has no LevelKit at its root", kit->resourcePath());
        world().Destroy(*root);
    }
    return levelKit;
}

// --- backgrounds
// ----------------------------------------------------------------

engine::Transform* KitManager::CameraTransform() const {
    // The level camera comes first; the render service's main camera serves a world that has none.
    if (LevelCam* cam = levelCam()) return &cam->transform();
    if (auto* render = world().GetService<engine::RenderService>())
        if (engine::Camera* main = render->mainCamera()) return &main->transform();
    return nullptr;
}

void KitManager::PutBackground(const engine::AssetRef<engine::Template>& bg) {
    // Cleared first, so a template that cannot be made leaves the handle null rather than pointing
    // at the previous background. Destroying that previous object is the caller's task.
    background = nullptr;
    auto tpl = Resolve(bg);
    engine::Assets* a = assets();
    if (!tpl || a == nullptr) return;
    engine::Transform* camera = CameraTransform();
    engine::GameObject* created = a->Instantiate(*tpl, engine::Vec3{0, 0, 0}, camera);
    if (created == nullptr) return;
    background = created;
    if (LevelCam* cam = levelCam())
        cam->background = created->GetComponent<BackgroundScroller>();
}

void KitManager::Start() {
    // The level background replaces the menu background; the level camera
    // shows it when the level is shown.
    LevelCam* cam = levelCam();
    // Remembered before PutBackground runs, because that call overwrites cam->background with the
    // new scroller and the menu background could no longer be found through the camera.
    engine::GameObject* menuBackground = nullptr;
    if (cam != nullptr)
        if (BackgroundScroller* shown = cam->background.Get()) menuBackground = &shown->gameObject();
    PutBackground(normalBG);
    if (menuBackground != nullptr && menuBackground != background.Get()) world().Destroy(*menuBackground);
    if (auto* bg = background.Get()) bg->SetActive(false);
}

void KitManager::OnDestroy() {
    // Kits are roots of their own: they must not outlive their level.
    ClearKits();
    // Cleared only while the session still points here: if a second kit manager has taken over,
    // its registration must survive this one's destruction.
    if (Session* session = Session::Of(world()); session != nullptr && session->kitManager == this)
        session->kitManager = nullptr;
}

// --- building
// ---------------------------------------------------------------------

void KitManager::BuildLevel() {
    inPortalWorld = false;
    if (LevelCam* cam = levelCam()) cam->ShowLevel(true);
    // Has to come before the routine starts: it empties the slots, sets the kit count back to zero
    // and ends an earlier build that is still waiting for a frame.
    ClearKits();
    StartRoutine(BuildRoutine());
}

engine::Routine KitManager::BuildRoutine() {
    // The routine keeps its own copy to compare after each wait. From 0, ClearKits in BuildLevel
    // raises the counter to 1 and this line takes 2; a ClearKits during the build makes it 3, so
    // the routine finds 2 against 3 and stops.
    const int generation = ++m_buildGeneration;
    m_building = true;
    engine::Log::Info("Building level");

    // The start kit and spawnPosition are dealt with before the first co_await, since
    // GameLogic::StartGame places the character at spawnPosition right after calling BuildLevel.
    LevelKit* start = CreateKit(Draw(startKits, "startKits"), {0, kStartKitY, 0});
    liveKits[0] = start;
    if (start != nullptr && start->spawnPivot)
        spawnPosition = start->spawnPivot->transform().position();
    else
        engine::Log::Error(
            "KitManager: the start kit has no spawn pivot; the "
            "round starts at its origin");
    // Only a kit without a pivot gets this fallback; if no start kit could be made at all,
    // spawnPosition keeps its earlier value.
    if (start != nullptr && !start->spawnPivot) spawnPosition = start->transform().position();

    for (int i = 1; i < poolSize; ++i) {
        if (i >= kKitsInFirstFrame) {
            co_await engine::NextFrame{};
            // Tested straight after the wait and before any slot is touched, because by now the
            // slots may belong to a newer build.
            if (generation != m_buildGeneration) co_return;  // cleared or rebuilt meanwhile
        }
        const int n = spawnedKitCount;
        const KitList* list = &levelKitsHard;
        const char* name = "levelKitsHard";
        // The tier follows the number of kits chained so far, not the slot index. With
        // totalEasyKits 3 and totalMediunKits 4, counts 0 to 3 draw easy kits, 4 to 6 medium ones,
        // and 7 onwards hard ones.
        if (n <= totalEasyKits) {
            list = &levelKitsEasy;
            name = "levelKitsEasy";
        } else if (n < totalEasyKits + totalMediunKits) {
            list = &levelKitsMedium;
            name = "levelKitsMedium";
        }
        // Made where it goes (the previous kit's end), so its colliders and
        // bounds are built in place rather than built off in space and moved.
        LevelKit* previous = liveKits[static_cast<size_t>(i - 1)].Get();
        // Without a previous kit or its end pivot there is nothing to attach to: the new kit goes
        // to offInSpaceSpawnPoint and does not advance the count that selects the tier.
        const bool chained = previous != nullptr && previous->endPivot;
        const engine::Vec3 at = chained ? previous->endPivot->transform().position() : offInSpaceSpawnPoint;
        LevelKit* kit = CreateKit(Draw(*list, name), at);
        liveKits[static_cast<size_t>(i)] = kit;
        if (kit != nullptr && chained) ++spawnedKitCount;
    }
    co_await engine::NextFrame{};
    // The comparison keeps an outdated routine from clearing the flag of a build that started
    // during this last wait.
    if (generation == m_buildGeneration) m_building = false;
}

engine::Vec3 KitManager::NearestSpawnPosition(engine::Vec3 origin) const {
    // Starting at the limit makes it exclusive: a pivot exactly kMaxRespawnDistance away is not
    // accepted. Of two equally near pivots the one in the lower slot wins, because the comparison
    // is strict.
    float best = kMaxRespawnDistance;
    const LevelKit* bestKit = nullptr;
    for (const auto& slot : liveKits) {
        const LevelKit* kit = slot.Get();
        if (kit == nullptr || kit->IsDestroyPending() || !kit->spawnPivot) continue;
        const float d = engine::Vec3::Distance(origin, kit->spawnPivot->transform().position());
        if (d < best) {
            best = d;
            bestKit = kit;
        }
    }
    if (bestKit != nullptr) return bestKit->spawnPivot->transform().position();
    engine::Log::Warningf(
        "KitManager: no spawn pivot within {} units of ({}, "
        "{}); respawning at the start",
        kMaxRespawnDistance, origin.x, origin.y);
    return spawnPosition;
}

// --- continue and clean-up
// ---------------------------------------------------------

void KitManager::ResetAllKits() {
    // Restores the level for a continue without drawing new kits. A portal world that is still up
    // is removed first, together with its background and music, and then the kits already in the
    // slots are used again.
    inPortalWorld = false;
    if (twKit.IsAlive()) {
        engine::Log::Info("Destroying prehistoric bg");
        world().Destroy(twKit->gameObject());
        twKit = nullptr;
        if (auto* bg = background.Get()) {
            world().Destroy(*bg);
            PutBackground(normalBG);
        }
        // Back in the level: its music again instead of the portal world's.
        Audio::Stop("MUS_Sting_TumoHuge_Loop");
        Audio::Play("MUS_Gameplay_Lp");
    }
    PlatformVanisher::ResetAll(world());
    for (auto& slot : liveKits) {
        if (LevelKit* kit = slot.Get(); kit != nullptr && !kit->IsDestroyPending()) {
            // Entering the portal world switches the level's kits off, so they are switched on
            // before being recycled.
            kit->gameObject().SetActive(true);
            kit->RecycleLevelKit();
        }
    }
}

void KitManager::ClearKits() {
    ++m_buildGeneration;  // a build still laying kits stops here
    m_building = false;
    // The next build starts again from the easy list.
    spawnedKitCount = 0;
    inPortalWorld = false;
    if (twKit.IsAlive()) DestroyPrehistoric();
    for (auto& slot : liveKits) {
        if (LevelKit* kit = slot.Get(); kit != nullptr && !kit->IsDestroyPending())
            world().Destroy(kit->gameObject());
        // Emptied at once instead of waiting for the destruction to finish, so a following build
        // cannot chain onto a kit that is going away. The vector keeps its size for that build.
        slot = nullptr;
    }
}

void KitManager::DestroyPrehistoric() {
    if (twKit.IsAlive()) world().Destroy(twKit->gameObject());
    twKit = nullptr;
    // With no background, or one already being destroyed, nothing is replaced and no normal
    // background is created here.
    if (auto* bg = background.Get(); bg != nullptr && !bg->IsDestroyPending()) {
        world().Destroy(*bg);
        PutBackground(normalBG);
    }
}

void KitManager::ClearMemory() {
    StartRoutine(ClearMemoryRoutine());
}

engine::Routine KitManager::ClearMemoryRoutine() {
    engine::Log::Info("ClearMemoryAsync() started");
    // A steady clock is unaffected by changes to the system time. The logged figure is in seconds
    // and includes the frame waited below.
    const auto began = std::chrono::steady_clock::now();
    // Templates the last round did not ask the asset cache for are let go;
    // the ones it did (hearts, the character, its items) are asked for again
    // in the next round's first frame, and this kit manager keeps its own
    // kits, so the next round builds without parsing.
    if (engine::Assets* a = assets()) a->ReleaseUnused();
    co_await engine::NextFrame{};
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - began;
    engine::Log::Infof("ClearMemoryAsync() Completed in {}", elapsed.count());
}

// --- portal world
// ------------------------------------------------------------------

void KitManager::BeginSpawningPortalWorld() {
    StartRoutine(PortalWorldRoutine());
}

// The world changes only after the delay, and SpawnPortalWorld looks at inPortalWorld at that
// moment, so the same routine serves for entering and for returning.
engine::Routine KitManager::PortalWorldRoutine() {
    if (LevelCam* cam = levelCam()) cam->ShowTransitionFX();
    co_await engine::WaitForSeconds{portalWorldDelay};
    SpawnPortalWorld(false);
}

// A toggle: outside the portal world it enters, inside it leaves. The flag matters only when
// leaving: false puts the character back where it entered, while true, as
// GameLogic::LeavePortalWorld passes, leaves its position alone.
void KitManager::SpawnPortalWorld(bool ignorePlayerPositioning) {
    if (!inPortalWorld && !CanDraw(timeWarpKits)) {
        // Entering would leave the character in an empty world with the
        // level switched off: stay in the level instead.
        engine::Log::Error("KitManager: no portal world kit can be made; the portal does nothing");
        return;
    }
    inPortalWorld = !inPortalWorld;
    if (auto* bg = background.Get(); bg != nullptr && !bg->IsDestroyPending()) world().Destroy(*bg);
    background = nullptr;

    Audio::Stop("MUS_Gameplay_Lp");
    Audio::Play("SFX_Pickup_TimeWarp_Enter");
    Audio::Play("MUS_Sting_TumoHuge_Start");
    Audio::Play("MUS_Sting_TumoHuge_Loop");

    Character* character = LiveCharacter();
    const float step = world().time().fixedDeltaTime();
    if (inPortalWorld) {
        // A character riding a moving platform is that platform's child: it
        // must not be switched off with the level.
        if (character != nullptr) character->transform().SetParent(nullptr, true);
        for (auto& slot : liveKits)
            if (LevelKit* kit = slot.Get()) kit->gameObject().SetActive(false);
        // Saved before the lift below, so the return leads to the exact point of entry. The portal
        // kit takes only the x from it: entering at x 120 creates the kit at x 120, with
        // kStartKitY as its height.
        resetPlayerPos = character != nullptr ? character->transform().position() : spawnPosition;
        twKit = CreateKit(Draw(timeWarpKits, "timeWarpKits"), {resetPlayerPos.x, kStartKitY, 0});
        world().Simulate(step);  // the new kit's colliders exist from here on
        if (character != nullptr) {
            // Lifted and bound only after the physics step, when the portal kit's colliders are
            // there to be found.
            character->transform().SetPosition(character->transform().position() +
                                               engine::Vec3{0, kPortalWorldLift, 0});
            character->RecursiveBindQueue();
        }
        PutBackground(timeWarpBG);
    } else {
        for (auto& slot : liveKits)
            if (LevelKit* kit = slot.Get()) kit->gameObject().SetActive(true);
        if (twKit.IsAlive()) world().Destroy(twKit->gameObject());
        twKit = nullptr;
        // Stepped after the level is switched on and the portal kit is given up, so physics has
        // taken in the change before the character is moved back and its platform bind is queued.
        world().Simulate(step);
        if (character != nullptr && !ignorePlayerPositioning)
            character->transform().SetPosition(resetPlayerPos);
        PutBackground(normalBG);
        if (character != nullptr) character->QueuePlatformBind(false);
        Audio::Stop("MUS_Sting_TumoHuge_Loop");
        Audio::Play("SFX_Pickup_TimeWarp_Exit");
        Audio::Play("MUS_Gameplay_Lp");
    }
}

}  // namespace game
