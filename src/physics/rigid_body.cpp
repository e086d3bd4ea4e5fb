/*
 * Keeps a rigid body's settings on the component and passes changes on to the simulation when
 * there is one to reach. Locks are held as bits and turned into words, and back, for scene data
 * and scripts. Velocities go to the simulated body, or wait in the start fields while the
 * simulation does not take them. Every path to the simulation goes through bodies(), whose null
 * result each caller checks.
 */
#include "physics/rigid_body.h"

#include <array>
#include <sstream>

#include "base/names.h"
#include "engine/engine.h"
#include "physics/physics_bodies.h"
#include "physics/physics_world.h"

namespace platform {

namespace {

using Motion = PhysicsBodies::Motion;

struct LockWord {
    const char* word;
    unsigned bits;
};

// Longest first, so that a set of locks is written with the fewest words.
constexpr std::array<LockWord, 10> kLockWords = {{
    {"all", kLockAll},
    {"position", kLockPosition},
    {"rotation", kLockRotation},
    {"position-x", kLockPositionX},
    {"position-y", kLockPositionY},
    {"position-z", kLockPositionZ},
    {"rotation-x", kLockRotationX},
    {"rotation-y", kLockRotationY},
    {"rotation-z", kLockRotationZ},
    {"none", kLockNone},
}};

// Adds the locks of one word to bits.
Status LockBits(const std::string& word, unsigned& bits) {
    for (const LockWord& w : kLockWords)
        if (word == w.word) {
            // Bits are only added, so words combine in any order and "none" beside another word
            // changes nothing: "none position-x" gives 1.
            bits |= w.bits;
            return {};
        }
    std::vector<std::string> known;
    for (const LockWord& w : kLockWords) known.push_back(w.word);
    return Status::Fail("\"" + word + "\" is no lock" + DidYouMean(word, known));
}

std::string LocksText(unsigned bits) {
    if (bits == kLockNone) return "none";
    std::string text;
    // Relies on the table's order: a word that is written takes its bits away, so the narrower
    // words after it no longer match. For position-y with rotation the bits are 2 + 56 = 58:
    // "rotation" takes 56, "position-y" the remaining 2, and the text is "rotation position-y".
    // "none" is passed over because its zero bits would match any set.
    for (const LockWord& w : kLockWords)
        if (w.bits != kLockNone && (bits & w.bits) == w.bits) {
            text += (text.empty() ? "" : " ") + std::string(w.word);
            bits &= ~w.bits;
        }
    return text;
}

// Scene data writes the locks as a list of words, ["position-y", "rotation"]; scripts as one
// string of words, "position-y rotation"; both read back as that string.
class MotionLocksType : public FieldType {
public:
    std::string Name() const override { return "locks"; }
    Status Load(void* field, const nlohmann::json& data, LoadContext&, const char*) const override {
        const Status not_a_list =
            Status::Fail("expected a list of locks such as [\"position-y\", \"rotation\"]");
        if (!data.is_array()) return not_a_list;
        unsigned bits = kLockNone;
        for (const auto& word : data) {
            if (!word.is_string()) return not_a_list;
            if (Status s = LockBits(word.get<std::string>(), bits); !s) return s;
        }
        // Stored only after every word was understood, so a list with a wrong word leaves the
        // field as it was.
        static_cast<MotionLocks*>(field)->bits = bits;
        return {};
    }
    Value Read(const void* field) const override {
        return Value(LocksText(static_cast<const MotionLocks*>(field)->bits));
    }
    Status Write(void* field, const Value& value) const override {
        if (!value.IsString())
            return Status::Fail("expected locks such as \"position-y rotation\", got " + value.ToText());
        unsigned bits = kLockNone;
        // Splits at any run of white space. An empty string holds no words and so clears all
        // locks.
        std::istringstream words(value.AsString());
        for (std::string word; words >> word;)
            if (Status s = LockBits(word, bits); !s) return s;
        static_cast<MotionLocks*>(field)->bits = bits;
        return {};
    }
};

// The velocity with its locked axes at 0.
glm::vec3 Free(const glm::vec3& v, unsigned locks, unsigned x, unsigned y, unsigned z) {
    // The caller chooses which three flags stand for x, y and z, so the same code serves position
    // and rotation locks. With only the y flag set, (1, 2, 3) becomes (1, 0, 3).
    return {locks & x ? 0.0f : v.x, locks & y ? 0.0f : v.y, locks & z ? 0.0f : v.z};
}

}  // namespace

// The pointer is never read; its type alone picks this overload. The one instance is made on the
// first call and shared from then on.
const FieldType& ScalarFieldType(MotionLocks*) {
    static const MotionLocksType type;
    return type;
}

// Starts at the object itself, so the nearest body wins. A body that is disabled does not end the
// search, which then goes on to the parents.
RigidBody* BodyAbove(const SceneObject& object) {
    for (const SceneObject* o = &object; o; o = o->parent())
        for (const auto& c : o->components())
            if (auto* body = dynamic_cast<RigidBody*>(c.get()); body && body->liveAndEnabled()) return body;
    return nullptr;
}

void RigidBody::Describe(TypeBuilder<RigidBody>& t) {
    t.Field("mass", &RigidBody::mass)
        .Field("isKinematic", &RigidBody::isKinematic)
        .Field("useGravity", &RigidBody::useGravity)
        .Field("locks", &RigidBody::locks_)
        .Operation("FreezeAll", &RigidBody::FreezeAll)
        .Operation("Unfreeze", &RigidBody::Unfreeze)
        .Check([](const RigidBody& b) {
            // Refuses NaN as well as 0 and negative masses, since every comparison with NaN is
            // false.
            return b.mass > 0 ? Status() : Status::Fail("mass must be more than 0");
        });
}

// Null without an object, after the object has left its scene, and in an engine without physics.
// It asks for the service directly because PhysicsWorld::Of would throw in the last case.
PhysicsBodies* RigidBody::bodies() const {
    const SceneObject* object = objectOrNull();
    PhysicsWorld* world = object && !object->hasLeft() ? object->engine().service<PhysicsWorld>() : nullptr;
    return world ? world->bodies_.get() : nullptr;
}

void RigidBody::SetLocks(unsigned locks) {
    // Bits outside the six axis flags are dropped. The new locks are stored first because
    // ApplyLocks is given only the component, not the bits.
    locks_.bits = locks & kLockAll;
    if (PhysicsBodies* b = bodies()) b->ApplyLocks(*this);
}

glm::vec3 RigidBody::velocity() const {
    const PhysicsBodies* b = bodies();
    // The start velocity answers in two cases: no simulation can be reached, or it has no velocity
    // for this body. A velocity set early can thus be read back.
    return b ? b->VelocityOf(*this, Motion::Linear).value_or(startVelocity_) : startVelocity_;
}

void RigidBody::SetVelocity(const glm::vec3& velocity) {
    const glm::vec3 v = Free(velocity, locks(), kLockPositionX, kLockPositionY, kLockPositionZ);
    PhysicsBodies* b = bodies();
    // The start velocity changes only when the simulation did not take the new one. Locked axes
    // are already 0 in either case.
    if (!b || !b->SetVelocity(*this, Motion::Linear, v)) startVelocity_ = v;
}

glm::vec3 RigidBody::angularVelocity() const {
    const PhysicsBodies* b = bodies();
    return b ? b->VelocityOf(*this, Motion::Angular).value_or(startAngularVelocity_) : startAngularVelocity_;
}

void RigidBody::SetAngularVelocity(const glm::vec3& velocity) {
    // Here the rotation locks decide; a body locked only in position can still be given any
    // turning speed.
    const glm::vec3 v = Free(velocity, locks(), kLockRotationX, kLockRotationY, kLockRotationZ);
    PhysicsBodies* b = bodies();
    if (!b || !b->SetVelocity(*this, Motion::Angular, v)) startAngularVelocity_ = v;
}

void RigidBody::AddForce(const glm::vec3& force) {
    if (PhysicsBodies* b = bodies()) b->AddForce(*this, force);
}

void RigidBody::OnEnabled() {
    if (PhysicsBodies* b = bodies()) b->Want(*this);
}

void RigidBody::OnDisabled() {
    if (PhysicsBodies* b = bodies()) b->Drop(*this);
}

}  // namespace platform
