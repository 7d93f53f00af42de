/*
 * Advances through the states of an animator controller and puts the current frame's sprite on a
 * renderer. SetController, SetTrigger and Play pick a state through Enter, which resets the clock,
 * while Update works out the frame from the time elapsed; both paths end in ShowFrame. A state_ of
 * -1 means nothing is playing.
 */
#include "engine/animator.h"

#include <cmath>

#include "engine/game_object.h"
#include "engine/sprite_library.h"
#include "engine/sprite_renderer.h"
#include "engine/world.h"

namespace engine {

void Animator::SetController(std::shared_ptr<AnimatorController> controller) {
    controller_ = std::move(controller);
    state_ = -1;
    if (!controller_) return;
    // Looking at the first state is enough: ResolveSprites fills all states in one go, and Parse
    // refuses a controller without states or a state without frames. Animators sharing the
    // controller then skip the lookup.
    if (controller_->States().front().sprites.empty()) {
        controller_->ResolveSprites(SpriteLibrary::Of(GetWorld()));
    }
    Enter(controller_->Entry());
}

void Animator::SetTarget(SpriteRenderer& renderer) {
    target_ = HandleOf(renderer);
    ShowFrame();
}

void Animator::SetTrigger(std::string_view trigger) {
    if (!controller_) return;
    int state = controller_->StateForTrigger(trigger);
    if (state < 0) return;
    if (state == state_ && controller_->States()[static_cast<size_t>(state)].loop) return;
    Enter(state);
}

void Animator::Play(std::string_view stateName) {
    if (!controller_) return;
    int state = controller_->StateNamed(stateName);
    if (state >= 0) Enter(state);
}

std::string_view Animator::CurrentState() const {
    if (!controller_ || state_ < 0) return {};
    return controller_->States()[static_cast<size_t>(state_)].name;
}

void Animator::Start() {
    ShowFrame();
}

void Animator::Enter(int state) {
    state_ = state;
    frame_ = 0;
    elapsed_ = 0;
    ShowFrame();
}

void Animator::Update() {
    if (!controller_ || state_ < 0) return;
    elapsed_ += GetWorld().Time().DeltaTime() * speed;
    // A state that does not loop moves on once its last frame has been shown one frame time.
    for (int guard = 0; guard < 8; ++guard) {
        const AnimatorState& s = controller_->States()[static_cast<size_t>(state_)];
        const int count = static_cast<int>(s.frames.size());
        const int shown = static_cast<int>(std::floor(elapsed_ * s.fps));
        if (s.loop) {
            // With 6 frames at 12 fps, 0.8 seconds gives floor(9.6) = 9, and 9 % 6 shows frame 3.
            frame_ = shown % count;
            break;
        }
        if (shown < count) {
            frame_ = shown;
            break;
        }
        if (s.next < 0) {
            frame_ = count - 1;
            break;
        }
        // Only the clip's own length is taken off, so the overshoot counts towards the next state:
        // 6 frames at 12 fps last 0.5 seconds, and 0.6 elapsed leaves 0.1.
        elapsed_ -= static_cast<float>(count) / s.fps;
        state_ = s.next;
    }
    ShowFrame();
}

SpriteRenderer* Animator::Target() {
    if (SpriteRenderer* r = target_.Get()) return r;
    return GetGameObject().GetComponent<SpriteRenderer>();
}

void Animator::ShowFrame() {
    if (!controller_ || state_ < 0) return;
    SpriteRenderer* renderer = Target();
    if (!renderer) return;
    const AnimatorState& s = controller_->States()[static_cast<size_t>(state_)];
    // When a frame has no sprite, the renderer keeps the one it had.
    if (static_cast<size_t>(frame_) < s.sprites.size() && s.sprites[frame_]) {
        renderer->SetSprite(s.sprites[static_cast<size_t>(frame_)]);
    }
}

}  // namespace engine
