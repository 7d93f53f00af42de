// The bot's player in the training scene: bots on the training server's seats play their
// fighters through the command gate against the dummy and against each other.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "client/arena/on_instantiate.h"
#include "client/bot/bot_brain.h"
#include "client/bot/bot_skill.h"
#include "client/fighter/controller_charging.h"
#include "client/fighter/controller_health.h"
#include "client/fighter/controller_rigidbody.h"
#include "client/fighter/controller_transformation.h"
#include "client/fighter/player_command.h"
#include "client/fighter/player_instance.h"
#include "client/hub/static_components_template.h"
#include "client/scenes/scenes.h"
#include "client/scenes/training_dummy.h"
#include "client/scenes/training_scene.h"
#include "client/scenes/training_server.h"
#include "client/techniques/technique_pooling.h"
#include "engine/game_object.h"
#include "engine/resources.h"
#include "engine/transform.h"
#include "engine/world.h"
#include "support/test_data_dir.h"

namespace {

using testsupport::AuthoredContent;

constexpr float kFrame = 1.0f / 60;
// Seats are numbered from 1, as player ids are. Fighter() subtracts one to index the server's
// list.
constexpr int kPlayerSeat = 1;
constexpr int kDummySeat = 2;

// Loaded from the source data on first use and then shared by the tests, so it is handed out
// const. A test that needs other values changes its own copy of a skill.
const BotSettings& AuthoredBots() {
    static BotSettings settings =
        LoadBotSettings(std::filesystem::path(SKYFRAY_SOURCE_DATA_DIR) / "bots.json").Value();
    return settings;
}

// Runs the real training scene with its server and puts bots on its seats. Tests call Start first,
// then Seat for each bot, and then let frames pass.
class BotBrainTest : public testsupport::DataDirTest {
protected:
    // The training room on a map of its own choice; none: the training's default.
    void Start(std::optional<int> map = std::nullopt) {
        engine::Resources::SetRoots({SKYFRAY_BUILD_SHARE_DIR});
        // A fixed seed makes the bots' chances fall the same way in each run.
        world.GetRandom().Seed(7);
        // The profile owns the first two levels of the starting character.
        Encrypted().SetInt("Transformacao00", 1);
        world.Provide(*storage);
        RegisterStaticComponentsTemplate(world, AuthoredContent());
        scenes::RegisterScenes(world, AuthoredContent());
        scenes::RegisterTrainingScene(
            world, AuthoredContent(),
            scenes::ResolveTrainingOptions(AuthoredContent(), {.character = {}, .map = map})
                .Value());
        ASSERT_TRUE(world.LoadSceneNow(scenes::kTrainingBuildIndex));
        server = world.Find("Training")->GetComponent<TrainingServer>();
        // The first frames let the server fill its seats. Tests dereference Fighter() right after
        // Start, so both fighters have to exist by then.
        Frames(3);
    }
    // A bot on a seat of the training room, with a skill of its own.
    BotBrain& Seat(int playerId, const BotSkill& skill) {
        // The brain keeps a bare pointer to its skill. Holding each one through a unique_ptr keeps
        // its address fixed when the vector grows, and the fixture keeps it alive for as long as
        // frames run. Because it is a copy, changing the test's own skill after this call has no
        // effect on the bot.
        skills.push_back(std::make_unique<BotSkill>(skill));
        auto& brain =
            world.CreateObject("Bot " + std::to_string(playerId)).AddComponent<BotBrain>();
        brain.skill = skills.back().get();
        brain.playerId = playerId;
        // The dummy's own controller would hold its stance against the bot's commands.
        if (playerId == kDummySeat) {
            world.Find("Training")->GetComponent<TrainingDummy>()->SetEnabled(false);
        }
        return brain;
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            world.Frame(kFrame);
        }
    }
    // Rounds to the nearest frame: 0.9 s is 54 frames, 3.05 s is 183.
    void Seconds(float seconds) { Frames(static_cast<int>(std::lround(seconds / kFrame))); }
    // Runs until the condition holds or the time is up; whether it held.
    template <class Condition>
    bool Within(float seconds, Condition condition) {
        for (int frame = 0; frame < static_cast<int>(seconds / kFrame); ++frame) {
            world.Frame(kFrame);
            if (condition()) return true;
        }
        return false;
    }
    // Null while the seat has no fighter, as between a defeat and the return. Where a fighter may
    // be replaced, ask again on each frame instead of keeping the pointer. The id must be that of
    // an existing seat.
    PlayerInstance* Fighter(int playerId) {
        BasePlayerInstance* fighter = server->Seats()[static_cast<size_t>(playerId - 1)]->Fighter();
        return fighter ? fighter->Local() : nullptr;
    }
    // The name must be an authored one, since FindSkill gives null for others and the result is
    // dereferenced.
    const BotSkill& Skill(const std::string& name) { return *AuthoredBots().FindSkill(name); }

