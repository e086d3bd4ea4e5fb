#pragma once
// The game's sound: the engine hum of the player vehicle, the scenes' sound sources and the
// game's moments (scene_sounds.h), mixed on the audio device's own thread at master volume.
// The engine stays single-threaded: Update, on the game's thread, only hands requests over.

#include <memory>
#include <vector>

#include "audio/mixer.h"
#include "audio/scene_sounds.h"
#include "base/result.h"

namespace platform {
class Engine;
}

namespace audio {

class SoundOutput {
public:
    SoundOutput();
    ~SoundOutput();
    SoundOutput(const SoundOutput&) = delete;
    SoundOutput& operator=(const SoundOutput&) = delete;

    // Open the audio device and start playing. Where the default driver has no device (a machine
    // without sound), the silent dummy driver takes its place, so the game plays on the same;
    // driver() names the one playing.
    platform::Status Open();
    bool open() const { return device_ != 0; }
    const char* driver() const;

    // Once a frame, after the engine's frame: the sounds the frame made, the hum for the player
    // vehicle's engine (gliding there over about frame_seconds).
    void Update(platform::Engine& engine, double frame_seconds);
    // Play one sound now: the loop's own, such as the click of a pressed button.
    void Play(Sound sound) { mixer_.Play(sound); }
    // Master volume 0..1 and mute, as the settings hold them.
    void SetVolume(float master, bool muted) { mixer_.SetVolume(master, muted); }

private:
    Mixer mixer_;
    SceneSounds scene_;
    std::vector<Sound> due_;
    EngineTone tone_;
    unsigned device_ = 0;         // an SDL audio device id, 0 while closed
    bool ownsSubsystem_ = false;  // SDL's audio was started through its subsystem count
};

}  // namespace audio
