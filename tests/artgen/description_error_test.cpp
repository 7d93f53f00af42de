/*
 * Tests how outfit and art descriptions are read from JSON. The outfit tests build a small
 * skeleton and feed styles to ReadOutfit, once with good input to compare the layers and once with
 * broken input to compare the error text. The other two call LoadDescriptions on a real folder and
 * on one that does not exist.
 */
#include <gtest/gtest.h>

#include "artgen/descriptions.h"
#include "artgen/outfit.h"

namespace artgen {
namespace {

// Just enough bones for both cases: the torso is a single part, while upperArm is a near and far
// pair marked as split.
const Json SkeletonDescription = Json::parse(R"({
  "bones": [
    {"name": "hip", "start": [0, 40], "length": 0},
    {"name": "torso", "parent": "hip", "start": [0, 40], "direction": 90, "length": 30, "width": [10, 10]},
    {"name": "upperArm", "parent": "torso", "pair": {"near": [2, 66], "far": [-2, 66]}, "direction": -90, "length": 14, "splits": true}
  ],
  "chains": {}
})");

// The torso goes to the main layer, named after the style alone, and the arm gives one far and one
// near layer. In the gloves, nearGroup sends the near arm to main, so no gloves_x_near appears.
// The order is tested too: the cloth layers come as far, main, near, although their relevance
// numbers are 2, 1, 3.
TEST(OutfitDescription, SplitsArmPartsIntoNearAndFarLayers) {
    const Skeleton skeleton = Skeleton::FromJson(SkeletonDescription).Value();
    const Json outfit = Json::parse(R"({"styles": [
      {"name": "cloth_x", "type": "Cloth", "relevance": {"main": 1, "far": 2, "near": 3},
       "parts": [{"limb": "torso"}, {"limb": "upperArm"}]},
      {"name": "gloves_x", "type": "Gloves", "nearGroup": "main", "relevance": {"main": 4, "far": 5},
       "parts": [{"limb": "upperArm"}]}
    ]})");
    const base::Result<Outfit> read = ReadOutfit(outfit, skeleton);
    // ASSERT ends the test here on failure, before Value() is called on a result that holds an
    // error.
    ASSERT_TRUE(read.Ok()) << read.Reason();
    std::vector<std::string> names;
    for (const DrawnLayer& layer : read.Value().layers) {
        names.push_back(layer.name);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"cloth_x_far", "cloth_x", "cloth_x_near",
                                               "gloves_x_far", "gloves_x"}));
}

TEST(OutfitDescription, RejectsBrokenStylesWithAReadableError) {
    const Skeleton skeleton = Skeleton::FromJson(SkeletonDescription).Value();
    struct Case {
        // The name labels a failure, style is the JSON of the only style in the outfit, and
        // mentions is text that the error must contain.
        const char* name;
        const char* style;
        const char* mentions;
    };
    // The second case fails because upperArm needs near and far while only main has a relevance.
    // The third is the reverse: back has a relevance, but the torso draws nothing there. In the
    // last, the point [1] has one number instead of two.
    const Case cases[] = {
        {"unknown bone",
         R"({"name": "a", "type": "Hair", "relevance": {"main": 1}, "parts": [{"limb": "tail"}]})",
         "tail"},
        {"group without relevance",
         R"({"name": "a", "type": "Hair", "relevance": {"main": 1}, "parts": [{"limb": "upperArm"}]})",
         "has no relevance"},
        {"group that draws nothing",
         R"({"name": "a", "type": "Hair", "relevance": {"main": 1, "back": 2}, "parts": [{"limb": "torso"}]})",
         "back"},
        {"unknown item type",
         R"({"name": "a", "type": "Hat", "relevance": {"main": 1}, "parts": [{"limb": "torso"}]})",
         "Hat"},
        {"part of no kind",
         R"({"name": "a", "type": "Hair", "relevance": {"main": 1}, "parts": [{"bone": "torso"}]})",
         "part"},
        {"bad point",
         R"({"name": "a", "type": "Hair", "relevance": {"main": 1}, "parts": [{"poly": [[1]], "bone": "torso"}]})",
         "[x, y]"},
    };
    for (const Case& c : cases) {
        // Adds the case name to failure messages, which would otherwise all point to the same
        // lines.
        SCOPED_TRACE(c.name);
        const Json outfit{{"styles", Json::array({Json::parse(c.style)})}};
        const base::Result<Outfit> read = ReadOutfit(outfit, skeleton);
        // A style that is wrongly accepted ends the whole test, so the cases after it do not run.
        ASSERT_FALSE(read.Ok());
        // Looks for a fragment, so the rest of the wording can change freely.
        EXPECT_NE(read.Reason().find(c.mentions), std::string::npos) << read.Reason();
    }
}

// Reads the real art folder, whose path comes from a macro, so an edit there that breaks loading
// fails this test.
TEST(Descriptions, TheShippedDescriptionsLoad) {
    const base::Result<Descriptions> art = LoadDescriptions(SKYFRAY_ART_SOURCE);
    ASSERT_TRUE(art.Ok()) << art.Reason();
    EXPECT_EQ(art.Value().states.front().trigger, "I");
}

// The failure must come back as a result with a reason, not as an exception.
TEST(Descriptions, AMissingFolderIsAnErrorNotACrash) {
    const base::Result<Descriptions> art = LoadDescriptions("/nonexistent/art");
    ASSERT_FALSE(art.Ok());
    EXPECT_NE(art.Reason().find("cannot open"), std::string::npos);
}

}  // namespace
}  // namespace artgen
