/*
 * Lets templates set an Animator's controller, speed and update mode, and lets component fields
 * hold an AnimationCurve. The curve parser leaves the reading to AnimationCurve::FromJson and
 * passes its message on through the parse context.
 */
#include "engine/anim/AnimComponents.h"

#include <span>

#include "engine/anim/AnimationCurve.h"
#include "engine/anim/Animator.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/CustomFieldParsers.h"
#include "engine/assets/EnumMembers.h"

namespace engine {

// Found by argument-dependent lookup when templates read "updateMode".
inline std::span<const EnumMember<Animator::UpdateMode>> EnumMembers(Animator::UpdateMode) {
    // Static, because the returned span only points at the array and must outlive the call.
    static constexpr EnumMember<Animator::UpdateMode> kMembers[] = {
        {Animator::UpdateMode::Normal, "Normal"},
        {Animator::UpdateMode::UnscaledTime, "UnscaledTime"},
    };
    return kMembers;
}

void RegisterAnimComponents() {
    // Keeps a repeated call from registering the curve parser a second time.
    if (!CustomFieldParsers::Has(typeid(AnimationCurve))) {
        CustomFieldParsers::Register<AnimationCurve>(
            [](const Json& value, ParseContext& ctx, AnimationCurve& out) {
                std::string error;
                auto curve = AnimationCurve::FromJson(value, &error);
                // On failure `out` keeps the value it had.
                if (!curve) {
                    ctx.Error("not a curve: " + error);
                    return false;
                }
                out = std::move(*curve);
                return true;
            });
    }
    ComponentRegistry::Register<Animator>("Animator")
        .AssetPathField("controller", &Animator::controllerPath, {".json"})
        .Field("speed", &Animator::speed)
        .Field("updateMode", &Animator::updateMode);
}

}  // namespace engine
