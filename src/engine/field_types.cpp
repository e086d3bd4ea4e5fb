/*
 * Converts component fields between three forms: the C++ member, the JSON of scene data and the
 * Value that scripts read and write. Each field type works on an untyped pointer, so it must be
 * paired with the right member; the ScalarFieldType overloads make that choice at compile time.
 * Numbers from both scene data and scripts end in Store, which gives them one set of range rules.
 * Failures travel back as a Status whose text gains the position on the way out. References are
 * resolved through the LoadContext while loading and re-pointed by Remap after a tree is copied.
 */
#include "engine/field_types.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <mutex>
#include <unordered_set>

#include "engine/component.h"

namespace platform {

// References keep the bare pointer, so it must stay valid for good. The set is never emptied, and
// its elements do not move when it grows. Equal labels share one entry, and the lock allows calls
// from several threads.
const char* LoadContext::Intern(const std::string& label) {
    static std::mutex mutex;
    static std::unordered_set<std::string> labels;
    std::lock_guard lock(mutex);
    return labels.insert(label).first->c_str();
}

namespace field_detail {

namespace {

const char* JsonKind(const nlohmann::json& j) {
    switch (j.type()) {
        case nlohmann::json::value_t::null:
            return "null";
        case nlohmann::json::value_t::boolean:
            return "a bool";
        case nlohmann::json::value_t::number_integer:
        case nlohmann::json::value_t::number_unsigned:
            return "an int";
        case nlohmann::json::value_t::number_float:
            return "a float";
        case nlohmann::json::value_t::string:
            return "a string";
        case nlohmann::json::value_t::array:
            return "a list";
        case nlohmann::json::value_t::object:
            return "a record";
        default:
            return "an unreadable value";
    }
}

// A number read into a field of type N: the one conversion, refusing what N cannot hold.
template <typename N>
Status Store(N& out, const Value& v, const char* expected, NonFinite non_finite) {
    // The field is assigned only on success, so a refused number leaves the old value in place.
    Result<N> n = NumberAs<N>(v, expected, non_finite);
    if (n) out = n.value();
    return n.status();
}

template <int N>
Status LoadFloats(float* out, const nlohmann::json& data, const char* what) {
    // The length must match exactly, which also keeps the indexing below in range. An element of
    // the wrong kind is reported as a mismatch of the whole list, while a number that does not fit
    // is reported with its index.
    if (!data.is_array() || data.size() != N) return KindMismatch(what, data);
    for (int i = 0; i < N; ++i) {
        if (!data[i].is_number()) return KindMismatch(what, data);
        if (Status s = Store(out[i], JsonNumber(data[i]), "a number", NonFinite::kRefused); !s)
            return s.Prefixed("[" + std::to_string(i) + "]: ");
    }
    return {};
}

template <int N>
Status WriteFloats(float* out, const Value& v, const char* what) {
    if (!v.IsNumbers() || v.AsNumbers().size() != N)
        return Status::Fail(std::string("expected ") + what + ", got " + v.ToText());
    // All numbers are converted into a buffer first, so a refusal at [2] leaves the field as it
    // was instead of half changed.
    float numbers[N];
    for (int i = 0; i < N; ++i)
        if (Status s = Store(numbers[i], Value(v.AsNumbers()[i]), "a number", NonFinite::kKept); !s)
            return s.Prefixed("[" + std::to_string(i) + "]: ");
    std::copy(numbers, numbers + N, out);
    return {};
}

template <int N>
Value ReadFloats(const float* in) {
    return Value(Value::Numbers(in, in + N));
}

}  // namespace

Status KindMismatch(const char* expected, const nlohmann::json& data) {
    return Status::Fail(std::string("expected ") + expected + ", got " + JsonKind(data));
}

Value JsonNumber(const nlohmann::json& number) {
    // Has to be tested first, because the library's is_number_integer is also true for unsigned
    // numbers. Up to 9223372036854775807 the number stays whole; one more and it becomes a double
    // instead of wrapping to a negative.
    if (number.is_number_unsigned()) {
        const auto u = number.get<std::uint64_t>();
        if (u > static_cast<std::uint64_t>(std::numeric_limits<long long>::max()))
            return Value(static_cast<double>(u));
        return Value(static_cast<long long>(u));
    }
    if (number.is_number_integer()) return Value(number.get<long long>());
    return Value(number.get<double>());
}

Status LoadObjectPath(std::shared_ptr<SceneObject>& out, const nlohmann::json& data, LoadContext& ctx) {
    if (!data.is_string()) return KindMismatch("an object path such as \"/Root/Child\"", data);
    // A path is looked up among the objects of the scene data being read, and a null result
    // becomes the error that quotes it.
    out = ctx.ResolveObject(data.get<std::string>());
    if (!out) return Status::Fail("no object at \"" + data.get<std::string>() + "\" in this file");
    return {};
}

// No object and an object that has left look the same to a script: both read as an empty value.
Value PathValue(const SceneObject* object) {
    return object && !object->hasLeft() ? Value(object->path()) : Value();
}

Status WriteRefRefused() {
    return Status::Fail("references are set in scene data, not by scripts");
}

// Accepts true booleans only. The numbers 0 and 1 are refused from scene data and from scripts.
class BoolType : public FieldType {
public:
    std::string Name() const override { return "bool"; }
    Status Load(void* f, const nlohmann::json& d, LoadContext&, const char*) const override {
        if (!d.is_boolean()) return KindMismatch("a bool", d);
        *static_cast<bool*>(f) = d.get<bool>();
        return {};
    }
    Value Read(const void* f) const override { return Value(*static_cast<const bool*>(f)); }
    Status Write(void* f, const Value& v) const override {
        if (!v.IsBool()) return Status::Fail("expected true or false, got " + v.ToText());
        *static_cast<bool*>(f) = v.AsBool();
        return {};
    }
};

// Scene data has to write the number without a fraction or exponent: 3 loads, but 3.0 is a float
// in JSON and is refused. A whole number too large for an int passes the kind check and is then
// refused by Store.
class IntType : public FieldType {
public:
    std::string Name() const override { return "int"; }
    Status Load(void* f, const nlohmann::json& d, LoadContext&, const char*) const override {
        if (!d.is_number_integer()) return KindMismatch("an int", d);
        return Store(*static_cast<int*>(f), JsonNumber(d), "an int", NonFinite::kRefused);
    }
    Value Read(const void* f) const override { return Value(*static_cast<const int*>(f)); }
    Status Write(void* f, const Value& v) const override {
        return Store(*static_cast<int*>(f), v, "an int", NonFinite::kKept);
    }
};

// Whole numbers are welcome too, so 3 loads as 3.0. Scene data asks for non-finite numbers to be
// refused, while a script's write asks for them to be kept.
class FloatType : public FieldType {
public:
    std::string Name() const override { return "float"; }
    Status Load(void* f, const nlohmann::json& d, LoadContext&, const char*) const override {
        if (!d.is_number()) return KindMismatch("a number", d);
        return Store(*static_cast<float*>(f), JsonNumber(d), "a number", NonFinite::kRefused);
    }
    Value Read(const void* f) const override { return Value(*static_cast<const float*>(f)); }
    Status Write(void* f, const Value& v) const override {
        return Store(*static_cast<float*>(f), v, "a number", NonFinite::kKept);
    }
};

// Converts nothing: a number or a bool is refused, not turned into text.
class StringType : public FieldType {
public:
    std::string Name() const override { return "string"; }
    Status Load(void* f, const nlohmann::json& d, LoadContext&, const char*) const override {
        if (!d.is_string()) return KindMismatch("a string", d);
        *static_cast<std::string*>(f) = d.get<std::string>();
        return {};
    }
    Value Read(const void* f) const override { return Value(*static_cast<const std::string*>(f)); }
    Status Write(void* f, const Value& v) const override {
        if (!v.IsString()) return Status::Fail("expected a string, got " + v.ToText());
        *static_cast<std::string*>(f) = v.AsString();
        return {};
    }
};

// The field takes its kind from the data: 3 stays a whole number, 3.0 becomes a float. Null, lists
// and records are refused on load, whereas a script may store whatever a Value can hold.
class LooseValueType : public FieldType {
public:
    std::string Name() const override { return "value"; }
    Status Load(void* f, const nlohmann::json& d, LoadContext&, const char*) const override {
        Value& v = *static_cast<Value*>(f);
        if (d.is_boolean())
            v = Value(d.get<bool>());
        else if (d.is_number())
            v = JsonNumber(d);
        else if (d.is_string())
            v = Value(d.get<std::string>());
        else
            return KindMismatch("a bool, number or string", d);
        return {};
    }
    Value Read(const void* f) const override { return *static_cast<const Value*>(f); }
    Status Write(void* f, const Value& v) const override {
        *static_cast<Value*>(f) = v;
        return {};
    }
};

// Vectors and colours: N floats in a row.
template <int N>
class FloatsType : public FieldType {
public:
    // Keeps the two pointers without copying the text, so they must outlive the object; the
    // callers below pass string literals.
    FloatsType(const char* name, const char* what) : name_(name), what_(what) {}
    std::string Name() const override { return name_; }
    Status Load(void* f, const nlohmann::json& d, LoadContext&, const char*) const override {
        return LoadFloats<N>(static_cast<float*>(f), d, what_);
    }
    Value Read(const void* f) const override { return ReadFloats<N>(static_cast<const float*>(f)); }
    Status Write(void* f, const Value& v) const override {
        return WriteFloats<N>(static_cast<float*>(f), v, what_);
    }

private:
    const char* name_;
    const char* what_;
};

// FloatsType treats these types as a plain row of floats. Padding or an extra member would make it
// read and write the wrong memory, so a changed layout stops the build here.
static_assert(sizeof(glm::vec2) == 2 * sizeof(float) && sizeof(glm::vec3) == 3 * sizeof(float) &&
              sizeof(glm::vec4) == 4 * sizeof(float) && sizeof(Color) == 4 * sizeof(float));

// The pointer only selects the overload and is not read; FieldTypeOf passes null. The static
// instance is built on first use and lives until the program ends, so its address can be stored in
// field descriptions.
const FieldType& ScalarFieldType(bool*) {
    static const BoolType type;
    return type;
}
const FieldType& ScalarFieldType(int*) {
    static const IntType type;
    return type;
}
const FieldType& ScalarFieldType(float*) {
    static const FloatType type;
    return type;
}
const FieldType& ScalarFieldType(std::string*) {
    static const StringType type;
    return type;
}
const FieldType& ScalarFieldType(glm::vec2*) {
    static const FloatsType<2> type("2-vector", "a list of 2 numbers");
    return type;
}
const FieldType& ScalarFieldType(glm::vec3*) {
    static const FloatsType<3> type("3-vector", "a list of 3 numbers");
    return type;
}
const FieldType& ScalarFieldType(glm::vec4*) {
    static const FloatsType<4> type("4-vector", "a list of 4 numbers");
    return type;
}
const FieldType& ScalarFieldType(Value*) {
    static const LooseValueType type;
    return type;
}
// Uses the same four-float conversion as the 4-vector, but has its own instance so that its name
// and error text speak of a colour.
const FieldType& ScalarFieldType(Color*) {
    static const FloatsType<4> type("colour", "a colour [r, g, b, a] of numbers 0..1");
    return type;
}

// references
Status ObjectRefType::Load(void* field, const nlohmann::json& data, LoadContext& ctx,
                           const char* label) const {
    auto& ref = *static_cast<ObjectRef*>(field);
    if (data.is_null()) {
        // Even an empty reference carries its label, so the error raised on using it can say which
        // field was left unset.
        ref = ObjectRef({}, label);
        return {};
    }
    std::shared_ptr<SceneObject> object;
    // Resolved into a local first, so a path that names nothing leaves the reference unchanged.
    if (Status s = LoadObjectPath(object, data, ctx); !s) return s;
    ref = ObjectRef(object, label);
    return {};
}

Value ObjectRefType::Read(const void* field) const {
    return PathValue(static_cast<const ObjectRef*>(field)->get());
}

// Changes the reference only when its target was part of the copied tree. One that is empty or
// points outside stays as it is, and the label is carried over.
void ObjectRefType::Remap(void* field, const Remapper& r) const {
    auto& ref = *static_cast<ObjectRef*>(field);
    if (SceneObject* o = ref.get())
        if (auto mapped = r.MapObject(o)) ref = ObjectRef(mapped, ref.label());
}

// Null clears the reference. A name that does not resolve leaves it alone and passes on the reason
// given by the context. Templates are not re-pointed by a copy, so the copy names the same one.
Status TemplateRefType::Load(void* field, const nlohmann::json& data, LoadContext& ctx, const char*) const {
    auto& ref = *static_cast<TemplateRef*>(field);
    if (data.is_null()) {
        ref = TemplateRef();
        return {};
    }
    if (!data.is_string()) return KindMismatch("a template name", data);
    Result<TemplateRef> resolved = ctx.ResolveTemplate(data.get<std::string>());
    if (resolved) ref = resolved.value();
    return resolved.status();
}

// Reads as the template's name, not as a path, or as an empty value when unset.
Value TemplateRefType::Read(const void* field) const {
    const auto& ref = *static_cast<const TemplateRef*>(field);
    return ref ? Value(ref.name()) : Value();
}

}  // namespace field_detail

}  // namespace platform
