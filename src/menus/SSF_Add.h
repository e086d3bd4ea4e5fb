#pragma once
// Placed in the scenes: makes the fader object from its template when the scene is created,
// unless one already exists (it is kept across loads, so only the first such scene makes it).

#include "engine/component.h"
#include "engine/ref.h"
#include "engine/type_registry.h"

class SSF_Add : public platform::Component {
public:
    // The template of the fader object ("SceneFader").
    platform::TemplateRef SSFTemplate;

    static void Describe(platform::TypeBuilder<SSF_Add>& t);

protected:
    // Copies SSFTemplate at the world origin, unrotated, when no object is tagged "SceneFader".
    void OnCreated() override;
};
