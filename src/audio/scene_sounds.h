#pragma once
// Which of the game's moments make a sound, read off the engine's state once a frame: a scene's
// sound source played, the coin balance rising, the door starting to move, the alert banner or a
// finish's celebration appearing; and the player vehicle's engine for the hum. The game's code
// knows nothing of it: it watches what the game already does.

#include <glm/glm.hpp>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "audio/engine_hum.h"
#include "audio/synth.h"

namespace platform {
class Engine;
class SceneObject;
class SoundSource;
}  // namespace platform

namespace audio {

class SceneSounds {
public:
    // The profile's store key of the coin balance.
    static constexpr const char* kCoinKey = "cash";

    // Append the sounds due since the last look to due. What is seen for the first time (a new
    // scene's objects, the balance at start) only sets the mark the next look compares with. A
    // sound source whose clip names no sound logs one line, once per clip.
    void Look(platform::Engine& engine, std::vector<Sound>& due);

    // The hum of the player vehicle's engine, silent without one.
    static EngineTone EngineToneOf(platform::Engine& engine);

private:
    struct Seen {
        std::weak_ptr<const void> owner;  // tells a reused address from the one seen before
        int plays = 0;
        bool live = false;
        bool moving = false;
        glm::vec3 position{0.0f};
    };

    void LookAt(const platform::SceneObject& object, std::vector<Sound>& due, platform::Engine& engine);
    void LookAtSource(const platform::SoundSource& source, std::vector<Sound>& due, platform::Engine& engine);
    // The entry for what lives at key, fresh (first is set) when it was not seen or was replaced.
    Seen& Entry(const void* key, const std::shared_ptr<const void>& owner, bool& first);

    std::unordered_map<const void*, Seen> seen_;
    std::set<std::string> toldClips_;
    long long sceneLoads_ = -1;
    bool coinsSeen_ = false;
    int coins_ = 0;
};

}  // namespace audio
