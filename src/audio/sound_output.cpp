#include "audio/sound_output.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace audio {

namespace {

constexpr int kDeviceFrames = 512;

void MixInto(void* mixer, Uint8* stream, int bytes) {
    static_cast<Mixer*>(mixer)->Mix(reinterpret_cast<float*>(stream),
                                    bytes / static_cast<int>(sizeof(float)));
}

// The frame's tone reached gradually, so one frame's jolt (a bump, a gear change) glides.
float Towards(float from, float to, double frame_seconds) {
    const float share = static_cast<float>(std::clamp(frame_seconds * 8.0, 0.0, 1.0));
    return from + (to - from) * share;
}

// A machine with no sound card and no sound server (a build machine, a container): the other
// drivers would only print their failures, so the silent one is taken at once. A driver the
// environment names is always tried.
bool NoSoundHere() {
    namespace fs = std::filesystem;
    std::error_code error;
    if (std::getenv("SDL_AUDIODRIVER") || std::getenv("PULSE_SERVER") || fs::exists("/dev/snd", error))
        return false;
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    return !runtime || !(fs::exists(fs::path(runtime) / "pulse" / "native", error) ||
                         fs::exists(fs::path(runtime) / "pipewire-0", error));
}

}  // namespace

SoundOutput::SoundOutput() = default;

SoundOutput::~SoundOutput() {
    if (device_ == 0) return;
    SDL_CloseAudioDevice(device_);
    if (ownsSubsystem_)
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    else
        SDL_AudioQuit();
}

platform::Status SoundOutput::Open() {
    if (device_ != 0) return {};
    SDL_AudioSpec wanted{};
    wanted.freq = mixer_.sampleRate();
    wanted.format = AUDIO_F32SYS;
    wanted.channels = 1;
    wanted.samples = kDeviceFrames;
    wanted.callback = MixInto;
    wanted.userdata = &mixer_;
    // SDL converts from our mono float samples to whatever the device takes.
    const auto open_device = [&] { return SDL_OpenAudioDevice(nullptr, 0, &wanted, nullptr, 0); };

    ownsSubsystem_ = !NoSoundHere() && SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
    if (ownsSubsystem_) device_ = open_device();
    if (device_ == 0) {
        // The silent driver: the game plays on the same, only unheard.
        SDL_AudioQuit();
        if (SDL_AudioInit("dummy") == 0) device_ = open_device();
    }
    if (device_ == 0) {
        const std::string error = SDL_GetError();
        if (ownsSubsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return platform::Status::Fail("no audio device: " + error);
    }
    SDL_PauseAudioDevice(device_, 0);
    return {};
}

const char* SoundOutput::driver() const {
    return device_ != 0 ? SDL_GetCurrentAudioDriver() : "";
}

void SoundOutput::Update(platform::Engine& engine, double frame_seconds) {
    due_.clear();
    scene_.Look(engine, due_);
    for (const Sound sound : due_) mixer_.Play(sound);

    const EngineTone target = SceneSounds::EngineToneOf(engine);
    tone_.running = target.running;
    tone_.revs = Towards(tone_.revs, target.revs, frame_seconds);
    tone_.load = Towards(tone_.load, target.load, frame_seconds);
    mixer_.SetEngineTone(tone_);
}

}  // namespace audio
