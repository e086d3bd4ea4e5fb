// What the 3D view gathers from a live scene: which camera it looks through, what is drawn and
// what is not, models and their shadows, and wheels that steer and roll with their Vehicle.

#include <cmath>
#include <functional>
#include <glm/gtc/constants.hpp>

#include "ui/camera.h"
#include "ui/widgets.h"
#include "vehicle/vehicle.h"
#include "view_fixture.h"

namespace viewtest {
namespace {

using render::Primitive;

// One camera that is on and two that are off in different ways, B by its object and C by its
// component. Each x position is unique and not 0, so the eye's x tells which camera was chosen.
constexpr const char* kCameras = R"([
    {"name": "A", "position": [1, 0, 0], "components": [{"type": "Camera"}]},
    {"name": "B", "active": false, "position": [2, 0, 0], "components": [{"type": "Camera", "fieldOfView": 40}]},
    {"name": "C", "position": [3, 0, 0], "components": [{"type": "Camera", "enabled": false}]}
])";

// The steps build on each other: each starts from the state the one before it left, so their order
// cannot change without new expected values. The last step finds no camera because C's object is
// still inactive, although its component was enabled earlier.
TEST_F(ViewTest, TheCameraSwitchedOnLastIsTheView) {
    Load(kCameras);
    struct Step {
        const char* what;
        std::function<void()> act;
        float eyeX;  // 0: no live camera, the default view
    };
    const std::vector<Step> steps = {
        {"at load only A is on", [] {}, 1},
        {"B's object activated", [&] { Obj("/B").SetActive(true); }, 2},
        {"C's camera enabled", [&] { Obj("/C").Get<platform::Camera>()->SetEnabled(true); }, 3},
        {"C's object off: back to B", [&] { Obj("/C").SetActive(false); }, 2},
        {"A switched off and on again wins",
         [&] {
             Obj("/A").SetActive(false);
             Obj("/A").SetActive(true);
         },
         1},
        {"A and B off: C is still off",
         [&] {
             Obj("/A").SetActive(false);
             Obj("/B").SetActive(false);
         },
         0},
    };
    for (const Step& step : steps) {
        step.act();
        const render::ViewPoint& view = Collect().view;
        EXPECT_EQ(view.fromCamera, step.eyeX != 0) << step.what;
        if (step.eyeX != 0) {
            EXPECT_FLOAT_EQ(view.eye.x, step.eyeX) << step.what;
        }
    }
    // B is now the only live camera, so its lens from the scene data must be the one in the view.
    Obj("/B").SetActive(true);
    EXPECT_FLOAT_EQ(Collect().view.fieldOfViewDegrees, 40);
}

// Each object that must stay out has a primitive of its own, so an instance that turns up names
// the broken rule: sphere for an inactive object, cylinder for an inactive parent, capsule for a
// disabled component.
TEST_F(ViewTest, OnlyEnabledShapesOfLiveObjectsAreDrawn) {
    Load(R"([
        {"name": "Shown", "position": [4, 0, 2], "scale": [2, 3, 4],
         "components": [{"type": "Shape", "shape": "box", "color": [1, 0, 0, 1]}]},
        {"name": "Hidden", "active": false, "components": [{"type": "Shape", "shape": "sphere"}]},
        {"name": "Parent", "active": false, "children": [{"name": "Child", "components": [{"type": "Shape", "shape": "cylinder"}]}]},
        {"name": "Off", "components": [{"type": "Shape", "shape": "capsule", "enabled": false}]},
        {"name": "Tiles", "components": [{"type": "Shape", "shape": "plane"}, {"type": "Material", "texture": "tiles"}]}
    ])");
    // Set on the live component after loading, so the collector has to read the offset when it
    // gathers.
    Obj("/Tiles").Get<platform::Material>()->SetTextureOffset("_MainTex", {0.5f, 0.25f});
    const render::DrawList& list = Collect();
    const auto boxes = Instances(Primitive::Box);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].world, Obj("/Shown").transform().worldMatrix());
    EXPECT_EQ(boxes[0].color, glm::vec4(1, 0, 0, 1));
    EXPECT_TRUE(Instances(Primitive::Sphere).empty());
    EXPECT_TRUE(Instances(Primitive::Cylinder).empty());
    EXPECT_TRUE(Instances(Primitive::Capsule).empty());
    // Without this flag the test would pass when no batch with the picture exists, since the
    // checks inside the loop would not run.
    bool tiles = false;
    for (const render::Batch& b : list.batches())
        if (b.picture == "tiles") {
            ASSERT_EQ(b.instances.size(), 1u);
            EXPECT_EQ(b.primitive, Primitive::Plane);
            EXPECT_EQ(b.instances[0].pictureOffset, glm::vec2(0.5f, 0.25f));
            tiles = true;
        }
    EXPECT_TRUE(tiles);

    // Shown again, the same scene gathers the same: nothing piles up from one frame to the next.
    Obj("/Parent").SetActive(true);
    // Gathers into the fixture's same list. The box count must stay at 1, and the cylinder now
    // appears because its parent is active.
    Collect();
    EXPECT_EQ(Instances(Primitive::Box).size(), 1u);
    EXPECT_EQ(Instances(Primitive::Cylinder).size(), 1u);
}

