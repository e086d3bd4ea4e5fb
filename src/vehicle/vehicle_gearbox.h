#pragma once
// The bus's automatic gearbox: reverse, neutral and five forward gears. It picks the gear from the
// bus's speed and the pedals; shifting down waits for a speed a little below the one it shifted up
// at, so the gearbox never hunts between two gears at a steady speed.
//
// Gears read as numbers: -1 reverse, 0 neutral (only while the engine is stopped), 1 to 5 forward.
// Standing still, the pedal pressed picks the direction: the brake pedal alone engages reverse,
// the accelerator engages first gear. While reversing, the brake pedal drives backwards and the
// accelerator brakes.

namespace platform {

class Gearbox {
public:
    static constexpr int kReverse = -1;
    static constexpr int kNeutral = 0;
    static constexpr int kTopGear = 5;
    // Below this speed, in km/h either way, the bus counts as standing still.
    static constexpr float kStandstillKmh = 1.0f;

    // Choose the gear for one physics step. speed_kmh is signed (forward positive); top_kmh is the
    // bus's top speed forward; throttle and brake are the pedals, 0..1.
    void Update(bool engine_running, float speed_kmh, float top_kmh, float throttle, float brake);

    int gear() const { return gear_; }
    bool reversing() const { return gear_ == kReverse; }
    // The pull at the wheels in this gear, as a fraction of the pull in first gear (0 in neutral).
    float pullFactor() const;

private:
    int ForwardGearFor(float speed_kmh, float top_kmh) const;

    int gear_ = 1;
};

}  // namespace platform
