#pragma once
// The string table and the language in use, for one World: the game scene's
// UI root carries it, and every localised label on or below that object is
// re-labelled when the language changes. The game's design calls it a
// singleton (LocManager.instance); here the world's LocService holds the live
// one, and LocManager::Of(world) is the lookup.
//
// At creation it loads the font override of each language and the whole
// table "CSVs/Loc_Strings"; on its first frame it picks the language (the
// value stored under "CurrentLanguage", else the device's language) and
// localises every label below it. Labels made later localise themselves on
// their own first frame.
//
// The table is tab-separated text, one row per line and one column per
// language after the ID column (see ParseLanguageStrings for the exact rules).
// Row k is line k of the file, with blank lines not counted: a blank line
// shifts every later row, and LocIDs assume there is none.
//
// A missing table, a row with too few columns or a second manager in the
// same world are fatal configuration errors: logged with the messages below,
// the manager then answers nothing (fatalError() says why) and the game must
// not run.
//
// Main thread only; after creation the table is read-only.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Component.h"
#include "localisation/LocIDs.h"
#include "localisation/LocLanguages.h"

namespace engine {
class Assets;
class World;
}  // namespace engine

namespace localisation {

class FontOverrideScriptable;

class LocManager : public engine::ComponentT<LocManager> {
    HOPRUN_COMPONENT("LocManager")

public:
    static constexpr std::string_view locFileName = "CSVs/Loc_Strings";
    static constexpr std::string_view kCurrentLanguageKey = "CurrentLanguage";
    static constexpr std::string_view kFontOverrideFolder = "Localisation/";
    static constexpr std::string_view kFontOverrideSuffix = "_FontOverride";

    // One row of the table: one cell per column after the ID column.
    struct LanguageStrings {
        std::vector<std::string> strings;
        // The cell of `language`; "" when the row has no such column.
        const std::string& Get(LocLanguages language) const;
    };

    // LocManager.instance: the world's live manager, or null.
    static LocManager* Of(const engine::World& world);

    // One slot per language, in LocLanguages order; a slot may be empty.
    std::vector<std::shared_ptr<const FontOverrideScriptable>> fontOverrides;
    // The rows in file order: allText[k - 1] is line k.
    std::vector<LanguageStrings> allText;
    LocLanguages currentLanguage = LocLanguages::English;

    // --- lookups --------------------------------------------------------------
    // Row `csvLineNo`'s cell for the current language: true when
    // 1 <= csvLineNo <= the number of rows; otherwise `output` is cleared and
    // the result is false. A row without a column for the current language
    // reads as an empty cell.
    bool Get(int csvLineNo, std::string& output) const;
    // The same cell, or "" when out of range.
    const std::string& Get(int csvLineNo) const;
    const std::string& Get(LocIDs locID) const;
    // Row `locID`'s cell for `language`, whatever the current language is;
    // "" for a line outside the table.
    const std::string& Get(LocIDs locID, LocLanguages language) const;
    // `locID` is the exact (case-sensitive) name of a LocIDs member; a text
    // that names none reads as "".
    const std::string& Get(std::string_view locID) const;
    const std::string& Get(std::string_view locID, LocLanguages language) const;
    // Marks text that is shown untranslated; returns it unchanged.
    static std::string GetLater(std::string input) { return input; }

    // --- language ---------------------------------------------------------------
    // Sets the language and re-labels everything below; does not save it.
    void SetLanguage(LocLanguages language);
    // Refresh() on every localised label on or below this object, inactive
    // ones included, in hierarchy order.
    void RefreshAllLocalizedText();
    // Stores the current language under "CurrentLanguage" and flushes the store.
    void SaveLanguageSelection();
    // The device's language: Spanish for a Spanish device, English otherwise.
    static LocLanguages GetInstalledLanguage();
    // The same mapping for an ISO 639 code ("es" -> Spanish, anything else English).
    static LocLanguages LanguageForCode(std::string_view isoLanguage);

    // --- font overrides ------------------------------------------------------------
    // The current language's override of the world's manager; null when the
    // language has none or there is no manager.
    static const FontOverrideScriptable* GetOverrideFont(const engine::World& world);
    // `font` / `tmpFont` of that override (resource paths); "" without one.
    static std::string GetLanguageOverrideFont(const engine::World& world);
    static std::string GetLanguageOverrideTMPFont(const engine::World& world);

    // --- the table ------------------------------------------------------------------
    // Loads and parses "CSVs/Loc_Strings". On a fatal error the result is
    // empty and `fatalError` holds the message.
    static std::vector<LanguageStrings> GetLanguageStrings(engine::Assets& assets, std::string& fatalError);
    // The table rules:
    // * "\r\n" reads as "\n"; the text is split into lines at "\n".
    // * A line that is empty or only white space is skipped and is not a
    //   row, except a line that is exactly one space, which is a row.
    // * Everything up to and including a line's first tab is its ID and is
    //   dropped; the rest is split at every tab. Fewer columns than languages
    //   is fatal; more are kept and never read.
    // * In a cell, backslash + 'n' becomes a line break; nothing else is escaped.
    // Null on a fatal error, with the message in `fatalError`.
    static std::optional<std::vector<LanguageStrings>> ParseLanguageStrings(std::string_view text,
                                                                            std::string& fatalError);

    // Empty unless creation hit a fatal configuration error.
    const std::string& fatalError() const { return m_fatalError; }
    int rowCount() const { return static_cast<int>(allText.size()); }

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void LoadFontOverrides();
    void Fail(std::string message);

    std::string m_fatalError;
};

}  // namespace localisation
