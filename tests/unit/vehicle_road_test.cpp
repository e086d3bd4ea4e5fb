// What the wheels take for road: a bump lying across it lifts the bus as its wheels roll over,
// whether the bump is a box or round; a trigger volume lying there is no road.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "physics/collider.h"
#include "vehicle_fixture.h"

namespace vehicletest {
namespace {

struct BumpCase {
    const char* name;
    std::string shape;  // of the bump's collider, lying across the road 8 m ahead of the bus
    bool isTrigger;
    bool lifts;
};

TEST_F(VehicleTest, ABumpAcrossTheRoadLiftsTheBusUnlessItIsATriggerVolume) {
    const std::vector<BumpCase> cases = {
        {"box", "box", false, true},
        {"capsule", "capsule", false, true},
        {"sphere", "sphere", false, true},
        {"trigger volume", "box", true, false},
    };
    for (const BumpCase& c : cases) {
        SCOPED_TRACE(c.name);
        Reload();
        // 15 cm high above the road, 3 m wide: each shape turned so that it lies across the road.
        platform::SceneObject& bump = engine.CreateObject("Bump");
        platform::Collider& collider = bump.Add<platform::Collider>();
        collider.shape = c.shape;
        collider.isTrigger = c.isTrigger;
        collider.size = {3, 0.3f, 0.6f};
        collider.radius = 0.15f;
        collider.height = 3;
        bump.transform().SetPosition({0, 0, 8});
        if (c.shape == "capsule") bump.transform().SetEulerAngles({0, 0, 90});
        // A wide low sphere: one of 10 m radius, its top 15 cm above the road.
        if (c.shape == "sphere") {
            collider.radius = 10;
            bump.transform().SetPosition({0, -9.85f, 8});
        }
        Settle();
        platform::Vehicle& bus = Bus();
        const float rest = bus.object().transform().position().y;
        bus.SetThrottle(0.3f);
        float highest = rest;
        // Until the rear wheels (3 m behind the middle) are past the bump.
        SecondsUntil([&] {
            highest = std::max(highest, bus.object().transform().position().y);
            return bus.object().transform().position().z > 13;
        });
        EXPECT_GT(bus.object().transform().position().z, 13);
        if (c.lifts)
            EXPECT_GT(highest - rest, 0.03f);
        else
            EXPECT_LT(highest - rest, 0.005f);
    }
}

}  // namespace
}  // namespace vehicletest
