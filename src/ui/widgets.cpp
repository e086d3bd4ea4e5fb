/*
 * Ties the widget and look components to scene data and scripts: each Describe names the fields
 * and operations of its type, and RegisterUiTypes enters the types in the registry. A fill amount
 * is clamped in UnitFloat::Set whether it comes through UnitFloatType or Image::SetFillAmount.
 * Button::Press is where game code gets called, under a flag that stops a press from nesting in
 * itself. The other components mostly hold state for others to read.
 */
#include "ui/widgets.h"

#include "base/error.h"
#include "base/names.h"
#include "base/scoped_value.h"
#include "engine/engine.h"
#include "ui/camera.h"
#include "ui/touch_area.h"

namespace platform {

namespace {

// A number field whose every write, from scene data or a script, goes through UnitFloat::Set.
class UnitFloatType : public FieldType {
public:
    std::string Name() const override { return "number 0..1"; }
    // The float type does the parsing, and its failure returns before Set, so bad data leaves the
    // field as it was. A number out of range is no failure: 1.5 loads as 1.
    Status Load(void* field, const nlohmann::json& data, LoadContext& ctx, const char* label) const override {
        float number = 0;
        if (Status s = FieldTypeOf<float>().Load(&number, data, ctx, label); !s) return s;
        static_cast<UnitFloat*>(field)->Set(number);
        return {};
    }
    Value Read(const void* field) const override {
        return Value(static_cast<const UnitFloat*>(field)->value());
    }
    // Goes by way of a plain float for the same reason as Load: the field changes only once the
    // value has converted.
    Status Write(void* field, const Value& value) const override {
        float number = 0;
        if (Status s = FieldTypeOf<float>().Write(&number, value); !s) return s;
        static_cast<UnitFloat*>(field)->Set(number);
        return {};
    }
};

}  // namespace

// For example, -0.2 becomes 0, 0.4 stays and 3 becomes 1.
void UnitFloat::Set(float value) {
    // Written so that a value that is not a number fails the first test and becomes 0.
    if (!(value >= 0))
        value_ = 0;
    else
        value_ = value > 1 ? 1 : value;
}

// The unnamed pointer only picks this overload by its type and is never read. The static instance
// lives on after the call, so the returned reference stays valid.
const FieldType& ScalarFieldType(UnitFloat*) {
    static const UnitFloatType type;
    return type;
}

void Text::Describe(TypeBuilder<Text>& t) {
    t.Field("text", &Text::text)
        .Field("color", &Text::color)
        .Field("fontSize", &Text::fontSize)
        .Field("alignment", &Text::alignment)
        .Check([](const Text& text) {
            return ChoiceError("alignment", text.alignment, {"left", "center", "right"});
        });
}

// The field "fillAmount" is bound to the private UnitFloat itself, not to a bare float, so scene
// data cannot get round the clamp.
void Image::Describe(TypeBuilder<Image>& t) {
    t.Field("picture", &Image::picture)
        .Field("color", &Image::color)
        .Field("fillAmount", &Image::fillAmount_)
        .Field("fillDirection", &Image::fillDirection)
        .Operation("SetFillAmount", &Image::SetFillAmount)
        .Check([](const Image& image) {
            return ChoiceError("fill direction", image.fillDirection, {"horizontal", "vertical"});
        });
}

// The tests run from the object down to the button's own switch, and the first that fails gives
// the reason. Only a nested press throws; the other refusals are plain return values.
std::string Button::Press() {
    if (!objectOrNull() || !objectOrNull()->live()) return "not live";
    if (!enabled()) return "disabled";
    if (!interactable) return "not interactable";
    if (pressing_.value)
        throw GameError(LogName() + " is already being pressed: its click bindings came back to it");
    // Cleared at the end of the scope even if a binding throws, so one failed press does not block
    // the next.
    const ScopedValue<bool> pressing(pressing_.value, true);
    CallBindings(*this, onClick, "click binding");
    return {};
}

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

// Any name is taken as it is; an unknown state is not refused here.
void Animator::Play(std::string state_name) {
    state = std::move(state_name);
}

void Animator::Describe(TypeBuilder<Animator>& t) {
    t.Field("state", &Animator::state).Operation("Play", &Animator::Play);
}

// Only the count changes here; the clip is neither read nor checked, so an empty one counts too.
void SoundSource::Play() {
    ++plays_;
}

void SoundSource::Describe(TypeBuilder<SoundSource>& t) {
    t.Field("clip", &SoundSource::clip)
        .Operation("Play", &SoundSource::Play)
        .Operation("plays", &SoundSource::plays);
}

// Looks up with find, since indexing the map would insert an entry and is not allowed in a const
// method.
glm::vec2 Material::TextureOffset(const std::string& property) const {
    auto it = offsets_.find(property);
    return it == offsets_.end() ? glm::vec2(0) : it->second;
}

void Material::SetTextureOffset(const std::string& property, const glm::vec2& offset) {
    offsets_[property] = offset;
}

void Material::Describe(TypeBuilder<Material>& t) {
    t.Field("texture", &Material::texture);
}

void Shape::Describe(TypeBuilder<Shape>& t) {
    t.Field("shape", &Shape::shape).Field("color", &Shape::color).Check([](const Shape& s) {
        return ShapeNameError(s.shape, {"box", "cylinder", "sphere", "capsule", "plane"});
    });
}

// The string, not the C++ class name, is what a type is registered under, so renaming a class
// leaves it unchanged.
void RegisterUiTypes(TypeRegistry& registry) {
    registry.Add<Text>("Text");
    registry.Add<Image>("Image");
    registry.Add<Button>("Button");
    registry.Add<TouchArea>("TouchArea");
    registry.Add<CanvasGroup>("CanvasGroup");
    registry.Add<Canvas>("Canvas");
    registry.Add<RectLayout>("RectLayout");
    registry.Add<Animator>("Animator");
    registry.Add<SoundSource>("SoundSource");
    registry.Add<Material>("Material");
    registry.Add<Shape>("Shape");
    registry.Add<Camera>("Camera");
    registry.Add<Model>("Model");
}

}  // namespace platform
