// The reward of each opponent the local player defeats, and its banner: currency and
// experience, the banner's icon, message, amount and sound, a kill in the local ranking,
// the missions' count (with "Mission complete!" in the arena log when one is done), the next
// entry of the cycle, and the online ranking's score.
#pragma once

#include <vector>

#include "client/frame/easy_int.h"
#include "client/records/kill_rewards.h"
#include "client/ui/ui_animation_single.h"
#include "engine/handle.h"
#include "engine/protected.h"

namespace engine {
class GameObject;
class Text;
class UiImage;
class World;
}  // namespace engine
namespace content {
struct ContentSet;
}
class ArenaComponents;
class CoinData;
class Map;

class DefeatEnemyController : public UiAnimationSingle {
public:
    static constexpr const char* kMissionComplete = "Mission complete!";

    // One kill line naming the local player as killer: pays the entry at defeatCount, once.
    void OnDefeatPlayer();
    bool IsPlayingAnimation() const { return isPlayingAnimation; }

    EasyTool::EasyInt exp;
    engine::Handle<engine::UiImage> defeatDiamondImg;
    engine::Handle<engine::Text> defeatMessageTxt;
    engine::Handle<engine::Text> defeatValueTxt;
    std::vector<KillProps> defeatConfig;
    // Which entry the next kill earns; starts at 0 with each arena.
    engine::Protected<int> defeatCount{0};
    bool isPlayingAnimation = false;
    // The arena's map, counted by the missions; set by the arena's set-up (none: no map).
    const Map* map = nullptr;
    // How long the banner stays open.
    float showSeconds = 1.5f;

private:
    void ShowBanner(const KillProps& entry, const CoinData* coin);
};

// The banner on a canvas of its own under `parent`, laid out by hud.json's "killBanner",
// with the rewards of kills.json; the hub gets defeatEnemyController.
DefeatEnemyController& BuildDefeatEnemyController(engine::World& world, ArenaComponents& hub,
                                                  engine::GameObject& parent,
                                                  const content::ContentSet& content);
