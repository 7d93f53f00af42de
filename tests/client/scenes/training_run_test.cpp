// The training mode end to end: the client program, headless with a fixed frame time, plays a
// script through every action of a fighter against the dummy and writes its trace; the trace
// shows each state in turn and the dummy's life falling by the damage rules. The same script in
// a window gives the same trace.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/storage.h"
#include "support/run_command.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

constexpr int kPlayer = 1;
constexpr int kDummy = 2;

// Frames of 1/60 s. The fighter needs energy to fly, so a short charge comes first.
constexpr const char* kScript = R"(# walk right
10 down D
40 up D
# a little energy for the flight
50 down O
110 up O
# every jump, then fly while jump is held, then fall and land
120 down Space
122 up Space
140 down Space
142 up Space
160 down Space
162 up Space
180 down Space
200 screenshot {dir}/fly.png
215 up Space
# charge to full soul points
280 down O
560 screenshot {dir}/aura.png
900 up O
# block
920 down S
960 up S
# a combo into the dummy
980 down D
1005 up D
1010 down P
1012 up P
1025 down P
1027 up P
1045 down P
1047 up P
1033 screenshot {dir}/melee.png
# back off and face the dummy again, then an energy ball
1110 down A
1140 up A
1150 down D
1151 up D
1170 down Q
1172 up Q
1196 screenshot {dir}/ball.png
1201 screenshot {dir}/explosion.png
# the beam, held, into the dummy's guard
1220 click Dummy: Block
1260 down R
1296 screenshot {dir}/beam.png
1330 up R
1340 click Dummy: Stand
# up a level and back down
1400 click Transformation Button
1440 screenshot {dir}/level.png
1480 click Transformation Button
# energy balls until the dummy is down
1560 down Q
1562 up Q
1640 down Q
1642 up Q
1720 down Q
1722 up Q
# defeat yourself
1960 down M
1962 up M
1990 screenshot {dir}/zoom.png
2150 quit
)";

struct Frame {
    int number = 0;
    json fighters;
    int techniques = 0;
    int effects = 0;

    const json* Fighter(int id) const {
        for (const json& f : fighters) {
            if (f["id"] == id) return &f;
        }
        return nullptr;
    }
};

std::vector<Frame> ReadTrace(const fs::path& file) {
    std::vector<Frame> frames;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) {
        json j = json::parse(line);
        frames.push_back({j["frame"].get<int>(), j["fighters"], j["techniques"].get<int>(),
                          j["effects"].get<int>()});
    }
    return frames;
}

std::string ReadFile(const fs::path& file) {
    std::ifstream in(file);
    return std::string((std::istreambuf_iterator<char>(in)), {});
}

// Walks the trace forward: each step finds the first later frame where something holds.
class TraceCursor {
public:
    explicit TraceCursor(const std::vector<Frame>& frames) : frames_(frames) {}

    // The frame, or none (a failure naming what was awaited) when the trace ends first.
    const Frame* Next(const std::string& what, const std::function<bool(const Frame&)>& holds) {
        for (; at_ < frames_.size(); ++at_) {
            if (holds(frames_[at_])) return &frames_[at_];
        }
        ADD_FAILURE() << "the trace never shows: " << what;
        return nullptr;
    }
    // The same, on one fighter's record (a frame without that fighter does not hold).
    const Frame* NextOf(int id, const std::string& what,
                        const std::function<bool(const json&)>& holds) {
        return Next(what, [&](const Frame& frame) {
            const json* f = frame.Fighter(id);
            return f && holds(*f);
        });
    }

private:
    const std::vector<Frame>& frames_;
    size_t at_ = 0;
};

double LifeOf(const Frame& frame, int id) {
    return frame.Fighter(id)->at("life").get<double>();
}

class TrainingRunTest : public ::testing::Test {
protected:
    // The test program's own home (see tests/support), so nothing is left behind.
    fs::path home_ = std::getenv("HOME");

    // In `dir`: a stored profile that owns the first two levels of the starting character,
    // the script, its pictures and the trace.
    std::string Run(const std::string& prefix, const std::string& flags, const fs::path& dir,
                    int& exitCode) {
        fs::create_directories(dir);
        {
            engine::Storage storage(dir / "data");
            storage.Encrypted().SetInt("Transformacao00", 1);
        }
        std::string text = kScript;
        for (size_t at; (at = text.find("{dir}")) != std::string::npos;) {
            text.replace(at, 5, dir.string());
        }
        fs::path script = dir / "training.input";
        std::ofstream(script) << text;
        return testsupport::RunCommand(
            prefix + SKYFRAY_CLIENT_BINARY + flags +
                " --training --fixed-dt 0.0166667 --data-dir " + (dir / "data").string() +
                " --input-script " + script.string() + " --trace " + (dir / "trace.jsonl").string(),
            exitCode);
    }
};

