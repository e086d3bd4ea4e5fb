#pragma once
// The celebration at a finish: when the bus arrives, the view switches from the driving camera to a
// fixed camera of the scene and the confetti goes off. It reacts once, then switches itself off.

#include "engine/component.h"
#include "engine/ref.h"
#include "engine/type_registry.h"
#include "physics/collider.h"

class ShowConfettis : public platform::Component {
public:
    platform::ObjectRef Particle;     // the celebration effect, shown on arrival
    platform::ObjectRef DriveCamera;  // the driving camera, switched off on arrival
    platform::ObjectRef SceneCamera;  // a fixed camera of the scene, switched on on arrival

    static void Describe(platform::TypeBuilder<ShowConfettis>& t);

protected:
    // A collider tagged "Player": the cameras swap, the effect plays and this object goes off.
    void OnTriggerEntry(platform::Collider& other) override;
};
