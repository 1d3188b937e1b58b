/*
 * Registers the physics components' fields and a parser for layer masks. The parser accepts an
 * integer as raw bits, a string as one layer, or an array whose entries are combined. Names are
 * resolved through a copy of the layer table held by the parser, and problems are reported through
 * the parse context with a false result.
 */
#include "engine/physics/PhysicsComponents.h"

#include <cstdint>
#include <string>

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/CustomFieldParsers.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CapsuleCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/physics/Rigidbody2D.h"

namespace engine {

namespace {

// One entry of a mask list: a layer name, "*", or an index 0..31.
bool ReadLayer(const Json& entry, ParseContext& ctx, const PhysicsLayers& layers, LayerMask& mask) {
    if (entry.is_string()) {
        const auto& name = entry.get_ref<const std::string&>();
        if (name == "*") {
            // Sets all 32 bits; entries that follow can only add to the mask, so the result stays
            // full.
            mask = LayerMask::Everything();
            return true;
        }
        const int layer = layers.NameToLayer(name);
        if (layer < 0) {
            // Lists the named layers in the error, so a misspelt name can be corrected from the
            // message alone.
            std::string known;
            for (int i = 0; i < PhysicsLayers::kCount; ++i) {
                if (layers.LayerToName(i).empty()) continue;
                known += known.empty() ? "" : ", ";
                known += layers.LayerToName(i);
            }
            ctx.Error("no layer is named '" + name + "' (layers: " + known + ")");
            return false;
        }
        mask = mask | LayerMask::Layer(layer);
        return true;
    }
    if (entry.is_number_integer()) {
        const auto layer = entry.get<std::int64_t>();
        // Checked at 64 bits, before narrowing to int, so a huge number cannot wrap into a valid
        // index.
        if (layer < 0 || layer >= PhysicsLayers::kCount) {
            ctx.Error("layer " + std::to_string(layer) + " is outside 0..31");
            return false;
        }
        mask = mask | LayerMask::Layer(static_cast<int>(layer));
        return true;
    }
    ctx.Error("expected a layer name or index");
    return false;
}

// Adds the fields shared by all colliders, then returns the builder so the caller can chain the
// type's own.
template <typename T>
ComponentTypeBuilder<T> RegisterCollider(std::string_view name) {
    auto builder = ComponentRegistry::Register<T>(name);
    builder.Field("offset", &Collider2D::offset).Field("isTrigger", &Collider2D::isTrigger);
    return builder;
}

}  // namespace

void RegisterPhysicsComponents(const PhysicsLayers& layers) {
    // The lambda captures the table by value, so it does not depend on the caller's object staying
    // alive. Later changes to that object are not seen until this function is called again.
    CustomFieldParsers::Register<LayerMask>([layers](const Json& value, ParseContext& ctx, LayerMask& out) {
        // A bare integer is a set of bits, but inside a list it is an index: 3 means layers 0 and
        // 1, while [3] means layer 3, whose bit is 8.
        if (value.is_number_integer()) {
            const auto bits = value.get<std::int64_t>();
            // Without the upper bound the cast would wrap: 4294967296 would become an empty mask.
            if (bits < 0 || bits > 0xFFFFFFFFll) {
                ctx.Error("a layer mask's bits must be within 0..4294967295");
                return false;
            }
            out = LayerMask(static_cast<std::uint32_t>(bits));
            return true;
        }
        LayerMask mask;
        if (value.is_string()) {
            if (!ReadLayer(value, ctx, layers, mask)) return false;
            out = mask;
            return true;
        }
        if (!value.is_array()) {
            ctx.Error("expected a list of layer names, e.g. [\"Platform\", \"Ground\"]");
            return false;
        }
        bool ok = true;
        for (size_t i = 0; i < value.size(); ++i) {
            ParseContext::Segment at(ctx, i);
            // ReadLayer stands before `&& ok` so that it still runs after a failure and every bad
            // entry is reported in one pass.
            ok = ReadLayer(value[i], ctx, layers, mask) && ok;
        }
        // On failure `out` keeps its earlier value. An empty list succeeds and gives the empty
        // mask.
        if (ok) out = mask;
        return ok;
    });

    ComponentRegistry::Register<Rigidbody2D>("Rigidbody2D")
        .Field("bodyType", &Rigidbody2D::bodyType)
        .Field("gravityScale", &Rigidbody2D::gravityScale)
        .Field("mass", &Rigidbody2D::mass)
        .Field("freezeRotation", &Rigidbody2D::freezeRotation)
        .Field("velocity", &Rigidbody2D::SetVelocity)
        .Field("angularVelocity", &Rigidbody2D::SetAngularVelocity);
    RegisterCollider<BoxCollider2D>("BoxCollider2D").Field("size", &BoxCollider2D::size);
    RegisterCollider<CircleCollider2D>("CircleCollider2D").Field("radius", &CircleCollider2D::radius);
    RegisterCollider<CapsuleCollider2D>("CapsuleCollider2D")
        .Field("size", &CapsuleCollider2D::size)
        .Field("direction", &CapsuleCollider2D::direction);
    RegisterCollider<PolygonCollider2D>("PolygonCollider2D").Field("points", &PolygonCollider2D::points);
}

}  // namespace engine
