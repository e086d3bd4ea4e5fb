/*
 * Turns the list of touching collider pairs found by each physics step into handler calls when a
 * pair begins or ends. Step compares the sorted list with the remembered pairs, Forget ends the
 * pairs of one collider between or during steps, and both gather events that Deliver orders and
 * tells through the engine. Handlers may call back into the book while it is delivering, so the
 * pair map is brought up to date before any of them runs, and each pair's serial number and told
 * flag decide whether a waiting event still holds.
 */
#include "physics/physics_contacts.h"

#include <algorithm>
#include <limits>

#include "engine/engine.h"
#include "physics/collider.h"
#include "physics/rigid_body.h"

namespace platform {

namespace {

// The largest index, so that whatever has no place in the scene sorts behind everything that has
// one.
constexpr std::size_t kNotInScene = std::numeric_limits<std::size_t>::max();

// Where a collider stands in scene order: the index of each object from its root down, then the
// collider's place among its object's components, given the engine's roots in order.
std::vector<std::size_t> SceneOrder(const std::vector<SceneObject*>& roots, const Collider& collider) {
    std::vector<std::size_t> order;
    const SceneObject* object = collider.objectOrNull();
    if (!object) return {kNotInScene};
    const auto& components = object->components();
    const auto c = std::find_if(components.begin(), components.end(),
                                [&](const auto& p) { return p.get() == &collider; });
    // Filled from the collider upwards and reversed at the end: the second component of the first
    // child of the third root gives 1, 0, 2, which becomes 2, 0, 1. Comparing such lists puts a
    // parent's branch before those of its later siblings.
    order.push_back(static_cast<std::size_t>(c - components.begin()));
    for (const SceneObject* o = object; o; o = o->parent()) {
        std::size_t index = kNotInScene;
        if (const SceneObject* parent = o->parent()) {
            const auto& siblings = parent->children();
            const auto it =
                std::find_if(siblings.begin(), siblings.end(), [&](const auto& s) { return s.get() == o; });
            if (it != siblings.end()) index = static_cast<std::size_t>(it - siblings.begin());
        } else {
            const auto it = std::find(roots.begin(), roots.end(), o);
            if (it != roots.end()) index = static_cast<std::size_t>(it - roots.begin());
        }
        order.push_back(index);
    }
    std::reverse(order.begin(), order.end());
    return order;
}

// The object carrying the rigid body a collider is part of, when that is not the collider's own.
SceneObject* CarrierOf(const Collider& collider) {
    SceneObject* own = collider.objectOrNull();
    const RigidBody* body = own ? BodyAbove(*own) : nullptr;
    SceneObject* carrier = body ? body->objectOrNull() : nullptr;
    return carrier == own ? nullptr : carrier;
}

// Tell self's objects about other.
template <typename Tell>
void TellSide(Collider& self, Tell&& tell) {
    SceneObject* own = self.objectOrNull();
    // Checked when this side's turn comes: if the other side's handlers made the object leave,
    // neither it nor its carrier is told.
    if (!own || own->hasLeft()) return;
    // Looked up before the first handler runs, which could move the object under another body.
    SceneObject* carrier = CarrierOf(self);
    tell(*own);
    if (carrier) tell(*carrier);
}

}  // namespace

void TellEntryToBoth(Engine& engine, Collider& trigger, Collider& other) {
    TellSide(trigger, [&](SceneObject& o) { engine.TellTriggerEntry(o, other); });
    TellSide(other, [&](SceneObject& o) { engine.TellTriggerEntry(o, trigger); });
}

void TellLeaveToBoth(Engine& engine, Collider& trigger, Collider& other) {
    TellSide(trigger, [&](SceneObject& o) { engine.TellTriggerLeave(o, other); });
    TellSide(other, [&](SceneObject& o) { engine.TellTriggerLeave(o, trigger); });
}

void TellCollisionToBoth(Engine& engine, Collider& a, Collider& b) {
    // Each side is told of the other's object and collider, both read before anything is told.
    const Collision with_b{ObjectRef(b.object()), ComponentRef<Collider>(b.Self<Collider>())};
    const Collision with_a{ObjectRef(a.object()), ComponentRef<Collider>(a.Self<Collider>())};
    TellSide(a, [&](SceneObject& o) { engine.TellCollision(o, with_b); });
    TellSide(b, [&](SceneObject& o) { engine.TellCollision(o, with_a); });
}

// A change waiting to be told. It shares ownership of both colliders, so they outlive the erased
// pair until their handlers have run; the two orders stay empty until Deliver fills them.
struct ContactBook::Event {
    Kind kind;
    Key key;
    std::uint64_t serial;
    ContactSide a, b;
    std::vector<std::size_t> orderA, orderB;
};

ContactBook::ContactBook(Engine& engine) : engine_(engine) {}

// Defined here because the vector of events needs the complete Event type to be destroyed.
ContactBook::~ContactBook() = default;

void ContactBook::Step(std::vector<Touch>& touches) {
    // The step's pairs in order of their keys, one entry each: a pair touches when any of its
    // contacts does.
    auto key = [](const Touch& t) { return Key{t.a.id, t.b.id}; };
    // A solid pair reported as 7 and 3 gets the same key as 3 and 7. A trigger pair keeps its
    // order, since its first side must stay the volume.
    for (Touch& t : touches)
        if (!t.trigger && t.b.id < t.a.id) std::swap(t.a, t.b);
    std::sort(touches.begin(), touches.end(),
              [&](const Touch& x, const Touch& y) { return key(x) < key(y); });
    // Counts the entries kept at the front of the list. Keys (1,2), (1,2), (3,5) leave two: the
    // second merges into the first, and the third moves to index 1.
    std::size_t pairs = 0;
    for (std::size_t i = 0; i < touches.size(); ++i) {
        if (pairs > 0 && key(touches[pairs - 1]) == key(touches[i])) {
            touches[pairs - 1].touching = touches[pairs - 1].touching || touches[i].touching;
            continue;
        }
        if (pairs != i) touches[pairs] = std::move(touches[i]);
        ++pairs;
    }
    touches.erase(touches.begin() + static_cast<std::ptrdiff_t>(pairs), touches.end());
    auto seen = [&](const Key& k) {
        const auto it = std::lower_bound(touches.begin(), touches.end(), k,
                                         [&](const Touch& t, const Key& wanted) { return key(t) < wanted; });
        return it != touches.end() && key(*it) == k;
    };

    std::vector<Event> events;
    for (auto it = pairs_.begin(); it != pairs_.end();) {
        // Being listed is enough to keep a pair, even when it is no longer touching; only
        // beginning one asks for that.
        if (seen(it->first)) {
            ++it;
            continue;
        }
        // Solid pairs end silently, and so does a trigger pair whose entry was never told, so no
        // leave comes without its entry.
        if (it->second.trigger && it->second.told)
            events.push_back({Kind::Leave, it->first, it->second.serial, it->second.a, it->second.b, {}, {}});
        it = pairs_.erase(it);
    }
    for (const Touch& t : touches) {
        if (!t.touching || pairs_.count(key(t))) continue;
        // A pair that ends and begins again has the same key but a new serial, which tells its
        // events from the earlier ones.
        const std::uint64_t serial = ++nextSerial_;
        pairs_.emplace(key(t), Pair{t.a, t.b, t.trigger, false, serial});
        events.push_back({t.trigger ? Kind::Entry : Kind::Collision, key(t), serial, t.a, t.b, {}, {}});
    }
    touches.clear();
    Deliver(events);
}

void ContactBook::Forget(std::uint64_t id) {
    std::vector<Event> events;
    for (auto it = pairs_.begin(); it != pairs_.end();) {
        if (it->first.first != id && it->first.second != id) {
            ++it;
            continue;
        }
        if (it->second.trigger && it->second.told) {
            // If this very pair's entry is being told now, its leave is set aside for Tell to
            // deliver afterwards; otherwise one side could hear the leave before the entry.
            Event leave{Kind::Leave, it->first, it->second.serial, it->second.a, it->second.b, {}, {}};
            (telling_ && telling_->serial == leave.serial ? leavesAfterTelling_ : events).push_back(leave);
        }
        it = pairs_.erase(it);
    }
    Deliver(events);
}

void ContactBook::Tell(const Event& e) {
    const Event* outer = telling_;
    telling_ = &e;
    if (e.kind == Kind::Entry)
        TellEntryToBoth(engine_, *e.a.collider, *e.b.collider);
    else
        TellCollisionToBoth(engine_, *e.a.collider, *e.b.collider);
    telling_ = outer;
    std::vector<Event> leaves;
    // Taken out into a local list first, so the loop below does not run over a member that
    // handlers can reach.
    std::erase_if(leavesAfterTelling_, [&](const Event& leave) {
        if (leave.serial != e.serial) return false;
        leaves.push_back(leave);
        return true;
    });
    for (const Event& leave : leaves) TellLeaveToBoth(engine_, *leave.a.collider, *leave.b.collider);
}

void ContactBook::Deliver(std::vector<Event>& events) {
    if (events.empty()) return;
    // The roots and all scene orders are read before the first handler runs, so changes handlers
    // make to the scene cannot upset the sorting.
    const std::vector<SceneObject*> roots = engine_.Roots();
    for (Event& e : events) {
        e.orderA = SceneOrder(roots, *e.a.collider);
        e.orderB = SceneOrder(roots, *e.b.collider);
        // A collision is told first to the side that comes first in the scene.
        if (e.kind == Kind::Collision && std::tie(e.orderB, e.b.id) < std::tie(e.orderA, e.a.id)) {
            // The event's key is left as it was, so the lookup below still finds the pair.
            std::swap(e.a, e.b);
            std::swap(e.orderA, e.orderB);
        }
    }
    // Kinds compare in the order they are declared: leaves, entries, collisions. The ids settle
    // ties, such as colliders without an object.
    std::sort(events.begin(), events.end(), [](const Event& x, const Event& y) {
        return std::tie(x.kind, x.orderA, x.orderB, x.a.id, x.b.id) <
               std::tie(y.kind, y.orderA, y.orderB, y.a.id, y.b.id);
    });
    for (const Event& e : events) {
        if (e.kind == Kind::Leave) {
            TellLeaveToBoth(engine_, *e.a.collider, *e.b.collider);
            continue;
        }
        // An earlier handler of this step may have ended the pair before it was told.
        auto it = pairs_.find(e.key);
        if (it == pairs_.end() || it->second.serial != e.serial || it->second.told) continue;
        // Marked before telling, so that a Forget from inside the handlers sees a told entry and
        // queues its leave. Those handlers may also erase the pair, so the iterator must not be
        // used after Tell.
        it->second.told = true;
        Tell(e);
    }
}

}  // namespace platform
