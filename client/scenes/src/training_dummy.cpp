/*
 * Keeps the training dummy in step with the player. On each update the dummy's live fighter is
 * turned towards the player's live fighter and then brought to the chosen stance through its own
 * command object. The menu built here only stores a stance in the component, so a click takes
 * effect when the next update reads it.
 */
#include "client/scenes/training_dummy.h"

#include <string>

#include "client/fighter/controller_transform.h"
#include "client/fighter/player_command.h"
#include "client/fighter/player_instance.h"
#include "client/fighter/rpcs.h"
#include "client/scenes/training_server.h"
#include "client/ui/screen_button.h"
#include "engine/button.h"
#include "engine/canvas.h"
#include "engine/transform.h"
#include "engine/world.h"

namespace {

const engine::Color kButtonColor{0.1f, 0.12f, 0.2f, 0.6f};
constexpr int kLabelSize = 28;
constexpr int kMenuOrder = 11;

// An absent seat, a seat without a fighter, a fighter without a local instance and a dead one all
// come back as null, so callers have a single test to make.
PlayerInstance* LiveFighter(const TrainingSeat* seat) {
    BasePlayerInstance* fighter = seat ? seat->Fighter() : nullptr;
    PlayerInstance* local = fighter ? fighter->Local() : nullptr;
    return local && !local->Dead ? local : nullptr;
}

void TurnTo(PlayerInstance& dummy, const PlayerInstance& player) {
    float gap = player.GetTransform().Position().x - dummy.GetTransform().Position().x;
    // Inside this band the dummy keeps its facing, so small moves back and forth across it do not
    // flip it each frame.
    if (gap > -TrainingDummy::kTurnDistance && gap < TrainingDummy::kTurnDistance) return;
    int direction = gap > 0 ? 1 : -1;
    if (direction == dummy.ControllerTransform()->Direction()) return;
    dummy.ControllerTransform()->Flip(direction);
    dummy.NetworkPlayer()->OnFlip(direction);
}

// Through the same gate as keys: a stance the dummy's state forbids waits until it allows it.
void Hold(PlayerInstance& dummy, DummyStance stance) {
    PlayerCommand& command = *dummy.Controller();
    // Stops go before starts: a change from Block to Charge releases the block before the charge
    // is asked for. A stance that is neither of the two only releases. Since the flags are
    // compared on every update, a start that was not accepted is asked for again.
    if (stance != DummyStance::Block && dummy.OnBlock) command.OnStopBlock();
    if (stance != DummyStance::Charge && dummy.Charging) command.OnStopCharge();
    if (stance == DummyStance::Block && !dummy.OnBlock) command.OnBlock();
    if (stance == DummyStance::Charge && !dummy.Charging) command.OnCharge();
}

}  // namespace

void TrainingDummy::Update() {
    PlayerInstance* fighter = LiveFighter(dummy);
    if (!fighter) return;
    if (PlayerInstance* target = LiveFighter(player)) TurnTo(*fighter, *target);
    Hold(*fighter, stance);
}

engine::GameObject& BuildTrainingMenu(engine::World& world, TrainingDummy& dummy,
                                      const std::vector<DummyMenuEntry>& menu) {
    engine::GameObject& root = world.CreateObject("Training Menu");
    auto& canvas = root.AddComponent<engine::Canvas>();
    canvas.sortingOrder = kMenuOrder;
    // The keys drive the fighter; they move no focus over these buttons.
    canvas.focusNavigation = engine::FocusNavigation::Off;
    // The listener outlives this call, so it holds a handle that it checks on each click, and its
    // own copy of the stance.
    engine::Handle<TrainingDummy> target = engine::HandleOf(dummy);
    for (const DummyMenuEntry& entry : menu) {
        DummyStance stance = entry.stance;
        BuildScreenButton(world, root.GetTransform(),
                          {"Dummy " + std::string(EnumName(stance)), entry.label, entry.anchor,
                           entry.position, entry.size, kButtonColor, kLabelSize})
            .onClick.AddListener([target, stance] {
                if (TrainingDummy* d = target.Get()) d->SetStance(stance);
            });
    }
    return root;
}