    engine::World world;
    TrainingServer* server = nullptr;
    std::vector<std::unique_ptr<BotSkill>> skills;
};

TEST_F(BotBrainTest, ABotWithoutTechniquesWalksToTheDummyAndBeatsItByHand) {
    Start();
    BotSkill skill = Skill("hard");
    // With no chance of a technique, strikes by hand are the bot's only way to win.
    skill.techniqueChance = 0;
    Seat(kPlayerSeat, skill);
    // A handle, unlike a pointer, can be asked whether its object still exists. It turns false
    // once the dummy's fighter is removed, and that ends the wait below.
    engine::Handle<BasePlayerInstance> dummy = engine::HandleOf(*server->Seats()[1]->Fighter());
    float gap = std::abs(Fighter(kDummySeat)->GetTransform().Position().x -
                         Fighter(kPlayerSeat)->GetTransform().Position().x);
    ASSERT_GT(gap, 1.0f);
    bool closed = false;
    ASSERT_TRUE(Within(60, [&] {
        PlayerInstance* p = Fighter(kPlayerSeat);
        PlayerInstance* d = Fighter(kDummySeat);
        // Either seat may be empty on the frame of a defeat, so the gap is measured only while
        // both fighters exist. The flag stays set once the gap has been halved.
        if (p && d)
            closed = closed || std::abs(d->GetTransform().Position().x -
                                        p->GetTransform().Position().x) < gap / 2;
        return !dummy;
    })) << "the dummy still stands";
    EXPECT_TRUE(closed) << "the bot never came nearer";
    // The bot's own fighter took nothing from a dummy that does not fight back.
    EXPECT_EQ(Fighter(kPlayerSeat)->Health()->Life(), 1);
}

TEST_F(BotBrainTest, LinedUpAtRangeItFiresBeforeComingNear) {
    Start();
    Seat(kPlayerSeat, Skill("hard"));
    PlayerInstance& p = *Fighter(kPlayerSeat);
    PlayerInstance& d = *Fighter(kDummySeat);
    // Full energy, so the first shot needs no charging beforehand.
    p.ChargeEnergy = ControllerCharging::kFullEnergy;
    ASSERT_TRUE(Within(3, [&] { return TechniquePooling::instance->LiveCount() > 0; }));
    // Within stops on the first frame with a live technique, so this is the distance at which the
    // bot fired. Still being beyond the minimum range shows that it didn't walk up first.
    EXPECT_GT(std::abs(d.GetTransform().Position().x - p.GetTransform().Position().x),
              Skill("hard").techniqueMinRange);
    // The shot has to be paid for from the fighter's energy.
    EXPECT_LT(p.ChargeEnergy, ControllerCharging::kFullEnergy);
}

