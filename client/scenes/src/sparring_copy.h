// On the player's fighter in training: the copy of it that the dummy's own client would hold,
// down to its melee hit box, which follows the player's animation triggers as the state
// stream would carry them. So the dummy judges the player's melee as any fighter judges
// another player's.
#pragma once

#include "engine/component.h"

class BasePlayerInstance;
class OpponentController;
class PlayerInstance;
struct FighterBodySettings;

class SparringCopy : public engine::Component {
public:
    static SparringCopy& Attach(PlayerInstance& player, const FighterBodySettings& body);

protected:
    void LateUpdate() override;

private:
    BasePlayerInstance* player = nullptr;
    BasePlayerInstance* copy = nullptr;
    OpponentController* driver = nullptr;
};
