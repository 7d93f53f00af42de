// The arena's chat and kill reward beside the hub of a run (made and started from its
// template, with its balances, experience, missions and ranking in a data folder of the
// test's own), as the arena builds them; the room they send to records what it is asked.
#pragma once

#include <string>
#include <vector>

#include "client/arena/arena_chat.h"
#include "client/arena/arena_components.h"
#include "client/arena/defeat_enemy_controller.h"
#include "client/economy/coin_manager.h"
#include "client/frame/static_components.h"
#include "client/hub/static_components_template.h"
#include "client/network/room_links.h"
#include "client/ui/sound_manager.h"
#include "client/web/global_ranking_insert.h"
#include "engine/audio_source.h"
#include "engine/resources.h"
#include "engine/world.h"
#include "support/test_data_dir.h"

namespace match_rewards_test {

// What the chat asks of the room; the room object itself belongs to the network layer.
class RecordedRoom : public IRoomRequests {
public:
    void Respaw() override {}
    void Death(int) override {}
    void ChatMessage(const std::string& message) override { sent.push_back(message); }

    std::vector<std::string> sent;
};

class MatchRewardsTest : public testsupport::DataDirTest {
protected:
    void SetUp() override {
        DataDirTest::SetUp();
        engine::Resources::SetRoots({SKYFRAY_BUILD_SHARE_DIR, SKYFRAY_SOURCE_ASSETS_DIR});
        ProvideStorage(world);
        world.SetScreenSize({1920, 1080});
        RegisterStaticComponentsTemplate(world, content);
        statics = StaticComponents::Instance(world);
        world.Frame(kFrame);  // the hub starts: balances, experience and missions load
        // Built as the arena scene builds them: the objects wake once the build is done.
        world.Instantiate([this](engine::World& w) -> engine::GameObject& {
            engine::GameObject& arena = w.CreateObject("Arena Components");
            hub = &arena.AddComponent<ArenaComponents>();
            chat = &BuildArenaChat(w, *hub, arena, content);
            rewards = &BuildDefeatEnemyController(w, *hub, arena, content);
            ranking =
                &BuildGlobalRankingInsert(w.CreateObject("Ranking Insert", &arena.GetTransform()),
                                          content.configuracaoKavo, content.kills.rankingFactor);
            hub->rankingInsert = engine::HandleOf(*ranking);
            return arena;
        });
        chat->room = [this]() -> IRoomRequests* { return &room; };
        world.Frame(kFrame);
    }

    // Where the hub's sound manager plays effects.
    engine::AudioSource& Effects() {
        SoundManager& sound = *statics->soundManager;
        return sound.audioSourceEffects ? *sound.audioSourceEffects : *sound.audioSourceLoop;
    }
    int Balance(CoinType type) { return statics->coinManager->GetData(type)->value.GetValue(); }
    void Run(float seconds) {
        for (int i = 0; i < static_cast<int>(seconds / kFrame + 0.5f); ++i) {
            world.Frame(kFrame);
        }
    }

    static constexpr float kFrame = 1.0f / 60;
    const content::ContentSet& content = testsupport::AuthoredContent();
    engine::World world;
    StaticComponents* statics = nullptr;
    ArenaComponents* hub = nullptr;
    ArenaChat* chat = nullptr;
    DefeatEnemyController* rewards = nullptr;
    GlobalRankingInsert* ranking = nullptr;
    RecordedRoom room;
};

}  // namespace match_rewards_test
