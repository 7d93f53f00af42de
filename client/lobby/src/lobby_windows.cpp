/*
 * Builds the lobby's room list, room form and two choice menus, then the components that drive
 * them. BuildLobbyWindow makes the common shell and calls a fill function, which places the
 * controls and stores handles to them in the window's component. Listeners hold handles to that
 * component and look it up when they fire. The form starts without rows: it gets three factories,
 * which CSSMotor calls when its pool has no free row. BuildLobbyWindows ties this together and
 * needs the StaticComponents hub and its lobby settings to exist first.
 */
#include "client/lobby/lobby_windows.h"

#include "base/check.h"
#include "client/frame/static_components.h"
#include "client/lobby/create_room_choice.h"
#include "client/lobby/css_motor.h"
#include "client/lobby/network_room_list.h"
#include "client/lobby/network_room_slot.h"
#include "client/lobby/network_server_choice.h"
#include "client/records/lobby_settings.h"
#include "client/ui/choice_builder.h"
#include "client/ui/choice_menu.h"
#include "client/ui/idioma_config.h"
#include "client/ui/menu_window.h"
#include "client/ui/notice_motor.h"
#include "client/ui/ui_builder.h"
#include "engine/back_action.h"
#include "engine/button.h"
#include "engine/game_object.h"
#include "engine/input_field.h"
#include "engine/rect_transform.h"
#include "engine/sprite_library.h"
#include "engine/toggle.h"
#include "engine/ui_image.h"
#include "engine/world.h"