TEST_F(ViewTest, AnUnknownShapeOrModelIsDrawnAsNothingAndToldOnce) {
    Load(R"([
        {"name": "Thing", "components": [{"type": "Shape", "shape": "box"}]},
        {"name": "Statue", "components": [{"type": "Model", "model": "tree"}]}
    ])");
    // The bad names are written into the live components after loading, because scene data with an
    // unknown model is refused before anything can be gathered.
    Obj("/Thing").Get<platform::Shape>()->shape = "cube";
    Obj("/Statue").Get<platform::Model>()->model = "rocket";
    for (int i = 0; i < 3; ++i) Collect();
    EXPECT_TRUE(Instances(Primitive::Box).empty());
    EXPECT_TRUE(Instances(Primitive::Sphere).empty());
    EXPECT_EQ(LogLinesWith("error: /Thing: shape \"cube\""), 1);
    EXPECT_EQ(LogLinesWith("error: /Statue: model \"rocket\""), 1);
    // A new run is told again, even on an engine where the last one was.
    collector_.Reset();
    Collect();
    // The count is 2 because the log still holds the line from before the reset.
    EXPECT_EQ(LogLinesWith("error: /Thing: shape \"cube\""), 2);
}

// Uses an engine of its own instead of the fixture's Load, which would report the refusal expected
// here as a test failure.
TEST_F(ViewTest, SceneDataRefusesUnknownModelsAndBadLenses) {
    SetUpGame();
    platform::Engine engine;
    struct Case {
        const char* component;
        const char* error;
    };
    for (const Case& c : std::vector<Case>{
             {R"({"type": "Model", "model": "rocket"})", "model \"rocket\" is not one of bus, passenger"},
             {R"({"type": "Camera", "fieldOfView": 0})", "fieldOfView is between 1 and 179"},
             {R"({"type": "Camera", "nearClip": 5, "farClip": 2})", "0 < nearClip < farClip"},
         }) {
        const std::string scene =
            std::string(R"({"objects": [{"name": "X", "components": [)") + c.component + "]}]}";
        const platform::Status added = engine.library().AddScene("Bad", scene);
        // The refusal may come when the scene is added or when it is loaded. Loading is tried only
        // after a successful add, so the first error is the one checked.
        const platform::Status loaded = added ? engine.LoadScene("Bad") : added;
        EXPECT_NE(loaded.error().find(c.error), std::string::npos) << c.component << ": " << loaded.error();
    }
}

// Walks the model's own list of names, so a new model is covered at once. One that casts a shadow
// must also be added to the condition below, or the expected count stays 0.
TEST_F(ViewTest, EveryModelHasPartsAndPeopleAndBusesCastShadows) {
    for (const char* name : platform::Model::kNames) {
        Load(std::string(R"([{"name": "M", "components": [{"type": "Model", "model": ")") + name + "\"}]}]");
        const render::DrawList& list = Collect();
        EXPECT_GE(list.instanceCount(), 4u) << name;
        const bool casts = std::string(name) == "bus" || std::string(name) == "passenger";
        EXPECT_EQ(list.shadows().size(), casts ? 1u : 0u) << name;
    }
}

// Only the height differs between the three buildings, so the growth in instances comes from it
// alone.
TEST_F(ViewTest, ATallerBuildingHasMoreRowsOfWindows) {
    std::vector<std::size_t> parts;
    for (int height : {8, 20, 40}) {
        Load(R"([{"name": "B", "scale": [30, )" + std::to_string(height) +
             R"(, 30], "components": [{"type": "Model", "model": "building"}]}])");
        parts.push_back(Collect().instanceCount());
    }
    EXPECT_LT(parts[0], parts[1]);
    EXPECT_LT(parts[1], parts[2]);
}

// The tyres of a bus model, each as its matrix in the bus's own axes.
std::vector<glm::mat4> Tyres(const ViewTest& test, const glm::mat4& bus) {
    std::vector<glm::mat4> out;
    // Tyres are recognised by primitive and colour alone. Giving them another colour, or using
    // this one for another cylinder, changes what the wheel tests count.
    for (const render::Instance& i : test.Instances(Primitive::Cylinder, {0.07f, 0.07f, 0.08f, 1}))
        out.push_back(glm::inverse(bus) * i.world);
    return out;
}

