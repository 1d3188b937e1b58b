#pragma once
// Sets one field of a component the way a template does: through the field's
// registration, from its JSON value, before the component wakes. For fields
// a template sets and game code only reads (the character's hearts).
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/ComponentRegistry.h"

namespace leveltest {

inline void SetTemplateField(engine::Component& component, std::string_view field,
                             const engine::Json& value) {
    const auto type = engine::ComponentRegistry::Find(component.TypeName());
    const engine::FieldBinding* binding = type ? type->FindField(field) : nullptr;
    ASSERT_NE(binding, nullptr) << component.TypeName() << " has no template field '" << field << "'";
    std::vector<engine::AssetError> errors;
    engine::ParseContext ctx("test template", errors);
    engine::ComponentSpec spec;
    ASSERT_TRUE(binding->parse(value, ctx, spec)) << "'" << field << "' does not take " << value.dump();
    for (const auto& apply : spec.values) apply(component);
}

}  // namespace leveltest
