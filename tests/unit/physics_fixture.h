#pragma once
// A small world for the physics tests: a contact probe that writes each trigger entry, leave and
// collision it is told into one journal ("Zone entry /Bus/Front"), and a fixture that loads a
// scene from JSON text and runs physics steps, one per frame.

#include <functional>
#include <string>
#include <vector>

#include "engine_fixture.h"
#include "physics/collider.h"
#include "physics/physics_world.h"
#include "physics/rigid_body.h"

namespace physicstest {

inline std::vector<std::string>& Contacts() {
    static std::vector<std::string> lines;
    return lines;
}

// The collider's object path, with "#N" for its place among the object's colliders when there
// are several.
inline std::string NameOf(const platform::Collider& collider) {
    const platform::SceneObject& object = collider.object();
    std::vector<const platform::Collider*> all;
    for (const auto& c : object.components())
        if (auto* other = dynamic_cast<const platform::Collider*>(c.get())) all.push_back(other);
    std::string name = object.path();
    if (all.size() > 1)
        for (std::size_t i = 0; i < all.size(); ++i)
            if (all[i] == &collider) name += "#" + std::to_string(i);
    return name;
}

// Journals "<object> entry|leave|collision <other collider>"; a test may hook extra behaviour.
class ContactProbe : public platform::Component {
public:
    std::function<void(ContactProbe&, platform::Collider&)> onEntry;

    static void Describe(platform::TypeBuilder<ContactProbe>&) {}

protected:
    void OnTriggerEntry(platform::Collider& other) override {
        Note("entry", other);
        if (onEntry) onEntry(*this, other);
    }
    void OnTriggerLeave(platform::Collider& other) override { Note("leave", other); }
    void OnCollision(const platform::Collision& collision) override {
        Note("collision", *collision.otherCollider);
        if (collision.other.get() != collision.otherCollider->objectOrNull())
            Contacts().push_back("collision names another object than its collider's");
    }

private:
    void Note(const std::string& what, const platform::Collider& other) {
        Contacts().push_back(object().name() + " " + what + " " + NameOf(other));
    }
};

class PhysicsTest : public enginetest::EngineTest {
public:
    PhysicsTest() {
        platform::Types().Add<ContactProbe>("ContactProbe");
        engine.SetFrameDuration(platform::Engine::kPhysicsStep);
        Contacts().clear();
    }

    // Frames of one physics step each.
    void Steps(long long count) { engine.RunFrames(count); }
    // The contact journal since the last take, which it empties.
    std::vector<std::string> TakeContacts() {
        std::vector<std::string> lines = std::move(Contacts());
        Contacts().clear();
        return lines;
    }
    platform::RigidBody& Body(const std::string& path) { return Obj(path).Require<platform::RigidBody>(); }
    glm::vec3 Position(const std::string& path) { return Obj(path).transform().position(); }
};

}  // namespace physicstest
