#pragma once
// A localised label: a component next to a piece of UI whose content comes
// from a line of the string table. The base looks the line up, falls back to
// the kind's default for an empty cell, applies the current language's font
// override, fills in the substitution markers [0], [1], ... and hands the
// result to the kind (plain text, rich text, image by language, link by
// language).
//
// Only labels with isTranslated set are ever localised; the others are left
// alone entirely, fonts included. A label initialises itself at creation and
// localises itself on its first frame, and again whenever the world's
// LocManager refreshes every label below it. Code that writes a label's
// content itself (SetTextDirectly) keeps it across language changes until
// SetCSVLineNo hands the label back to the table; the font still follows the
// language.
//
// Main thread only.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Component.h"
#include "localisation/LocIDs.h"

namespace localisation {

class FontOverrideScriptable;

// A template's "csvLineNo": a line number, or the name of a LocIDs member.
struct LocLine {
    std::int32_t value = 1;
};

class UILocLabelBase : public engine::Component {
public:
    static constexpr std::string_view kMissingText = "MISSING!";

    bool isTranslated = false;
    std::int32_t csvLineNo = 1;
    // Element i replaces every "[i]"; empty means no substitution.
    std::vector<std::string> substituteStrings;
    bool setDirectly = false;

    virtual bool IsTextInitialised() const = 0;
    virtual void Init() = 0;
    virtual void SetTextContent(const std::string& text) = 0;
    virtual std::string DefaultText() const { return std::string(kMissingText); }
    // Localises now (see the header comment).
    virtual void Refresh();
    // Null restores the authored look; the base does nothing.
    virtual void OverrideFont(const FontOverrideScriptable* fontOverride);

    void SetCSVLineNo(int csvLine);
    void SetCSVLineNo(LocIDs id) { SetCSVLineNo(static_cast<int>(id)); }
    void SetSubstituteStrings(std::vector<std::string> substitutes, bool refreshText);
    void SetTextDirectly(const std::string& text);
    // Template field: a line number or a LocIDs name.
    void SetCsvLine(LocLine line) { csvLineNo = line.value; }

    // Every "[i]" replaced by substitutes[i], for i in order, on the running
    // text (a substitute holding a later marker is replaced again); markers
    // without an element stay.
    static std::string Substitute(std::string text, const std::vector<std::string>& substitutes);

    void Awake() override;
    void Start() override;

protected:
    // The ICU culture of the world's current language, for upper-casing.
    std::string_view CurrentLocale() const;
    // The fatal set-up error of a text kind without its text component.
    void ReportMissingTextComponent() const;
};

}  // namespace localisation
