#pragma once
// The registry of component types: each type declares its public fields, statics and operations
// once, and the scene loader, button bindings, delayed calls and the scenario runner all work from
// that one declaration.
//
//     void GameManager::Describe(platform::TypeBuilder<GameManager>& t) {
//         t.Field("Instruction", &GameManager::Instruction)
//          .Static("LevelCheck", &GameManager::LevelCheck)
//          .Operation("OnPause", &GameManager::OnPause)
//          .OnNewRun([] { GameManager::LevelCheck = 0; });
//     }
//
// Records (plain structs inside fields, such as a level's data) declare their fields the same way
// with a static Describe(RecordBuilder<T>&).

#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <tuple>
#include <typeindex>
#include <utility>
#include <vector>

#include "base/result.h"
#include "engine/field_types.h"
#include "engine/value.h"

namespace platform {

class Component;

struct FieldInfo {
    std::string name;
    const FieldType* type;
    std::function<void*(Component&)> address;
    const char* label;  // "Type.field", named by the errors of a reference that names nothing
};

struct StaticInfo {
    std::string name;
    const FieldType* type;
    void* address;
};

struct OperationInfo {
    std::string name;
    std::size_t arity;
    std::function<Value(Component&, const std::vector<Value>&)> call;
};

struct StaticOperationInfo {
    std::string name;
    std::size_t arity;
    std::function<Value(const std::vector<Value>&)> call;
};

class ComponentType {
public:
    const std::string& name() const { return name_; }
    const std::vector<FieldInfo>& fields() const { return fields_; }
    const std::vector<StaticInfo>& statics() const { return statics_; }
    const std::vector<OperationInfo>& operations() const { return operations_; }
    const std::vector<StaticOperationInfo>& staticOperations() const { return staticOperations_; }
    const FieldInfo* FindField(std::string_view name) const;
    std::vector<std::string> FieldNames() const;
    const StaticInfo* FindStatic(std::string_view name) const;
    // The operation of that name taking that many arguments, or nullptr.
    const OperationInfo* FindOperation(std::string_view name, std::size_t arity) const;
    const StaticOperationInfo* FindStaticOperation(std::string_view name, std::size_t arity) const;
    bool HasOperationNamed(std::string_view name) const;
    bool HasStaticOperationNamed(std::string_view name) const;

    // Whether a component's values as loaded from scene data keep every rule of the type.
    Status Check(const Component& c) const {
        for (const auto& check : checks_)
            if (Status s = check(c); !s) return s;
        return {};
    }

    std::shared_ptr<Component> Create() const { return create_(); }
    std::shared_ptr<Component> Copy(const Component& original) const { return copy_(original); }
    bool Is(const Component& c) const { return isInstance_(c); }
    // Return every static of the type to its value at program start.
    void ResetStatics() const {
        for (const auto& reset : resets_) reset();
    }

private:
    template <typename T>
    friend class TypeBuilder;
    friend class TypeRegistry;

    std::string name_;
    std::vector<FieldInfo> fields_;
    std::vector<StaticInfo> statics_;
    std::vector<OperationInfo> operations_;
    std::vector<StaticOperationInfo> staticOperations_;
    std::vector<std::function<void()>> resets_;
    std::vector<std::function<Status(const Component&)>> checks_;
    std::function<std::shared_ptr<Component>()> create_;
    std::function<std::shared_ptr<Component>(const Component&)> copy_;
    std::function<bool(const Component&)> isInstance_;
};

// Turns a script value into an operation's argument; a GameError says why it cannot.
template <typename A>
A ArgumentFrom(const Value& v);
template <>
int ArgumentFrom<int>(const Value& v);
template <>
long long ArgumentFrom<long long>(const Value& v);
template <>
float ArgumentFrom<float>(const Value& v);
template <>
double ArgumentFrom<double>(const Value& v);
template <>
bool ArgumentFrom<bool>(const Value& v);
template <>
std::string ArgumentFrom<std::string>(const Value& v);

template <typename T>
class TypeBuilder {
public:
    explicit TypeBuilder(ComponentType& type) : type_(type) {}

