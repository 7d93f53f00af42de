/*
 * Decides which physics layers collide during a match. Every pair of the arena's layers is first
 * set to ignore each other, then the pairs in kMeeting are switched on, so that table is the
 * complete list of contacts among them. Layers outside kArenaLayers keep the settings they had.
 */
#include "client/arena/arena_layers.h"

#include <initializer_list>
#include <utility>

#include "client/techniques/object_tags.h"
#include "engine/physics_world.h"

namespace {

using namespace PhysicsLayers;

// A layer used in kMeeting belongs here too, or its other pairs keep their earlier setting.
constexpr int kArenaLayers[] = {
    kGround,         kLethalZone,      kLocalTechnique, kLocalFighter,      kTeam1Fighter,
    kTeam2Fighter,   kRemoteFighter,   kTakenGadget,    kOpponentTechnique, kHitBox,
    kTrainingHitBox, kDefeatedFighter, kTeam1Technique, kTeam2Technique};

// kTakenGadget is in no pair and so touches none of these layers, while kDefeatedFighter meets
// only the ground.
constexpr std::pair<int, int> kMeeting[] = {
    {kGround, kLocalFighter},
    {kGround, kRemoteFighter},
    {kGround, kTeam1Fighter},
    {kGround, kTeam2Fighter},
    {kGround, kDefeatedFighter},
    {kGround, kLocalTechnique},
    {kGround, kOpponentTechnique},
    {kGround, kTeam1Technique},
    {kGround, kTeam2Technique},
    {kLethalZone, kLocalFighter},
    {kLethalZone, kRemoteFighter},
    {kLethalZone, kTeam1Fighter},
    {kLethalZone, kTeam2Fighter},
    {kLocalTechnique, kRemoteFighter},
    {kLocalTechnique, kOpponentTechnique},
    {kOpponentTechnique, kLocalFighter},
    {kOpponentTechnique, kRemoteFighter},
    {kOpponentTechnique, kOpponentTechnique},
    {kHitBox, kLocalFighter},
    {kTrainingHitBox, kRemoteFighter},
    // A team's hit boxes sit on its fighters' layer.
    {kTeam1Fighter, kTeam2Fighter},
    {kTeam1Technique, kTeam2Fighter},
    {kTeam2Technique, kTeam1Fighter},
    {kTeam1Technique, kTeam2Technique},
};

}  // namespace

// The order matters: clearing after the second loop would wipe out the meetings.
void ConfigureArenaLayers(engine::PhysicsWorld& physics) {
    for (int a : kArenaLayers) {
        for (int b : kArenaLayers) {
            physics.SetLayerCollision(a, b, engine::LayerCollision::Ignore);
        }
    }
    for (auto [a, b] : kMeeting) {
        physics.SetLayerCollision(a, b, engine::LayerCollision::Collide);
    }
}
