#pragma once
// The kinds of value a component field can hold, and how each is read from scene data, shown to and
// set by scenario scripts, walked into (lists, records, references) and re-pointed when an object
// tree is copied from a template.
//
// Field kinds: bool, int, float, string, glm::vec2/3/4, Color, ObjectRef, ComponentRef<T>,
// TemplateRef, std::vector of any of these, records (structs with a static
// Describe(RecordBuilder<T>&)), and std::shared_ptr<T> of a component (the statics that name a
// registered manager).

#include <functional>
#include <glm/glm.hpp>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <type_traits>
#include <vector>

#include "base/names.h"
#include "base/result.h"
#include "engine/ref.h"
#include "engine/scene_object.h"
#include "engine/value.h"

namespace platform {

class Component;

// An RGBA colour, each channel 0..1.
struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    bool operator==(const Color&) const = default;
};

// What a field needs while its scene is being read: objects by path within the file, templates by name.
class LoadContext {
public:
    virtual ~LoadContext() = default;
    virtual std::shared_ptr<SceneObject> ResolveObject(const std::string& path) = 0;
    // The template, or why there is none to be had ("no template named ...", or its own error).
    virtual Result<TemplateRef> ResolveTemplate(const std::string& name) = 0;
    // Keeps a label alive for the life of the program, for the references that carry it.
    static const char* Intern(const std::string& label);
};

// Where each object of a copied tree went, so references inside the copy point into the copy.
class Remapper {
public:
    virtual ~Remapper() = default;
    virtual std::shared_ptr<SceneObject> MapObject(SceneObject* original) const = 0;
    virtual std::shared_ptr<Component> MapComponent(Component* original) const = 0;
};

class RecordType;

class FieldType {
public:
    virtual ~FieldType() = default;
    // "int", "list of float", "LeveleData", "scene object".
    virtual std::string Name() const = 0;
    // Fill the field from scene data.
    virtual Status Load(void* field, const nlohmann::json& data, LoadContext& ctx,
                        const char* label) const = 0;
    // The field as a script value (references read as their object's path, or none).
    virtual Value Read(const void* field) const = 0;
    // Set the field from a script value.
    virtual Status Write(void* field, const Value& value) const = 0;

    // Lists.
    virtual const FieldType* Element() const { return nullptr; }
    virtual std::size_t Size(const void*) const { return 0; }
    virtual void* At(void*, std::size_t) const { return nullptr; }
    // Records.
    virtual const RecordType* Record() const { return nullptr; }
    // References: the scene object the field names, if any.
    virtual SceneObject* Referenced(const void*) const { return nullptr; }
    // Copies: point references at the copied objects.
    virtual void Remap(void*, const Remapper&) const {}
    // References: name the field they sit in, for the error raised when they name nothing.
    virtual void SetLabel(void*, const char*) const {}
};

struct RecordField {
    std::string name;
    const FieldType* type;
    std::function<void*(void*)> address;
};

class RecordType {
public:
    const std::string& name() const { return name_; }
    const std::vector<RecordField>& fields() const { return fields_; }
    std::vector<std::string> FieldNames() const {
        std::vector<std::string> names;
        for (const auto& f : fields_) names.push_back(f.name);
        return names;
    }
    const RecordField* Find(std::string_view name) const {
        for (const auto& f : fields_)
            if (f.name == name) return &f;
        return nullptr;
    }

private:
    template <typename T>
    friend class RecordBuilder;
    std::string name_;
    std::vector<RecordField> fields_;
};

template <typename T>
class RecordBuilder {
public:
    explicit RecordBuilder(RecordType& type) : type_(type) {}
    RecordBuilder& Name(const char* name) {
        type_.name_ = name;
        return *this;
    }
    template <typename F>
    RecordBuilder& Field(const char* name, F T::*member);

private:
    RecordType& type_;
};

template <typename T>
const FieldType& FieldTypeOf();

