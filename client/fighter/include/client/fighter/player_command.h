// The gate every fighting command of the local player passes: a command the fighter's
// state forbids does nothing, the others go to the controllers. Reads the keyboard and the
// gamepads itself each frame, through the key bindings.
#pragma once

#include <array>

#include "client/records/key_bindings.h"
#include "engine/component.h"

class PlayerInstance;

class PlayerCommand : public engine::Component {
public:
    void OnBlock();
    void OnStopBlock();
    void OnCharge();
    void OnStopCharge();
    // The selected technique.
    void OnTechnique();
    void OnTechnique(int index);
    void RequestSmallBlast();
    void OnCombat();
    void OnTransformation();
    void OnJump();
    void StopJump();
    // direction: 1 right, -1 left.
    void OnMovement(int direction);
    void OnStopMovement(int direction);
    // The state of a command's keys and pad inputs in this frame.
    CommandState Read(FighterCommand command);
    PlayerInstance* Instance() const { return _instance; }

    PlayerInstance* _instance = nullptr;
    // The keyboard and pad map; none reads no keys.
    const KeyBindings* bindings = nullptr;

protected:
    void Update() override;

private:
    // Whether each command's sticks and triggers were held in the last frame read.
    std::array<bool, KeyBindings::kCommands> axesHeld_{};
};
