// Plays an animator controller on the sprite renderer of its object: the state of the
// last trigger given, frame after frame at the state's rate. Disabled, it stops in place.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/animator_controller.h"
#include "engine/component.h"
#include "engine/handle.h"

namespace engine {

class SpriteRenderer;

class Animator : public Component {
public:
    const std::shared_ptr<AnimatorController>& Controller() const { return controller_; }
    // Starts the controller's entry state.
    void SetController(std::shared_ptr<AnimatorController> controller);
    // Plays the state with this trigger. A looping state already playing goes on; a state
    // that does not loop starts again. Unknown triggers are ignored.
    void SetTrigger(std::string_view trigger);
    // Plays the state of this name from its first frame.
    void Play(std::string_view stateName);

    float speed = 1;  // multiplies every state's frame rate

    // The state playing, or empty without a controller.
    std::string_view CurrentState() const;
    int CurrentFrame() const { return frame_; }
    // The renderer drawn on; by default the one on this object.
    void SetTarget(SpriteRenderer& renderer);

protected:
    void Start() override;
    void Update() override;

private:
    void Enter(int state);
    void ShowFrame();
    SpriteRenderer* Target();

    std::shared_ptr<AnimatorController> controller_;
    Handle<SpriteRenderer> target_;
    int state_ = -1;
    int frame_ = 0;
    float elapsed_ = 0;  // seconds in the current state
};

}  // namespace engine