    // A public field filled from scene data and readable by scenarios.
    template <typename C, typename F>
    TypeBuilder& Field(const char* name, F C::*member) {
        static_assert(std::is_base_of_v<C, T>);
        type_.fields_.push_back({name, &FieldTypeOf<F>(),
                                 [member](Component& c) -> void* { return &(static_cast<T&>(c).*member); },
                                 LoadContext::Intern(type_.name_ + "." + name)});
        return *this;
    }
    // A static of the class, readable and settable by scenarios.
    template <typename F>
    TypeBuilder& Static(const char* name, F* address) {
        type_.statics_.push_back({name, &FieldTypeOf<F>(), address});
        return *this;
    }
    // An operation that buttons, delayed calls and scenarios call by name.
    template <typename C, typename R, typename... A>
    TypeBuilder& Operation(const char* name, R (C::*fn)(A...)) {
        static_assert(std::is_base_of_v<C, T>);
        type_.operations_.push_back({name, sizeof...(A), [fn](Component& c, const std::vector<Value>& args) {
                                         return Invoke(static_cast<T&>(c), fn, args,
                                                       std::index_sequence_for<A...>{});
                                     }});
        return *this;
    }
    template <typename C, typename R, typename... A>
    TypeBuilder& Operation(const char* name, R (C::*fn)(A...) const) {
        static_assert(std::is_base_of_v<C, T>);
        type_.operations_.push_back({name, sizeof...(A), [fn](Component& c, const std::vector<Value>& args) {
                                         return Invoke(static_cast<const T&>(c), fn, args,
                                                       std::index_sequence_for<A...>{});
                                     }});
        return *this;
    }
    template <typename R, typename... A>
    TypeBuilder& StaticOperation(const char* name, R (*fn)(A...)) {
        type_.staticOperations_.push_back({name, sizeof...(A), [fn](const std::vector<Value>& args) {
                                               return InvokeStatic(fn, args, std::index_sequence_for<A...>{});
                                           }});
        return *this;
    }
    // A rule the loaded values must keep (a shape name from a fixed set); fails with what is wrong.
    // A scene whose component breaks it does not load.
    TypeBuilder& Check(std::function<Status(const T&)> check) {
        type_.checks_.push_back([check](const Component& c) { return check(static_cast<const T&>(c)); });
        return *this;
    }
    // Runs when a new run starts (a fresh engine): put the statics back to their start values.
    TypeBuilder& OnNewRun(std::function<void()> reset) {
        type_.resets_.push_back(std::move(reset));
        return *this;
    }

private:
    template <typename Obj, typename Fn, std::size_t... I>
    static Value Invoke(Obj& obj, Fn fn, const std::vector<Value>& args, std::index_sequence<I...>) {
        using Traits = MemberTraits<Fn>;
        if constexpr (std::is_void_v<typename Traits::Result>) {
            (obj.*fn)(ArgumentFrom<std::decay_t<std::tuple_element_t<I, typename Traits::Args>>>(args[I])...);
            return Value();
        } else {
            return ToValue((obj.*fn)(
                ArgumentFrom<std::decay_t<std::tuple_element_t<I, typename Traits::Args>>>(args[I])...));
        }
    }
    template <typename R, typename... A, std::size_t... I>
    static Value InvokeStatic(R (*fn)(A...), const std::vector<Value>& args, std::index_sequence<I...>) {
        if constexpr (std::is_void_v<R>) {
            fn(ArgumentFrom<std::decay_t<A>>(args[I])...);
            return Value();
        } else {
            return ToValue(fn(ArgumentFrom<std::decay_t<A>>(args[I])...));
        }
    }
    template <typename Fn>
    struct MemberTraits;
    template <typename C, typename R, typename... A>
    struct MemberTraits<R (C::*)(A...)> {
        using Result = R;
        using Args = std::tuple<A...>;
    };
    template <typename C, typename R, typename... A>
    struct MemberTraits<R (C::*)(A...) const> {
        using Result = R;
        using Args = std::tuple<A...>;
    };
    template <typename R>
    static Value ToValue(const R& r) {
        if constexpr (std::is_same_v<R, bool> || std::is_integral_v<R> || std::is_floating_point_v<R> ||
                      std::is_same_v<R, std::string>)
            return Value(r);
        else
            return Value();
    }

    ComponentType& type_;
};

// Every component type of the program, by name.
class TypeRegistry {
public:
    template <typename T>
    void Add(const char* name) {
        if (byType_.count(typeid(T))) return;
        auto type = std::make_unique<ComponentType>();
        type->name_ = name;
        type->create_ = [] { return std::make_shared<T>(); };
        type->copy_ = [](const Component& c) { return std::make_shared<T>(static_cast<const T&>(c)); };
        type->isInstance_ = [](const Component& c) { return dynamic_cast<const T*>(&c) != nullptr; };
        TypeBuilder<T> builder(*type);
        T::Describe(builder);
        byType_[typeid(T)] = type.get();
        byName_[name] = type.get();
        order_.push_back(std::move(type));
    }

    const ComponentType* Find(std::string_view name) const;
    std::vector<std::string> Names() const;
    const ComponentType* Find(const std::type_info& type) const;
    // The type of T; a GameError when T was never registered.
    template <typename T>
    const ComponentType& Of() const {
        if (const ComponentType* type = Find(typeid(T))) return *type;
        throw GameError(std::string("component type ") + typeid(T).name() + " is not registered");
    }
    const std::vector<std::unique_ptr<ComponentType>>& all() const { return order_; }
    // A new run: every registered static back to its start value.
    void ResetAllStatics() const;
    // Statics of classes that are not components (the profile's last instance) go back too.
    void AddRunReset(std::function<void()> reset) { runResets_.push_back(std::move(reset)); }

private:
    std::map<std::type_index, const ComponentType*> byType_;
    std::map<std::string, const ComponentType*, std::less<>> byName_;
    std::vector<std::unique_ptr<ComponentType>> order_;
    std::vector<std::function<void()>> runResets_;
};

// The program's registry. Filled once at start-up by SetUpGame() (src/setup/game_setup.h).
TypeRegistry& Types();

}  // namespace platform
