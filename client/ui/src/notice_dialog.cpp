/*
 * Builds the one dialog used for notices and short text input, and hands back its NoticeMotor. The
 * parts go into a common menu window, and their handles are stored in the motor's _ui. Sizes and
 * positions given here are mostly starting values: the motor lays out the buttons, field, item and
 * description again for what it is showing. The tree is built inside a world Instantiate call.
 */
#include "client/ui/notice_dialog.h"

#include "client/ui/menu_window.h"
#include "client/ui/notice_motor.h"
#include "client/ui/ui_builder.h"
#include "engine/back_action.h"
#include "engine/button.h"
#include "engine/input_field.h"
#include "engine/rect_transform.h"
#include "engine/ui_image.h"
#include "engine/world.h"

namespace {

using namespace menu_style;

// The background takes one of these two rectangles: the input form is 140 units taller, which
// leaves room for the field.
constexpr CustomRectData kMessageRect{{0, 0}, {1100, 560}};
constexpr CustomRectData kInputRect{{0, 0}, {1100, 700}};
constexpr engine::Vec2 kButtonSize{440, 110};

// A box anchored to the top edge of its parent, stretched across it less the margins.
engine::GameObject& TopBand(UiBuilder& b, const char* name, engine::GameObject& parent,
                            float fromTop, float height, float margin) {
    // The width is relative to the parent because of the stretched anchors set below: a margin of
    // 40 gives -80, so a 1100-wide parent gets a band 1020 wide. With its top pivot, y is the
    // distance down from the parent's top edge.
    engine::GameObject& o = b.Box(name, parent, {0, -fromTop}, {-2 * margin, height});
    auto& r = engine::RectOf(o);
    r.anchorMin = {0, 1};
    r.anchorMax = {1, 1};
    r.pivot = {0.5f, 1};
    return o;
}

NoticeMotor& Build(engine::World& world) {
    MenuWindow window = BuildMenuWindow(world, "Notice", kNoticeOrder, kMessageRect.sizeDelta);
    UiBuilder b(world, TextTable::Load(kMenuTextsFile));
    // NoticeMotor::Awake reaches the buttons and the field through _ui, so those handles must be
    // filled in before Awake runs.
    auto& notice = window.root->AddComponent<NoticeMotor>();
    notice._windowAnimation = engine::HandleOf(*window.animation);
    // One shared param serves both opening and closing.
    notice.windowParam = std::make_shared<WindowParam>(window.param);
    notice.texts = b.Texts();
    notice._ui.noticeRect = kMessageRect;
    notice._ui.inputRect = kInputRect;

    engine::GameObject& background = b.Panel("Notice Background", *window.content, kMessageRect.pos,
                                             kMessageRect.sizeDelta, kPanel);
    notice._ui.backgroundImage = engine::HandleOf(*background.GetComponent<engine::UiImage>());

    // From 30 to 110 units below the top, which stays inside the 130 units the motor's layout
    // keeps for the title.
    engine::Text& title = b.PlainLabel(TopBand(b, "Notice Title", background, 30, 80, 40),
                                       "Title Text", 50, engine::TextAnchor::MiddleCenter);
    title.fontStyle = engine::FontStyle::Bold;
    notice._ui.tittleText = engine::HandleOf(title);

    // Built with no size: the motor's Relayout stretches it over the space left between the title
    // and whatever stands at the bottom.
    engine::GameObject& description = b.Box("Notice Description", background, {0, 0}, {0, 0});
    auto& descriptionText = description.AddComponent<engine::Text>();
    descriptionText.fontSize = 38;
    descriptionText.alignment = engine::TextAnchor::MiddleCenter;
    notice._ui.descriptionText = engine::HandleOf(descriptionText);

    engine::GameObject& item = b.Box("Notice Item", background, {0, 0}, {900, 130});
    engine::GameObject& icon = b.Box("Notice Item Icon", item, {-390, 0}, {120, 120});
    auto& iconImage = icon.AddComponent<engine::UiImage>();
    iconImage.preserveAspect = true;
    notice._ui.iconImage = engine::HandleOf(iconImage);
    notice._ui.iconText =
        engine::HandleOf(b.PlainLabel(b.Box("Notice Item Caption", item, {70, 0}, {760, 130}),
                                      "Caption Text", 36, engine::TextAnchor::MiddleLeft));
    notice._ui.iconObject = item.GetHandle();
    // Hidden until the motor is configured with a slot.
    item.SetActive(false);

    engine::InputField& field = b.Field("Notice Field", background, {0, 0}, {900, 100}, 40);
    notice._ui.inputField = engine::HandleOf(field);
    // Hidden until ConfigureInput asks for text.
    field.GetGameObject().SetActive(false);

    // Both buttons start at the same spot; Relayout moves them apart or centres the only one
    // shown.
    notice._ui.closeButton = engine::HandleOf(b.ButtonBox(
        "Notice Close Button", background, {0, 0}, kButtonSize, kNeutral, "closeButton", 40));
    notice._ui.confirmButton = engine::HandleOf(b.ButtonBox(
        "Notice Confirm Button", background, {0, 0}, kButtonSize, kConfirm, "confirmButton", 40));

    // Escape and the pad's B are the close button while the dialog is open, and only
    // while that button could be pressed.
    window.content->AddComponent<engine::BackAction>().onBack.AddListener(
        [n = engine::HandleOf(notice)] {
            // The listener keeps a handle and tests it, so it does nothing once the notice is
            // gone.
            engine::Button* close = n ? n->_ui.closeButton.Get() : nullptr;
            if (close && close->interactable && close->GetGameObject().ActiveInHierarchy()) {
                n->Close();
            }
        });
    return notice;
}

}  // namespace

NoticeMotor& BuildNoticeDialog(engine::World& world) {
    // Points at the motor created in the callback, which has to run before Instantiate returns for
    // the dereference below to hold.
    NoticeMotor* built = nullptr;
    world.Instantiate([&](engine::World& w) -> engine::GameObject& {
        built = &Build(w);
        return built->GetGameObject();
    });
    return *built;
}