namespace {

using namespace menu_style;

// Canvas units (a 1920 x 1080 reference).
constexpr engine::Vec2 kRoomWindow{1600, 980};
constexpr engine::Vec2 kRoomRow{1440, 128};
// Centre to centre: rows 128 high leave a gap of 14.
constexpr float kRoomRowStep = 142;
constexpr engine::Vec2 kFormWindow{1300, 820};
constexpr engine::Vec2 kFormRow{1160, 108};
// Becomes CSSMotor's rowHeight; with rows 108 high it leaves a gap of 16.
constexpr float kFormRowStep = 124;

// Escape and the pad's B run `back` while the window is open and `button` could be pressed.
void BackWhileUsable(engine::GameObject& content, const engine::Handle<engine::Button>& button,
                     std::function<void()> back) {
    content.AddComponent<engine::BackAction>().onBack.AddListener([button, back = std::move(back)] {
        // Looked up at each press, so making the button not interactable also turns off the key,
        // and a destroyed button makes the press do nothing.
        if (engine::Button* b = button.Get(); b && b->interactable) back();
    });
}

// An empty sprite name gives an image without a sprite and skips the library lookup. Icons take no
// raycasts, so a click on one is left to the row it lies on.
engine::UiImage& Icon(UiBuilder& b, engine::GameObject& parent, const char* name,
                      engine::Vec2 centre, engine::Vec2 size, const std::string& sprite) {
    auto& image = b.Box(name, parent, centre, size).AddComponent<engine::UiImage>();
    image.sprite = sprite.empty() ? nullptr : engine::SpriteLibrary::Of(b.GetWorld()).Find(sprite);
    image.preserveAspect = true;
    image.raycastTarget = false;
    return image;
}

// A lobby window of that size on a canvas of its own, with `Window`, which opens and closes it,
// on its panel. `fill` builds the rest with the lobby's texts, under `content`, which shows only
// once the window is open.
template <class Window, class Fill>
Window& BuildLobbyWindow(engine::World& world, const std::string& name, engine::Vec2 size,
                         Fill fill) {
    // Filled in by the callback below and dereferenced after Instantiate, so the callback has to
    // run before that call returns.
    Window* built = nullptr;
    world.Instantiate([&](engine::World& w) -> engine::GameObject& {
        MenuWindow window = BuildMenuWindow(w, name, kWindowOrder, size);
        UiBuilder b(w, TextTable::Load(kLobbyTextsFile));
        engine::GameObject& panel = b.Panel(name + " Panel", *window.content, {0, 0}, size, kPanel);
        // The component is added before fill runs, because fill writes its handles into it. Those
        // handles must be set by the time the component's Awake runs: CSSMotor::Awake subscribes
        // only to the buttons it finds.
        built = &panel.AddComponent<Window>();
        built->_animation = engine::HandleOf(*window.animation);
        // The component gets its own shared copy, since the local MenuWindow ends with this
        // callback while Open and Close need the parameters later.
        built->animationParam = std::make_shared<WindowParam>(window.param);
        fill(b, *window.content, panel, *built);
        // Taken after fill, so that the captions fill adds through the builder are included.
        window.root->AddComponent<IdiomaConfig>().traducao = b.TakeTranslations();
        return *window.root;
    });
    return *built;
}

NetworkRoomSlot& BuildRoomRow(UiBuilder& b, engine::GameObject& parent, int number, float y,
                              const RoomIcons& icons, const Others* others) {
    engine::GameObject& row =
        b.Panel("Rooms Slot " + std::to_string(number), parent, {0, y}, kRoomRow, kPanelLight);
    auto& slot = row.AddComponent<NetworkRoomSlot>();
    slot.button = engine::HandleOf(row.AddComponent<engine::Button>());
    slot.others = others;
    // The x positions below count from the row's left edge, at -720 for a width of 1440. The
    // picture's centre is then -600 and it spans -700 to -500; the last icon ends 1428 from the
    // left edge, 12 short of the right one. Widening one column means moving those after it.
    const float left = -kRoomRow.x / 2;
    slot.icon_image =
        engine::HandleOf(Icon(b, row, "Picture", {left + 120, 0}, {200, 112}, icons.empty));
    // Overrides what Icon sets, so the room picture fills its 200 x 112 box even when its
    // proportions differ.
    slot.icon_image->preserveAspect = false;
    slot.name_text = engine::HandleOf(b.PlainLabel(b.Box("Name", row, {left + 520, 0}, {560, 100}),
                                                   "Text", 40, engine::TextAnchor::MiddleLeft));
    slot.roomType_text =
        engine::HandleOf(b.PlainLabel(b.Box("Mode", row, {left + 930, 0}, {220, 100}), "Text", 34,
                                      engine::TextAnchor::MiddleCenter, kMutedText));
    slot.count_text =
        engine::HandleOf(b.PlainLabel(b.Box("Count", row, {left + 1100, 0}, {120, 100}), "Text", 36,
                                      engine::TextAnchor::MiddleCenter));
    slot.lock_image =
        engine::HandleOf(Icon(b, row, "Lock", {left + 1200, 0}, {56, 56}, icons.locked));
    slot.gadget_image =
        engine::HandleOf(Icon(b, row, "Gadgets", {left + 1270, 0}, {56, 56}, icons.gadget));
    slot.fly_image =
        engine::HandleOf(Icon(b, row, "Flying", {left + 1335, 0}, {56, 56}, icons.fly));
    slot.ignoreAttribute_image = engine::HandleOf(
        Icon(b, row, "Ignore Attributes", {left + 1400, 0}, {56, 56}, icons.ignoreAttributes));
    return slot;
}

NetworkRoomList& BuildRoomList(engine::World& world, NoticeMotor& notice,
                               const LobbySettings& settings, const Others* others) {
    // The fill function may capture by reference because it runs during this call. The listeners
    // it adds outlive the call, so they capture only copies: the handle, an index or an enum
    // value.
    return BuildLobbyWindow<NetworkRoomList>(
        world, "Rooms", kRoomWindow,
        [&](UiBuilder& b, engine::GameObject& content, engine::GameObject& panel,
            NetworkRoomList& list) {
            list._notice = engine::HandleOf(notice);
            list.texts = b.Texts();
            list.passwordMaxLetters = settings.passwordPrompt.maxLetters;
            list.passwordMinLetters = settings.passwordPrompt.minLetters;
            list._ui.defaultIcon = settings.roomIcons.empty;
            // The listeners test this handle before use, so a click after the list is gone does
            // nothing.
            const auto self = engine::HandleOf(list);

            // Positions count from the panel's centre, so the top edge is at 490 and the bottom
            // edge at -490.
            const float top = kRoomWindow.y / 2;
            b.TextBox("Rooms Title", panel, {0, top - 60}, {kRoomWindow.x - 80, 80}, "roomsTitle",
                      50, engine::TextAnchor::MiddleCenter)
                .fontStyle = engine::FontStyle::Bold;
            const std::pair<const char*, RoomListKind> kinds[] = {
                {"Open", RoomListKind::Open},
                {"Private", RoomListKind::Private},
                {"Bet", RoomListKind::Aposta}};
            // Parallel to kinds: entry i is the caption key of kinds[i], so both arrays must
            // change together, along with the loop's count of 3.
            const char* kindKeys[] = {"listOpen", "listPrivate", "listBet"};
            for (int i = 0; i < 3; ++i) {
                // The centres fall at -560, -230 and 100, which leaves 30 between buttons 300 wide
                // and keeps clear of Refresh, whose left edge is at 410.
                engine::Button& kind = b.ButtonBox(
                    std::string("Rooms ") + kinds[i].first + " Button", panel,
                    {-560.0f + 330 * i, top - 160}, {300, 84}, kNeutral, kindKeys[i], 34);
                kind.onClick.AddListener([self, k = kinds[i].second] {
                    if (self) self->RequestData(k);
                });
                // The order of menuButton is Open, Private, Bet, Refresh and finally Close, which
                // is added at the end of this function.
                list._ui.menuButton.push_back(engine::HandleOf(kind));
            }
            engine::Button& refresh = b.ButtonBox("Rooms Refresh Button", panel, {560, top - 160},
                                                  {300, 84}, kNeutral, "refresh", 34);
            refresh.onClick.AddListener([self] {
                if (self) self->Refresh();
            });
            list._ui.menuButton.push_back(engine::HandleOf(refresh));

            const float firstRow = top - 290;
            // The row count comes from the settings, but the window's height is fixed. Four rows
            // have centres at 200, 58, -84 and -226, and the last ends at -290, above the bottom
            // buttons. A fifth would reach -432 and run into them, as the arrows begin at -362.
            for (int i = 0; i < settings.roomRows; ++i) {
                NetworkRoomSlot& slot = BuildRoomRow(b, panel, i + 1, firstRow - kRoomRowStep * i,
                                                     settings.roomIcons, others);
                // The index is zero-based and matches the row's place in slotData, while object
                // names count from 1: a click on "Rooms Slot 1" calls SelectSlot(0).
                slot.button->onClick.AddListener([self, i] {
                    if (self) self->SelectSlot(i);
                });
                list._ui.slotData.push_back(engine::HandleOf(slot));
            }
            // Midpoint of the first and last row centres, so the status text stays in the middle
            // of the rows for any count: four rows give 200 - 142 * 3 / 2 = -13.
            const float rowsMiddle = firstRow - kRoomRowStep * (settings.roomRows - 1) / 2.0f;
            list._ui.statusText = engine::HandleOf(
                b.PlainLabel(b.Box("Rooms Status", panel, {0, rowsMiddle}, {900, 100}), "Text", 40,
                             engine::TextAnchor::MiddleCenter, kMutedText));

            const float bottom = -top + 80;
            // The first element names std::tuple so that the list's type can be deduced; the
            // second, a bare braced list, converts to it. A further button can follow in the short
            // form.
            for (auto [name, caption, x, turn] :
                 {std::tuple{"Rooms Left Button", "previousPage", -620.0f, PageTurn::Left},
                  {"Rooms Right Button", "nextPage", -420.0f, PageTurn::Right}}) {
                engine::Button& arrow =
                    b.ButtonBox(name, panel, {x, bottom}, {170, 96}, kNeutral, caption, 44);
                arrow.onClick.AddListener([self, turn] {
                    if (self) self->ChangeSlot(turn);
                });
                list._ui.arrowButton.push_back(engine::HandleOf(arrow));
            }
            engine::Button& close = b.ButtonBox("Rooms Close Button", panel, {540, bottom},
                                                {420, 100}, kNeutral, "close", 38);
            close.onClick.AddListener([self] {
                if (self) self->Close();
            });
            list._ui.menuButton.push_back(engine::HandleOf(close));
            // Tied to the Close button, so Escape works exactly when that button could be pressed.
            BackWhileUsable(content, engine::HandleOf(close), [self] {
                if (self) self->Close();
            });
        });
}

// Where a form row's label of that width sits: every kind of row starts its label at one inset.
engine::Vec2 LabelAt(float width) {
    // For a width of 480 the centre is -580 + 20 + 240 = -320, so the label's left edge is at
    // -560, 20 inside the row. A width of 860 moves the centre to -130 and keeps the same left
    // edge.
    return {-kFormRow.x / 2 + 20 + width / 2, 0};
}

// The zero position is only provisional: CSSMotor::TakeRow sets anchors, pivot and offset each
// time it hands the row out.
engine::GameObject& FormRow(UiBuilder& b, engine::GameObject& parent, const std::string& name) {
    return b.Panel(name, parent, {0, 0}, kFormRow, kPanelLight);
}

CSSMotor& BuildForm(engine::World& world) {
    return BuildLobbyWindow<CSSMotor>(
        world, "Room Form", kFormWindow,
        [](UiBuilder& b, engine::GameObject& content, engine::GameObject& panel, CSSMotor& form) {
            // TakeRow multiplies this by the number of active rows, so it must match the step used
            // for the size of the rows box below.
            form.rowHeight = kFormRowStep;
            const float top = kFormWindow.y / 2;
            engine::Text& title = b.PlainLabel(
                b.Box("Room Form Title", panel, {0, top - 70}, {kFormWindow.x - 80, 80}),
                "Title Text", 50, engine::TextAnchor::MiddleCenter);
            title.fontStyle = engine::FontStyle::Bold;
            form._ui.tittle_text = engine::HandleOf(title);
            // Sized for four rows, 496 high. TakeRow hangs them from the top edge at 0, -124, -248
            // and -372, and the fourth ends at -480. The box spans 278 to -218 in the panel; a
            // fifth row would run into the buttons, whose top edge is at -265.
            engine::GameObject& rows =
                b.Box("Room Form Rows", panel, {0, 30}, {kFormRow.x, kFormRowStep * 4});
            form.parent = rows.GetHandle();

            // Rows are made when a form first needs them, long after this build: they take their
            // builder along.
            auto builder = std::make_shared<UiBuilder>(b.GetWorld(), b.Texts());
            // Each factory keeps its own count, which numbers the rows it has made, not those
            // reused. The count is part of the function object, so TakeRow has to call the stored
            // one: a copy would keep a separate count and repeat names.
            form.inputReference = [builder,
                                   count = 0](engine::GameObject& parent) mutable -> CSSInput& {
                UiBuilder& rb = *builder;
                const std::string number = std::to_string(++count);
                engine::GameObject& row = FormRow(rb, parent, "Room Form Input " + number);
                auto& input = row.AddComponent<CSSInput>();
                input.descriptionText = engine::HandleOf(
                    rb.PlainLabel(rb.Box("Label", row, LabelAt(480), {480, kFormRow.y}), "Text", 36,
                                  engine::TextAnchor::MiddleLeft));
                // The field spans -70 to 570, which leaves 10 after the label's right edge at -80
                // and 10 before the row's edge at 580.
                input.inputObject = engine::HandleOf(
                    rb.Field("Room Form Field " + number, row, {250, 0}, {640, 92}, 38));
                return input;
            };
            form.toggleReference = [builder,
                                    count = 0](engine::GameObject& parent) mutable -> CSSToggle& {
                UiBuilder& rb = *builder;
                engine::GameObject& row =
                    FormRow(rb, parent, "Room Form Toggle " + std::to_string(++count));
                auto& toggle = row.AddComponent<CSSToggle>();
                toggle.tittle_text = engine::HandleOf(
                    rb.PlainLabel(rb.Box("Label", row, LabelAt(860), {860, kFormRow.y}), "Text", 36,
                                  engine::TextAnchor::MiddleLeft));
                Icon(rb, row, "Off", {470, 0}, {128, 64}, "ui/toggle/off");
                // Lies exactly over Off and is added after it, so it covers it. Only this image
                // becomes the toggle's graphic below; Off stays as the background.
                auto& on = Icon(rb, row, "On", {470, 0}, {128, 64}, "ui/toggle/on");
                auto& control = row.AddComponent<engine::Toggle>();
                // The cast makes HandleOf produce a handle to the Graphic base, the type the
                // toggle's field takes, instead of one to UiImage.
                control.graphic = engine::HandleOf(static_cast<engine::Graphic&>(on));
                toggle.toggle = engine::HandleOf(control);
                return toggle;
            };
            form.numericalReference =
                [builder, count = 0](engine::GameObject& parent) mutable -> CSSNumerical& {
                UiBuilder& rb = *builder;
                const std::string name = "Room Form Number " + std::to_string(++count);
                engine::GameObject& row = FormRow(rb, parent, name);
                auto& number = row.AddComponent<CSSNumerical>();
                number.tittle_text = engine::HandleOf(
                    rb.PlainLabel(rb.Box("Label", row, LabelAt(640), {640, kFormRow.y}), "Text", 36,
                                  engine::TextAnchor::MiddleLeft));
                // Down, value and up span 195 to 305, 315 to 455 and 465 to 575, with gaps of 10.
                // The label ends at 80, so a wider one has 115 to spare before the down button.
                number.downButton = engine::HandleOf(
                    rb.ButtonBox(name + " Down", row, {250, 0}, {110, 92}, kNeutral, "less", 44));
                number.numerical_text = engine::HandleOf(
                    rb.PlainLabel(rb.Box("Value", row, {385, 0}, {140, kFormRow.y}), "Text", 44,
                                  engine::TextAnchor::MiddleCenter));
                number.upButton = engine::HandleOf(
                    rb.ButtonBox(name + " Up", row, {520, 0}, {110, 92}, kNeutral, "more", 44));
                return number;
            };

            // Gives -320; buttons 110 high then end at -375, 35 above the panel's lower edge.
            const float buttonsY = -top + 90;
            engine::Button& close = b.ButtonBox("Room Form Close Button", panel, {-260, buttonsY},
                                                {440, 110}, kNeutral, "formBack", 40);
            engine::Button& apply = b.ButtonBox("Room Form Apply Button", panel, {260, buttonsY},
                                                {440, 110}, kConfirm, "formApply", 40);
            form._ui.close_Button = engine::HandleOf(close);
            form._ui.apply_Button = engine::HandleOf(apply);
            // Reads onClose at the moment of the press, as the Close button's listener does, so
            // both follow the latest Configure.
            BackWhileUsable(content, engine::HandleOf(close), [f = engine::HandleOf(form)] {
                if (f && f->onClose) f->onClose();
            });
        });
}

}  // namespace

