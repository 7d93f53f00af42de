/*
 * Compares the overlapping trigger pairs of this step with those of the last and turns the
 * difference into enter, stay and exit events. Update collects and sorts the pairs, merges the two
 * lists, and stores the new list before it calls any handler. Remove takes a leaving collider's
 * pairs out at once and sends their exits itself. Both rely on the stored pairs staying sorted by
 * id, and on handles to notice colliders destroyed by a handler.
 */
#include "trigger_tracker.h"

#include <box2d/box2d.h>

#include <algorithm>

#include "engine/collider.h"
#include "engine/game_object.h"
#include "engine/physics_world.h"
#include "engine/rigidbody.h"
#include "engine/world.h"
#include "physics_impl.h"

namespace engine {
namespace {

// Both colliders must have a fixture. Colliders on one body are parts of the same thing and do not
// trigger each other.
bool Meets(const Collider& trigger, const Collider& other, const PhysicsWorld& physics) {
    const b2Body* bodyA = trigger.Fixture()->GetBody();
    const b2Body* bodyB = other.Fixture()->GetBody();
    if (bodyA == bodyB) return false;
    // Two colliders fixed in place never meet.
    if (bodyA->GetType() == b2_staticBody && bodyB->GetType() == b2_staticBody) return false;
    return physics.LayersCollide(trigger.GetGameObject().Layer(), other.GetGameObject().Layer());
}

}  // namespace

void DispatchTriggerEvent(World& world, Collider& receiver, Collider& other, TriggerEvent event) {
    auto send = [&](GameObject& target) {
        switch (event) {
            case TriggerEvent::Enter:
                world.DispatchTriggerEnter(target, other);
                break;
            case TriggerEvent::Stay:
                world.DispatchTriggerStay(target, other);
                break;
            case TriggerEvent::Exit:
                world.DispatchTriggerExit(target, other);
                break;
        }
    };
    GameObject& own = receiver.GetGameObject();
    send(own);
    if (Rigidbody2D* body = receiver.AttachedRigidbody(); body && &body->GetGameObject() != &own) {
        send(body->GetGameObject());
    }
}

void TriggerTracker::Update(const b2World& b2, const std::vector<Collider*>& colliders,
                            const PhysicsWorld& physics, World& world) {
    fresh_.clear();
    for (Collider* trigger : colliders) {
        // Only triggers start a search; a solid enters a pair as the other side.
        if (!trigger->IsTrigger() || !trigger->Fixture()) continue;
        b2Fixture* own = trigger->Fixture();
        FindFixtures(b2, own->GetAABB(0), found_);
        for (b2Fixture* fixture : found_) {
            Collider* other = ColliderOf(fixture);
            if (fixture == own || !other) continue;
            // A pair of triggers is seen from both sides; count it from the smaller id.
            if (other->IsTrigger() && other->Id() < trigger->Id()) continue;
            // The cheap checks come before the exact shape test.
            if (!Meets(*trigger, *other, physics)) continue;
            if (!b2TestOverlap(own->GetShape(), 0, fixture->GetShape(), 0,
                               own->GetBody()->GetTransform(),
                               fixture->GetBody()->GetTransform())) {
                continue;
            }
            Pair pair;
            // The smaller id goes first whichever side is the trigger, so a pair has one form in
            // every step: trigger 9 with solid 5 is stored as (5, 9).
            if (trigger->Id() < other->Id()) {
                pair = {trigger->Id(), other->Id(), HandleOf(*trigger), HandleOf(*other)};
            } else {
                pair = {other->Id(), trigger->Id(), HandleOf(*other), HandleOf(*trigger)};
            }
            fresh_.push_back(pair);
        }
    }
    // The merge below needs both lists sorted and free of duplicates.
    std::sort(fresh_.begin(), fresh_.end());
    fresh_.erase(std::unique(fresh_.begin(), fresh_.end(),
                             [](const Pair& x, const Pair& y) { return x.SameAs(y); }),
                 fresh_.end());

    events_.clear();
    size_t i = 0, j = 0;
    // Walks both lists together. Old (1,2), (3,4) against new (3,4), (5,6) gives exit for (1,2),
    // stay for (3,4) and enter for (5,6).
    while (i < pairs_.size() || j < fresh_.size()) {
        if (j == fresh_.size() || (i < pairs_.size() && pairs_[i] < fresh_[j])) {
            events_.push_back({TriggerEvent::Exit, pairs_[i++]});
        } else if (i == pairs_.size() || fresh_[j] < pairs_[i]) {
            events_.push_back({TriggerEvent::Enter, fresh_[j++]});
        } else {
            events_.push_back({TriggerEvent::Stay, fresh_[j]});
            ++i;
            ++j;
        }
    }
    // Stored before any handler runs, so that a Remove called from one edits the current pairs.
    pairs_.swap(fresh_);

    // Callbacks may disable colliders (which removes their pairs at once) or enable new
    // ones; work on this step's list and skip what has gone meanwhile.
    std::vector<PendingEvent> events;
    // The list is held locally, out of reach of anything a handler calls on this tracker.
    events.swap(events_);
    for (const PendingEvent& e : events) {
        Collider* a = e.pair.first.Get();
        Collider* b = e.pair.second.Get();
        if (!a || !b) continue;
        // A pair that Remove took out has had its exit already, so a late enter or stay must not
        // follow. Exits are let through because their pairs are no longer in the current list by
        // nature.
        if (e.event != TriggerEvent::Exit && !Contains(e.pair)) continue;
        DispatchTriggerEvent(world, *a, *b, e.event);
        // The first side's handlers may have destroyed either collider.
        a = e.pair.first.Get();
        b = e.pair.second.Get();
        if (a && b) DispatchTriggerEvent(world, *b, *a, e.event);
    }
    if (events_.empty()) events_.swap(events);  // keep the capacity for the next step
}

void TriggerTracker::Remove(Collider& collider, World& world) {
    // The exits below may remove further colliders: this call owns the kept buffer meanwhile.
    std::vector<Pair> gone;
    gone.swap(gone_);
    gone.clear();
    // All pairs leave before the first exit is sent, so a nested Remove cannot send the same exit
    // again. Erasing keeps the rest in order, as Contains requires.
    std::erase_if(pairs_, [&](const Pair& p) {
        if (p.a != collider.Id() && p.b != collider.Id()) return false;
        gone.push_back(p);
        return true;
    });
    for (const Pair& p : gone) {
        // The partner is whichever side is not the leaving collider; a destroyed one gives null
        // and is skipped.
        Collider* partner = p.a == collider.Id() ? p.second.Get() : p.first.Get();
        if (!partner) continue;
        DispatchTriggerEvent(world, *partner, collider, TriggerEvent::Exit);
        // The partner's own handler may have destroyed it, so it is looked up again.
        partner = p.a == collider.Id() ? p.second.Get() : p.first.Get();
        if (partner) DispatchTriggerEvent(world, collider, *partner, TriggerEvent::Exit);
    }
    // A nested call may have left a buffer here already; the larger one is kept.
    if (gone.capacity() > gone_.capacity()) gone_.swap(gone);
}

// The binary search holds only while pairs_ is sorted by the two ids.
bool TriggerTracker::Contains(const Pair& pair) const {
    return std::binary_search(pairs_.begin(), pairs_.end(), pair);
}

}  // namespace engine
