#pragma once
// The test road of assets/scenes/VehicleTest.json (flat ground, one city bus, the driving camera
// and display) loaded into a fresh engine, with helpers that copy the bus, hold its controls and
// time what it does.

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>

#include "engine/engine.h"
#include "engine/scene_library.h"
#include "setup/game_setup.h"
#include "vehicle/vehicle.h"

namespace vehicletest {

inline platform::EngineSettings Prepared() {
    SetUpGame();
    return {};
}

// The test road in an engine of its own.
class Road {
public:
    // The game time a test may wait for something to happen before it gives up.
    static constexpr double kPatience = 60;

    Road() : engine(Prepared()) { Reload(); }

    // Load the test road afresh, as the only scene.
    void Reload() {
        const platform::Status loaded = engine.LoadScene("VehicleTest");
        if (!loaded) throw std::runtime_error(loaded.error());
    }

    platform::SceneObject& Obj(const std::string& path) const {
        platform::SceneObject* o = engine.Find(path);
        if (!o) throw std::runtime_error("no object at " + path);
        return *o;
    }
    platform::Vehicle& Bus(const std::string& path = "/Bus") const {
        return Obj(path).Require<platform::Vehicle>();
    }

    // A copy of the scene's bus, named and placed beside it.
    platform::SceneObject& CopyBus(const std::string& name, float x) {
        platform::SceneObject& copy = engine.Copy(Obj("/Bus"));
        copy.SetName(name);
        copy.transform().SetPosition(Obj("/Bus").transform().position() + glm::vec3(x, 0, 0));
        return copy;
    }

    // Let the bus settle on its springs.
    void Settle() { engine.RunFor(2); }

    // Run frames until done() holds; the game time that took, or -1 when it never did within limit.
    double SecondsUntil(const std::function<bool()>& done, double limit = kPatience) {
        const double start = engine.time();
        while (!done()) {
            if (engine.time() - start > limit) return -1;
            engine.RunFrame();
        }
        return engine.time() - start;
    }

    // Full throttle until the bus goes at least kmh, then off the throttle.
    void SpeedUpTo(platform::Vehicle& bus, float kmh) {
        bus.SetThrottle(1);
        ASSERT_GE(SecondsUntil([&] { return bus.speed() >= kmh; }), 0) << "never reached " << kmh << " km/h";
        bus.SetThrottle(0);
    }

    platform::Engine engine;
};

class VehicleTest : public ::testing::Test, public Road {};

}  // namespace vehicletest