LobbyWindows BuildLobbyWindows(engine::World& world, NoticeMotor& notice) {
    StaticComponents* hub = StaticComponents::instance.Get();
    // Both are dereferenced below, so a lobby built before the hub has its settings stops here.
    CHECK(hub && hub->lobbySettings);
    const LobbySettings& settings = *hub->lobbySettings;
    const TextTable texts = TextTable::Load(kLobbyTextsFile);
    LobbyWindows windows;

    // The menus and windows come first because the two components below are given handles to them.
    ChoiceMenu& servers =
        BuildChoiceMenu(world, "Server", ChoiceLayout{1, 4, {1000, 112}, 16, SlotShape::Row, 38},
                        ChoiceMenuButtons::Close);
    ChoiceMenu& choices = BuildChoiceMenu(world, "Room Choice",
                                          ChoiceLayout{3, 1, {330, 330}, 40, SlotShape::Tile, 32},
                                          ChoiceMenuButtons::CloseAndApply);
    windows.roomList = &BuildRoomList(world, notice, settings, hub->others);
    CSSMotor& form = BuildForm(world);

    // This object has no window of its own. It carries the two components that work through the
    // menus and the form: the server menu goes to NetworkServerChoice, the room menu and the form
    // to CreateRoomChoice.
    engine::GameObject& lobby = world.CreateObject("Lobby");
    auto& serverChoice = lobby.AddComponent<NetworkServerChoice>();
    serverChoice._choice = engine::HandleOf(servers);
    serverChoice.texts = texts;
    // The result holds plain addresses of components that belong to the world, so it must not be
    // used after they are destroyed.
    windows.serverChoice = &serverChoice;

    auto& wizard = lobby.AddComponent<CreateRoomChoice>();
    wizard._noticeMotor = engine::HandleOf(notice);
    wizard._css = engine::HandleOf(form);
    wizard._choice = engine::HandleOf(choices);
    wizard.texts = texts;
    wizard.Preset(settings.createRoom);
    windows.createRoom = &wizard;
    return windows;
}
