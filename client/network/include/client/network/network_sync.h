// A fighter's state stream: the owner's copy writes its position, velocity, last animation
// trigger and life at a fixed rate; every other copy reads them and is moved along the streamed
// path (RemoteMotion) by the arena's frame dispatcher.
#pragma once

#include <string>

#include "client/frame/controller_update.h"
#include "client/network/remote_motion.h"
#include "engine/component.h"
#include "engine/handle.h"
#include "engine/math.h"
#include "protocol/object_data.h"

class BasePlayerInstance;
class OpponentController;
class NetworkView;

class NetworkSync : public engine::Component, public IEasyUpdate {
public:
    // States the owner writes per second: 20, one every 0.05 s.
    static constexpr float kSendInterval = 0.05f;
    // What a record may say: no arena reaches this far from the origin, no fighter moves this
    // fast, and life is a fraction. Another player's record beyond them is dropped.
    static constexpr float kFarthest = 10000;
    static constexpr float kFastest = 1000;

    // The streamed life: writing a value other than the shown one updates the copy's life bar.
    float Life() const;
    void Life(float value);
    // The streamed animation trigger: writing another trigger than the last one drives the
    // remote-fighter driver (OpponentController.OnChange).
    const std::string& SetAnimation() const;
    void SetAnimation(const std::string& trigger);

    // The owner's record, as written.
    protocol::FighterState WriteState() const;
    // A record from the owner, stamped with its send time on the network clock. The owner's own
    // fighter ignores one, and a record out of bounds changes nothing (both logged).
    void ReadState(const protocol::FighterState& state, double sendTime);
    // Removes the copy from the dispatcher (the fighter is being removed).
    void OnDestroyed();

    // The per-frame step of a remote copy: it is placed where RemoteMotion shows it now.
    void EasyUpdate() override;

    BasePlayerInstance* _instance = nullptr;
    // Set on remote copies.
    OpponentController* _opponent = nullptr;
    // The arena's frame dispatcher; remote copies register there.
    engine::Handle<ControllerUpdate> dispatcher;
    RemoteMotionSettings motionSettings;

    // The owner's velocity, measured over the last fixed step, or a remote copy's displacement
    // over the last frame.
    engine::Vec3 currentVelocity;
    engine::Vec3 prevPosition;
    // The last record received.
    engine::Vec3 pos;
    engine::Vec3 vel;
    // Age of the last record received, in seconds.
    float deltaTime = 0;
    bool firstState = true;

protected:
    void Start() override;
    void FixedUpdate() override;
    void OnDestroy() override;

private:
    NetworkView* View() const;
    double NetworkTime() const;

    // Made with motionSettings at the first state.
    RemoteMotion motion;
    bool registered = false;
    bool refusalLogged = false;
    float sinceSend = kSendInterval;
};
