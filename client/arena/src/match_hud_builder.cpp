/*
 * Assembles the match HUD as one object tree from the authored layout: a root carrying the HUD
 * components, a canvas with portrait, name, bars and item buttons, and the on-screen controls
 * moved in beneath the root. The helpers create widgets and hand them back, and BuildMatchHud
 * stores handles to them in the components that drive them later. The calls that set the starting
 * look come last, because they act through those handles.
 */
#include "client/arena/match_hud_builder.h"

#include <string>

#include "base/check.h"
#include "client/appearance/customize_character_slot.h"
#include "client/arena/arena_components.h"
#include "client/arena/gameplay_hud.h"
#include "client/arena/gameplay_inventory.h"
#include "client/arena/hud.h"
#include "client/arena/hud_item.h"
#include "client/arena/match_configuration_ui.h"
#include "client/content/content_set.h"
#include "engine/button.h"
#include "engine/canvas.h"
#include "engine/game_object.h"
#include "engine/rect_transform.h"
#include "engine/sprite_library.h"
#include "engine/text.h"
#include "engine/ui_image.h"
#include "engine/world.h"
#include "hud_place.h"

namespace {

// An image over the whole of its parent less `inset` on each side.
engine::UiImage& AddInsetImage(engine::World& world, const std::string& name,
                               engine::Transform& parent, engine::Vec2 inset) {
    engine::GameObject& object = world.CreateObject(name, &parent);
    engine::RectTransform& rect = engine::RectOf(object);
    rect.Fill();
    // Fill stretches the rect to its parent, so sizeDelta is the difference from the parent's
    // size: an inset of 4 gives -8, which puts a 92 wide image in a 100 wide parent, with 4 free
    // on either side.
    rect.sizeDelta = {-2 * inset.x, -2 * inset.y};
    return AddHudImage(object, "");
}

HUDBar BuildBar(engine::World& world, const std::string& name, engine::Transform& canvas,
                const HudBarLayout& layout) {
    engine::GameObject& frame = PlaceOnHud(world, name, canvas, layout.place);
    AddHudImage(frame, layout.frame);
    engine::UiImage& fill = AddInsetImage(world, "Fill", frame.GetTransform(), layout.fillInset);
    fill.sprite = engine::SpriteLibrary::Of(world).Find(layout.fill);
    // With a horizontal fill the image can be cut to a share of its width while its rect and inset
    // stay put.
    fill.fillMethod = engine::FillMethod::Horizontal;
    return {engine::HandleOf(fill), layout.defaultValue, layout.factor};
}

engine::Button& BuildItemButton(engine::World& world, const std::string& name,
                                engine::Transform& canvas, const HudItemButton& layout) {
    engine::GameObject& object = PlaceOnHud(world, name, canvas, layout.place);
    // The button gets its clicks through this image, so the image must be a raycast target.
    AddHudImage(object, layout.background).raycastTarget = true;
    auto& button = object.AddComponent<engine::Button>();
    // Starts unusable; MatchConfigurationUI::InitBean enables the buttons when an item arrives,
    // the switch button only for a count above 1.
    button.interactable = false;
    return button;
}

// The on-screen control's button; the authored layout names only controls that exist.
engine::GameObject& ControlButton(engine::GameObject& controls, ScreenControl control) {
    // The lookup goes by object name among direct children, so whoever builds the controls must
    // use the same pattern: an enumerator named Jump would need a child called "Jump Button".
    const std::string name = std::string(EnumName(control)) + " Button";
    for (engine::Transform* child : controls.GetTransform().Children()) {
        if (child->GetGameObject().Name() == name) return child->GetGameObject();
    }
    base::CheckFailed("the HUD names an on-screen control that was not built",
                      std::source_location::current());
}

// The control's picture, in place of its text label.
engine::UiImage& PictureOn(engine::World& world, engine::GameObject& button,
                           const HudButtonPicture& picture) {
    for (engine::Transform* child : button.GetTransform().Children()) {
        // Labels are deactivated, not destroyed, and only direct children holding a Text are
        // touched.
        if (child->GetGameObject().GetComponent<engine::Text>()) {
            child->GetGameObject().SetActive(false);
        }
    }
    engine::UiImage& image =
        AddInsetImage(world, "Picture", button.GetTransform(), {picture.inset, picture.inset});
    image.preserveAspect = true;
    // Off until ShowPicture gives it a sprite, since an enabled image without one draws a plain
    // block.
    image.SetEnabled(false);
    return image;
}

void BuildPortrait(engine::World& world, engine::Transform& canvas, const HudLayout& layout,
                   HUD& hud, GameplayHUD& portrait) {
    engine::GameObject& face = PlaceOnHud(world, "Portrait", canvas, layout.portrait);
    hud.characterFace = engine::HandleOf(AddHudImage(face, layout.portraitFrame));
    for (const HudPortraitSlot& entry : layout.portraitSlots) {
        engine::GameObject& object = BuildCustomizeCharacterSlot(world);
        // The slot is built apart from the portrait, so its local placement is kept and now counts
        // from the face.
        object.GetTransform().SetParent(&face.GetTransform(), engine::KeepWorldPosition::No);
        auto* slot = object.GetComponent<CustomizeCharacterSlot>();
        slot->Configure(entry.type, entry.layer, 0);
        // Drawn once a look covers it.
        slot->EnableIcon(false);
        portrait.slotData.push_back(engine::HandleOf(*slot));
    }
}

}  // namespace

