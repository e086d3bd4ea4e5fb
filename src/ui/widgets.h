#pragma once
// The engine's own components: user-interface widgets that hold the state a renderer draws, the
// look of visible objects, animators, sound sources and materials (colliders, included here, are
// in collider.h). Scene data sets their fields; game code reads and writes them; the window draws
// them.

#include <glm/glm.hpp>
#include <initializer_list>
#include <map>
#include <string>
#include <vector>

#include "base/fresh_on_copy.h"
#include "engine/binding_call.h"
#include "engine/component.h"
#include "engine/field_types.h"
#include "engine/type_registry.h"

namespace platform {

// A line of text on screen.
class Text : public Component {
public:
    std::string text;
    Color color{0, 0, 0, 1};
    int fontSize = 14;
    // Where the lines sit across the widget: "left", "center" or "right".
    std::string alignment = "center";

    static void Describe(TypeBuilder<Text>& t);
};

// A number kept within 0..1 however it is set: by scene data, a script or game code. A value
// that is not a number reads as 0.
class UnitFloat {
public:
    UnitFloat(float value = 0) { Set(value); }
    float value() const { return value_; }
    void Set(float value);

private:
    float value_ = 0;
};

// How scene data and scripts read and set a UnitFloat field: as a number, clamped on the way in.
const FieldType& ScalarFieldType(UnitFloat*);

// A picture on screen, tinted by color and drawn up to fillAmount (0..1) of its length.
class Image : public Component {
public:
    std::string picture;
    Color color;
    // The way a partial fill grows: "horizontal" from the left edge, "vertical" from the bottom.
    std::string fillDirection = "horizontal";

    float fillAmount() const { return fillAmount_.value(); }
    // Set how much of the picture is drawn, kept within 0..1.
    void SetFillAmount(float amount) { fillAmount_.Set(amount); }

    static void Describe(TypeBuilder<Image>& t);

private:
    UnitFloat fillAmount_ = 1;  // the field "fillAmount" of scene data and scripts
};

// A control the player presses; a press calls its bindings in order.
class Button : public Component {
public:
    bool interactable = true;
    std::vector<ClickBinding> onClick;

    // Press as the player would: only when live, enabled and interactable. Returns why not, or empty.
    // A press that its own bindings come back to, directly or through other buttons, is refused
    // with a GameError: it would press again without end.
    std::string Press();

    static void Describe(TypeBuilder<Button>& t);

private:
    FreshOnCopy<bool> pressing_;  // its bindings are being called
};

// Fades a widget and everything under it.
class CanvasGroup : public Component {
public:
    float alpha = 1;

    static void Describe(TypeBuilder<CanvasGroup>& t);
};

// The root of a screen's widgets; higher sort orders are drawn in front.
class Canvas : public Component {
public:
    int sortOrder = 0;
    glm::vec2 referenceResolution{1280, 720};

    static void Describe(TypeBuilder<Canvas>& t);
};

// Where a widget sits on its canvas, in reference-resolution pixels: anchor (0,0 bottom left,
// 1,1 top right), offset from the anchor, and size.
class RectLayout : public Component {
public:
    glm::vec2 anchor{0.5f, 0.5f};
    glm::vec2 position{0, 0};
    glm::vec2 size{100, 30};

    static void Describe(TypeBuilder<RectLayout>& t);
};

// Plays animation states by name and remembers the current one.
class Animator : public Component {
public:
    std::string state;  // the state playing now; the scene may give a starting one

    // Play a state by name. A disabled animator still records it: the enabled flag stops drawing,
    // not the memory of what is playing.
    void Play(std::string state_name);

    static void Describe(TypeBuilder<Animator>& t);
};

// A sound that can be played; counts its plays.
class SoundSource : public Component {
public:
    std::string clip;

    // Play the clip once.
    void Play();
    // Plays so far; scripts read it as the operation "plays".
    int plays() const { return plays_; }

    static void Describe(TypeBuilder<SoundSource>& t);

private:
    int plays_ = 0;
};

// A material: texture offsets by property name ("_MainTex") shared by everything drawn with it.
class Material : public Component {
public:
    std::string texture;

    // The offset of a texture property; (0, 0) until one is set.
    glm::vec2 TextureOffset(const std::string& property) const;
    void SetTextureOffset(const std::string& property, const glm::vec2& offset);

    static void Describe(TypeBuilder<Material>& t);

private:
    std::map<std::string, glm::vec2> offsets_;
};

// How a visible object is drawn: a primitive shape ("box", "cylinder", "sphere", "capsule",
// "plane") of a colour, sized by the object's scale.
class Shape : public Component {
public:
    std::string shape = "box";
    Color color{0.8f, 0.8f, 0.8f, 1};

    static void Describe(TypeBuilder<Shape>& t);
};

// Register the widget and look component types, with Camera and Model (camera.h).
void RegisterUiTypes(TypeRegistry& registry);

}  // namespace platform
