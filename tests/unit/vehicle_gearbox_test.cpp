// The automatic gearbox: gears follow the speed with a gap between shifting up and down, the pedals
// pick the direction at a standstill, and neutral belongs to a stopped engine.

#include "vehicle/vehicle_gearbox.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using platform::Gearbox;

constexpr float kTop = 80;  // km/h: gears shift up at 16, 32, 48 and 64

struct Step {
    float speed;
    float throttle;
    float brake;
    int gear;  // expected after the step
};

// Feed the steps to a fresh gearbox with the engine running and check the gear after each.
void Drive(const std::vector<Step>& steps) {
    Gearbox box;
    for (const Step& s : steps) {
        SCOPED_TRACE(::testing::Message()
                     << "at " << s.speed << " km/h, throttle " << s.throttle << ", brake " << s.brake);
        box.Update(true, s.speed, kTop, s.throttle, s.brake);
        EXPECT_EQ(box.gear(), s.gear);
    }
}

TEST(VehicleGearbox, ShiftsUpAtEvenlySpreadSpeedsAndDownOnlyWellBelowThem) {
    Drive({{0, 1, 0, 1},
           {15.9f, 1, 0, 1},
           {16, 1, 0, 2},
           {40, 1, 0, 3},
           {79, 1, 0, 5},
           // Coming down, each gear holds until 4 km/h below the speed it was shifted up at.
           {61, 0, 0, 5},
           {59, 0, 0, 4},
           {45, 0, 0, 4},
           {43.5f, 0, 0, 3},
           {29, 0, 1, 3},
           {27.9f, 0, 1, 2},
           {2, 0, 1, 1}});
}

TEST(VehicleGearbox, AStandingBusTakesTheDirectionOfThePedalPressed) {
    Drive({// The brake alone at a standstill engages reverse, which holds while rolling backwards.
           {0, 0, 1, Gearbox::kReverse},
           {-8, 0, 1, Gearbox::kReverse},
           // The accelerator while reversing only brakes: reverse holds until the bus stands.
           {-5, 1, 0, Gearbox::kReverse},
           {-0.5f, 1, 0, 1},
           // Braking while rolling forward never engages reverse, however slow.
           {10, 0, 1, 1},
           {1.5f, 0, 1, 1},
           {0.5f, 0, 1, Gearbox::kReverse}});
}

TEST(VehicleGearbox, NeutralWhileTheEngineIsStoppedThenFirstGear) {
    Gearbox box;
    box.Update(true, 50, kTop, 1, 0);
    EXPECT_EQ(box.gear(), 4);
    box.Update(false, 50, kTop, 1, 0);
    EXPECT_EQ(box.gear(), Gearbox::kNeutral);
    EXPECT_EQ(box.pullFactor(), 0);
    box.Update(true, 0, kTop, 0, 0);
    EXPECT_EQ(box.gear(), 1);
}

TEST(VehicleGearbox, TallerGearsPullLess) {
    Gearbox box;
    float last = 2;
    for (float speed : {0.0f, 20.0f, 40.0f, 55.0f, 70.0f}) {
        box.Update(true, speed, kTop, 1, 0);
        EXPECT_GT(box.pullFactor(), 0) << "gear " << box.gear();
        EXPECT_LT(box.pullFactor(), last) << "gear " << box.gear();
        last = box.pullFactor();
    }
    EXPECT_EQ(box.gear(), Gearbox::kTopGear);
}

}  // namespace