HUD& BuildMatchHud(engine::World& world, ArenaComponents& hub, const content::ContentSet& content,
                   engine::GameObject& onScreenControls) {
    const HudLayout& layout = content.hud;
    engine::GameObject& root = world.CreateObject("Match HUD");
    auto& hud = root.AddComponent<HUD>();
    auto& bars = root.AddComponent<MatchConfigurationUI>();
    auto& portrait = root.AddComponent<GameplayHUD>();
    // The portrait is handed a pointer into content, so content has to stay alive for as long as
    // the portrait uses the database.
    portrait.UseDatabase(&content.customDatabase);
    auto& items = root.AddComponent<HUDItem>();
    auto& beans = root.AddComponent<GameplayInventory>();

    engine::GameObject& canvasObject = world.CreateObject("HUD Canvas", &root.GetTransform());
    auto& canvas = canvasObject.AddComponent<engine::Canvas>();
    canvas.sortingOrder = layout.canvasOrder;
    canvas.focusNavigation = engine::FocusNavigation::Off;
    engine::Transform& parent = canvasObject.GetTransform();

    BuildPortrait(world, parent, layout, hud, portrait);
    engine::GameObject& nameObject = PlaceOnHud(world, "Name", parent, layout.name);
    auto& name = nameObject.AddComponent<engine::Text>();
    name.fontSize = layout.nameFontSize;
    name.alignment = engine::TextAnchor::MiddleLeft;
    name.overflow = engine::TextOverflow::Overflow;
    // The player's own name, shown as typed.
    name.richText = false;
    hud.characterName = engine::HandleOf(name);

    bars.userHealth = BuildBar(world, "Health Bar", parent, layout.health);
    bars.userCharge = BuildBar(world, "Energy Bar", parent, layout.energy);
    bars.userSoulPoint = BuildBar(world, "Soul Point Bar", parent, layout.soul);

    engine::Button& use = BuildItemButton(world, "Use Item Button", parent, layout.useItem);
    engine::Button& change =
        BuildItemButton(world, "Switch Item Button", parent, layout.switchItem);
    const engine::Vec2 itemInset{layout.itemInset, layout.itemInset};
    GenericSwitchData& pair = bars.beanSwitchData;
    pair.execute_button_image =
        engine::HandleOf(AddInsetImage(world, "Picture", use.GetTransform(), itemInset));
    pair.execute_button = engine::HandleOf(use);
    pair.switch_button = engine::HandleOf(change);
    pair.defaultIcon = layout.itemDefaultIcon;
    AddInsetImage(world, "Picture", change.GetTransform(), itemInset).sprite =
        engine::SpriteLibrary::Of(world).Find(layout.switchIcon);
    // The listeners hold a handle instead of a reference, so a press after the inventory component
    // is gone does nothing.
    engine::Handle<GameplayInventory> beanBar = engine::HandleOf(beans);
    use.onClick.AddListener([beanBar] {
        if (GameplayInventory* target = beanBar.Get()) target->Use();
    });
    change.onClick.AddListener([beanBar] {
        if (GameplayInventory* target = beanBar.Get()) target->Change();
    });
    // Both lists run in the same order, use then switch, so a button and its shortcuts share an
    // index.
    items.itemButton = {engine::HandleOf(use), engine::HandleOf(change)};
    items.shortcuts = {{layout.useItem.keys, layout.useItem.pad},
                       {layout.switchItem.keys, layout.switchItem.pad}};

    onScreenControls.GetTransform().SetParent(&root.GetTransform(), engine::KeepWorldPosition::No);
    // The controls can have a canvas of their own, which the setting on the HUD canvas does not
    // cover. Controls without one are accepted.
    if (auto* controlsCanvas = onScreenControls.GetComponent<engine::Canvas>()) {
        controlsCanvas->focusNavigation = engine::FocusNavigation::Off;
    }
    engine::GameObject& technique = ControlButton(onScreenControls, layout.techniqueButton.control);
    bars.image_techniqueButton =
        engine::HandleOf(PictureOn(world, technique, layout.techniqueButton));
    engine::GameObject& transformation =
        ControlButton(onScreenControls, layout.transformationButton.control);
    bars.image_transformatioButton =
        engine::HandleOf(PictureOn(world, transformation, layout.transformationButton));
    // The control found by name has to carry a Button as well, as ConfigureTransformationButton
    // switches it on and off.
    bars.transformationButton = engine::HandleOf(*transformation.GetComponent<engine::Button>());
    bars.spriteAlternative = layout.transformationPictures;

    hub.hud = engine::HandleOf(hud);
    hub.MatchUI = engine::HandleOf(bars);
    hub.GameplayHUD = engine::HandleOf(portrait);
    hub.hudItem = engine::HandleOf(items);
    hub.GameplayInventory = engine::HandleOf(beans);
    // These calls need the layout data stored above. Default makes the transformation button
    // unusable and shows the picture listed for Default, if there is one; the empty bean name
    // shows defaultIcon.
    bars.ResetHUD();
    bars.ConfigureTransformationButton(Alternative::Default);
    bars.UpdateBeanIcon("");
    return hud;
}
