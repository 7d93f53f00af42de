/*
 * Checks how CustomizeCharacterUI turns an outfit into UI images, using the small database and the
 * world of RigTest. Show applies a look at a level; the tests then read the result through Shown,
 * which follows slot order, and DrawingOrder, which follows the order of the children. Two tests
 * apply several looks to the same preview in turn, so what an earlier application left behind is
 * part of what they check.
 */
#include <gtest/gtest.h>

#include "client/appearance/customize_character_slot.h"
#include "client/appearance/customize_character_ui.h"
#include "engine/rect_transform.h"
#include "engine/ui_image.h"
#include "rig_fixture.h"

namespace rigtest {
namespace {

using L = ItemLayer;
using T = ItemType;

class PreviewTest : public RigTest {
protected:
    PreviewTest() {
        engine::GameObject& object = world.CreateObject("Preview");
        preview = &object.AddComponent<CustomizeCharacterUI>();
        preview->UseDatabase(&database.database);
    }

    // Makes the calls of RigTest::Apply, then OrderData. Sorting comes last so that it covers the
    // layers the level's overrides put in place, such as the two-layer aura of level 3.
    void Show(const std::vector<CharacterOutfitParam>& look, int level) {
        preview->Init(level, Race::Human, Transformation::Good);
        preview->Configure(look);
        preview->ConfigureElement();
        preview->ConfigureTransformationProperty();
        preview->OrderData();
    }

    std::vector<CustomizeCharacterSlot*> Shown(T type, L layer = L::Layer1) const {
        std::vector<CustomizeCharacterSlot*> found;
        for (const auto& handle : preview->slotData) {
            if (handle->enable && handle->IsGroup(type, layer)) found.push_back(handle.Get());
        }
        return found;
    }

    // The slots' relevances in the order the preview's children are drawn.
    std::vector<int> DrawingOrder() const {
        std::vector<int> order;
        for (engine::Transform* child : preview->GetTransform().Children()) {
            auto* slot = child->GetGameObject().GetComponent<CustomizeCharacterSlot>();
            // Images kept for reuse remain children of the preview, so the ones not in use are
            // left out.
            if (slot && slot->enable) order.push_back(slot->relevance);
        }
        return order;
    }

    CustomizeCharacterUI* preview = nullptr;
};

TEST_F(PreviewTest, ImagesOfHigherRelevanceAreDrawnOverLowerOnes) {
    // Hair draws 150 then 20, the ponytail 22, the cloth 120, 60 and 180.
    Show({Record(T::Hair, L::Layer1, 0), Record(T::Hair, L::Layer2, 0),
          Record(T::Cloth, L::Layer1, 0)},
         0);
    EXPECT_EQ(DrawingOrder(), (std::vector<int>{20, 22, 60, 120, 150, 180}));
    ASSERT_EQ(preview->xxxx.size(), 6u);
    EXPECT_EQ(preview->xxxx.front()->relevance, 20);

    auto hair = Shown(T::Hair);
    ASSERT_EQ(hair.size(), 2u);
    EXPECT_EQ(hair[0]->icon->color, kRed);
    EXPECT_EQ(hair[1]->icon->color, kGreen);
    // The fixture's Layer uses the relevance as x, so the layer of relevance 150 sits at 150.
    EXPECT_EQ(hair[0]->rect->anchoredPosition, (engine::Vec2{150, 0}));
    EXPECT_EQ(hair[0]->rect->sizeDelta, (engine::Vec2{256, 256}));
}

TEST_F(PreviewTest, EveryApplicationRedrawsAndReusesFreeImages) {
    Show({Record(T::Cloth, L::Layer1, 0)}, 0);
    const size_t images = preview->GetTransform().Children().size();
    Show({Record(T::Cloth, L::Layer1, 1, {2})}, 0);
    ASSERT_EQ(Shown(T::Cloth).size(), 1u);
    EXPECT_EQ(Shown(T::Cloth)[0]->icon->color, kBlue);  // redrawn, unlike the fighter's rig
    Show({Record(T::Cloth, L::Layer1, 0)}, 0);
    EXPECT_EQ(Shown(T::Cloth).size(), 3u);
    // Three layers, then one, then three again: an equal child count shows that the freed images
    // were taken back into use.
    EXPECT_EQ(preview->GetTransform().Children().size(), images);
}

TEST_F(PreviewTest, LevelsRecolourReplaceAndHidePartsAsOnTheFighter) {
    const std::vector<CharacterOutfitParam> look = {Record(T::Hair, L::Layer1, 0),
                                                    Record(T::Cloth, L::Layer1, 1),
                                                    Record(T::Aura, L::Layer1, 0)};
    Show(look, 1);
    EXPECT_EQ(Shown(T::Hair)[1]->icon->color, kBlue);
    Show(look, 2);
    EXPECT_EQ(Shown(T::Hair)[1]->icon->color, kGreen);
    EXPECT_TRUE(Shown(T::Cloth).empty());
    Show(look, 3);
    ASSERT_EQ(Shown(T::Aura).size(), 2u);
    EXPECT_EQ(Shown(T::Aura)[1]->icon->color, kYellow);
    // Cloth 1 is back after level 2 hid it, though it is not an item redrawn at every level; on
    // the fighter's rig it would stay hidden.
    EXPECT_EQ(Shown(T::Cloth).size(), 1u);
}

}  // namespace
}  // namespace rigtest
