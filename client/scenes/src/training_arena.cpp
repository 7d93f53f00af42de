/*
 * Runs a training match on the player's own machine, with a TrainingServer in the place of the
 * network. Start selects the character, then seats the player and the dummy. Each seat is given a
 * function that creates its fighter at a position, followed by a respawn request that says what
 * the fighter looks like. The player's fighter also gets a SparringCopy, so the dummy can be hit
 * as a remote player would be. The character choice changes the profile in memory, and OnDestroy
 * reloads it.
 */
#include "training_arena.h"
#include "client/arena/arena_layers.h"
#include "client/arena/hud.h"
#include "client/arena/player_camera.h"
#include "client/content/content_set.h"
#include "client/fighter/controller_collider.h"
#include "client/fighter/controller_death.h"
#include "client/fighter/player_instance.h"
#include "client/frame/static_components.h"
#include "client/network/respawn_request.h"
#include "client/records/character.h"
#include "client/records/custom_network_data.h"
#include "client/records/map_list.h"
#include "client/records/user_network_data.h"
#include "client/scenes/training_dummy.h"
#include "client/scenes/training_server.h"
#include "client/stores/upgrade_manager.h"
#include "client/stores/user_data.h"
#include "client/techniques/object_tags.h"
#include "client/web/social_manager.h"
#include "engine/game_object.h"
#include "engine/storage.h"
#include "engine/transform.h"
#include "engine/world.h"
#include "sparring_copy.h"

namespace {

// The training room's player ids: the person's connection, then the dummy's.
constexpr int kPlayerId = 1;
constexpr int kDummyId = 2;

// Training neither uses up nor grants the consumable outfit item chosen for the next life.
std::string WithoutCustomItems(const std::string& announcement) {
    // The announcement is JSON whose data field is itself JSON text, so it is unpacked twice and
    // packed again in reverse order. If either layer cannot be read, the announcement is returned
    // unchanged.
    auto record = UserNetworkData::FromJson(announcement);
    if (!record) return announcement;
    auto custom = CustomNetworkData::FromJson(record->data);
    if (!custom) return announcement;
    custom->customItemData.clear();
    record->data = custom->ToJson();
    return record->ToJson();
}

// Spawn points are relative to the map, so the map's own position is added: a map at (100, 0) with
// a point at (-3, 2) gives (97, 2, 0). The map's scenery must be in the content. An index outside
// the list makes at() throw, a negative one included, because it turns into a huge size_t.
engine::Vec3 SpawnPoint(const content::ContentSet& content, const Map& map, int index) {
    const MapScenery* scenery = content.arena.FindScenery(map.mapObject);
    engine::Vec2 point = scenery->spawnPoints.at(static_cast<size_t>(index));
    return {map.instantiateMapPos.x + point.x, map.instantiateMapPos.y + point.y, 0};
}

}  // namespace

void TrainingArena::ShowGameHud(bool show) {
    if (HUD* shown = hud.Get()) shown->GetGameObject().SetActive(show);
}

// The character comes first because SeatPlayer builds its request from the profile that
// SelectCharacter changes.
void TrainingArena::Start() {
    SelectCharacter();
    SeatPlayer();
    SeatDummy();
}

void TrainingArena::OnDestroy() {
    // The profile's own selection comes back for the rest of the game.
    StaticComponents* hub = StaticComponents::instance.Get();
    // The flag limits the reload to scenes that really switched characters. The hub and the
    // profile are tested because they may already be gone when the scene is torn down.
    if (characterChanged && hub && hub->UserData) hub->UserData->LoadCharacter();
}

// In memory only: the stored profile keeps its current character.
void TrainingArena::SelectCharacter() {
    StaticComponents* hub = StaticComponents::instance.Get();
    UserData* profile = hub ? hub->UserData.Get() : nullptr;
    // With nothing chosen, no profile, or the same character already selected, the profile is left
    // alone. characterChanged then stays false and OnDestroy has nothing to restore.
    if (!character || !profile || profile->SelectedCharacter() == character) return;
    profile->SelectCharacter(character);
    // Everything that depends on the character is reloaded for the new one. The skin goes back to
    // 0, since the old index belongs to another character's skins, and the customization is
    // configured last, from the updated values.
    profile->LoadTransformation(character->id);
    profile->characterSkin = 0;
    if (hub->upgradeManager) hub->upgradeManager->Load(character->id);
    profile->ConfigureCustomization();
    characterChanged = true;
}

