// A small customization database for the rig tests: a few items per group with known
// renderer counts, palettes and one transformation line whose levels override colours
// and items; animator controllers written to a temporary resource root.
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "client/appearance/animator_pooling.h"
#include "client/appearance/character_animator_param.h"
#include "client/appearance/controller_animation.h"
#include "client/appearance/customize_character.h"
#include "client/records/customization_database.h"
#include "engine/animator.h"
#include "engine/game_object.h"
#include "engine/resources.h"
#include "engine/sprite_renderer.h"
#include "engine/world.h"

namespace rigtest {

inline const engine::Color kRed{1, 0, 0, 1};
inline const engine::Color kGreen{0, 1, 0, 1};
inline const engine::Color kBlue{0, 0, 1, 1};
inline const engine::Color kYellow{1, 1, 0, 1};
inline const engine::Color kLevelColor[] = {
    {0.5f, 0.5f, 0.5f, 1}, {1, 0.5f, 0, 1}, {0, 1, 1, 1}, {1, 0, 1, 1}};

// Controllers "rigtest/follow" (states I, E, R, D) and "rigtest/own" (one state Spin).
inline void WriteControllers() {
    static const std::filesystem::path root = [] {
        auto dir = std::filesystem::temp_directory_path() /
                   ("skyfray-rigtest-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir / "art/controllers/rigtest");
        std::ofstream(dir / "art/controllers/rigtest/follow.controller.json")
            << R"({"name": "rigtest/follow", "entry": "I", "states": [
                 {"name": "I", "frames": ["rigtest/I"]}, {"name": "E", "frames": ["rigtest/E"]},
                 {"name": "R", "frames": ["rigtest/R"]},
                 {"name": "D", "frames": ["rigtest/D"], "loop": false}]})";
        std::ofstream(dir / "art/controllers/rigtest/own.controller.json")
            << R"({"name": "rigtest/own", "states": [{"name": "Spin", "frames": ["rigtest/S"]}]})";
        return dir;
    }();
    engine::Resources::SetRoots({root});
}

inline ItemRendererProperty Layer(int relevance, int layerIndex,
                                  ColorType type = ColorType::UserChoice,
                                  std::string animation = "rigtest/follow") {
    ItemRendererProperty layer;
    layer.icon = "ui/rigtest/" + std::to_string(relevance);
    layer.relevance = relevance;
    layer.layerIndex = layerIndex;
    layer.animation = std::move(animation);
    layer.uiData = {{static_cast<float>(relevance), 0}, {256, 256}};
    layer.overrideType = type;
    return layer;
}

inline std::shared_ptr<SingleItemProperty> Look(std::vector<ItemRendererProperty> layers) {
    auto look = std::make_shared<SingleItemProperty>();
    look->data.rendererData = std::move(layers);
    return look;
}

// Items by group and id:
//   Hair L1 0: 2 layers (relevance 150, 20), second pieces [Hair L2 0]
//   Hair L2 0: 1 layer (22)
//   Cloth L1 0: 3 layers; 1: 1 layer; 2: 1 layer whose look forces colour 3; 3: 1 layer,
//     redrawn at every level
//   Body L1 0: 2 layers, the second of ColorType None; redrawn at every level
//   Boots L1 0: a level-0 look of 1 layer and a level-1 look of 2 layers
//   Tail L1 0: a look that keeps its own animation
//   Gloves L1 0: 1 layer tinted by the level's colour; redrawn at every level
//   Aura L1 0: 1 layer, redrawn at every level
//   Belt L2 0: 1 layer (for items worn during the match)
// Human, Good: level 1 turns Hair layerIndex 1 blue; level 2 hides Cloth; level 3
// replaces the aura by a 2-layer one.
struct Database {
    Database() {
        palette.data = {kRed, kGreen, kBlue, kYellow};
        database.colorTransformation.data.assign(std::begin(kLevelColor), std::end(kLevelColor));

        ItemObject& ponytail = Add(ItemType::Hair, ItemLayer::Layer2, 0, {Look({Layer(22, 0)})});
        Add(ItemType::Hair, ItemLayer::Layer1, 0, {Look({Layer(150, 0), Layer(20, 1)})});
        Section(ItemType::Hair, ItemLayer::Layer1).Data.back().optionalData = {&ponytail};
        Add(ItemType::Cloth, ItemLayer::Layer1, 0,
            {Look({Layer(120, 0), Layer(60, 1), Layer(180, 2)})});
        Add(ItemType::Cloth, ItemLayer::Layer1, 1, {Look({Layer(120, 0)})});
        auto forced = Look({Layer(120, 0)});
        forced->data.overrideColorData = {3};
        Add(ItemType::Cloth, ItemLayer::Layer1, 2, {forced});
        Add(ItemType::Cloth, ItemLayer::Layer1, 3, {Look({Layer(120, 0)})})
            .overrideOnTransformation = true;
        Add(ItemType::Body, ItemLayer::Layer1, 0,
            {Look({Layer(90, 0), Layer(140, 1, ColorType::None)})})
            .overrideOnTransformation = true;
        Add(ItemType::Boots, ItemLayer::Layer1, 0,
            {Look({Layer(110, 0)}), Look({Layer(110, 0), Layer(111, 1)})});
        auto own = Look({Layer(40, 0, ColorType::UserChoice, "rigtest/own")});
        own->data.IgnoreAnimator = true;
        Add(ItemType::Tail, ItemLayer::Layer1, 0, {own});
        Add(ItemType::Gloves, ItemLayer::Layer1, 0,
            {Look({Layer(200, 0, ColorType::Transformation)})})
            .overrideOnTransformation = true;
        Add(ItemType::Aura, ItemLayer::Layer1, 0, {Look({Layer(10, 0)})}).overrideOnTransformation =
            true;
        Add(ItemType::Belt, ItemLayer::Layer2, 0, {Look({Layer(132, 0)})});

        RaceProperty& human = database.raceDatabase.emplace_back();
        human.type = Race::Human;
        TransformationProperty& line = human.transformationData.emplace_back();
        line.type = Transformation::Good;
        line.multiplier.resize(4);
        for (int level = 0; level < 4; ++level) {
            line.multiplier[level].transformationColorIndex = level;
        }
        line.multiplier[1].overrideColor.push_back(
            {ItemType::Hair, ItemLayer::Layer1, 1, 2, &palette});
        OverrideItemData& hide = line.overrideData.emplace_back();
        hide.index = 2;
        hide.data.type = ItemType::Cloth;
        OverrideItemData& aura = line.overrideData.emplace_back();
        aura.index = 3;
        aura.data.type = ItemType::Aura;
        aura.data.property.emplace();
        aura.data.property->data.rendererData = {Layer(10, 0), Layer(11, 1)};
        aura.data.colorPallete = &palette;
        aura.data.colorData = {3, 3};
    }