TEST_F(BotBrainTest, AnOpponentHigherUpIsReachedByJumpingAndFlying) {
    Start();
    BotSkill skill = Skill("hard");
    skill.techniqueChance = 0;
    Seat(kPlayerSeat, skill);
    PlayerInstance& p = *Fighter(kPlayerSeat);
    PlayerInstance& d = *Fighter(kDummySeat);
    p.ChargeEnergy = ControllerCharging::kFullEnergy;
    const float ground = p.GetTransform().Position().y;
    // The dummy hangs in the air, held there, higher than jumps reach.
    engine::Vec3 high = d.GetTransform().Position() + engine::Vec3{-1.5f, 3.5f, 0};
    bool flew = false;
    float highest = ground;
    // Runs the full 8 seconds, as the condition returns false each time, and the result is
    // ignored. The dummy is put back on every frame, so neither falling nor a hit can bring it
    // down to the bot.
    Within(8, [&] {
        d.GetTransform().SetPosition(high);
        d.ControllerRigidbody()->ForceKinemactic();
        flew = flew || p.Fly;
        highest = std::max(highest, p.GetTransform().Position().y);
        return false;
    });
    EXPECT_TRUE(flew);
    // The bot has to come within about 0.3 of the 3.5 at which the dummy is held, which a jump
    // alone doesn't give.
    EXPECT_GT(highest, ground + 3.2f);
}

// A drop that ends the life between a bot and the dummy, on the authored maps: a pit of the
// lethal zone between two grounds, and the void between an isle and a higher one.
struct DropCase {
    const char* name;
    int map;
    // Where the bot stands, short of the drop; where its footing ends; the dummy across.
    engine::Vec2 bot;
    // The x at which the ground under the bot ends. In the first case the bot stands at 5, its
    // ground ends at 8, and the dummy waits at 15.
    float edge;
    engine::Vec2 dummy;
};

class BotDropTest : public BotBrainTest, public ::testing::WithParamInterface<DropCase> {};

TEST_P(BotDropTest, ItStopsAtTheEdgeChargesForTheCrossingAndFliesOverToTheDummy) {
    const DropCase& drop = GetParam();
    Start(drop.map);
    BotSkill skill = Skill("hard");
    // No shots across, and no charging but for the crossing.
    skill.techniqueChance = 0;
    // Charging below 0 never applies, so a charge seen here can only be for the crossing.
    skill.chargeBelow = 0;
    BotBrain& bot = Seat(kPlayerSeat, skill);
    PlayerInstance& p = *Fighter(kPlayerSeat);
    PlayerInstance& d = *Fighter(kDummySeat);
    p.GetTransform().SetPosition({drop.bot.x, drop.bot.y, 0});
    d.GetTransform().SetPosition({drop.dummy.x, drop.dummy.y, 0});
    p.ChargeEnergy = 0;
    // The direction of the crossing, 1 for right and -1 for left, which lets the edge checks below
    // serve both.
    const int toward = drop.dummy.x > drop.bot.x ? 1 : -1;
    // Without the energy to fly over, it waits at the edge, charging.
    bool charged = false;
    ASSERT_TRUE(Within(4, [&] {
        charged = charged || p.Charging;
        return charged;
    })) << "it never charged";
    float x = p.GetTransform().Position().x;
    // The distance still to go to the edge, positive while the bot is on its footing. For an edge
    // at -8 and a bot at -7.7 heading left it is (-8 + 7.7) * -1 = 0.3, which passes both checks.
    // Past the edge it would turn negative.
    EXPECT_LT((drop.edge - x) * static_cast<float>(toward), 0.5f) << "it stopped far from the edge";
    EXPECT_GT((drop.edge - x) * static_cast<float>(toward), 0.0f) << "it stood over the drop";
    // Then over, and up to the dummy, in the same life.
    ASSERT_TRUE(Within(
        30,
        [&] {
            engine::Vec2 gap = (d.GetTransform().Position() - p.GetTransform().Position()).XY();
            // A defeat also ends the wait, so a fall is reported at once by the check after it and
            // not by 30 seconds running out. Arriving means standing on ground, within striking
            // reach sideways and nearly level with the dummy.
            return bot.Defeats() > 0 ||
                   (p.Grounded && std::abs(gap.x) <= skill.meleeReach && std::abs(gap.y) < 0.3f);
        }))
        << "it never came to the dummy; it stands at " << p.GetTransform().Position().x << ", "
        << p.GetTransform().Position().y;
    EXPECT_EQ(bot.Defeats(), 0) << "it fell to its defeat";
}

