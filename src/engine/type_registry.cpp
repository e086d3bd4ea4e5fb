/*
 * Answers lookups about component types and turns script values into C++ arguments. A
 * ComponentType searches its own lists in order and gives back a pointer to the entry, or null
 * when there is none; the registry finds a type by its name or its C++ type. The ArgumentFrom
 * specializations instead throw GameError on a value of the wrong kind, as they return the
 * argument itself and have no empty result.
 */
#include "engine/type_registry.h"

namespace platform {

const FieldInfo* ComponentType::FindField(std::string_view name) const {
    for (const auto& f : fields_)
        if (f.name == name) return &f;
    return nullptr;
}

std::vector<std::string> ComponentType::FieldNames() const {
    std::vector<std::string> names;
    for (const auto& f : fields_) names.push_back(f.name);
    return names;
}

const StaticInfo* ComponentType::FindStatic(std::string_view name) const {
    for (const auto& s : statics_)
        if (s.name == name) return &s;
    return nullptr;
}

// Name and argument count together identify an operation, so one name may stand for several with
// different counts.
const OperationInfo* ComponentType::FindOperation(std::string_view name, std::size_t arity) const {
    for (const auto& op : operations_)
        if (op.name == name && op.arity == arity) return &op;
    return nullptr;
}

const StaticOperationInfo* ComponentType::FindStaticOperation(std::string_view name,
                                                              std::size_t arity) const {
    for (const auto& op : staticOperations_)
        if (op.name == name && op.arity == arity) return &op;
    return nullptr;
}

// Ignores the argument count, so a caller can tell an unknown name from a known one given the
// wrong number of arguments.
bool ComponentType::HasOperationNamed(std::string_view name) const {
    for (const auto& op : operations_)
        if (op.name == name) return true;
    return false;
}

bool ComponentType::HasStaticOperationNamed(std::string_view name) const {
    for (const auto& op : staticOperations_)
        if (op.name == name) return true;
    return false;
}

const ComponentType* TypeRegistry::Find(std::string_view name) const {
    auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : it->second;
}

// In the order of order_, not sorted by name.
std::vector<std::string> TypeRegistry::Names() const {
    std::vector<std::string> names;
    for (const auto& t : order_) names.push_back(t->name());
    return names;
}

const ComponentType* TypeRegistry::Find(const std::type_info& type) const {
    auto it = byType_.find(type);
    return it == byType_.end() ? nullptr : it->second;
}

void TypeRegistry::ResetAllStatics() const {
    // The statics of all types are reset first, so the functions in runResets_ run after them and
    // whatever they set remains.
    for (const auto& t : order_) t->ResetStatics();
    for (const auto& reset : runResets_) reset();
}

TypeRegistry& Types() {
    // Built on the first call, so code that runs during static initialization can already use it,
    // whatever the order of the source files.
    static TypeRegistry registry;
    return registry;
}

namespace {

// Operations take what code hands them as it is, nan included: the operation decides what it means.
template <typename N>
N NumberArgument(const Value& v, const char* expected) {
    // NumberAs returns a failure as a result; it is thrown here because the callers return a plain
    // number.
    Result<N> n = NumberAs<N>(v, expected, NonFinite::kKept);
    if (!n) throw GameError(n.error());
    return n.value();
}

}  // namespace

template <>
int ArgumentFrom<int>(const Value& v) {
    return NumberArgument<int>(v, "an int argument");
}
template <>
long long ArgumentFrom<long long>(const Value& v) {
    return NumberArgument<long long>(v, "an int argument");
}
template <>
float ArgumentFrom<float>(const Value& v) {
    return NumberArgument<float>(v, "a number argument");
}
template <>
double ArgumentFrom<double>(const Value& v) {
    return NumberArgument<double>(v, "a number argument");
}
template <>
bool ArgumentFrom<bool>(const Value& v) {
    // No conversion is tried: a number such as 1 is refused, not read as true.
    if (!v.IsBool()) throw GameError("expected true or false as argument, got " + v.ToText());
    return v.AsBool();
}
template <>
std::string ArgumentFrom<std::string>(const Value& v) {
    // Likewise strict: a number is not turned into its text.
    if (!v.IsString()) throw GameError("expected a string argument, got " + v.ToText());
    return v.AsString();
}

}  // namespace platform
