/*
 * Carries a fighter's position, velocity, animation and life from its owner to the copies of it on
 * other machines. On the owner's side FixedUpdate measures the velocity and sends the record built
 * by WriteState at a fixed interval. On a copy ReadState checks a received record, applies
 * animation and life at once and pushes the position into motion, from which EasyUpdate later
 * places the object. Start enters copies in the dispatcher's update list, and OnDestroyed must
 * take them out again before the component goes.
 */
#include "client/network/network_sync.h"

#include <spdlog/spdlog.h>

#include <cmath>
#include <utility>

#include "client/appearance/controller_animation.h"
#include "client/fighter/base_player_instance.h"
#include "client/fighter/controller_health.h"
#include "client/fighter/opponent_controller.h"
#include "client/network/network_view.h"
#include "engine/frame_time.h"
#include "engine/game_object.h"
#include "engine/transform.h"
#include "engine/world.h"

namespace {

// SetAnimation returns a reference, so the answer for a fighter without an animation has to
// outlive the call.
const std::string kNoAnimation;

engine::Vec3 FromWire(netlib::Vec3 v) {
    return {v.x, v.y, v.z};
}

netlib::Vec3 ToWire(engine::Vec3 v) {
    return {v.x, v.y, v.z};
}

// A component that is NaN fails its comparison and so counts as out of bounds.
bool Within(netlib::Vec3 v, float bound) {
    return std::abs(v.x) <= bound && std::abs(v.y) <= bound && std::abs(v.z) <= bound;
}

}  // namespace

NetworkView* NetworkSync::View() const {
    return GetGameObject().GetComponent<NetworkView>();
}

double NetworkSync::NetworkTime() const {
    NetworkView* view = View();
    return view ? view->NetworkTime() : 0;
}

// Without health the answer is 1, the top of the range that ReadState accepts, so the record stays
// valid.
float NetworkSync::Life() const {
    ControllerHealth* health = _instance ? _instance->Health() : nullptr;
    return health ? health->HealthReference() : 1;
}

void NetworkSync::Life(float value) {
    ControllerHealth* health = _instance ? _instance->Health() : nullptr;
    // Records repeat the same life many times a second; only a changed value is passed on.
    if (health && value != health->HealthReference()) health->UpdateOpponentHealth(value);
}

const std::string& NetworkSync::SetAnimation() const {
    ControllerAnimation* animation = _instance ? _instance->Animation() : nullptr;
    return animation ? animation->LastAnimation() : kNoAnimation;
}

void NetworkSync::SetAnimation(const std::string& trigger) {
    // A trigger equal to the last one is ignored, so repeated records do not start the same
    // animation again.
    if (trigger == SetAnimation()) return;
    if (_opponent) {
        _opponent->OnChange(trigger);
    } else if (ControllerAnimation* animation = _instance ? _instance->Animation() : nullptr) {
        animation->UpdateAnimation(trigger);
    }
}

protocol::FighterState NetworkSync::WriteState() const {
    return {ToWire(GetTransform().Position()), ToWire(currentVelocity), SetAnimation(), Life()};
}

void NetworkSync::ReadState(const protocol::FighterState& state, double sendTime) {
    if (_instance && _instance->IsNetworkClient()) {
        spdlog::warn("a state for the local fighter's own view dropped: only its copies read them");
        return;
    }
    // The life test is a negated range so that NaN, which fails both comparisons, is refused too;
    // exactly 0 and 1 pass. The whole check comes before the first assignment, so a refused record
    // leaves the copy as it was.
    if (!Within(state.position, kFarthest) || !Within(state.velocity, kFastest) ||
        !(state.life >= 0 && state.life <= 1)) {
        // Once per copy: a broken or hostile owner may send twenty a second.
        if (!std::exchange(refusalLogged, true)) {
            spdlog::warn("state of fighter '{}' dropped: position, velocity or life out of bounds",
                         GetGameObject().Name());
        }
        return;
    }
    pos = FromWire(state.position);
    vel = FromWire(state.velocity);
    SetAnimation(state.animation);
    Life(state.life);
    const double now = NetworkTime();
    deltaTime = static_cast<float>(now - sendTime);
    if (firstState) {
        // The first state places the copy at once.
        firstState = false;
        // Has to come before the Push below, since a new RemoteMotion holds no states and would
        // lose this first one.
        motion = RemoteMotion(motionSettings);
        GetTransform().SetPosition(pos);
        prevPosition = pos;
    }
    motion.Push({sendTime, pos, vel}, now);
}

void NetworkSync::Start() {
    // If a record came before Start, ReadState has already set prevPosition and it is kept.
    if (firstState) prevPosition = GetTransform().Position();
    NetworkView* view = View();
    ControllerUpdate* walk = dispatcher.Get();
    // Only copies join the update list; the owner's fighter is served by FixedUpdate.
    if (view && walk && _instance && !_instance->IsNetworkClient()) {
        walk->InsertUpdate(this);
        registered = true;
    }
}

void NetworkSync::FixedUpdate() {
    if (!_instance || !_instance->IsNetworkClient()) return;
    const float step = engine::FrameTime::kFixedDeltaTime;
    const engine::Vec3 position = GetTransform().Position();
    // Distance covered since the last step, per second: 0.1 units in a step of 0.02 s gives 5.
    currentVelocity = (position - prevPosition) * (1 / step);
    prevPosition = position;
    sinceSend += step;
    // Within a tenth of a step, so that float sums of 0.02 still make every 0.05 s a send.
    if (sinceSend + step * 0.1f < kSendInterval) return;
    // The remainder carries over: at 0.02 s a step, two records every five steps.
    sinceSend -= kSendInterval;
    if (NetworkView* view = View(); view && view->IsMine()) {
        view->SendState(protocol::ToValues(WriteState()));
    }
}

void NetworkSync::EasyUpdate() {
    const engine::Vec3 position = GetTransform().Position();
    currentVelocity = position - prevPosition;
    // Sample is empty only until the first record arrives; until then the object stays where it
    // is.
    if (auto shown = motion.Sample(NetworkTime())) {
        GetTransform().SetPosition(*shown);
        prevPosition = *shown;
    } else {
        prevPosition = position;
    }
}

// Runs both from the registry when the view is removed and from OnDestroy; registered makes the
// second run do nothing.
void NetworkSync::OnDestroyed() {
    if (!registered) return;
    registered = false;
    if (ControllerUpdate* walk = dispatcher.Get()) walk->RemoveUpdate(this);
}

void NetworkSync::OnDestroy() {
    OnDestroyed();
}
