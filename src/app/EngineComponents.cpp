/*
 * Ties the engine's drawing and physics components to the field names that templates use, and
 * teaches the template reader two field types, Sprite and LayerMask. Both public functions first
 * run a shared one-time step that installs the two parsers, so either may be called first. The
 * parsers report problems through the ParseContext, return false on failure and leave the output
 * untouched in that case. Layer names are looked up in a table that is loaded when the first name
 * is met and kept for the rest of the process.
 */
#include "app/EngineComponents.h"

#include <mutex>
#include <span>

#include "app/GameApp.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/CustomFieldParsers.h"
#include "engine/assets/EnumMembers.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CapsuleCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Camera.h"
#include "engine/render/QuadRenderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"

namespace engine {

// Found by argument-dependent lookup when templates read these choices.
inline std::span<const EnumMember<RigidbodyType2D>> EnumMembers(RigidbodyType2D) {
    // Static storage is required: the returned span only points at this array, so a plain local
    // would leave it dangling.
    static constexpr EnumMember<RigidbodyType2D> kMembers[] = {
        {RigidbodyType2D::Dynamic, "Dynamic"},
        {RigidbodyType2D::Kinematic, "Kinematic"},
        {RigidbodyType2D::Static, "Static"},
    };
    return kMembers;
}

inline std::span<const EnumMember<CapsuleDirection2D>> EnumMembers(CapsuleDirection2D) {
    // The strings are the spellings accepted in templates, so changing one breaks the templates
    // that use it.
    static constexpr EnumMember<CapsuleDirection2D> kMembers[] = {
        {CapsuleDirection2D::Vertical, "Vertical"},
        {CapsuleDirection2D::Horizontal, "Horizontal"},
    };
    return kMembers;
}

}  // namespace engine

