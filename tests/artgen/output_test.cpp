/*
 * Holds the generated art and sound to their own index files, to each other and to the content
 * document. The ArtOutput fixture loads the atlases and controllers once, derives the placeholder
 * values from the names it found, and parses the document with them. Its tests then just read
 * these shared static maps, so they can run in any order. The sound test stands apart: it loads
 * its own index and inspects the bytes of each file listed there. Several tests first demand a
 * minimum count, because a loop over an empty list would pass without checking anything.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>

#include "artgen/json.h"
#include "docs_names.h"

namespace artgen {
namespace {

const std::filesystem::path ArtDir = SKYFRAY_ART_DIR;
const std::filesystem::path SoundDir = SKYFRAY_SOUND_DIR;

// An area in image pixels: x + w and y + h are the first column and row past the sprite, so they
// may equal the image size. SetUpTestSuite fills the members by position, so their order matters.
struct Rect {
    std::string atlas;
    int x, y, w, h;
};

// Binary mode keeps PNG and WAV bytes free of newline translation. A file that cannot be opened
// gives an empty string, which the size and count checks of the tests then catch.
std::string ReadText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The caller must make sure that four bytes exist from this offset. Going through unsigned char
// stops a byte such as 0x80 from being sign-extended over the higher bytes. The bytes 00 00 10 00
// give 4096.
uint32_t BigEndian(const std::string& bytes, size_t at) {
    return static_cast<uint32_t>(static_cast<unsigned char>(bytes[at])) << 24 |
           static_cast<uint32_t>(static_cast<unsigned char>(bytes[at + 1])) << 16 |
           static_cast<uint32_t>(static_cast<unsigned char>(bytes[at + 2])) << 8 |
           static_cast<uint32_t>(static_cast<unsigned char>(bytes[at + 3]));
}

// The whole build output, read once.
class ArtOutput : public testing::Test {
protected:
    // Runs once before the first test of the suite. The order matters: the document is parsed last
    // because its placeholders take their values from the controllers and sprites loaded before. A
    // failed ASSERT leaves the function at once, so whatever comes after it stays empty.
    static void SetUpTestSuite() {
        const base::Result<Json> index = base::ReadJsonFile(ArtDir / "index.json");
        ASSERT_TRUE(index.Ok()) << index.Reason();
        for (const Json& file : index.Value().at("atlases")) {
            const base::Result<Json> atlas = base::ReadJsonFile(ArtDir / file.get<std::string>());
            ASSERT_TRUE(atlas.Ok()) << atlas.Reason();
            atlases_[file.get<std::string>()] = atlas.Value();
            for (const Json& sprite : atlas.Value().at("sprites")) {
                const std::string name = sprite.at("name").get<std::string>();
                // Sprites are looked up by name alone, without their atlas. A second sprite of the
                // same name would overwrite the first Rect, and the atlas test would then check
                // the wrong area.
                ASSERT_FALSE(sprites_.contains(name)) << name << " is in two atlases";
                sprites_[name] = {file.get<std::string>(), sprite.at("x"), sprite.at("y"),
                                  sprite.at("w"), sprite.at("h")};
            }
        }
        for (const Json& name : index.Value().at("controllers")) {
            const base::Result<Json> controller = base::ReadJsonFile(
                ArtDir / "controllers" / (name.get<std::string>() + ".controller.json"));
            ASSERT_TRUE(controller.Ok()) << controller.Reason();
            controllers_[name.get<std::string>()] = controller.Value();
        }
        // The values come from the output itself, so a new variant needs no change here: a
        // controller "technique/ball_red" adds "red" to C. If nothing matches a letter, it stays
        // out of the map, the documented name keeps the bare letter, and the lookup of that name
        // fails.
        std::map<std::string, std::vector<std::string>> expansions;
        for (const auto& [name, controller] : controllers_) {
            static const std::regex ball("technique/ball_(.+)");
            static const std::regex layer("outfit/(.+)");
            std::smatch match;
            if (std::regex_match(name, match, ball)) {
                expansions["C"].push_back(match[1]);
            } else if (std::regex_match(name, match, layer)) {
                expansions["L"].push_back(match[1]);
            }
        }
        for (const auto& [name, rect] : sprites_) {
            static const std::regex map("map/([a-z]+)/icon");
            static const std::regex style("icon/outfit/(.+)");
            std::smatch match;
            if (std::regex_match(name, match, map)) {
                expansions["M"].push_back(match[1]);
            } else if (std::regex_match(name, match, style)) {
                expansions["S"].push_back(match[1]);
            }
        }
        docs_ = ReadDocumentedArt(ReadText(SKYFRAY_CONTENT_DOC), expansions);
    }

    // The document does not say whether a name is a sprite or a controller, so either one will do.
    static bool Exists(const std::string& name) {
        return sprites_.contains(name) || controllers_.contains(name);
    }

    // Static because GoogleTest builds a new fixture object for each test, while this data has to
    // last for the whole suite.
    static inline std::map<std::string, Json> atlases_;
    static inline std::map<std::string, Rect> sprites_;
    static inline std::map<std::string, Json> controllers_;
    static inline DocumentedArt docs_;
};

TEST_F(ArtOutput, AtlasesStayWithinTheLimitAndSpritesInsideTheirImageApart) {
    ASSERT_GE(atlases_.size(), 6u);
    for (const auto& [file, atlas] : atlases_) {
        SCOPED_TRACE(file);
        const std::string png = ReadText(ArtDir / atlas.at("image").get<std::string>());
        // A PNG starts with an 8-byte signature, whose bytes 1 to 3 spell "PNG", followed by the
        // length and type of the header chunk. Width and height therefore lie at offsets 16 and
        // 20, and this size check keeps those reads inside the string.
        ASSERT_GT(png.size(), 24u);
        ASSERT_EQ(png.substr(1, 3), "PNG");
        const uint32_t width = BigEndian(png, 16);
        const uint32_t height = BigEndian(png, 20);
        EXPECT_LE(width, 4096u);
        EXPECT_LE(height, 4096u);
        EXPECT_GT(atlas.at("pixelsPerUnit").get<float>(), 0);
        std::vector<Rect> rects;
        for (const Json& sprite : atlas.at("sprites")) {
            const Rect r = sprites_.at(sprite.at("name"));
            EXPECT_GE(r.x, 0);
            EXPECT_GE(r.y, 0);
            EXPECT_GT(r.w, 0);
            EXPECT_GT(r.h, 0);
            EXPECT_LE(static_cast<uint32_t>(r.x + r.w), width) << sprite.at("name");
            EXPECT_LE(static_cast<uint32_t>(r.y + r.h), height) << sprite.at("name");
            rects.push_back(r);
        }
        // Sorting by top edge lets the inner loop stop early. Once a sprite starts at or below the
        // bottom of sprite i, so do all later ones. With y 10 and h 20, the loop ends at the first
        // sprite whose y is 30 or more.
        std::sort(rects.begin(), rects.end(),
                  [](const Rect& a, const Rect& b) { return a.y < b.y; });
        for (size_t i = 0; i < rects.size(); ++i) {
            for (size_t j = i + 1; j < rects.size() && rects[j].y < rects[i].y + rects[i].h; ++j) {
                // The loop condition has already established that the two share some rows, so
                // comparing columns is enough. Sprites whose edges touch count as apart.
                const bool apart =
                    rects[j].x >= rects[i].x + rects[i].w || rects[i].x >= rects[j].x + rects[j].w;
                EXPECT_TRUE(apart) << "sprites overlap at " << rects[i].x << "," << rects[i].y;
            }
        }
    }
}

TEST_F(ArtOutput, EveryControllerIsWellFormedAndNamesOnlyExistingSprites) {
    ASSERT_FALSE(controllers_.empty());
    for (const auto& [name, controller] : controllers_) {
        SCOPED_TRACE(name);
        EXPECT_EQ(controller.at("name"), name);
        // Collected in a pass of its own because "entry" and "next" may name a state that comes
        // later in the list.
        std::set<std::string> states;
        for (const Json& state : controller.at("states")) {
            states.insert(state.at("name").get<std::string>());
        }
        EXPECT_TRUE(states.contains(controller.at("entry").get<std::string>()));
        for (const Json& state : controller.at("states")) {
            EXPECT_GT(state.at("fps").get<float>(), 0);
            EXPECT_FALSE(state.at("frames").empty());
            for (const Json& frame : state.at("frames")) {
                EXPECT_TRUE(sprites_.contains(frame.get<std::string>())) << frame;
            }
            if (state.contains("next")) {
                // A looping state never ends, so it could not hand over to the next one.
                EXPECT_FALSE(state.at("loop").get<bool>());
                EXPECT_TRUE(states.contains(state.at("next").get<std::string>()));
            }
        }
    }
}

TEST_F(ArtOutput, EveryOutfitControllerAnswersEveryFighterTrigger) {
    // Fails if the trigger table was not recognised, for example after its heading was renamed.
    // Without this the test would pass with nothing to compare.
    ASSERT_GE(docs_.triggers.size(), 15u);
    int outfit = 0;
    for (const auto& [name, controller] : controllers_) {
        if (!name.starts_with("outfit/")) {
            continue;
        }
        ++outfit;
        std::set<std::string> triggers;
        for (const Json& state : controller.at("states")) {
            triggers.insert(state.at("trigger").get<std::string>());
        }
        // One direction only: a controller may answer more triggers than the document lists.
        for (const std::string& trigger : docs_.triggers) {
            EXPECT_TRUE(triggers.contains(trigger)) << name << " does not answer " << trigger;
        }
    }
    EXPECT_GT(outfit, 0);
}

TEST_F(ArtOutput, TriggerNamesKeepTheMeleeAndAuraRules) {
    // Remote copies switch the melee hit box on for states containing "CO", and the aura stays on
    // for triggers containing "E": no other state may match by accident.
    std::set<std::string> triggers(docs_.triggers.begin(), docs_.triggers.end());
    for (const auto& [name, controller] : controllers_) {
        if (name.starts_with("outfit/")) {
            for (const Json& state : controller.at("states")) {
                triggers.insert(state.at("trigger").get<std::string>());
            }
        }
    }
    int melee = 0;
    std::vector<int> jumps;
    for (const std::string& trigger : triggers) {
        SCOPED_TRACE(trigger);
        // The two checks below work on plain substrings. "CO1" passes as melee, while "COMBO"
        // would fail because it contains "CO" without being "CO" plus digits. "Energy" would fail
        // for its capital E.
        const bool isMelee = std::regex_match(trigger, std::regex("CO[0-9]+"));
        melee += isMelee;
        EXPECT_EQ(trigger.find("CO") != std::string::npos, isMelee);
        EXPECT_TRUE(trigger == "E" || trigger.find('E') == std::string::npos);
        std::smatch match;
        if (std::regex_match(trigger, match, std::regex("Jump([0-9]+)"))) {
            jumps.push_back(std::stoi(match[1]));
        }
    }
    // The set holds each trigger once, however many controllers share it, so this counts distinct
    // melee triggers.
    EXPECT_EQ(melee, 3);
    // The set is in text order, where Jump10 comes before Jump2, so the numbers have to be sorted
    // as integers. For 1, 2, 4 the loop fails at index 2, where it expects 3.
    std::sort(jumps.begin(), jumps.end());
    ASSERT_FALSE(jumps.empty());
    for (size_t i = 0; i < jumps.size(); ++i) {
        EXPECT_EQ(jumps[i], static_cast<int>(i) + 1) << "jump numbers count from 1 without gaps";
    }
}

TEST_F(ArtOutput, EveryNameTheDocsPromiseExists) {
    ASSERT_GT(docs_.names.size(), 100u);
    for (const std::string& name : docs_.names) {
        EXPECT_TRUE(Exists(name)) << name;
    }
}

TEST_F(ArtOutput, TheDrawnLayerTableMatchesTheOutputBothWays) {
    // A set, since a layer can be listed for more than one style.
    std::set<std::string> documented(docs_.layers.begin(), docs_.layers.end());
    ASSERT_GT(documented.size(), 50u);
    for (const std::string& layer : documented) {
        EXPECT_TRUE(controllers_.contains("outfit/" + layer)) << layer;
        EXPECT_TRUE(sprites_.contains("ui/outfit/" + layer)) << layer;
    }
    for (const auto& [name, controller] : controllers_) {
        if (name.starts_with("outfit/")) {
            // Seven is the length of "outfit/". This is the reverse direction: a layer that was
            // drawn but never documented fails here.
            EXPECT_TRUE(documented.contains(name.substr(7)))
                << name << " is missing from docs/content.md";
        }
    }
    for (const std::string& style : docs_.styles) {
        EXPECT_TRUE(sprites_.contains("icon/outfit/" + style)) << style;
        EXPECT_TRUE(sprites_.contains("hud/outfit/" + style)) << style;
    }
}

TEST(SoundOutput, EverySoundIsAudible16BitMonoPcm) {
    const base::Result<Json> index = base::ReadJsonFile(SoundDir / "index.json");
    ASSERT_TRUE(index.Ok()) << index.Reason();
    std::set<std::string> names;
    for (const Json& sound : index.Value().at("sounds")) {
        const std::string name = sound.at("name").get<std::string>();
        SCOPED_TRACE(name);
        names.insert(name);
        const std::string wav = ReadText(SoundDir / sound.at("file").get<std::string>());
        // The offsets below assume the plain 44-byte WAV header: format code at 20, channel count
        // at 22, bits per sample at 34, samples from 44 on.
        ASSERT_GT(wav.size(), 44u);
        EXPECT_EQ(wav.substr(0, 4), "RIFF");
        EXPECT_EQ(wav.substr(8, 8), "WAVEfmt ");
        // WAV numbers are little-endian. The result lies between 0 and 65535, so the sample loop
        // casts it to int16_t to get the sign back: 65535 becomes -1.
        auto u16 = [&](size_t at) {
            return static_cast<int>(static_cast<unsigned char>(wav[at])) |
                   static_cast<int>(static_cast<unsigned char>(wav[at + 1])) << 8;
        };
        EXPECT_EQ(u16(20), 1);  // PCM
        EXPECT_EQ(u16(22), 1);  // mono
        EXPECT_EQ(u16(34), 16);
        const size_t samples = (wav.size() - 44) / 2;
        int loudest = 0;
        for (size_t i = 0; i < samples; ++i) {
            // The sample is widened to int before abs, so -32768 gives 32768 without overflow. An
            // odd byte at the end of the file is left out by the division above.
            loudest = std::max(loudest, std::abs(static_cast<int16_t>(u16(44 + i * 2))));
        }
        EXPECT_GT(loudest, 10000);
        if (name.starts_with("music_")) {
            // Takes the length from the index entry, not from the number of samples.
            EXPECT_GT(sound.at("seconds").get<double>(), 8.0);
        }
    }
    for (const char* required : {"melee_hit", "melee_miss", "jump", "defeat", "button",
                                 "energy_ball", "explosion", "music_menu", "music_match"}) {
        EXPECT_TRUE(names.contains(required)) << required;
    }
}

}  // namespace
}  // namespace artgen
