// A local fighter standing on a floor, assembled from its components in a world of its own,
// with recorders in place of the arena's HUD, the network view and the technique controller.
#pragma once

#include <string>
#include <vector>

#include "client/appearance/animator_pooling.h"
#include "client/appearance/controller_animation.h"
#include "client/appearance/customize_character.h"
#include "client/fighter/arena_link.h"
#include "client/fighter/controller_attributes.h"
#include "client/fighter/player_instance.h"
#include "client/fighter/rpcs.h"
#include "engine/world.h"

namespace fighter_test {

constexpr int kGroundLayer = 8;
constexpr int kTargetLayer = 16;
constexpr float kStep = 1.0f / 60;

struct SentProcedure {
    std::string name;
    float value = 0;
    int position = 0;
};

// Every procedure the fighter sends, in order.
class RecordingView : public IFighterView {
public:
    bool IsConnected() const override { return connected; }
    void SendExternalEnergy(float amount) override { sent.push_back({"ExternalEnergy", amount}); }
    void SendNetworkSpecial(float energy, int position) override {
        sent.push_back({"NetworkSpecial", energy, position});
    }
    void SendFlip(int direction) override { sent.push_back({"Flip", 0, direction}); }
    void SendUpdateTransformation(bool next) override {
        sent.push_back({"UpdateTransformation", 0, next ? 1 : 0});
    }
    size_t Count(const std::string& name) const;

    bool connected = true;
    std::vector<SentProcedure> sent;
};

class RecordingTechniques : public ITechniqueCommands {
public:
    void RequestTechnique() override { calls.push_back("RequestTechnique"); }
    void RequestTechnique(int index) override {
        calls.push_back("RequestTechnique " + std::to_string(index));
    }
    void RequestSmallBlast() override { calls.push_back("RequestSmallBlast"); }
    void ChangeTechnique() override { calls.push_back("ChangeTechnique"); }
    void OnFinishTechnique() override { calls.push_back("OnFinishTechnique"); }

    std::vector<std::string> calls;
};

class RecordingHud : public IMatchHud {
public:
    void SetEnergy(float value) override { energy = value; }
    void SetSoulPoints(float value) override { soulPoints = value; }
    void SetHeath(float value) override { health = value; }
    void ConfigureTransformationButton(Alternative offer) override { offers.push_back(offer); }
    void ShowLook(const CustomizeCharacter&, int level, Race, Transformation) override {
        looks.push_back(level);
    }

    float energy = -1;
    float soulPoints = -1;
    float health = -1;
    std::vector<Alternative> offers;
    std::vector<int> looks;
};

class RecordingArena : public IArenaCamera, public IArenaRules, public IRoomProcedures {
public:
    void OwnerIt(engine::Transform&) override { calls.push_back("OwnerIt"); }
    void GoodByeCamera() override { calls.push_back("GoodByeCamera"); }
    void OnDeathEffect() override { calls.push_back("OnDeathEffect"); }
    bool ReverseTransformation() const override { return reverse; }
    bool IgnoreAttributes() const override { return ignoreAttributes; }
    void ShowGameHud(bool show) override { calls.push_back(show ? "ShowGameHud" : "HideGameHud"); }
    void Death(int opponentId) override { calls.push_back("Death " + std::to_string(opponentId)); }

    bool reverse = false;
    bool ignoreAttributes = false;
    std::vector<std::string> calls;
};

// The announcement of a character's skin as the respawn request sends it.
std::string Announcement(const std::string& characterId, int skin, std::vector<int> levels,
                         std::string customItems = "", int nicknameColor = 0);

// Whether the rig's aura slots show; false for a rig without any.
bool AuraShown(BasePlayerInstance& fighter);

class FighterFixture {
public:
    // The fighter stands on a floor whose top is at y 0, with the Human race's level 0.
    FighterFixture();

    // Runs frames of kStep, and with them the physics steps they hold.
    void Frames(int count);
    void Seconds(float seconds) { Frames(static_cast<int>(seconds / kStep + 0.5f)); }
    // A wall of the melee check's target layer, its near side `distance` ahead of the fighter.
    void PlaceTarget(float distance);

    const std::string& Animation() const { return fighter->Animation()->LastAnimation(); }

    // Another player's fighter as the remote template would make it, with its melee hit box.
    BasePlayerInstance& RemoteFighter();

    engine::World world;
    AnimatorPooling* pool = nullptr;
    PlayerInstance* fighter = nullptr;
    RecordingView view;
    RecordingTechniques techniques;
    RecordingHud hud;
    RecordingArena arena;
};

}  // namespace fighter_test
