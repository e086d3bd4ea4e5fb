/*
 * Turns engine state into one-shot sounds by comparing each look with the marks left by the last.
 * Look drops the marks of a past scene and of dead objects, checks the coin balance, then walks
 * the object tree through LookAt and LookAtSource, appending to due. The marks in seen_ are keyed
 * by address, and Entry starts one afresh when its owner is gone.
 */
#include "audio/scene_sounds.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "engine/engine.h"
#include "ui/widgets.h"
#include "vehicle/vehicle.h"

namespace audio {

namespace {

// Objects whose appearing makes a sound, by their name and their parent's ("" for any parent).
struct AppearCue {
    std::string_view parent;
    std::string_view name;
    Sound sound;
};
constexpr std::array<AppearCue, 2> kAppearCues{{
    {"", "AlertPanel", Sound::Alert},         // the coin keeper's message banner
    {"Finish", "Particle", Sound::Confetti},  // a course's finish celebration
}};
// A bus's door, moved by the level controller at each stop.
constexpr std::string_view kDoorName = "Door";

const AppearCue* AppearCueOf(const platform::SceneObject& object) {
    for (const AppearCue& cue : kAppearCues) {
        if (object.name() != cue.name) continue;
        // The parent must be the direct one: a Particle under anything but a Finish gets no cue.
        if (cue.parent.empty() || (object.parent() && object.parent()->name() == cue.parent)) return &cue;
    }
    return nullptr;
}

}  // namespace

EngineTone SceneSounds::EngineToneOf(platform::Engine& engine) {
    const platform::Vehicle* bus = platform::Vehicle::ActivePlayerVehicle(engine);
    // The audio:: qualifier is needed: without it the name would find this member, which takes an
    // Engine, and not the free function.
    return bus ? audio::EngineToneOf(*bus) : EngineTone{};
}

void SceneSounds::Look(platform::Engine& engine, std::vector<Sound>& due) {
    if (engine.sceneLoads() != sceneLoads_) {
        // A new scene: nothing of the old one is seen again.
        seen_.clear();
        sceneLoads_ = engine.sceneLoads();
    }
    // Objects can die while their scene stays loaded; without this their entries would pile up
    // until the next load.
    std::erase_if(seen_, [](const auto& entry) { return entry.second.owner.expired(); });

    const int coins = engine.store().GetInt(kCoinKey, 0);
    // One Coin per look however large the rise. The mark is not reset with the scene, so a rise
    // across a scene change still sounds.
    if (coinsSeen_ && coins > coins_) due.push_back(Sound::Coin);
    coinsSeen_ = true;
    coins_ = coins;

    for (platform::SceneObject* root : engine.Roots()) LookAt(*root, due, engine);
}

SceneSounds::Seen& SceneSounds::Entry(const void* key, const std::shared_ptr<const void>& owner,
                                      bool& first) {
    auto [it, added] = seen_.try_emplace(key);
    Seen& seen = it->second;
    first = added || seen.owner.expired();
    if (first) seen = Seen{owner};
    return seen;
}

void SceneSounds::LookAtSource(const platform::SoundSource& source, std::vector<Sound>& due,
                               platform::Engine& engine) {
    bool first = false;
    Seen& seen = Entry(&source, source.shared_from_this(), first);
    // A source first seen at 4 plays owes nothing; at 6 on the next look it owes two sounds. A
    // count that went down owes nothing and just becomes the new mark.
    const int new_plays = first ? 0 : source.plays() - seen.plays;
    seen.plays = source.plays();
    if (new_plays <= 0) return;
    const std::optional<Sound> sound = SoundNamed(source.clip);
    if (!sound) {
        if (toldClips_.insert(source.clip).second)
            engine.log().Write("sound: no sound for the clip \"" + source.clip + "\"");
        return;
    }
    for (int i = 0; i < new_plays; ++i) due.push_back(*sound);
}

// The walk goes into children even when an object is not live, so a hidden banner already has its
// mark when it is shown and the change can be noticed.
void SceneSounds::LookAt(const platform::SceneObject& object, std::vector<Sound>& due,
                         platform::Engine& engine) {
    for (const auto& component : object.components())
        if (const auto* source = dynamic_cast<const platform::SoundSource*>(component.get()))
            LookAtSource(*source, due, engine);

    const AppearCue* cue = AppearCueOf(object);
    const bool door = object.name() == kDoorName;
    if (cue || door) {
        bool first = false;
        Seen& seen = Entry(&object, object.shared_from_this(), first);
        const bool live = object.live();
        const glm::vec3 position = object.transform().localPosition();
        // Any change of local position since the last look counts as moving, and the door sounds
        // only on the step from still to moving. Positions 0, 0, 1, 2, 2, 3 on successive looks
        // sound at the third and the sixth.
        const bool moving = !first && live && position != seen.position;
        if (!first) {
            if (cue && live && !seen.live) due.push_back(cue->sound);
            if (door && moving && !seen.moving) due.push_back(Sound::Door);
        }
        seen.live = live;
        seen.moving = moving;
        seen.position = position;
    }
    for (const auto& child : object.children()) LookAt(*child, due, engine);
}

}  // namespace audio