TEST_F(TrainingRunTest, EveryActionOfAFighterPlaysInTurnAgainstTheDummy) {
    int exitCode = -1;
    fs::path dir = home_ / "headless";
    std::string output = Run("", " --headless", dir, exitCode);
    ASSERT_EQ(exitCode, 0) << output;
    EXPECT_THAT(output, ::testing::HasSubstr("scene loaded: Training (index 7)"));
    std::vector<Frame> frames = ReadTrace(dir / "trace.jsonl");
    ASSERT_FALSE(frames.empty());

    TraceCursor trace(frames);
    auto flag = [](const char* name) {
        return [name](const json& f) { return f.value(name, false); };
    };
    const Frame* start = trace.NextOf(kPlayer, "the player's fighter", flag("grounded"));
    ASSERT_NE(start, nullptr);
    EXPECT_NE(start->Fighter(kDummy), nullptr);
    EXPECT_EQ(start->Fighter(kPlayer)->at("level"), 0);

    trace.NextOf(kPlayer, "walking right", [](const json& f) {
        return f["animation"] == "R" && f["vel"][0].get<double>() > 0;
    });
    trace.NextOf(kPlayer, "in the air after a jump", [](const json& f) {
        return !f["grounded"].get<bool>() && f["animation"].get<std::string>().starts_with("Jump");
    });
    trace.NextOf(kPlayer, "a second jump", [](const json& f) { return f["animation"] == "Jump2"; });
    trace.NextOf(kPlayer, "flying", flag("fly"));
    trace.NextOf(kPlayer, "landed",
                 [](const json& f) { return f["grounded"].get<bool>() && !f["fly"].get<bool>(); });
    trace.NextOf(kPlayer, "charging", flag("charging"));
    trace.NextOf(kPlayer, "full soul points", [](const json& f) {
        return f["charging"].get<bool>() && f["sp"].get<double>() >= 10;
    });
    trace.NextOf(kPlayer, "the guard up", flag("block"));

    // Melee: the dummy feels the player's hit box for as long as the combo's strikes touch,
    // a tenth of full life per second of contact (power and defense as configured).
    const Frame* combo = trace.NextOf(kPlayer, "the combo", flag("combat"));
    ASSERT_NE(combo, nullptr);
    double power = combo->Fighter(kPlayer)->at("power");
    double defense = combo->Fighter(kDummy)->at("defense");
    double ratio = power / defense;
    double lifeBefore = LifeOf(*combo, kDummy);
    const Frame* comboEnd = trace.NextOf(kPlayer, "the combo's end",
                                         [](const json& f) { return !f["combat"].get<bool>(); });
    ASSERT_NE(comboEnd, nullptr);
    double comboSeconds = (comboEnd->number - combo->number) / 60.0;
    double meleeLoss = lifeBefore - LifeOf(*comboEnd, kDummy);
    EXPECT_GT(meleeLoss, 0);
    EXPECT_LE(meleeLoss, ratio / 10 * comboSeconds + 1e-3);
    EXPECT_GE(meleeLoss, ratio / 10 * (comboSeconds - 0.2));

    // An energy ball takes a fifth of the ratio, once.
    const Frame* ball = trace.NextOf(kPlayer, "an energy ball", flag("technique"));
    ASSERT_NE(ball, nullptr);
    double beforeBall = LifeOf(*ball, kDummy);
    trace.Next("the ball out", [](const Frame& f) { return f.techniques > 0; });
    const Frame* hit = trace.Next("the ball's hit", [&](const Frame& f) {
        return f.Fighter(kDummy) && LifeOf(f, kDummy) < beforeBall;
    });
    ASSERT_NE(hit, nullptr);
    EXPECT_NEAR(beforeBall - LifeOf(*hit, kDummy), ratio / 5, 1e-4);
    EXPECT_GT(hit->effects, 0);

    // The beam is held until its head reaches the dummy, then ends; the dummy, told to
    // block, loses a tenth of the ratio instead of a fifth.
    trace.NextOf(kDummy, "the dummy's guard up", flag("block"));
    const Frame* beam = trace.NextOf(kPlayer, "the beam held", flag("held"));
    ASSERT_NE(beam, nullptr);
    double beforeBeam = LifeOf(*beam, kDummy);
    const Frame* beamHit = trace.Next("the beam's hit", [&](const Frame& f) {
        return f.Fighter(kDummy) && LifeOf(f, kDummy) < beforeBeam;
    });
    ASSERT_NE(beamHit, nullptr);
    EXPECT_TRUE(beamHit->Fighter(kDummy)->at("block").get<bool>());
    EXPECT_NEAR(beforeBeam - LifeOf(*beamHit, kDummy), ratio / 10, 1e-4);
    trace.NextOf(kPlayer, "the beam's end", [](const json& f) { return !f["held"].get<bool>(); });

    trace.NextOf(kPlayer, "the next level", [](const json& f) { return f["level"] == 1; });
    trace.NextOf(kPlayer, "back to the first level", [](const json& f) { return f["level"] == 0; });

    // Energy balls until it falls: each takes a fifth of the ratio, the last what is left.
    const Frame* open = trace.NextOf(kDummy, "the dummy's guard down",
                                     [](const json& f) { return !f["block"].get<bool>(); });
    ASSERT_NE(open, nullptr);
    double life = LifeOf(*open, kDummy);
    int hits = 0;
    const Frame* down = trace.Next("the dummy defeated", [&](const Frame& f) {
        const json* dummy = f.Fighter(kDummy);
        if (!dummy) return false;
        double now = dummy->at("life").get<double>();
        if (now < life) {
            ++hits;
            EXPECT_NEAR(life - now, std::min(ratio / 5, life), 1e-4) << "frame " << f.number;
            life = now;
        }
        return dummy->at("dead").get<bool>();
    });
    ASSERT_NE(down, nullptr);
    EXPECT_EQ(LifeOf(*down, kDummy), 0);
    EXPECT_GE(hits, 2);
    trace.Next("the dummy gone", [](const Frame& f) { return !f.Fighter(kDummy); });
    const Frame* back = trace.NextOf(kDummy, "the dummy back", [](const json& f) {
        return !f["dead"].get<bool>() && f["life"] == 1.0;
    });
    ASSERT_NE(back, nullptr);

    const Frame* defeat = trace.NextOf(kPlayer, "the player's defeat", flag("dead"));
    ASSERT_NE(defeat, nullptr);
    EXPECT_EQ(defeat->Fighter(kPlayer)->at("animation"), "D");
    const Frame* gone =
        trace.Next("the player's fighter gone", [](const Frame& f) { return !f.Fighter(kPlayer); });
    const Frame* respawn = trace.NextOf(kPlayer, "the player's new fighter", [](const json& f) {
        return !f["dead"].get<bool>() && f["life"] == 1.0;
    });
    ASSERT_NE(gone, nullptr);
    ASSERT_NE(respawn, nullptr);
    // The report a second after the defeat, the new fighter a respawn delay after that.
    EXPECT_NEAR(gone->number - defeat->number, 60, 2);
    EXPECT_NEAR(respawn->number - gone->number, 60, 2);

    for (const char* shot :
         {"fly", "aura", "melee", "ball", "explosion", "beam", "level", "zoom"}) {
        EXPECT_TRUE(fs::exists(dir / (std::string(shot) + ".png"))) << shot;
    }
}

TEST_F(TrainingRunTest, TheSameScriptInAWindowGivesTheSameTrace) {
    int found = -1;
    testsupport::RunCommand("command -v xvfb-run", found);
    if (found != 0) GTEST_SKIP() << "xvfb-run is not installed (scripts/setup-deps installs it)";
    int exitCode = -1;
    std::string headless = Run("", " --headless", home_ / "headless", exitCode);
    ASSERT_EQ(exitCode, 0) << headless;
    std::string window = Run("xvfb-run -a ", "", home_ / "window", exitCode);
    ASSERT_EQ(exitCode, 0) << window;
    std::string a = ReadFile(home_ / "headless" / "trace.jsonl");
    std::string b = ReadFile(home_ / "window" / "trace.jsonl");
    EXPECT_FALSE(a.empty());
    EXPECT_TRUE(a == b) << "the traces differ";
}

}  // namespace