namespace field_detail {

// "expected EXPECTED, got a string".
Status KindMismatch(const char* expected, const nlohmann::json& data);
// A number of scene data as a value: a whole number, or a float (also for a whole number beyond a
// long long, which no field takes).
Value JsonNumber(const nlohmann::json& number);
Status LoadObjectPath(std::shared_ptr<SceneObject>& out, const nlohmann::json& data, LoadContext& ctx);
Value PathValue(const SceneObject* object);
Status WriteRefRefused();

template <typename T>
struct IsVector : std::false_type {};
template <typename E>
struct IsVector<std::vector<E>> : std::true_type {};
template <typename T>
struct IsComponentRef : std::false_type {};
template <typename C>
struct IsComponentRef<ComponentRef<C>> : std::true_type {};
template <typename T>
struct IsSharedComponent : std::false_type {};
template <typename C>
struct IsSharedComponent<std::shared_ptr<C>> : std::is_base_of<Component, C> {};
template <typename T, typename = void>
struct IsRecord : std::false_type {};
template <typename T>
struct IsRecord<T, std::void_t<decltype(T::Describe(std::declval<RecordBuilder<T>&>()))>> : std::true_type {};

// Scalars and vectors; a field of any other kind does not compile.
const FieldType& ScalarFieldType(bool*);
const FieldType& ScalarFieldType(int*);
const FieldType& ScalarFieldType(float*);
const FieldType& ScalarFieldType(std::string*);
const FieldType& ScalarFieldType(glm::vec2*);
const FieldType& ScalarFieldType(glm::vec3*);
const FieldType& ScalarFieldType(glm::vec4*);
const FieldType& ScalarFieldType(Color*);
// A loose value (bool, number or string), for arguments written in scene data.
const FieldType& ScalarFieldType(Value*);

template <typename E>
class ListType : public FieldType {
public:
    std::string Name() const override { return "list of " + FieldTypeOf<E>().Name(); }
    Status Load(void* field, const nlohmann::json& data, LoadContext& ctx, const char* label) const override {
        if (!data.is_array()) return KindMismatch("a list", data);
        auto& list = *static_cast<std::vector<E>*>(field);
        list.assign(data.size(), E{});
        for (std::size_t i = 0; i < data.size(); ++i) {
            const std::string element_label = std::string(label ? label : "") + "[" + std::to_string(i) + "]";
            if (Status s = FieldTypeOf<E>().Load(&list[i], data[i], ctx, LoadContext::Intern(element_label));
                !s)
                return s.Prefixed("[" + std::to_string(i) + "]: ");
        }
        return {};
    }
    Value Read(const void* field) const override {
        const auto& list = *static_cast<const std::vector<E>*>(field);
        // Lists of numbers read as a vector; other lists by their length.
        if constexpr (std::is_arithmetic_v<E> && !std::is_same_v<E, bool>) {
            Value::Numbers n(list.begin(), list.end());
            return Value(std::move(n));
        } else {
            return Value(static_cast<long long>(list.size()));
        }
    }
    Status Write(void*, const Value&) const override {
        return Status::Fail("a whole list cannot be set; set its entries");
    }
    const FieldType* Element() const override { return &FieldTypeOf<E>(); }
    std::size_t Size(const void* field) const override {
        return static_cast<const std::vector<E>*>(field)->size();
    }
    void* At(void* field, std::size_t i) const override { return &(*static_cast<std::vector<E>*>(field))[i]; }
    void Remap(void* field, const Remapper& r) const override {
        for (auto& e : *static_cast<std::vector<E>*>(field)) FieldTypeOf<E>().Remap(&e, r);
    }
    void SetLabel(void* field, const char* label) const override {
        auto& list = *static_cast<std::vector<E>*>(field);
        for (std::size_t i = 0; i < list.size(); ++i)
            FieldTypeOf<E>().SetLabel(
                &list[i], LoadContext::Intern(std::string(label) + "[" + std::to_string(i) + "]"));
    }
};

class ObjectRefType : public FieldType {
public:
    std::string Name() const override { return "scene object"; }
    Status Load(void* field, const nlohmann::json& data, LoadContext& ctx, const char* label) const override;
    Value Read(const void* field) const override;
    Status Write(void*, const Value&) const override { return WriteRefRefused(); }
    SceneObject* Referenced(const void* field) const override {
        return static_cast<const ObjectRef*>(field)->get();
    }
    void Remap(void* field, const Remapper& r) const override;
    void SetLabel(void* field, const char* label) const override {
        static_cast<ObjectRef*>(field)->SetLabel(label);
    }
};

template <typename C>
class ComponentRefType : public FieldType {
public:
    std::string Name() const override { return ComponentTypeNameOf(typeid(C)) + " component"; }
    Status Load(void* field, const nlohmann::json& data, LoadContext& ctx, const char* label) const override {
        auto& ref = *static_cast<ComponentRef<C>*>(field);
        if (data.is_null()) {
            ref = ComponentRef<C>({}, label);
            return {};
        }
        std::shared_ptr<SceneObject> object;
        if (Status s = LoadObjectPath(object, data, ctx); !s) return s;
        auto component = object->GetShared<C>();
        if (!component)
            return Status::Fail("\"" + object->path() + "\" has no " + ComponentTypeNameOf(typeid(C)) +
                                " component");
        ref = ComponentRef<C>(component, label);
        return {};
    }
    Value Read(const void* field) const override {
        const C* c = static_cast<const ComponentRef<C>*>(field)->get();
        return PathValue(c ? c->objectOrNull() : nullptr);
    }
    Status Write(void*, const Value&) const override { return WriteRefRefused(); }
    SceneObject* Referenced(const void* field) const override {
        const C* c = static_cast<const ComponentRef<C>*>(field)->get();
        return c ? c->objectOrNull() : nullptr;
    }
    void Remap(void* field, const Remapper& r) const override {
        auto& ref = *static_cast<ComponentRef<C>*>(field);
        if (C* c = ref.get())
            if (auto mapped = std::dynamic_pointer_cast<C>(r.MapComponent(c)))
                ref = ComponentRef<C>(mapped, ref.label());
    }
    void SetLabel(void* field, const char* label) const override {
        static_cast<ComponentRef<C>*>(field)->SetLabel(label);
    }
};

// A static that names a registered component; it keeps the component readable after its scene is gone.
template <typename C>
class SharedComponentType : public FieldType {
public:
    std::string Name() const override { return ComponentTypeNameOf(typeid(C)) + " instance"; }
    Status Load(void*, const nlohmann::json&, LoadContext&, const char*) const override {
        return Status::Fail("an instance is registered by the game, not set in scene data");
    }
    Value Read(const void* field) const override {
        const auto& p = *static_cast<const std::shared_ptr<C>*>(field);
        return p ? PathValue(p->objectOrNull()) : Value();
    }
    Status Write(void*, const Value&) const override { return WriteRefRefused(); }
    SceneObject* Referenced(const void* field) const override {
        const auto& p = *static_cast<const std::shared_ptr<C>*>(field);
        return p ? p->objectOrNull() : nullptr;
    }
};

class TemplateRefType : public FieldType {
public:
    std::string Name() const override { return "template"; }
    Status Load(void* field, const nlohmann::json& data, LoadContext& ctx, const char* label) const override;
    Value Read(const void* field) const override;
    Status Write(void*, const Value&) const override { return WriteRefRefused(); }
};

template <typename T>
class RecordFieldType : public FieldType {
public:
    RecordFieldType() {
        RecordBuilder<T> b(record_);
        T::Describe(b);
    }
    std::string Name() const override { return record_.name(); }
    Status Load(void* field, const nlohmann::json& data, LoadContext& ctx, const char* label) const override {
        if (!data.is_object()) return KindMismatch("a record", data);
        for (auto it = data.begin(); it != data.end(); ++it) {
            const RecordField* f = record_.Find(it.key());
            if (!f)
                return Status::Fail("unknown field \"" + it.key() + "\" of " + record_.name() +
                                    DidYouMean(it.key(), record_.FieldNames()));
            const std::string sub = std::string(label ? label : "") + "." + f->name;
            if (Status s = f->type->Load(f->address(field), it.value(), ctx, LoadContext::Intern(sub)); !s)
                return s.Prefixed(f->name + ": ");
        }
        return {};
    }
    Value Read(const void*) const override { return Value(record_.name()); }
    Status Write(void*, const Value&) const override {
        return Status::Fail("a whole record cannot be set; set its fields");
    }
    const RecordType* Record() const override { return &record_; }
    void Remap(void* field, const Remapper& r) const override {
        for (const auto& f : record_.fields()) f.type->Remap(f.address(field), r);
    }
    void SetLabel(void* field, const char* label) const override {
        for (const auto& f : record_.fields())
            f.type->SetLabel(f.address(field), LoadContext::Intern(std::string(label) + "." + f.name));
    }

private:
    RecordType record_;
};

}  // namespace field_detail

template <typename T>
const FieldType& FieldTypeOf() {
    using namespace field_detail;
    if constexpr (IsVector<T>::value) {
        static const ListType<typename T::value_type> type;
        return type;
    } else if constexpr (std::is_same_v<T, ObjectRef>) {
        static const ObjectRefType type;
        return type;
    } else if constexpr (IsComponentRef<T>::value) {
        static const ComponentRefType<std::remove_cvref_t<decltype(*std::declval<T>())>> type;
        return type;
    } else if constexpr (IsSharedComponent<T>::value) {
        static const SharedComponentType<typename T::element_type> type;
        return type;
    } else if constexpr (std::is_same_v<T, TemplateRef>) {
        static const TemplateRefType type;
        return type;
    } else if constexpr (IsRecord<T>::value) {
        static const RecordFieldType<T> type;
        return type;
    } else {
        return ScalarFieldType(static_cast<T*>(nullptr));
    }
}

template <typename T>
template <typename F>
RecordBuilder<T>& RecordBuilder<T>::Field(const char* name, F T::*member) {
    type_.fields_.push_back({name, &FieldTypeOf<F>(), [member](void* record) -> void* {
                                 return &(static_cast<T*>(record)->*member);
                             }});
    return *this;
}

}  // namespace platform
