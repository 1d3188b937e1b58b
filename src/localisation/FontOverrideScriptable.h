#pragma once
// A language's font override: the data asset at
// "Localisation/<Language>_FontOverride", a template whose object carries
// this component. It is read as data (never built into the scene):
// `font` replaces the font of plain localised texts, `tmpFont` that of rich
// texts, and each size is multiplied by its percentage (a factor: 1 keeps
// the authored size, 0.9 makes it a tenth smaller).
#include "engine/assets/AssetRef.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Component.h"
#include "engine/ui/FontLibrary.h"

namespace localisation {

class FontOverrideScriptable : public engine::ComponentT<FontOverrideScriptable> {
    HOPRUN_COMPONENT("FontOverrideScriptable")

public:
    engine::AssetRef<engine::ui::FontAsset> font;
    engine::AssetRef<engine::ui::FontAsset> tmpFont;
    float fontSizePercentage = 1;
    float tmpFontSizePercentage = 1;
};

}  // namespace localisation
