// Duels of two bot skills in the offline training room, for when no network match is at hand.
// The training room is one-sided: the dummy's fighter cannot hurt the player's. So a duel is two
// halves, each skill attacking from the player's seat for half the time while the other defends
// from the dummy's seat (blocking, charging, turning, as it would); the skill that defeats the
// other more often wins, and between equal counts the one that took more of the last life.
// Prints one line a duel and the counts (docs/bots.md).
// Usage: bots_training_duels STRONG WEAK [DUELS] [SECONDS]
#include <fmt/format.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>

#include "client/bot/bot_brain.h"
#include "client/bot/bot_skill.h"
#include "client/content/content_loader.h"
#include "client/fighter/controller_health.h"
#include "client/fighter/player_instance.h"
#include "client/hub/static_components_template.h"
#include "client/scenes/scenes.h"
#include "client/scenes/training_dummy.h"
#include "client/scenes/training_scene.h"
#include "engine/game_object.h"
#include "engine/resources.h"
#include "engine/storage.h"
#include "engine/world.h"

namespace {

constexpr float kFrame = 1.0f / 60;
constexpr int kPlayerSeat = 1;
constexpr int kDummySeat = 2;

// How often the defender lost its fighter while the attacker played from the player's seat,
// and how much of its last life was gone at the end.
struct HalfScore {
    int defeats = 0;
    float lifeTaken = 0;
    bool operator>(const HalfScore& o) const {
        return defeats != o.defeats ? defeats > o.defeats : lifeTaken > o.lifeTaken;
    }
};

HalfScore Half(const content::ContentSet& content, const BotSkill& attacker,
               const BotSkill& defender, unsigned seed, float seconds,
               const std::filesystem::path& folder) {
    std::filesystem::remove_all(folder);
    engine::Storage storage(folder);
    HalfScore score;
    {
        engine::World world;
        world.GetRandom().Seed(seed);
        world.Provide(storage);
        RegisterStaticComponentsTemplate(world, content);
        scenes::RegisterScenes(world, content);
        scenes::RegisterTrainingScene(world, content,
                                      scenes::ResolveTrainingOptions(content, {}).Value());
        world.LoadSceneNow(scenes::kTrainingBuildIndex);
        // The dummy's own controller would hold its stance against the bot's commands.
        world.Find("Training")->GetComponent<TrainingDummy>()->SetEnabled(false);
        auto seat = [&world](int playerId, const BotSkill& skill) -> BotBrain& {
            auto& brain =
                world.CreateObject(fmt::format("Bot {}", playerId)).AddComponent<BotBrain>();
            brain.skill = &skill;
            brain.playerId = playerId;
            return brain;
        };
        seat(kPlayerSeat, attacker);
        BotBrain& defending = seat(kDummySeat, defender);
        for (int frame = 0; frame < static_cast<int>(seconds / kFrame); ++frame) {
            world.Frame(kFrame);
        }
        score.defeats = defending.Defeats();
        if (PlayerInstance* last = defending.Fighter()) {
            score.lifeTaken = 1 - last->Health()->Life();
        }
        world.Clear();
    }
    return score;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        fmt::print(stderr, "usage: {} STRONG WEAK [DUELS] [SECONDS]\n", argv[0]);
        return 2;
    }
    const std::string strongName = argv[1];
    const std::string weakName = argv[2];
    const int duels = argc > 3 ? std::atoi(argv[3]) : 20;
    const float seconds = argc > 4 ? static_cast<float>(std::atof(argv[4])) : 60;
    engine::Resources::SetRoots({SKYFRAY_BUILD_SHARE_DIR});
    content::LoadResult content = content::LoadContent(SKYFRAY_SOURCE_DATA_DIR);
    auto settings = LoadBotSettings(std::filesystem::path(SKYFRAY_SOURCE_DATA_DIR) / "bots.json");
    if (!content.Ok() || !settings) {
        fmt::print(stderr, "the authored data does not load\n");
        return 1;
    }
    const BotSkill* strong = settings->FindSkill(strongName);
    const BotSkill* weak = settings->FindSkill(weakName);
    if (!strong || !weak) {
        fmt::print(stderr, "no such skill\n");
        return 2;
    }
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / fmt::format("skyfray-duels-{}", ::getpid());
    int wins = 0, losses = 0, draws = 0;
    for (int duel = 1; duel <= duels; ++duel) {
        unsigned seed = static_cast<unsigned>(duel);
        HalfScore byStrong = Half(*content.content, *strong, *weak, seed, seconds / 2, folder);
        HalfScore byWeak = Half(*content.content, *weak, *strong, seed, seconds / 2, folder);
        fmt::print(
            "  duel {}: {} defeated {} {} times (+{:.0f} % of a life), {} defeated {} {} "
            "times (+{:.0f} %)\n",
            duel, strongName, weakName, byStrong.defeats, 100 * byStrong.lifeTaken, weakName,
            strongName, byWeak.defeats, 100 * byWeak.lifeTaken);
        if (byStrong > byWeak) {
            ++wins;
        } else if (byWeak > byStrong) {
            ++losses;
        } else {
            ++draws;
        }
    }
    std::filesystem::remove_all(folder);
    fmt::print("{} duels of {} s in training, {} vs {}: {} won by {}, {} by {}, {} drawn\n", duels,
               seconds, strongName, weakName, wins, strongName, losses, weakName, draws);
    return 0;
}
