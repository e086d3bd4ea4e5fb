#pragma once
// A hint zone on the road: while the bus drives through it, the level controller's left or right
// turn picture is shown.

#include "engine/component.h"
#include "engine/type_registry.h"
#include "physics/collider.h"

class TrigerStayScriptSignals : public platform::Component {
public:
    bool isLeft = false;   // true shows GameManager.LeftImage, false RightImage
    bool isRight = false;  // set in the scene, read by no operation
    // The error of the bus entering in a scene without a level controller.
    static constexpr const char* kNoController = "no GameManager in the scene for the turn pictures";

    static void Describe(platform::TypeBuilder<TrigerStayScriptSignals>& t);

protected:
    // A collider tagged "Player": the picture of this zone's side shown.
    void OnTriggerEntry(platform::Collider& other) override;
    // A collider tagged "Player": the same picture hidden.
    void OnTriggerLeave(platform::Collider& other) override;

private:
    void ShowPicture(const platform::Collider& other, bool shown) const;
};
