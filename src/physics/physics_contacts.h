#pragma once
// Inside the physics world: which pairs of colliders touch, step after step, and the handlers told
// when that changes. A pair is a trigger volume and a collider of a body, or two solid colliders.
//
// - A pair begins in the step whose contacts first show it touching (a trigger pair overlapping, a
//   solid pair within a centimetre) and goes on while the step's contacts still hold it; the hold
//   lasts a little past that, so a pair resting at the boundary does not flicker.
// - A trigger pair tells an entry when it begins and a leave when it ends; a solid pair tells a
//   collision when it begins.
// - A collider that stops taking part ends its pairs at once, telling the leaves then; a pair whose
//   entry is being told when it ends tells its leave once both sides have heard the entry.
// - In a step, leaves come first, then entries, then collisions; each kind in scene order of the
//   first collider (the trigger volume), then of the second.

#include <cstdint>
#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace platform {

class Collider;
class Engine;

// One collider as the contacts name it: the id it was given when it started taking part.
struct ContactSide {
    std::shared_ptr<Collider> collider;
    std::uint64_t id = 0;
};

// Two colliders touching in a step: a is the trigger volume of a trigger pair.
struct Touch {
    ContactSide a, b;
    bool trigger = false;
    bool touching = false;  // near enough to begin a pair, not only within the contact margin
};

// Tell one side and then the other, each on its collider's own object and, when the collider is
// part of a rigid body on another object, on that object too.
void TellEntryToBoth(Engine& engine, Collider& trigger, Collider& other);
void TellLeaveToBoth(Engine& engine, Collider& trigger, Collider& other);
void TellCollisionToBoth(Engine& engine, Collider& a, Collider& b);

class ContactBook {
public:
    explicit ContactBook(Engine& engine);
    ~ContactBook();

    // What one step found; tells what began and what ended. The list is emptied (its room kept):
    // the colliders it names are not held past the step.
    void Step(std::vector<Touch>& touches);
    // The collider with that id stopped taking part: its pairs end now.
    void Forget(std::uint64_t id);

private:
    using Key = std::pair<std::uint64_t, std::uint64_t>;
    struct Pair {
        ContactSide a, b;
        bool trigger = false;
        bool told = false;  // its entry or collision has been told
        std::uint64_t serial = 0;
    };
    enum class Kind { Leave, Entry, Collision };
    struct Event;

    void Deliver(std::vector<Event>& events);
    void Tell(const Event& event);

    Engine& engine_;
    std::map<Key, Pair> pairs_;
    std::uint64_t nextSerial_ = 0;
    const Event* telling_ = nullptr;         // the entry being told now
    std::vector<Event> leavesAfterTelling_;  // of that pair, ended by its own handlers
};

}  // namespace platform
