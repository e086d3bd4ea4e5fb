// The cost of one physics step of a city-sized scene: 200 static blocks and a road, 20 loose
// dynamic bodies, one 12 t bus-like box driven down the road, and 50 trigger volumes along it
// that the bus passes through. The result is shown against the 16.7 ms frame of a phone running
// at 60 frames a second, which runs 0 to 2 physics steps: the worst frame takes two.

#include <benchmark/benchmark.h>

#include <chrono>

#include "engine/engine.h"
#include "physics/collider.h"
#include "physics/physics_world.h"
#include "physics/rigid_body.h"
#include "setup/game_setup.h"

namespace {

// Counts the trigger entries and leaves it is told, so the bench shows the zones really work.
class ZoneCounter : public platform::Component {
public:
    static long long told;
    static void Describe(platform::TypeBuilder<ZoneCounter>&) {}

protected:
    void OnTriggerEntry(platform::Collider&) override { ++told; }
    void OnTriggerLeave(platform::Collider&) override { ++told; }
};
long long ZoneCounter::told = 0;

constexpr float kRoadLength = 500;

platform::Collider& AddBox(platform::SceneObject& o, const glm::vec3& size) {
    auto& c = o.Add<platform::Collider>();
    c.size = size;
    return c;
}

void BM_PhysicsStep(benchmark::State& state) {
    SetUpGame();
    platform::Types().Add<ZoneCounter>("BenchZoneCounter");
    platform::Engine engine;

    platform::SceneObject& road = engine.CreateObject("Road");
    road.transform().SetPosition({0, -0.5f, kRoadLength / 2});
    AddBox(road, {12, 1, kRoadLength + 40});
    // Blocks of the city on both sides of the road.
    for (int i = 0; i < 200; ++i) {
        platform::SceneObject& block = engine.CreateObject("Block" + std::to_string(i));
        const float side = i % 2 == 0 ? -1.0f : 1.0f;
        block.transform().SetPosition({side * (14.0f + static_cast<float>(i % 3) * 9), 6, 5.0f * (i / 2)});
        AddBox(block, {8, 12, 4});
    }
    // Loose bodies on the pavement beside the road.
    for (int i = 0; i < 20; ++i) {
        platform::SceneObject& crate = engine.CreateObject("Crate" + std::to_string(i));
        crate.transform().SetPosition({i % 2 == 0 ? -7.5f : 7.5f, 0.5f, 20.0f * static_cast<float>(i)});
        crate.Add<platform::RigidBody>().mass = 30;
        AddBox(crate, {1, 1, 1});
    }
    // Zones across the road every 10 m.
    for (int i = 0; i < 50; ++i) {
        platform::SceneObject& zone = engine.CreateObject("Zone" + std::to_string(i));
        zone.transform().SetPosition({0, 1.5f, 10.0f * static_cast<float>(i)});
        AddBox(zone, {12, 3, 4}).isTrigger = true;
        zone.Add<ZoneCounter>();
    }
    platform::SceneObject& bus = engine.CreateObject("Bus");
    bus.transform().SetPosition({0, 1.55f, 0});
    auto& body = bus.Add<platform::RigidBody>();
    body.mass = 12000;
    body.SetLocks(platform::kLockRotationX | platform::kLockRotationZ);
    AddBox(bus, {2.5f, 3, 11});

    platform::PhysicsWorld& physics = platform::PhysicsWorld::Of(engine);
    physics.Simulate(platform::Engine::kPhysicsStep);  // every collider and body takes part
    ZoneCounter::told = 0;
    long long steps = 0;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        // Driven at 15 m/s; back to the start at the end of the road.
        body.SetVelocity({0, body.velocity().y, 15});
        if (bus.transform().position().z > kRoadLength) bus.transform().SetPosition({0, 1.55f, 0});
        physics.Simulate(platform::Engine::kPhysicsStep);
        ++steps;
    }
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;

    const double stepSeconds = elapsed.count() / static_cast<double>(steps);
    state.counters["ms_per_step"] = stepSeconds * 1e3;
    state.counters["worst_share_of_60fps_frame"] = 2 * stepSeconds / (1.0 / 60.0);
    state.counters["zone_calls_per_second_of_play"] =
        static_cast<double>(ZoneCounter::told) /
        (static_cast<double>(steps) * platform::Engine::kPhysicsStep);
}
BENCHMARK(BM_PhysicsStep)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
