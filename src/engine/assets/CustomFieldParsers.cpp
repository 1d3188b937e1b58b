/*
 * Keeps one type-erased field parser per C++ type and runs the one that matches a field. Register
 * wraps a typed parser and hands it to Add; Parse and Has both go through Lookup.
 */
#include "engine/assets/CustomFieldParsers.h"

#include <mutex>
#include <unordered_map>

namespace engine {

namespace {
// Written at start-up, read by loads on the asset worker too: guarded.
struct Table {
    std::mutex mutex;
    std::unordered_map<std::type_index, std::shared_ptr<const CustomFieldParsers::Erased>> parsers;
};
// Built on first call, so a registration made during another unit's static initialisation still
// finds a constructed table.
Table& table() {
    static Table t;
    return t;
}
// Returns shared ownership so the lock ends here: a parser can then look up nested types without
// deadlocking, and survives being replaced mid-call.
std::shared_ptr<const CustomFieldParsers::Erased> Lookup(std::type_index type) {
    Table& t = table();
    std::lock_guard lock(t.mutex);
    auto it = t.parsers.find(type);
    return it == t.parsers.end() ? nullptr : it->second;
}
}  // namespace

// A second registration for the same type replaces the first.
void CustomFieldParsers::Add(std::type_index type, Erased parser) {
    Table& t = table();
    std::lock_guard lock(t.mutex);
    t.parsers[type] = std::make_shared<const Erased>(std::move(parser));
}

bool CustomFieldParsers::Has(std::type_index type) {
    return Lookup(type) != nullptr;
}

bool CustomFieldParsers::Parse(std::type_index type, const Json& value, ParseContext& ctx, void* out) {
    auto parser = Lookup(type);
    if (!parser) {
        ctx.Error(std::string("no parser is registered for this field's type (") + type.name() + ")");
        return false;
    }
    return (*parser)(value, ctx, out);
}

}  // namespace engine