// The tests rely on these numbers: steered wheels have positive z, full steering is 25 degrees,
// and there are four wheels.
constexpr const char* kBus = R"([
    {"name": "Bus", "position": [0, 1.2, 0], "components": [
        {"type": "Vehicle", "maxSteerAngle": 25, "wheels": [
            {"position": [-1.05, -0.38, 3], "radius": 0.5, "steered": true},
            {"position": [1.05, -0.38, 3], "radius": 0.5, "steered": true},
            {"position": [-1.05, -0.38, -3], "radius": 0.5, "driven": true},
            {"position": [1.05, -0.38, -3], "radius": 0.5, "driven": true}]},
        {"type": "Model", "model": "bus"}]}
])";

// Full steering expects 25 degrees at the front, -0.5 expects 12.5, and the rear wheels stay at 0
// throughout.
TEST_F(ViewTest, TheSteeredWheelsTurnWithTheSteering) {
    Load(kBus);
    auto& vehicle = Obj("/Bus").Require<platform::Vehicle>();
    for (float steer : {0.0f, 1.0f, -0.5f}) {
        vehicle.SetSteer(steer);
        Collect();
        const auto tyres = Tyres(*this, Obj("/Bus").transform().worldMatrix());
        ASSERT_EQ(tyres.size(), 4u);
        for (const glm::mat4& t : tyres) {
            // The tyre's axle is its cylinder's axis; its turn about Y from the bus's X axis.
            const glm::vec3 axle = glm::normalize(glm::vec3(t[1]));
            // The axle may point to either side, so the absolute value is taken and only the size
            // of the turn is compared. The cap at 1 keeps rounding from giving acos a value
            // outside its domain, which would be NaN.
            const float turned = glm::degrees(std::acos(std::min(1.0f, std::abs(axle.x))));
            // Column 3 is the tyre's position in the bus's axes, so positive z means a front
            // wheel.
            const bool front = t[3].z > 0;
            EXPECT_NEAR(turned, front ? 25 * std::abs(steer) : 0, 0.5) << "steer " << steer;
        }
    }
}

TEST_F(ViewTest, WheelsRollOnByTheGroundCoveredOncePerFrame) {
    SetUpGame();
    engine_ = std::make_unique<platform::Engine>();
    ASSERT_TRUE(engine_->LoadScene("VehicleTest").ok());
    platform::SceneObject& bus = Obj("/Bus");
    bus.Add<platform::Model>().model = "bus";
    auto& vehicle = bus.Require<platform::Vehicle>();
    vehicle.SetThrottle(1);
    engine_->RunFor(3);
    // Enough speed for the roll to stand out from the tolerance: at 10 the wheels turn 10 / 3.6 /
    // 0.5, about 5.6 radians a second.
    ASSERT_GT(vehicle.speed(), 10);

    // This first gathering sets the starting point that later roll is measured from, so it must
    // come before the single frame run below.
    Collect();
    const std::vector<glm::mat4> before = Tyres(*this, bus.transform().worldMatrix());
    Collect();  // the same frame again: no roll
    const std::vector<glm::mat4> again = Tyres(*this, bus.transform().worldMatrix());
    ASSERT_EQ(before.size(), 4u);
    for (std::size_t i = 0; i < before.size(); ++i)
        EXPECT_LT(glm::length(glm::vec3(before[i][0] - again[i][0])), 1e-5f);

    engine_->RunFrame();
    // Distance over radius gives the angle: km/h to m/s, times the frame's length, divided by the
    // 0.5 radius. At 36 km/h and a frame of 0.02 s that is 0.2 m, or 0.4 radians.
    const float expected = vehicle.speed() / 3.6f * static_cast<float>(engine_->deltaTime()) / 0.5f;
    Collect();
    const std::vector<glm::mat4> after = Tyres(*this, bus.transform().worldMatrix());
    for (std::size_t i = 0; i < before.size(); ++i) {
        // Column 0 lies across the axle and so swings round as the wheel rolls, while column 1,
        // the axle itself, would show nothing. Both are in the bus's axes, which takes out the
        // bus's own movement.
        const glm::vec3 a = glm::normalize(glm::vec3(before[i][0])),
                        b = glm::normalize(glm::vec3(after[i][0]));
        EXPECT_NEAR(std::acos(glm::clamp(glm::dot(a, b), -1.0f, 1.0f)), expected, 0.02f) << "wheel " << i;
    }
}

}  // namespace
}  // namespace viewtest
