#pragma once
// How a script names objects, components and fields. Every lookup that fails raises a ScriptError
// that says what was not found, with the name probably meant (name_hints.h); an index out of range
// is such an error, never a crash.
//
// PATH   "/Root/Child/..."          the object at that path (kept objects included)
//        "@Type.FIELD"              the object a reference field names: of the type's first live
//                                   instance, or a static holding a component (even one not live)
//        "#Tag" or "#Tag[N]"        the first (or N+1th) live object with that tag, in scene order
//        "@..." and "#..." may go on down by name: "@LevelSelection.levels[2]/lock"
// TARGET "Type"                     its first live instance (and the type's statics)
//        "PATH:Type"                that component on that object
// FIELD  "name", then list indexes and record fields: "LevelThings[1].DropDelay[0]"; a field of
//        the component or a static of its type.

#include <string>
#include <string_view>

#include "engine/engine.h"
#include "engine/field_types.h"
#include "engine/scene_object.h"
#include "engine/type_registry.h"

namespace scenario {

// Starts as a PATH does: with /, @ or #.
bool LooksLikePath(std::string_view text);
platform::SceneObject& ResolveObject(platform::Engine& engine, std::string_view path);

struct Target {
    const platform::ComponentType* type = nullptr;
    platform::Component* component = nullptr;  // none when a bare type has no live instance
};
Target ResolveTarget(platform::Engine& engine, std::string_view text);

// "TARGET.MEMBER" split where the member begins: after the first dot that follows the last colon.
struct MemberPath {
    std::string target;
    std::string member;
};
MemberPath SplitMember(std::string_view text);
// Whether text has a member after its target ("TARGET.NAME"), rather than being a bare TARGET.
bool NamesAMember(std::string_view text);

// A field or static reached from a script: where it lives and what kind it is.
struct FieldSlot {
    const platform::FieldType* type = nullptr;
    void* address = nullptr;
    std::string label;  // "GameManager.LevelThings[1]", for error lines
};
// "TARGET.FIELD".
FieldSlot ResolveField(platform::Engine& engine, std::string_view text);

// The first component of the type on a live object, in scene order, or nullptr.
platform::Component* FirstLiveInstance(const platform::Engine& engine, const platform::ComponentType& type);

// A widget as the player sees it on an object: the object's own or, when it has none, its first
// child's (buttons keep their texts there).
template <typename W>
W* WidgetOf(const platform::SceneObject& object) {
    if (W* w = object.Get<W>()) return w;
    if (!object.children().empty()) return object.children().front()->Get<W>();
    return nullptr;
}

}  // namespace scenario