// Fills playerParts before the seat is respawned, because the seat's function creates the fighter
// from them. The capture of this means the arena must outlive the server's use of that function.
void TrainingArena::SeatPlayer() {
    const TrainingSettings& training = content->arena.training;
    StaticComponents* hub = StaticComponents::instance.Get();
    protocol::to_server::RespawPlayer request;
    int colorId = 0;
    // The signed-in nickname; before any sign-in, the authored name.
    const SocialManager* account = hub ? hub->socialManager.Get() : nullptr;
    std::string name = account && !account->Name().empty() ? account->Name() : training.playerName;
    if (hub && hub->UserData) {
        request = RespawRequest(*hub);
        request.announcement = WithoutCustomItems(request.announcement);
        colorId = hub->UserData->NicknameColor();
    } else {
        // Without a profile there is no stored look to announce, so the request uses skin 0 of the
        // chosen character, or of the dummy's character when none was chosen.
        const GlobalAPI::Character* chosen =
            character ? character : content->FindCharacter(training.dummyCharacter);
        request = SkinRespawnRequest(*chosen, 0, {0});
    }
    engine::Storage* storage = GetWorld().FindService<engine::Storage>();
    // Kept in a member because playerParts holds its address; a local would be gone by the time
    // the fighter reads its keys. Without storage the content's own bindings apply.
    bindings =
        storage ? content->keyBindings.WithPreferences(storage->Plain()) : content->keyBindings;
    playerParts.bindings = &bindings;
    // A missing HUD leaves out the name and the link to it, but the fighter is still seated.
    if (HUD* shown = hud.Get()) {
        shown->UpdateCharacterName(name, content->others.GetColor(colorId));
        playerParts.arena.hud.Set(shown);
    }
    playerParts.arena.camera.Set(camera.Get());
    playerParts.arena.rules.Set(this);
    playerParts.arena.spawn.Set(this);
    const FighterBodySettings& body = content->arena.fighterBody;
    TrainingSeat& seat = server->AddSeat(
        kPlayerId, name, colorId, SpawnPoint(*content, *map, training.playerSpawn),
        [this, &body](engine::Vec3 at) -> BasePlayerInstance& {
            PlayerInstance& fighter = InstantiateLocalFighter(GetWorld(), playerParts, at);
            // Set on the new fighter itself, so a defeat in training is marked as unranked; the
            // dummy's fighter gets the same mark.
            fighter.ControllerDeath()->record = DefeatRecord::Unranked;
            SparringCopy::Attach(fighter, body);
            return fighter;
        });
    // The dummy learns of the player's seat before the player is spawned, and SeatDummy does the
    // same with its own seat.
    dummy->player = &seat;
    server->RespawPlayer(seat, request);
}

// Follows the same route as SeatPlayer, but takes name, look, skin and spawn point from the
// training settings, and leaves out the HUD, the key bindings and the sparring copy.
void TrainingArena::SeatDummy() {
    const TrainingSettings& training = content->arena.training;
    const GlobalAPI::Character& look = *content->FindCharacter(training.dummyCharacter);
    TrainingSeat& seat = server->AddSeat(
        kDummyId, training.dummyName, 0, SpawnPoint(*content, *map, training.dummySpawn),
        [this](engine::Vec3 at) -> BasePlayerInstance& {
            // The dummy is created as a local fighter, so its layer, tag and hostile technique tag
            // are changed afterwards to make each side treat the other as an opponent.
            PlayerInstance& fighter = InstantiateLocalFighter(GetWorld(), dummyParts, at);
            // To the player, the dummy is another player's fighter.
            fighter.GetGameObject().SetLayer(PhysicsLayers::kRemoteFighter);
            fighter.GetGameObject().SetTag(std::string(ObjectTags::kProxy));
            // It lives on the player's client: the player's own objects are its opponent's.
            fighter.GetGameObject().GetComponent<ControllerCollider>()->hostileTechniqueTag =
                ObjectTags::kPlayerTechnique;
            fighter.ControllerDeath()->record = DefeatRecord::Unranked;
            return fighter;
        });
    dummy->dummy = &seat;
    // Set before the respawn, so the dummy already has its stance when its fighter appears.
    dummy->SetStance(training.dummyStance);
    server->RespawPlayer(seat, SkinRespawnRequest(look, training.dummySkin, {0}));
}
