/*
 * Tells the engine's component registry which fields of the localisation components data can fill
 * and which methods it can bind to. RegisterLocalisationComponents first makes sure LocLine has a
 * parser, then registers each type with its fields and methods. The label kinds share
 * UILocLabelBase, so LabelFields and LabelMethods supply their common part and each kind adds its
 * own extras on top.
 */
#include "localisation/RegisterLocalisationComponents.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/CustomFieldParsers.h"
#include "engine/ui/BindableMethods.h"
#include "localisation/FontOverrideScriptable.h"
#include "localisation/LocManager.h"
#include "localisation/LocNotifier.h"
#include "localisation/LocalisedImageSwitch.h"
#include "localisation/LocalisedURLOpener.h"
#include "localisation/UILocLabelText.h"
#include "localisation/UILocLabelTextMesh.h"

namespace localisation {

namespace {

// Accepts a number such as 12 or the name of a LocIDs member, and stores either as a line number.
// On failure it reports through ctx, returns false and leaves `out` untouched.
bool ParseLocLine(const engine::Json& value, engine::ParseContext& ctx, LocLine& out) {
    if (value.is_number_integer()) {
        const auto line = value.get<std::int64_t>();
        // The value is read as 64 bits so that the range is tested before narrowing: 2147483648 is
        // refused here instead of being changed by the cast below. 0 passes, although table rows
        // count from 1.
        if (line < 0 || line > INT32_MAX) {
            ctx.Error("a line number must be 0 or more");
            return false;
        }
        out.value = static_cast<std::int32_t>(line);
        return true;
    }
    if (value.is_string()) {
        if (const std::optional<LocIDs> id = ParseLocID(value.get_ref<const std::string&>())) {
            out.value = static_cast<std::int32_t>(*id);
            return true;
        }
        ctx.Error("'" + value.get<std::string>() + "' is not a string ID (a LocIDs name, exact case)");
        return false;
    }
    // Reached by the other JSON types, and by fractional numbers such as 1.5, which do not count
    // as integers.
    ctx.Error("expected a line number or a string ID name");
    return false;
}

// The fields and methods every label kind shares.
template <typename T>
engine::ComponentTypeBuilder<T>& LabelFields(engine::ComponentTypeBuilder<T>& type) {
    // The member pointers name UILocLabelBase, so one list serves each label type derived from it.
    // The same builder is returned so that a caller can chain its own fields.
    type.Field("isTranslated", &UILocLabelBase::isTranslated)
        .Field("csvLineNo", &UILocLabelBase::SetCsvLine)
        .Field("substituteStrings", &UILocLabelBase::substituteStrings)
        .Field("setDirectly", &UILocLabelBase::setDirectly);
    return type;
}

template <typename T>
engine::ui::BindableMethods LabelMethods() {
    // SetCSVLineNo is overloaded, so each cast picks one version; both are bound under the same
    // name, one taking an int and the other a LocIDs.
    return std::move(engine::ui::BindableMethods::For<T>()
                         .Method("Refresh", &UILocLabelBase::Refresh)
                         .Method("SetCSVLineNo", static_cast<void (UILocLabelBase::*)(int)>(&UILocLabelBase::SetCSVLineNo))
                         .Method("SetCSVLineNo",
                                 static_cast<void (UILocLabelBase::*)(LocIDs)>(&UILocLabelBase::SetCSVLineNo))
                         .Method("SetTextDirectly", &UILocLabelBase::SetTextDirectly));
}

}  // namespace

void RegisterLocalisationComponents() {
    using engine::ComponentRegistry;
    // Skips the registration when LocLine already has a parser.
    if (!engine::CustomFieldParsers::Has(typeid(LocLine))) engine::CustomFieldParsers::Register<LocLine>(ParseLocLine);

    ComponentRegistry::Register<LocManager>();
    ComponentRegistry::Register<LocNotifier>().Attach(
        engine::ui::BindableMethods::For<LocNotifier>()
            .Method("ChangeToNextLanguage", &LocNotifier::ChangeToNextLanguage)
            .Method("ChangeToPreviousLanguage", &LocNotifier::ChangeToPreviousLanguage)
            .Method("ChangeLanguage", static_cast<void (LocNotifier::*)(bool)>(&LocNotifier::ChangeLanguage))
            .Method("ChangeLanguage", static_cast<void (LocNotifier::*)(int)>(&LocNotifier::ChangeLanguage)));

    ComponentRegistry::Register<FontOverrideScriptable>()
        .Field("font", &FontOverrideScriptable::font)
        .Field("tmpFont", &FontOverrideScriptable::tmpFont)
        .Field("fontSizePercentage", &FontOverrideScriptable::fontSizePercentage)
        .Field("tmpFontSizePercentage", &FontOverrideScriptable::tmpFontSizePercentage);

    {
        // The builder needs a name because LabelFields takes a non-const reference, which a
        // temporary cannot bind to.
        auto text = ComponentRegistry::Register<UILocLabelText>();
        LabelFields(text).Field("forceUpperCase", &UILocLabelText::forceUpperCase).Attach(LabelMethods<UILocLabelText>());
    }
    {
        auto mesh = ComponentRegistry::Register<UILocLabelTextMesh>();
        LabelFields(mesh)
            .Field("forceUpperCase", &UILocLabelTextMesh::forceUpperCase)
            .Attach(LabelMethods<UILocLabelTextMesh>());
    }
    {
        auto image = ComponentRegistry::Register<LocalisedImageSwitch>();
        LabelFields(image).Attach(LabelMethods<LocalisedImageSwitch>());
    }
    {
        auto link = ComponentRegistry::Register<LocalisedURLOpener>();
        LabelFields(link)
            .Field("fallbackUrlToOpen", &LocalisedURLOpener::fallbackUrlToOpen)
            .Attach(std::move(LabelMethods<LocalisedURLOpener>().Method("OpenURL", &LocalisedURLOpener::OpenURL)));
    }
}

}  // namespace localisation
