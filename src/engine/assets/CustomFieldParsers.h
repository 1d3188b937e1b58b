#pragma once
// Field parsers for value types the engine does not know (animation curves,
// gradients, a game's own small structs). A module registers one per type at
// start-up, before templates load; from then on `.Field("curve", &T::curve)`
// works for members of that type like for any built-in one.
//
//   CustomFieldParsers::Register<AnimationCurve>(
//       [](const Json& value, ParseContext& ctx, AnimationCurve& out) { ...; return ok; });
//
// A parser reports problems with ctx.Error (ctx.Segment to point inside the
// value) and returns false when the value is unusable.
#include <functional>
#include <memory>
#include <typeindex>
#include <utility>

#include "engine/assets/ParseContext.h"

namespace engine {

class CustomFieldParsers {
public:
    using Erased = std::function<bool(const Json& value, ParseContext& ctx, void* out)>;

    template <typename T>
    static void Register(std::function<bool(const Json&, ParseContext&, T&)> parser) {
        Add(typeid(T), [parser = std::move(parser)](const Json& value, ParseContext& ctx, void* out) {
            return parser(value, ctx, *static_cast<T*>(out));
        });
    }

    // Parses into `out` (a T* for the T registered under `type`); reports an
    // error when no parser is registered.
    static bool Parse(std::type_index type, const Json& value, ParseContext& ctx, void* out);
    static bool Has(std::type_index type);

private:
    static void Add(std::type_index type, Erased parser);
};

}  // namespace engine
