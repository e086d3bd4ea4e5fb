/*
 * Describes the fields and operations of the interface, sound, material and shape components to
 * the type registry, and holds the little behaviour they have. A button's press checks that the
 * button can be used and then runs its click bindings in order, each in its own guarded call.
 * RegisterPlatformTypes registers these components and then calls the functions that add the
 * physics, vehicle, ad, minimap and timeline types.
 */
#include "platform/widgets.h"

#include "platform/ad_objects.h"
#include "platform/binding_call.h"
#include "platform/engine.h"
#include "platform/error.h"
#include "platform/minimap.h"
#include "platform/physics_world.h"
#include "platform/timeline_player.h"
#include "platform/vehicle.h"

namespace platform {

namespace {

// A number field whose every write, from scene data or a script, goes through UnitFloat::Set.
class UnitFloatType : public FieldType {
public:
    std::string Name() const override { return "number 0..1"; }
    std::string Load(void* field, const nlohmann::json& data, LoadContext& ctx,
                     const char* label) const override {
        // Reading is left to the plain float type, whose error is passed on. The field is set only
        // after that succeeded, so bad data leaves its old value.
        float number = 0;
        if (std::string err = FieldTypeOf<float>().Load(&number, data, ctx, label); !err.empty()) return err;
        static_cast<UnitFloat*>(field)->Set(number);
        return {};
    }
    Value Read(const void* field) const override {
        return Value(static_cast<const UnitFloat*>(field)->value());
    }
    std::string Write(void* field, const Value& value) const override {
        float number = 0;
        if (std::string err = FieldTypeOf<float>().Write(&number, value); !err.empty()) return err;
        static_cast<UnitFloat*>(field)->Set(number);
        return {};
    }
};

}  // namespace

// Keeps the value within 0 to 1, so readers need no check of their own: 1.5 is stored as 1 and
// -0.2 as 0.
void UnitFloat::Set(float value) {
    // Written so that a value that is not a number fails the first test and becomes 0.
    if (!(value >= 0))
        value_ = 0;
    else
        value_ = value > 1 ? 1 : value;
}

// The pointer only selects the overload by its type and is not read; all fields of this type share
// the one instance.
const FieldType& ScalarFieldType(UnitFloat*) {
    static const UnitFloatType type;
    return type;
}

void Text::Describe(TypeBuilder<Text>& t) {
    t.Field("text", &Text::text).Field("color", &Text::color).Field("fontSize", &Text::fontSize);
}

void Image::Describe(TypeBuilder<Image>& t) {
    t.Field("picture", &Image::picture)
        .Field("color", &Image::color)
        .Field("fillAmount", &Image::fillAmount_)
        .Operation("SetFillAmount", &Image::SetFillAmount);
}

void ClickBinding::Describe(RecordBuilder<ClickBinding>& r) {
    r.Name("ClickBinding")
        .Field("object", &ClickBinding::object)
        .Field("component", &ClickBinding::component)
        .Field("operation", &ClickBinding::operation)
        .Field("args", &ClickBinding::args);
}

void CallBindings(Component& caller, std::vector<ClickBinding> bindings, const char* what) {
    // A binding may load another scene at once, which lets go of the caller and of its list (the
    // list is a copy for that reason).
    const std::shared_ptr<Component> held = caller.shared_from_this();
    // Taken before the first binding runs, so later rounds need not ask the caller, which may have
    // lost its scene by then.
    Engine& e = caller.engine();
    for (const ClickBinding& b : bindings) {
        // Names the call for the guard, for example "click binding Animator.Play".
        const std::string call = std::string(what) + " " + b.component + "." + b.operation;
        e.Guard(&caller, call.c_str(), [&] { CallBinding(e, b); });
    }
}

// Returns why the press was refused, or an empty string once the bindings have been run. Empty
// does not say that each binding succeeded, as their results are not looked at here. The object is
// tested for null before it is asked whether it is live.
std::string Button::Press() {
    if (!objectOrNull() || !objectOrNull()->live()) return "not live";
    if (!enabled()) return "disabled";
    if (!interactable) return "not interactable";
    CallBindings(*this, onClick, "click binding");
    return {};
}

// Press is an operation too, so scene data can name it in a binding and have one button press
// another.
void Button::Describe(TypeBuilder<Button>& t) {
    t.Field("interactable", &Button::interactable)
        .Field("onClick", &Button::onClick)
        .Operation("Press", &Button::Press);
}

void CanvasGroup::Describe(TypeBuilder<CanvasGroup>& t) {
    t.Field("alpha", &CanvasGroup::alpha);
}

void Canvas::Describe(TypeBuilder<Canvas>& t) {
    t.Field("sortOrder", &Canvas::sortOrder).Field("referenceResolution", &Canvas::referenceResolution);
}

void RectLayout::Describe(TypeBuilder<RectLayout>& t) {
    t.Field("anchor", &RectLayout::anchor)
        .Field("position", &RectLayout::position)
        .Field("size", &RectLayout::size);
}

// Records the name as it is given, without checking that such a state exists.
void Animator::Play(std::string state_name) {
    state = std::move(state_name);
}

void Animator::Describe(TypeBuilder<Animator>& t) {
    t.Field("state", &Animator::state).Operation("Play", &Animator::Play);
}

// Counts the request. The operation "plays" gives scripts the count.
void SoundSource::Play() {
    ++plays_;
}

void SoundSource::Describe(TypeBuilder<SoundSource>& t) {
    t.Field("clip", &SoundSource::clip)
        .Operation("Play", &SoundSource::Play)
        .Operation("plays", &SoundSource::plays);
}

// Looks the property up with find, so asking for one that was never set adds no entry and gives
// (0, 0).
glm::vec2 Material::TextureOffset(const std::string& property) const {
    auto it = offsets_.find(property);
    return it == offsets_.end() ? glm::vec2(0) : it->second;
}

void Material::SetTextureOffset(const std::string& property, const glm::vec2& offset) {
    // Adds the property on its first use and overwrites its offset after that.
    offsets_[property] = offset;
}

// Only the texture is a field; offsets are set from code and are not part of what is described
// here.
void Material::Describe(TypeBuilder<Material>& t) {
    t.Field("texture", &Material::texture);
}

// Empty when the name is allowed. The list for the message is built during the search and is
// complete only if nothing matched: "cone" against box and sphere gives: shape "cone" is not one
// of box, sphere. Case counts, so "Box" is refused.
std::string ShapeNameError(const std::string& name, std::initializer_list<const char*> allowed) {
    std::string list;
    for (const char* a : allowed) {
        if (name == a) return {};
        list += std::string(list.empty() ? "" : ", ") + a;
    }
    return "shape \"" + name + "\" is not one of " + list;
}

void Shape::Describe(TypeBuilder<Shape>& t) {
    t.Field("shape", &Shape::shape).Field("color", &Shape::color).Check([](const Shape& s) {
        return ShapeNameError(s.shape, {"box", "cylinder", "sphere", "capsule", "plane"});
    });
}

void RegisterPlatformTypes(TypeRegistry& registry) {
    registry.Add<Text>("Text");
    registry.Add<Image>("Image");
    registry.Add<Button>("Button");
    registry.Add<CanvasGroup>("CanvasGroup");
    registry.Add<Canvas>("Canvas");
    registry.Add<RectLayout>("RectLayout");
    registry.Add<Animator>("Animator");
    registry.Add<SoundSource>("SoundSource");
    registry.Add<Material>("Material");
    registry.Add<Shape>("Shape");
    // The types from here on are added by functions of their own, so a new one among them needs no
    // change here.
    RegisterPhysicsTypes(registry);
    RegisterVehicleTypes(registry);
    RegisterAdTypes(registry);
    RegisterMinimapTypes(registry);
    RegisterTimelineTypes(registry);
}

}  // namespace platform
