/*
 * Prints component types from the platform's registry as text: a name line, then indented fields,
 * statics, operations and static operations. An empty name lists the whole registry; otherwise one
 * lookup leads either to that type's block or to an error line with a spelling hint.
 */
#include "app/type_listing.h"

#include <ostream>

#include "base/names.h"
#include "engine/type_registry.h"

namespace {

void ListOne(const platform::ComponentType& type, std::ostream& out) {
    out << type.name() << '\n';
    for (const auto& f : type.fields()) out << "  " << f.name << ": " << f.type->Name() << '\n';
    for (const auto& s : type.statics()) out << "  static " << s.name << ": " << s.type->Name() << '\n';
    for (const auto& op : type.operations())
        out << "  operation " << op.name << " (" << op.arity << (op.arity == 1 ? " argument)" : " arguments)")
            << '\n';
    for (const auto& op : type.staticOperations())
        out << "  static operation " << op.name << " (" << op.arity
            << (op.arity == 1 ? " argument)" : " arguments)") << '\n';
}

}  // namespace

bool ListTypes(const std::string& name, std::ostream& out) {
    const platform::TypeRegistry& types = platform::Types();
    if (name.empty()) {
        for (const auto& t : types.all()) ListOne(*t, out);
        return true;
    }
    const platform::ComponentType* type = types.Find(name);
    if (!type) {
        // The message goes to the same stream as a listing would, so only the false return tells
        // the caller the two apart.
        out << "There is no component type \"" << name << "\"" << platform::DidYouMean(name, types.Names())
            << '\n';
        return false;
    }
    ListOne(*type, out);
    return true;
}
