/*
 * Holds the table of localised strings and answers lookups in the current language. Awake
 * registers the manager with the world's LocService, then loads the font overrides and the table;
 * Start picks the stored or the device's language and refreshes the labels. Rows are addressed by
 * a number counted from 1, which is also the value of a LocIDs member, and each row holds its
 * cells in LocLanguages order. A failed setup leaves a message in m_fatalError, which makes Start
 * do nothing, while lookups that find no row return an empty string.
 */
#include "localisation/LocManager.h"

#include <filesystem>

#include "engine/assets/Assets.h"
#include "engine/assets/Template.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/DeviceLocale.h"
#include "engine/storage/StorageService.h"
#include "localisation/FontOverrideScriptable.h"
#include "localisation/LocService.h"
#include "localisation/UILocLabelBase.h"

namespace localisation {

namespace {

// The lookups return references, so a miss needs a string that outlives the call.
const std::string kEmpty;

bool IsBlank(std::string_view line) {
    for (char c : line)
        if (c != ' ' && c != '\t' && c != '\r' && c != '\n' && c != '\v' && c != '\f') return false;
    return true;
}

// The search goes on behind the inserted text, so a replacement is not scanned again: turning
// "\r\n" into "\n" makes "a\r\r\n" into "a\r\n" and stops there. `from` must not be empty, since
// an empty pattern is found everywhere and the loop would not end.
void ReplaceAll(std::string& text, std::string_view from, std::string_view to) {
    size_t at = 0;
    while ((at = text.find(from, at)) != std::string::npos) {
        text.replace(at, from.size(), to);
        at += to.size();
    }
}

// The override template's FontOverrideScriptable, read without building the
// object: a bare component of the template's type given the template's values.
std::shared_ptr<const FontOverrideScriptable> ReadOverride(const engine::Template& asset) {
    for (const engine::ObjectSpec& object : asset.objects()) {
        for (const engine::ComponentSpec& spec : object.components) {
            // The probe is an instance of the type that can be tested without creating a new one.
            // The first matching component is used.
            if (!spec.type || !dynamic_cast<const FontOverrideScriptable*>(&spec.type->probe())) continue;
            std::unique_ptr<engine::Component> bare = spec.type->Create();
            for (const auto& apply : spec.values) apply(*bare);
            // Ownership passes from the unique_ptr to the shared_ptr. The static cast relies on
            // Create giving the same type as the probe tested above.
            return std::shared_ptr<const FontOverrideScriptable>(
                static_cast<FontOverrideScriptable*>(bare.release()));
        }
    }
    return nullptr;
}

}  // namespace

const std::string& LocManager::LanguageStrings::Get(LocLanguages language) const {
    // A negative value becomes a huge index here, so the single upper bound check covers both
    // ends.
    const auto index = static_cast<size_t>(language);
    return index < strings.size() ? strings[index] : kEmpty;
}

// Gives null when the world has no service, and also before a manager's Awake has registered it,
// so callers have to check.
LocManager* LocManager::Of(const engine::World& world) {
    LocService* service = LocService::Of(world);
    return service ? service->manager.Get() : nullptr;
}

// --- lookups ----------------------------------------------------------------------

bool LocManager::Get(int csvLineNo, std::string& output) const {
    // The result tells whether the row exists, not whether it has text: an empty cell still gives
    // true. On a miss the output is cleared so that the caller does not go on showing an earlier
    // text.
    if (csvLineNo < 1 || csvLineNo > rowCount()) {
        output.clear();
        return false;
    }
    output = allText[static_cast<size_t>(csvLineNo - 1)].Get(currentLanguage);
    return true;
}

const std::string& LocManager::Get(int csvLineNo) const {
    if (csvLineNo < 1 || csvLineNo > rowCount()) return kEmpty;
    return allText[static_cast<size_t>(csvLineNo - 1)].Get(currentLanguage);
}

const std::string& LocManager::Get(LocIDs locID) const { return Get(static_cast<int>(locID)); }

const std::string& LocManager::Get(LocIDs locID, LocLanguages language) const {
    const int line = static_cast<int>(locID);
    if (line < 1 || line > rowCount()) return kEmpty;
    return allText[static_cast<size_t>(line - 1)].Get(language);
}

const std::string& LocManager::Get(std::string_view locID) const {
    // A name that ParseLocID does not know ends up as an empty string, just like a number out of
    // range.
    const std::optional<LocIDs> id = ParseLocID(locID);
    return id ? Get(*id) : kEmpty;
}

const std::string& LocManager::Get(std::string_view locID, LocLanguages language) const {
    const std::optional<LocIDs> id = ParseLocID(locID);
    return id ? Get(*id, language) : kEmpty;
}

// --- language ------------------------------------------------------------------------

void LocManager::SetLanguage(LocLanguages language) {
    // Set before the refresh, so that lookups made during it already use the new language. The
    // choice is not stored here; that takes a call to SaveLanguageSelection.
    currentLanguage = language;
    RefreshAllLocalizedText();
}

void LocManager::RefreshAllLocalizedText() {
    // Labels are found by walking down from this object, so a label outside its hierarchy is not
    // refreshed here.
    for (UILocLabelBase* label : gameObject().GetComponentsInChildren<UILocLabelBase>(true)) label->Refresh();
}

void LocManager::SaveLanguageSelection() {
    auto* storage = world().GetService<engine::StorageService>();
    if (!storage) {
        engine::Log::Warning("No key-value store: the language choice is not kept");
        return;
    }
    // The number is stored, not the name, so renumbering LocLanguages would change the meaning of
    // choices already saved.
    storage->store().SetInt(kCurrentLanguageKey, static_cast<std::int64_t>(currentLanguage));
    storage->store().Save();
}

LocLanguages LocManager::LanguageForCode(std::string_view isoLanguage) {
    // The match is exact: "es" gives Spanish, and any other code, even "es-MX", gives English.
    return isoLanguage == "es" ? LocLanguages::Spanish : LocLanguages::English;
}

LocLanguages LocManager::GetInstalledLanguage() {
    return LanguageForCode(engine::platform::CurrentDeviceLocale().language);
}

// --- font overrides -------------------------------------------------------------------

const FontOverrideScriptable* LocManager::GetOverrideFont(const engine::World& world) {
    const LocManager* manager = Of(world);
    if (!manager) return nullptr;
    const auto index = static_cast<size_t>(manager->currentLanguage);
    // The manager keeps ownership; the pointer must not be held past the manager or a reload of
    // the overrides. Null means that the language has no override.
    return index < manager->fontOverrides.size() ? manager->fontOverrides[index].get() : nullptr;
}

std::string LocManager::GetLanguageOverrideFont(const engine::World& world) {
    const FontOverrideScriptable* found = GetOverrideFont(world);
    // An empty path tells the caller that there is no font to swap in.
    return found ? found->font.path() : std::string();
}

std::string LocManager::GetLanguageOverrideTMPFont(const engine::World& world) {
    const FontOverrideScriptable* found = GetOverrideFont(world);
    return found ? found->tmpFont.path() : std::string();
}

// --- the table --------------------------------------------------------------------------

std::optional<std::vector<LocManager::LanguageStrings>> LocManager::ParseLanguageStrings(std::string_view text,
                                                                                       std::string& fatalError) {
    std::string whole(text);
    ReplaceAll(whole, "\r\n", "\n");

    std::vector<LanguageStrings> rows;
    size_t start = 0;
    // The `<=` lets a last line without a line break through. When the text does end with one, an
    // empty line follows and is skipped as blank. `index` counts skipped lines too, so the error
    // message names the line's place in the file, starting at 0.
    for (int index = 0; start <= whole.size(); ++index) {
        size_t end = whole.find('\n', start);
        if (end == std::string::npos) end = whole.size();
        const std::string_view line(whole.data() + start, end - start);
        start = end + 1;

        // Skipped lines add no row, so the numbers used by the lookups count the kept rows and not
        // the lines of the file.
        if (line != " " && IsBlank(line)) continue;
        const size_t firstTab = line.find('\t');
        // The ID column is dropped: "PLAY\tPlay\tJugar" leaves "Play" and "Jugar", which become
        // columns 0 and 1.
        const std::string_view cells = firstTab == std::string_view::npos ? line : line.substr(firstTab + 1);

        LanguageStrings row;
        size_t from = 0;
        // The text behind the last tab is stored before the loop ends, so "Play\t" gives two
        // cells, the second one empty, and passes the column count.
        while (true) {
            const size_t tab = cells.find('\t', from);
            row.strings.emplace_back(cells.substr(from, tab == std::string_view::npos ? cells.npos : tab - from));
            if (tab == std::string_view::npos) break;
            from = tab + 1;
        }
        // One short row rejects the whole table. Surplus cells are accepted, but no language
        // points at them.
        if (static_cast<int>(row.strings.size()) < kLanguageCount) {
            fatalError = fmt::format(
                "Error parsing 'Loc_Strings.csv' line {}: Incorrect number of columns (has {}, expected {}\n{}", index,
                row.strings.size(), kLanguageCount, line);
            return std::nullopt;
        }
        // This has to wait until the lines are split: a real line break put in earlier would cut
        // the row in two.
        for (std::string& cell : row.strings) ReplaceAll(cell, "\\n", "\n");
        rows.push_back(std::move(row));
    }
    return rows;
}

std::vector<LocManager::LanguageStrings> LocManager::GetLanguageStrings(engine::Assets& assets,
                                                                         std::string& fatalError) {
    const std::optional<engine::TextAsset> file = assets.LoadText(locFileName);
    if (!file) {
        fatalError = fmt::format(
            "Could not open CSV file Resources/{}. Re-import it as a text asset (a tab-separated .csv file).",
            locFileName);
        return {};
    }
    std::optional<std::vector<LanguageStrings>> rows = ParseLanguageStrings(file->text, fatalError);
    // An empty result alone does not mean failure, as the file may hold no rows; the caller has to
    // look at fatalError.
    return rows ? std::move(*rows) : std::vector<LanguageStrings>();
}

// --- life ----------------------------------------------------------------------------------

void LocManager::Fail(std::string message) {
    // Logged before the move empties the message. Nothing is thrown, so a caller that must stop
    // has to return by itself.
    engine::Log::Error(message);
    m_fatalError = std::move(message);
}

void LocManager::LoadFontOverrides() {
    // Slots are indexed by the language's value, so the values must run from 0 without gaps.
    fontOverrides.assign(static_cast<size_t>(kLanguageCount), nullptr);
    auto* assets = world().GetService<engine::Assets>();
    std::string missing;
    for (const auto& language : engine::EnumMembersOf<LocLanguages>()) {
        const std::string path = std::string(kFontOverrideFolder) + std::string(language.name) +
                                 std::string(kFontOverrideSuffix);
        std::shared_ptr<const FontOverrideScriptable> found;
        // Absent is a normal case (a language may keep the authored fonts),
        // so look before loading: the loader reports a missing file as an error.
        std::error_code ec;
        // The check adds ".json" while the loader gets the path without it. Passing `ec` turns a
        // file system error into "not found" instead of an exception.
        if (assets && std::filesystem::is_regular_file(assets->root() / (path + ".json"), ec)) {
            if (auto asset = assets->LoadTemplate(path)) found = ReadOverride(*asset);
        }
        fontOverrides[static_cast<size_t>(language.value)] = found;
        // English without an override is taken as normal and left out of the warning.
        if (!found && language.value != LocLanguages::English) missing += ", " + std::string(language.name);
    }
    if (!missing.empty()) engine::Log::Warning("No FontOverride found for " + missing);
}

void LocManager::Awake() {
    LocService* service = LocService::Of(world());
    if (!service) {
        Fail("LocManager needs the world's localisation service (AddLocalisationServices)");
        return;
    }
    // A second manager neither replaces the first nor loads a table, and its recorded error keeps
    // its Start from running.
    if (LocManager* live = service->manager.Get(); live && live != this) {
        Fail("Singleton instance already created");
        return;
    }
    // Registered before loading, so Of finds the manager even if the table then fails to load.
    service->manager = this;

    LoadFontOverrides();
    auto* assets = world().GetService<engine::Assets>();
    if (!assets) {
        Fail(fmt::format("Could not open CSV file Resources/{}: the world has no assets", locFileName));
        return;
    }
    std::string error;
    allText = GetLanguageStrings(*assets, error);
    if (!error.empty()) Fail(std::move(error));
}

void LocManager::Start() {
    if (!m_fatalError.empty()) return;
    auto* storage = world().GetService<engine::StorageService>();
    const bool stored = storage && storage->store().HasKey(kCurrentLanguageKey);
    // The device's language is set first as the fallback; a stored value replaces it only if it is
    // in range. With two languages a stored 1 gives Spanish, while 2 keeps the device's choice.
    // Nothing is written back, so a player who never chose follows the device on each launch.
    currentLanguage = GetInstalledLanguage();
    if (stored) {
        const std::int64_t value = storage->store().GetInt(kCurrentLanguageKey);
        // A value that names no language (an old or foreign write) would show
        // every label as missing; the device's language is the better guess.
        if (value >= 0 && value < kLanguageCount)
            currentLanguage = static_cast<LocLanguages>(value);
        else
            engine::Log::Warningf("The stored language {} is not one of the game's; using the device's", value);
    }
    RefreshAllLocalizedText();
}

void LocManager::OnDestroy() {
    // The identity check keeps a rejected second manager from unregistering the live one when it
    // is destroyed.
    if (LocService* service = LocService::Of(world()); service && service->manager.Get() == this)
        service->manager = nullptr;
}

}  // namespace localisation