    CustomizationDatabaseProperty& Section(ItemType type, ItemLayer layer) {
        for (auto& section : database.Database) {
            if (section.Type == type && section.Layer == layer) return section;
        }
        auto& section = database.Database.emplace_back();
        section.Type = type;
        section.Layer = layer;
        return section;
    }

    // Layer2 items live in `pieces` too, so Layer1 entries can point at them. The reference
    // is good until the next Add.
    ItemObject& Add(ItemType type, ItemLayer layer, int id,
                    std::vector<std::shared_ptr<SingleItemProperty>> looks) {
        ItemObject item;
        item.id = id;
        item.type = type;
        item.layer = layer;
        item.colorPallete = &palette;
        item.data.assign(looks.begin(), looks.end());
        DatabaseItem entry;
        entry.id = id;
        entry.type = type;
        entry.item = item;
        auto& section = Section(type, layer);
        section.Data.push_back(entry);
        if (layer == ItemLayer::Layer2) return pieces.emplace_back(item);
        return section.Data.back().item;
    }

    ColorDatabase palette;
    CustomizationDatabase database;
    std::deque<ItemObject> pieces;
};

inline CharacterOutfitParam Record(ItemType type, ItemLayer layer, int id,
                                   std::vector<int> colors = {0, 1, 2}) {
    return {type, layer, id, std::move(colors)};
}

// A world with the arena's slot pool and fighters made of a broadcaster and a rig.
class RigTest : public ::testing::Test {
protected:
    RigTest() {
        WriteControllers();
        pool = &world.CreateObject("Animator Pool").AddComponent<AnimatorPooling>();
    }
    ~RigTest() override { engine::Resources::SetRoots({}); }

    CustomizeCharacter& MakeFighter() {
        engine::GameObject& fighter = world.CreateObject("Fighter");
        auto& animation = fighter.AddComponent<ControllerAnimation>();
        auto& rig = fighter.AddComponent<CustomizeCharacter>();
        rig.UseDatabase(&database.database);
        rig.animation = engine::HandleOf(animation);
        rig.pool = engine::HandleOf(*pool);
        return rig;
    }

    static void Apply(CustomizeCharacter& rig, const std::vector<CharacterOutfitParam>& look,
                      int level) {
        rig.Init(level, Race::Human, Transformation::Good);
        rig.Configure(look);
        rig.ConfigureElement();
        rig.ConfigureTransformationProperty();
    }

    // The rig's slots in use for a group, in slot order.
    static std::vector<CharacterAnimatorParam*> Group(const CustomizeCharacter& rig, ItemType type,
                                                      ItemLayer layer = ItemLayer::Layer1) {
        std::vector<CharacterAnimatorParam*> found;
        for (const auto& handle : rig.slotData) {
            CharacterAnimatorParam* slot = handle.Get();
            if (slot && slot->enabled && slot->IsGroup(type, layer)) found.push_back(slot);
        }
        return found;
    }

    static ControllerAnimation& Broadcaster(const CustomizeCharacter& rig) {
        return *rig.GetGameObject().GetComponent<ControllerAnimation>();
    }

    Database database;
    engine::World world;
    AnimatorPooling* pool = nullptr;
};

}  // namespace rigtest
