#pragma once
// The running engine's hum: a low tone rich in harmonics whose pitch follows the engine's speed
// and whose loudness follows its load. Rendered as it plays, gliding to each new setting so a gear
// change or a start never clicks.

#include "audio/synth.h"

namespace platform {
class Vehicle;
}

namespace audio {

// What the hum should sound like now.
struct EngineTone {
    bool running = false;
    // The engine's speed within its gear, 0 at idle to 1 at the top of the gear.
    float revs = 0;
    // How hard it pulls, 0..1.
    float load = 0;
};

// The tone of a vehicle's engine: its speed read from the bus's speed within the band of its gear.
EngineTone EngineToneOf(const platform::Vehicle& vehicle);

// The hum's pitch at these revs, in Hz.
float HumFrequency(float revs);

class EngineHum {
public:
    // Add frames of the hum to out, gliding from the last tone to this one.
    void Render(float* out, int frames, int sample_rate, const EngineTone& tone);

private:
    double phase_ = 0;
    float frequency_ = HumFrequency(0);
    float level_ = 0;
    Noise noise_{5};
};

}  // namespace audio
