#pragma once
// Gathers what the 3D view shows from a live scene: every live object's enabled Shape (with its
// Material's picture and offset) and Model, the wheels of vehicles as their Vehicle steers and
// rolls them, blob shadows under buses and passengers, and the view from the camera switched on
// last. It only reads the scene.
//
// A shape or model name that scene data or a script set to something unknown is drawn as nothing
// and logged once, as one error line naming the object.

#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "render/draw_list.h"
#include "render/models.h"

namespace platform {
class Engine;
class SceneObject;
class Vehicle;
}  // namespace platform

namespace render {

class SceneCollector {
public:
    // Fill list with the scene as it is now. Wheels roll on by the last frame's game time once for
    // each engine frame, however often the same frame is gathered.
    void Collect(platform::Engine& engine, DrawList& list);
    // Forget what earlier gatherings kept (how far wheels rolled, the errors told): for a new run,
    // whose engine may even sit where the last one did.
    void Reset();

private:
    void Visit(const platform::SceneObject& object, DrawList& list);
    void AddVehicleModel(const platform::SceneObject& object, const ModelPlacement& at, DrawList& list);
    void TellOnce(const platform::SceneObject& object, const std::string& what);

    platform::Engine* engine_ = nullptr;
    const void* cameraSeen_ = nullptr;
    unsigned long long cameraOrder_ = 0;
    double rollSeconds_ = 0;  // game time the wheels roll by in this gathering
    long long rolledFrame_ = -1;
    // How far each vehicle's wheels have rolled, by vehicle; kept for the vehicles seen last time.
    std::unordered_map<const platform::Vehicle*, float> rolled_;
    std::unordered_map<const platform::Vehicle*, float> rolledNow_;
    std::vector<WheelPose> wheels_;
    std::set<std::string> told_;
};

}  // namespace render