INSTANTIATE_TEST_SUITE_P(
    AuthoredMaps, BotDropTest,
    ::testing::Values(
        DropCase{.name = "PlainsPit", .map = 0, .bot = {5, 0.36f}, .edge = 8, .dummy = {15, 0.36f}},
        DropCase{
            .name = "IslesRight", .map = 2, .bot = {3, 0.36f}, .edge = 6, .dummy = {11, 1.96f}},
        DropCase{
            .name = "IslesLeft", .map = 2, .bot = {-5, 0.36f}, .edge = -8, .dummy = {-12, 1.56f}}),
    [](const auto& param) { return std::string(param.param.name); });

// The bot and the dummy on two levels of the plains, one right over the other: the platform
// between them must be walked off or flown round.
struct LevelCase {
    // Becomes part of the test's name through the lambda at the suite's instantiation, so it may
    // hold only letters, digits and underscores.
    const char* name;
    engine::Vec2 bot;
    engine::Vec2 dummy;
};

class BotLevelTest : public BotBrainTest, public ::testing::WithParamInterface<LevelCase> {};

TEST_P(BotLevelTest, AnOpponentOnTheOtherSideOfAPlatformIsReached) {
    Start(0);
    BotSkill skill = Skill("normal");
    skill.techniqueChance = 0;
    BotBrain& bot = Seat(kPlayerSeat, skill);
    PlayerInstance& p = *Fighter(kPlayerSeat);
    PlayerInstance& d = *Fighter(kDummySeat);
    p.GetTransform().SetPosition({GetParam().bot.x, GetParam().bot.y, 0});
    d.GetTransform().SetPosition({GetParam().dummy.x, GetParam().dummy.y, 0});
    p.ChargeEnergy = ControllerCharging::kFullEnergy;
    ASSERT_TRUE(Within(
        20,
        [&] {
            // Sideways the two start only 0.5 apart, so the height decides: 2.26 against 0.36 is a
            // gap of 1.9, far above the 0.3 allowed. Standing right under or over the dummy
            // therefore doesn't count.
            engine::Vec2 gap = (d.GetTransform().Position() - p.GetTransform().Position()).XY();
            return p.Grounded && std::abs(gap.x) <= skill.meleeReach && std::abs(gap.y) < 0.3f;
        }))
        << "it stands at " << p.GetTransform().Position().x << ", "
        << p.GetTransform().Position().y;
    EXPECT_EQ(bot.Defeats(), 0);
}

