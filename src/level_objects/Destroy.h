#pragma once
// A short-lived pop-up: each copy of a template carrying it removes itself `Delay` seconds after
// its first frame.

#include "engine/component.h"
#include "engine/routine.h"
#include "engine/type_registry.h"

class Destroy : public platform::Component {
public:
    float Delay = 0;  // seconds each copy lives

    static void Describe(platform::TypeBuilder<Destroy>& t);

protected:
    // Starts the copy's countdown.
    void OnFirstFrame() override;

private:
    platform::Routine DestroyCanvas();
};
