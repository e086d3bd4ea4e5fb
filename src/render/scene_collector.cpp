/*
 * Walks a scene from its roots down and turns enabled components into draw-list entries: a shape
 * becomes one instance, a model a set of parts, and a camera the view. Collect first sets the
 * engine pointer, roll time and camera state that the recursive Visit and its helpers read. Buses
 * take their own path, which poses the wheels from the object's Vehicle. Roll angles pass from one
 * gathering to the next through two maps swapped at the end.
 */
#include "render/scene_collector.h"

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/engine.h"
#include "ui/camera.h"
#include "ui/widgets.h"
#include "vehicle/vehicle.h"

namespace render {

namespace {

glm::vec4 Rgba(const platform::Color& c) {
    return {c.r, c.g, c.b, c.a};
}

// The world matrix split into its pose and its scale (each axis's length).
ModelPlacement Placement(const glm::mat4& world) {
    ModelPlacement at;
    at.scale = {glm::length(glm::vec3(world[0])), glm::length(glm::vec3(world[1])),
                glm::length(glm::vec3(world[2]))};
    at.pose = world;
    // An axis of zero length stays undivided, since dividing would put NaN in the pose. A column
    // (0, 0, 2) gives scale 2 and pose axis (0, 0, 1).
    for (int i = 0; i < 3; ++i)
        if (at.scale[i] > 0) at.pose[i] /= at.scale[i];
    return at;
}

constexpr float kBusRideHeight = 1.15f;  // from a bus's origin down to the road its shadow lies on

// Heading of the pose's Z axis in radians: 0 along +Z, a quarter turn along +X.
float Yaw(const glm::mat4& pose) {
    const glm::vec3 f(pose[2]);
    return std::atan2(f.x, f.z);
}

}  // namespace

void SceneCollector::Collect(platform::Engine& engine, DrawList& list) {
    list.Clear();
    engine_ = &engine;
    rollSeconds_ = engine.frameCount() != rolledFrame_ ? engine.deltaTime() : 0;
    rolledFrame_ = engine.frameCount();
    cameraSeen_ = nullptr;
    cameraOrder_ = 0;
    rolledNow_.clear();
    for (platform::SceneObject* root : engine.Roots())
        if (root->live()) Visit(*root, list);
    // Only vehicles met in this gathering are in rolledNow_, so the swap forgets the rest.
    rolled_.swap(rolledNow_);
    list.SortNearFirst();
}

void SceneCollector::Reset() {
    rolled_.clear();
    told_.clear();
    // Keeps a new run's frame from passing for one already rolled when the numbers match.
    rolledFrame_ = -1;
}

void SceneCollector::TellOnce(const platform::SceneObject& object, const std::string& what) {
    const std::string line = "error: " + object.path() + ": " + what + ", drawn as nothing";
    if (told_.insert(line).second) engine_->log().Write(line);
}

void SceneCollector::Visit(const platform::SceneObject& object, DrawList& list) {
    const platform::Material* material = nullptr;
    // Found in a pass of its own, so a Material listed after the Shape still applies; the last
    // enabled one wins.
    for (const auto& c : object.components()) {
        if (!c->enabled()) continue;
        if (auto* m = dynamic_cast<const platform::Material*>(c.get())) material = m;
    }
    for (const auto& c : object.components()) {
        if (!c->enabled()) continue;
        if (auto* shape = dynamic_cast<const platform::Shape*>(c.get())) {
            const auto primitive = PrimitiveNamed(shape->shape);
            if (!primitive) {
                TellOnce(object, "shape \"" + shape->shape + "\" is not one this view draws");
                continue;
            }
            Instance instance{object.transform().worldMatrix(), Rgba(shape->color)};
            std::string picture;
            if (material) {
                picture = material->texture;
                instance.pictureOffset = material->TextureOffset("_MainTex");
            }
            list.Into(*primitive, picture).push_back(instance);
        } else if (auto* model = dynamic_cast<const platform::Model*>(c.get())) {
            // The index is cast straight to ModelKind, so both lists must keep the same order.
            const int kind = platform::Model::IndexOf(model->model);
            if (kind < 0) {
                TellOnce(object, "model \"" + model->model + "\" is not one this view draws");
                continue;
            }
            ModelPlacement at = Placement(object.transform().worldMatrix());
            at.color = Rgba(model->color);
            if (static_cast<ModelKind>(kind) == ModelKind::Bus) {
                AddVehicleModel(object, at, list);
            } else {
                AddModel(list, static_cast<ModelKind>(kind), at);
                if (static_cast<ModelKind>(kind) == ModelKind::Passenger)
                    list.AddShadow({glm::vec3(at.pose[3]) + glm::vec3(0, 0.03f, 0), {0.42f, 0.42f}, 0});
            }
        } else if (auto* camera = dynamic_cast<const platform::Camera*>(c.get())) {
            // On equal order the camera visited later wins.
            if (camera->switchedOnAt() < cameraOrder_ && cameraSeen_) continue;
            cameraSeen_ = camera;
            cameraOrder_ = camera->switchedOnAt();
            const platform::Transform& t = object.transform();
            list.view = {t.position(),     t.forward(),     t.up(), camera->fieldOfView,
                         camera->nearClip, camera->farClip, true};
        }
    }
    for (const auto& child : object.children())
        if (child->live()) Visit(*child, list);
}

void SceneCollector::AddVehicleModel(const platform::SceneObject& object, const ModelPlacement& at,
                                     DrawList& list) {
    ModelPlacement bus = at;
    const platform::Vehicle* vehicle = object.Get<platform::Vehicle>();
    if (!vehicle || vehicle->wheels.empty()) {
        bus.wheels = StandardBusWheels();
    } else {
        float& rolled = rolledNow_[vehicle];
        const auto before = rolled_.find(vehicle);
        rolled = before == rolled_.end() ? 0 : before->second;
        // Kilometres per hour to metres: 36 km/h over 0.05 s is 10 m/s * 0.05 = 0.5 m.
        const float metres = vehicle->speed() / 3.6f * static_cast<float>(rollSeconds_);
        wheels_.clear();
        for (const platform::VehicleWheel& w : vehicle->wheels) {
            const float radius = w.radius > 0.05f ? w.radius : 0.05f;
            // The wheel's centre hangs a spring's length below where it meets the body, its outer
            // face flush with the body's side.
            wheels_.push_back(
                {w.position * glm::vec3(1.1f, 1, 1) - glm::vec3(0, vehicle->suspensionLength, 0), radius,
                 w.steered ? vehicle->steerAngle() : 0, 0});
        }
        // All wheels share the angle of the first one's radius: 0.5 m on a 0.5 m wheel adds 1
        // radian. The remainder keeps it within one turn, negative in reverse.
        rolled = std::fmod(rolled + metres / wheels_.front().radius, 2 * glm::pi<float>());
        for (WheelPose& w : wheels_) w.spinRadians = rolled;
        // The span only points into wheels_, which the next vehicle refills, so AddModel must run
        // before that.
        bus.wheels = wheels_;
    }
    AddModel(list, ModelKind::Bus, bus);
    // The springs hold the body about this far above the road; the wheels' hang is longer.
    const glm::vec3 centre(bus.pose * glm::vec4(0, -kBusRideHeight, 0, 1));
    // The drop follows the bus's own Y axis, so a tilted bus shifts its shadow sideways, while
    // only the heading turns it.
    list.AddShadow({centre, {1.8f, 7.0f}, Yaw(bus.pose)});
}

}  // namespace render