// The same two places with the roles swapped: one case has to get up onto the platform, the other
// down from it.
INSTANTIATE_TEST_SUITE_P(
    Plains, BotLevelTest,
    ::testing::Values(LevelCase{"FromUnderThePlatform", {-9.5f, 0.36f}, {-9, 2.26f}},
                      LevelCase{"DownFromThePlatform", {-9, 2.26f}, {-9.5f, 0.36f}}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(BotBrainTest,
       InTheAirOverTheLethalZoneItFliesBackToFootingRatherThanDropStraightAtTheDummy) {
    Start(0);
    BotSkill skill = Skill("normal");
    skill.techniqueChance = 0;
    BotBrain& bot = Seat(kPlayerSeat, skill);
    PlayerInstance& p = *Fighter(kPlayerSeat);
    PlayerInstance& d = *Fighter(kDummySeat);
    // Over the middle of the plains' pit, a little above its ground; the dummy lower, back left.
    d.GetTransform().SetPosition({3, 0.36f, 0});
    // The ground to the left ends at x = 8, as in the PlainsPit case, so at 10.5 there is nothing
    // underfoot.
    p.GetTransform().SetPosition({10.5f, 0.8f, 0});
    p.ChargeEnergy = ControllerCharging::kFullEnergy;
    Frames(1);
    // Makes sure the case really starts in the air; a fighter already on footing would prove
    // nothing.
    ASSERT_FALSE(p.Grounded);
    ASSERT_TRUE(Within(10, [&] {
        // Only ground left of the edge at 8 counts as coming back. A defeat stops the wait too and
        // is reported below.
        return bot.Defeats() > 0 || (p.Grounded && p.GetTransform().Position().x < 8);
    }));
    EXPECT_EQ(bot.Defeats(), 0) << "it fell into the lethal zone";
}

TEST_F(BotBrainTest, ABotWalkingUpToItsOpponentStopsWithinReachInsteadOfWalkingThrough) {
    Start();
    BotSkill skill = Skill("easy");
    skill.techniqueChance = 0;
    // Slow looks: between two it would walk far past the dummy.
    skill.reactionSeconds = 1.5f;
    Seat(kPlayerSeat, skill);
    PlayerInstance& p = *Fighter(kPlayerSeat);
    PlayerInstance& d = *Fighter(kDummySeat);
    p.ChargeEnergy = ControllerCharging::kFullEnergy;
    float widest = 0;
    bool came = false;
    // Watches the whole 6 seconds. From the first frame within reach the widest gap is kept, so a
    // bot that walks through the dummy and out the other side shows up even if it comes back
    // later.
    Within(6, [&] {
        float gap = std::abs(d.GetTransform().Position().x - p.GetTransform().Position().x);
        came = came || gap <= skill.meleeReach;
        if (came) widest = std::max(widest, gap);
        return false;
    });
    ASSERT_TRUE(came);
    EXPECT_LE(widest, skill.meleeReach) << "it walked on past the dummy";
    // Rules out a bot that merely stands within reach.
    EXPECT_LT(d.Health()->Life(), 1) << "it came but never struck";
}

TEST_F(BotBrainTest, ABotLowOnEnergyChargesWhileNoOpponentIsNearThenGoesOn) {
    Start();
    BotSkill skill = Skill("normal");
    // Small enough that the dummy, at its starting distance, doesn't count as near.
    skill.safeDistance = 0.5f;
    BotBrain& bot = Seat(kPlayerSeat, skill);
    PlayerInstance& p = *Fighter(kPlayerSeat);
    p.ChargeEnergy = 0;
    ASSERT_TRUE(Within(2, [&] { return p.Charging; }));
    // Compares the brain's current command with the state of its fighter: both have to say
    // charging.
    EXPECT_TRUE(bot.Current().charge);
    float peak = 0;
    ASSERT_TRUE(Within(30, [&] {
        // The peak is taken before the charging flag is tested, so the frame on which the charge
        // ends is included. Energy spent later can't lower it.
        peak = std::max(peak, p.ChargeEnergy);
        return !p.Charging;
    }));
    EXPECT_GE(peak, skill.chargeUntil);
}

TEST_F(BotBrainTest, AnOpponentTooNearStopsTheCharge) {
    Start();
    BotSkill skill = Skill("normal");
    // At 100 the dummy counts as too near wherever it stands in the room.
    skill.safeDistance = 100;
    Seat(kPlayerSeat, skill);
    PlayerInstance& p = *Fighter(kPlayerSeat);
    p.ChargeEnergy = 0;
    Seconds(3);
    EXPECT_FALSE(p.Charging);
    // Energy is still under the level at which the bot would want to charge, so it was the
    // nearness that held it back and not a lack of need.
    EXPECT_LT(p.ChargeEnergy, skill.chargeBelow);
}

// Takes the two ends of the chance, 1 and 0, where the outcome is certain and doesn't hang on the
// random numbers.
struct BlockCase {
    float blockChance;
    bool blocks;
};

class BotBlockTest : public BotBrainTest, public ::testing::WithParamInterface<BlockCase> {};

TEST_P(BotBlockTest, ATechniqueSeenComingIsBlockedAsOftenAsTheSkillSays) {
    Start();
    BotSkill skill = Skill("hard");
    skill.blockChance = GetParam().blockChance;
    // It stays where it is: only blocking is in question.
    skill.meleeReach = 100;
    skill.techniqueChance = 0;
    // Here the bot sits on the dummy's seat, and the test itself fires from the player's.
    Seat(kDummySeat, skill);
    PlayerInstance& p = *Fighter(kPlayerSeat);
    PlayerInstance& d = *Fighter(kDummySeat);
    p.GetTransform().SetPosition({d.GetTransform().Position().x - 2.5f, 0.36f, 0});
    // Gives the moved fighter a few frames to settle before it fires.
    Frames(3);
    p.ChargeEnergy = ControllerCharging::kFullEnergy;
    p.Controller()->OnTechnique(0);
    // Without this check a shot that never started would pass as "not blocked" in the case with
    // chance 0.
    ASSERT_TRUE(p.OnTechnique);
    EXPECT_EQ(Within(1.5f, [&] { return d.OnBlock; }), GetParam().blocks);
}

INSTANTIATE_TEST_SUITE_P(Chances, BotBlockTest,
                         ::testing::Values(BlockCase{1, true}, BlockCase{0, false}));

TEST_F(BotBrainTest, FullSoulPointsAreSpentOnATransformation) {
    Start();
    BotSkill skill = Skill("normal");
    // A certain chance, so the bot takes the step as soon as it may.
    skill.transformChance = 1;
    Seat(kPlayerSeat, skill);
    PlayerInstance& p = *Fighter(kPlayerSeat);
    ASSERT_EQ(p.TransformationController()->Transformation(), 0);
    p.ChargeSP = ControllerCharging::kFullSoulPoints;
    // The points were written straight into the field, so the charging controller is told of the
    // change by hand.
    p.ControllerCharging()->OnChangeSP();
    ASSERT_TRUE(Within(2, [&] { return p.TransformationController()->Transformation() == 1; }));
    // Not full any more, it does not step back down.
    Seconds(2);
    EXPECT_EQ(p.TransformationController()->Transformation(), 1);
}

TEST_F(BotBrainTest, BotsOnBothSeatsCloseInAndTheDummyIsHit) {
    Start();
    Seat(kPlayerSeat, Skill("hard"));
    Seat(kDummySeat, Skill("hard"));
    ASSERT_TRUE(Within(60, [&] {
        PlayerInstance* d = Fighter(kDummySeat);
        // A fighter that is gone counts as hit too: it may have been defeated and removed by the
        // time it is looked at.
        return !d || d->Health()->Life() < 1;
    }));
}

TEST_F(BotBrainTest, ItChatsNowAndThenWithTheAuthoredLines) {
    Start();
    BotChat chat{.minSeconds = 1, .maxSeconds = 2, .lines = {"gg", "again"}};
    BotBrain& bot = Seat(kPlayerSeat, Skill("easy"));
    std::vector<std::string> said;
    // The bot keeps a pointer to this local chat, and the callback below holds a reference to the
    // list, so frames may run only inside this test's body.
    bot.chat = &chat;
    bot.say = [&](const std::string& line) { said.push_back(line); };
    // Just under the shortest pause of 1 second, so nothing may have been said yet.
    Seconds(0.9f);
    EXPECT_TRUE(said.empty());
    Seconds(9.2f);
    // By now 10.1 seconds have passed. Pauses of 2 seconds give 5 lines in that time and pauses of
    // 1 second give 10, so the count has to lie between the two.
    EXPECT_GE(said.size(), 5u);
    EXPECT_LE(said.size(), 10u);
    for (const std::string& line : said) {
        EXPECT_TRUE(line == "gg" || line == "again") << line;
    }
}

TEST_F(BotBrainTest, EachLostLifeIsCountedOnce) {
    Start();
    BotBrain& bot = Seat(kDummySeat, Skill("normal"));
    for (int life = 1; life <= 2; ++life) {
        // On the second pass the server has to bring the fighter back first, and the new one is
        // fetched afresh for the damage below.
        ASSERT_TRUE(Within(3, [&] { return Fighter(kDummySeat) != nullptr; }));
        Seconds(1.1f);
        Fighter(kDummySeat)->Health()->OnDamage(5, kPlayerSeat);
        // Dead, then removed by the server, then back.
        Seconds(1.5f);
        // The fighter is dead or absent for many of these 90 frames, yet the count goes up by just
        // one for each life.
        EXPECT_EQ(bot.Defeats(), life);
    }
}

TEST_F(BotBrainTest, WithoutAFighterItAsksForOneAtTheRetryPace) {
    Start();
    BotBrain& bot = Seat(kPlayerSeat, Skill("normal"));
    int asked = 0;
    bot.respawn = [&] { ++asked; };
    bot.respawnRetrySeconds = 1;
    Seconds(2);
    EXPECT_EQ(asked, 0) << "its fighter lives";
    // Changing the id takes the bot's fighter away without any defeat.
    bot.playerId = 9;  // a seat with no fighter
    Seconds(3.05f);
    // One request a second makes 3 in 3.05 seconds. A bot that asked on each frame would have
    // reached 183.
    EXPECT_EQ(asked, 3);
}

// Supplies the temporary folder into which the broken settings are written.
class BotSettingsTest : public testsupport::DataDirTest {};

TEST(AuthoredBotSettingsTest, TheAuthoredSkillsLoad) {
    const BotSettings& settings = AuthoredBots();
    for (const char* name : {"easy", "normal", "hard"}) {
        EXPECT_NE(settings.FindSkill(name), nullptr) << name;
    }
    EXPECT_FALSE(settings.chat.lines.empty());
}

TEST_F(BotSettingsTest, ABrokenFileSaysWhatIsWrongWhere) {
    struct Case {
        const char* json;
        const char* reason;
    };
    // Each file breaks one rule, paired with a piece of the reason it must give. Members left out,
    // such as the other values of a skill, don't count as errors; a missing "chat" does.
    const Case cases[] = {
        {R"({"skills": [], "chat": {"lines": []}})", "skills: needs at least one skill"},
        {R"({"skills": [{"name": "a", "blockChance": 2}], "chat": {"lines": []}})",
         "blockChance: expected a chance from 0 to 1"},
        {R"({"skills": [{"name": "a"}, {"name": "a"}], "chat": {"lines": []}})", "used twice"},
        {R"({"skills": [{"name": "a", "techniqueMinRange": 3, "techniqueMaxRange": 2}],
             "chat": {"lines": []}})",
         "techniqueMaxRange: is below techniqueMinRange"},
        {R"({"skills": [{"name": "a", "reactionSeconds": 0}], "chat": {"lines": []}})",
         "reactionSeconds: expected a number above 0"},
        {R"({"skills": [{"name": "a"}]})", "missing member \"chat\""},
        {R"({"skills": [{"name": "a"}], "chat": {"lines": [], "minSeconds": 5,
             "maxSeconds": 1}})",
         "maxSeconds: is below minSeconds"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        std::filesystem::path file = dir / "bots.json";
        // The temporary stream closes at the end of this statement, so the file is complete before
        // it is loaded. Each case overwrites the one before.
        std::ofstream(file) << c.json;
        auto settings = LoadBotSettings(file);
        // Stops the test here if a broken file loads, since there would be no reason to read
        // below.
        ASSERT_FALSE(settings.Ok());
        EXPECT_NE(settings.Reason().find(c.reason), std::string::npos) << settings.Reason();
    }
}

}  // namespace
