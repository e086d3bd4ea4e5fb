#include "vehicle/vehicle_gearbox.h"

#include <array>
#include <cmath>

namespace platform {

namespace {

// Pull per gear relative to first: the taller the gear, the less it pulls.
constexpr std::array<float, Gearbox::kTopGear + 1> kPull = {0.0f, 1.0f, 0.78f, 0.62f, 0.5f, 0.42f};
constexpr float kReversePull = 0.7f;
// Shifting down waits until the speed is this fraction of the top speed below the up-shift speed.
constexpr float kDownShiftGap = 0.05f;

// The speed at which gear g shifts up to g + 1: the forward speeds are split evenly over the gears.
float UpShiftKmh(int g, float top_kmh) {
    return top_kmh * static_cast<float>(g) / static_cast<float>(Gearbox::kTopGear);
}

}  // namespace

void Gearbox::Update(bool engine_running, float speed_kmh, float top_kmh, float throttle, float brake) {
    if (!engine_running) {
        gear_ = kNeutral;
        return;
    }
    const bool standing = std::fabs(speed_kmh) < kStandstillKmh;
    if (standing && throttle > 0) {
        gear_ = 1;
    } else if (standing && brake > 0) {
        gear_ = kReverse;
    } else if (gear_ != kReverse) {
        gear_ = ForwardGearFor(speed_kmh, top_kmh);
    }
}

int Gearbox::ForwardGearFor(float speed_kmh, float top_kmh) const {
    int g = gear_ < 1 ? 1 : gear_;
    while (g < kTopGear && speed_kmh >= UpShiftKmh(g, top_kmh)) ++g;
    while (g > 1 && speed_kmh < UpShiftKmh(g - 1, top_kmh) - kDownShiftGap * top_kmh) --g;
    return g;
}

float Gearbox::pullFactor() const {
    if (gear_ == kReverse) return kReversePull;
    return kPull[static_cast<std::size_t>(gear_)];
}

}  // namespace platform