namespace app {
namespace {

using engine::Json;
using engine::ParseContext;

// Accepts the short form (a path string) or the object form. The object form is built in a local
// sprite and goes through all its keys even after an error, so one run lists several mistakes at
// once.
bool ParseSprite(const Json& value, ParseContext& ctx, engine::Sprite& out) {
    if (value.is_string()) {
        auto path = ctx.ReadAssetPath(value, engine::Sprite::AssetExtensions());
        if (!path) return false;
        out = engine::Sprite(*path);
        return true;
    }
    if (!value.is_object()) {
        ctx.Error("expected a sprite: an art path, or {\"path\", \"pivot\", \"pixelsPerUnit\", \"rect\"}");
        return false;
    }
    engine::Sprite sprite;
    bool ok = true;
    bool havePath = false;
    for (const auto& [key, field] : value.items()) {
        if (engine::IsCommentKey(key)) continue;
        // Lives until the end of this iteration, so errors raised by the branches below are
        // reported while this key is the current segment.
        ParseContext::Segment at(ctx, key);
        if (key == "path") {
            auto path = ctx.ReadAssetPath(field, engine::Sprite::AssetExtensions());
            havePath = path.has_value();
            if (path) sprite.path = *path;
            ok = ok && havePath;
        } else if (key == "pivot") {
            engine::Vec2 pivot;
            if (engine::FieldCodec<engine::Vec2>::Parse(field, ctx, pivot))
                sprite.pivot = pivot;
            else
                ok = false;
        } else if (key == "pixelsPerUnit") {
            // Parsing straight into the sprite is harmless because it is a local: a bad value
            // never reaches `out`. Zero and negative values are refused separately, as they parse
            // well as numbers.
            if (!engine::FieldCodec<float>::Parse(field, ctx, sprite.pixelsPerUnit)) {
                ok = false;
            } else if (sprite.pixelsPerUnit <= 0) {
                ctx.Error("pixelsPerUnit must be above 0");
                ok = false;
            }
        } else if (key == "rect") {
            std::vector<float> r;
            if (!engine::FieldCodec<std::vector<float>>::Parse(field, ctx, r) || r.size() != 4) {
                // The size message is for lists of the wrong length, such as [0, 0, 64]. A list
                // that fails to parse yet left four values in `r` gets no second message here.
                if (r.size() != 4) ctx.Error("expected [x, y, width, height] in art pixels");
                ok = false;
            } else {
                sprite.rect = engine::Rect{r[0], r[1], r[2], r[3]};
            }
        } else {
            ctx.Error("unknown field '" + key + "' of a sprite (path, pivot, pixelsPerUnit, rect)");
            ok = false;
        }
    }
    // Tests for the key as well as the flag: a 'path' that is present but unreadable has already
    // made `ok` false above, so only a missing one is reported here.
    if (!havePath && !value.contains("path")) {
        ctx.Error("a sprite needs its 'path'");
        ok = false;
    }
    // Written only when each field was good, so a caller never sees a half-read sprite.
    if (ok) out = sprite;
    return ok;
}

// The project's layer names, read once from the asset root's layers file.
const engine::PhysicsLayers& ProjectLayers() {
    // A function-local static is initialised once, even when several threads arrive together, and
    // the reference returned stays valid until the process ends.
    static const engine::PhysicsLayers layers =
        engine::PhysicsLayers::LoadFromFile(ResolveAssetDir("") / "Physics" / "layers.json");
    return layers;
}

// Turns a list such as ["Platform", 3] into one mask by or-ing a bit per entry. Bad entries are
// reported and skipped so that the rest are still looked at, but a single one makes the whole
// parse fail. An empty list is accepted and gives a default-built mask.
bool ParseLayerMask(const Json& value, ParseContext& ctx, engine::LayerMask& out) {
    if (value.is_string() && value.get_ref<const std::string&>() == "Everything") {
        out = engine::LayerMask::Everything();
        return true;
    }
    if (!value.is_array()) {
        ctx.Error("expected a list of layer names (Physics/layers.json) or numbers, or \"Everything\"");
        return false;
    }
    engine::LayerMask mask;
    bool ok = true;
    for (size_t i = 0; i < value.size(); ++i) {
        ParseContext::Segment at(ctx, i);
        const Json& item = value[i];
        // Stays -1 for an entry that is neither a whole number nor a string, so such entries fall
        // into the range error below. An unknown name has its own message and skips that one.
        int layer = -1;
        if (item.is_number_integer()) {
            layer = item.get<int>();
        } else if (item.is_string()) {
            layer = ProjectLayers().NameToLayer(item.get_ref<const std::string&>());
            if (layer < 0) {
                ctx.Error("unknown layer '" + item.get<std::string>() + "' (see Physics/layers.json)");
                ok = false;
                continue;
            }
        }
        // Keeps the number inside the table before it becomes a mask bit: 31 passes, 32 and -2 are
        // reported.
        if (layer < 0 || layer >= engine::PhysicsLayers::kCount) {
            ctx.Error("expected a layer name or a layer number from 0 to 31");
            ok = false;
            continue;
        }
        mask = mask | engine::LayerMask::Layer(layer);
    }
    if (ok) out = mask;
    return ok;
}

// Shared by both registration functions, so the parsers are installed once whichever is called
// first.
std::once_flag g_parsersOnce;

void RegisterFieldParsers() {
    std::call_once(g_parsersOnce, [] {
        // A parser that is already registered for the type is kept, not replaced.
        if (!engine::CustomFieldParsers::Has(typeid(engine::Sprite)))
            engine::CustomFieldParsers::Register<engine::Sprite>(ParseSprite);
        if (!engine::CustomFieldParsers::Has(typeid(engine::LayerMask)))
            engine::CustomFieldParsers::Register<engine::LayerMask>(ParseLayerMask);
    });
}

}  // namespace

void RegisterDrawingComponents() {
    // Has to come before the registrations: two of the components below have a Sprite field.
    RegisterFieldParsers();
    using engine::ComponentRegistry;
    ComponentRegistry::Register<engine::Camera>("Camera")
        .Field("orthographicSize", &engine::Camera::orthographicSize)
        .Field("depth", &engine::Camera::depth)
        .Field("backgroundColor", &engine::Camera::backgroundColor);
    ComponentRegistry::Register<engine::SpriteRenderer>("SpriteRenderer")
        .Field("sprite", &engine::SpriteRenderer::sprite)
        .Field("color", &engine::SpriteRenderer::color)
        .Field("flipX", &engine::SpriteRenderer::flipX)
        .Field("flipY", &engine::SpriteRenderer::flipY)
        .Field("sortingLayerName", &engine::SpriteRenderer::sortingLayerName)
        .Field("sortingOrder", &engine::SpriteRenderer::sortingOrder);
    ComponentRegistry::Register<engine::QuadRenderer>("QuadRenderer")
        .Field("sprite", &engine::QuadRenderer::sprite)
        .Field("size", &engine::QuadRenderer::size)
        .Field("pivot", &engine::QuadRenderer::pivot)
        .Field("color", &engine::QuadRenderer::color)
        .Field("sortingLayerName", &engine::QuadRenderer::sortingLayerName)
        .Field("sortingOrder", &engine::QuadRenderer::sortingOrder);
}

void RegisterPhysicsComponents() {
    // Repeated here so that this function does not depend on RegisterDrawingComponents having run;
    // the once-flag makes the second call do nothing.
    RegisterFieldParsers();
    using engine::ComponentRegistry;
    ComponentRegistry::Register<engine::Rigidbody2D>("Rigidbody2D")
        .Field("bodyType", &engine::Rigidbody2D::bodyType)
        .Field("gravityScale", &engine::Rigidbody2D::gravityScale)
        .Field("mass", &engine::Rigidbody2D::mass)
        .Field("freezeRotation", &engine::Rigidbody2D::freezeRotation);
    // The colliders are bound to setters instead of plain members, so a value from a template goes
    // through the same code as a change made at run time.
    ComponentRegistry::Register<engine::BoxCollider2D>("BoxCollider2D")
        .Field("isTrigger", &engine::BoxCollider2D::SetIsTrigger)
        .Field("offset", &engine::BoxCollider2D::SetOffset)
        .Field("size", &engine::BoxCollider2D::SetSize);
    ComponentRegistry::Register<engine::CircleCollider2D>("CircleCollider2D")
        .Field("isTrigger", &engine::CircleCollider2D::SetIsTrigger)
        .Field("offset", &engine::CircleCollider2D::SetOffset)
        .Field("radius", &engine::CircleCollider2D::SetRadius);
    ComponentRegistry::Register<engine::CapsuleCollider2D>("CapsuleCollider2D")
        .Field("isTrigger", &engine::CapsuleCollider2D::SetIsTrigger)
        .Field("offset", &engine::CapsuleCollider2D::SetOffset)
        .Field("size", &engine::CapsuleCollider2D::SetSize)
        .Field("direction", &engine::CapsuleCollider2D::SetDirection);
    ComponentRegistry::Register<engine::PolygonCollider2D>("PolygonCollider2D")
        .Field("isTrigger", &engine::PolygonCollider2D::SetIsTrigger)
        .Field("offset", &engine::PolygonCollider2D::SetOffset)
        .Field("points", &engine::PolygonCollider2D::SetPoints);
}

}  // namespace app
