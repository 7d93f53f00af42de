/*
 * Builds the main menu in code: camera, canvas, header, buttons, and the dialogs and lobby windows
 * behind them. BuildGameScene creates the shared components first, then wires the parts together
 * with engine handles that the callbacks check before use. Play goes through the server window,
 * which calls back into MenuHandler::Init to show the play options, and these lead on to the room
 * list, the create-room window or the disconnect. One callback rewrites the texts composed in
 * code, once while building and again when the language listener fires. The builder's translations
 * are handed over at the end.
 */
#include "client/scenes/game_scene.h"

#include <spdlog/spdlog.h>

#include "client/economy/coin_manager.h"
#include "client/economy/currency_hud.h"
#include "client/frame/static_components.h"
#include "client/lobby/create_room_choice.h"
#include "client/lobby/lobby_windows.h"
#include "client/lobby/network_room_list.h"
#include "client/lobby/network_server_choice.h"
#include "client/network/network_client.h"
#include "client/records/configuracao_kavo.h"
#include "client/scenes/chat.h"
#include "client/scenes/game_components.h"
#include "client/scenes/menu_handler.h"
#include "client/scenes/menu_hud.h"
#include "client/ui/choice_builder.h"
#include "client/ui/choice_menu.h"
#include "client/ui/idioma_config.h"
#include "client/ui/language_listener.h"
#include "client/ui/menu_window.h"
#include "client/ui/notice_dialog.h"
#include "client/ui/notice_motor.h"
#include "client/ui/player_settings.h"
#include "client/ui/settings_dialog.h"
#include "client/ui/settings_window.h"
#include "client/ui/slider_component.h"
#include "client/ui/ui_builder.h"
#include "client/web/social_manager.h"
#include "engine/back_action.h"
#include "engine/button.h"
#include "engine/camera.h"
#include "engine/canvas.h"
#include "engine/rect_transform.h"
#include "engine/sprite_library.h"
#include "engine/text.h"
#include "engine/ui_image.h"
#include "engine/world.h"
#include "main_menu_data.h"

namespace scenes {
namespace {

using namespace menu_style;

constexpr float kHeaderHeight = 160;
// Distance from one balance slot to the next; a slot itself is 20 narrower, which leaves the gap
// between neighbours.
constexpr float kCurrencyWidth = 250;
// Left-to-right order of the balances: the last entry stands nearest the right edge.
constexpr CoinType kCurrencies[] = {CoinType::Yellow, CoinType::Red, CoinType::Blue,
                                    CoinType::Green};

// Anchors a box to a point of its parent (0..1 each way) with its pivot there too.
void Anchor(engine::GameObject& o, engine::Vec2 at, engine::Vec2 pivot) {
    // Equal minimum and maximum anchors pin the box to one point, so it keeps its own size when
    // the parent grows. With {1, 0} for both arguments, as for the version box, the box sits in
    // the lower right corner and its offset counts from there.
    auto& r = engine::RectOf(o);
    r.anchorMin = r.anchorMax = at;
    r.pivot = pivot;
}

// Adds an image that may have nothing to show: with an empty name, or when no sprite is found, the
// component stays but is disabled. The returned reference lets a caller override a default, as the
// background does to fill its box regardless of the picture's proportions.
engine::UiImage& Picture(engine::GameObject& o, const std::string& sprite) {
    auto& image = o.AddComponent<engine::UiImage>();
    if (!sprite.empty()) image.sprite = engine::SpriteLibrary::Of(o.GetWorld()).Find(sprite);
    image.SetEnabled(image.sprite != nullptr);  // never a blank box for a missing picture
    image.preserveAspect = true;
    image.raycastTarget = false;
    return image;
}

// Builds the strip along the top and gives MenuHUD handles to the widgets it writes to later. No
// name, level or badge is set here; MenuHUD::UpdateExperience does that. One label for each coin
// is appended to the currency component, so this must run once for a given component or the labels
// would be listed twice.
MenuHUD& BuildHeader(UiBuilder& b, engine::GameObject& canvas, CurrencyHUD& currency) {
    // Opaque: the backdrop's moon behind a see-through header looked like a disc behind a coin.
    engine::GameObject& header = b.Panel("Header", canvas, {0, 0}, {0, kHeaderHeight}, kPanel);
    // Anchors at x 0 and 1 stretch the strip over the canvas's whole width, which is why the panel
    // was given a width of 0. The pivot at the top edge makes its height of 160 reach downwards.
    auto& r = engine::RectOf(header);
    r.anchorMin = {0, 1};
    r.anchorMax = {1, 1};
    r.pivot = {0.5f, 1};
    auto& hud = header.AddComponent<MenuHUD>();
    hud.currency = engine::HandleOf(currency);
    // A callback rather than a value, so the name is looked up when MenuHUD::Init runs and not
    // while the scene is being built. Without a hub or social manager it yields an empty name.
    hud.playerName = [] {
        StaticComponents* statics = StaticComponents::instance.Get();
        SocialManager* social = statics ? statics->socialManager.Get() : nullptr;
        return social ? social->Name() : std::string();
    };

    engine::GameObject& badge = b.Box("Badge", header, {40, 0}, {124, 124});
    Anchor(badge, {0, 0.5f}, {0, 0.5f});
    auto& badgeImage = badge.AddComponent<engine::UiImage>();
    badgeImage.preserveAspect = true;
    badgeImage.raycastTarget = false;
    hud._ui.elo_image = engine::HandleOf(badgeImage);

    engine::GameObject& nameBox = b.Box("Player Name", header, {190, 30}, {900, 60});
    Anchor(nameBox, {0, 0.5f}, {0, 0.5f});
    engine::Text& name = b.PlainLabel(nameBox, "Name Text", 42, engine::TextAnchor::MiddleLeft);
    name.fontStyle = engine::FontStyle::Bold;
    name.richText = false;  // a typed nickname shows as typed
    hud._ui.userName_text = engine::HandleOf(name);

    engine::GameObject& levelBox = b.Box("Player Level", header, {190, -36}, {170, 50});
    Anchor(levelBox, {0, 0.5f}, {0, 0.5f});
    engine::Text& level =
        b.PlainLabel(levelBox, "Level Text", 36, engine::TextAnchor::MiddleLeft, kAccent);
    level.fontStyle = engine::FontStyle::Bold;
    hud._ui.userLevel_text = engine::HandleOf(level);

    engine::GameObject& bar = b.Panel("Experience Bar", header, {370, -36}, {440, 28}, kField);
    Anchor(bar, {0, 0.5f}, {0, 0.5f});
    engine::GameObject& fill = b.Filling("Experience Fill", bar);
    // The bar is the dark field and this child is the coloured part; the slider takes the child as
    // its mask, and MenuHUD feeds the slider the progress within the level.
    auto& fillImage = fill.AddComponent<engine::UiImage>();
    fillImage.color = kAccent;
    fillImage.fillMethod = engine::FillMethod::Horizontal;
    fillImage.raycastTarget = false;
    auto& slider = bar.AddComponent<SliderComponent>();
    slider.mask = engine::HandleOf(fillImage);
    hud._ui.experienceBar = engine::HandleOf(slider);

    StaticComponents* hub = StaticComponents::instance.Get();
    CoinManager* coins = hub ? hub->coinManager.Get() : nullptr;
    const float count = static_cast<float>(std::size(kCurrencies));
    for (size_t i = 0; i < std::size(kCurrencies); ++i) {
        CoinType type = kCurrencies[i];
        std::string coinName(EnumName(type));
        // Offsets count from the header's right edge, since the slot's anchor and pivot are both
        // there. With four coins, the first gets -40 - 3 * 250 = -790 and the last -40.
        float right = -40 - (count - 1 - static_cast<float>(i)) * kCurrencyWidth;
        engine::GameObject& slot =
            b.Box(coinName + " Balance", header, {right, 0}, {kCurrencyWidth - 20, 70});
        Anchor(slot, {1, 0.5f}, {1, 0.5f});
        // No coin manager, or no data for this type, costs only the icon: Picture gets an empty
        // name and the balance is still laid out.
        const CoinData* coin = coins ? coins->GetData(type) : nullptr;
        // Offsets run from the slot's middle. The slot is 230 wide, from -115 to 115; the icon
        // centred at -80 covers -112 to -48, and the value box centred at 40 covers -30 to 110, so
        // the two do not touch.
        Picture(b.Box("Icon", slot, {-kCurrencyWidth / 2 + 45, 0}, {64, 64}),
                coin ? coin->Property().icon : "");
        engine::GameObject& valueBox = b.Box("Value", slot, {40, 0}, {kCurrencyWidth - 110, 64});
        engine::Text& value =
            b.PlainLabel(valueBox, "Value Text", 38, engine::TextAnchor::MiddleLeft);
        value.SetText("0");
        // Pairs the coin type with its label, so the balance can be matched by type instead of by
        // position.
        currency.data.push_back({type, engine::HandleOf(value)});
    }
    return hud;
}

// Escape on the menu asks before leaving the game.
void AskToQuit(NoticeMotor& notice, const TextTable& texts) {
    // The dialog lives in this world, so the reference captured by the quit callback lasts as long
    // as the dialog that holds it.
    engine::World& world = notice.GetWorld();
    notice.ConfigureTittle(texts.Get(world, "quitTitle"));
    // The settings and lobby windows are given this same dialog, so title, message and both
    // callbacks are set anew before it opens. The first callback only closes it; the second ends
    // the game.
    notice.Configure(
        texts.Get(world, "quitMessage"),
        [n = engine::HandleOf(notice)] {
            if (n) n->Close([] {});
        },
        [&world] { world.RequestQuit(); });
    notice.Open();
}

}  // namespace

// The order of the steps matters: the header needs the currency component, the first relabel needs
// the handler's HUD and the version label, and the translations are taken once the builder has
// made its last label.
void BuildGameScene(engine::World& world, const ConfiguracaoKavo& game) {
    auto& camera = world.CreateObject("Main Camera").AddComponent<engine::Camera>();
    camera.background = kBackdrop;

    UiBuilder b(world, TextTable::Load(kMenuTextsFile));
    int language = IdiomaConfig::StoredLanguage(world);

    engine::GameObject& components = world.CreateObject("Game Components");
    auto& hub = components.AddComponent<GameComponents>();
    auto& currency = components.AddComponent<CurrencyHUD>();
    auto& handler = components.AddComponent<MenuHandler>();
    hub.CurrencyHUD = engine::HandleOf(currency);
    hub.MenuHandler = engine::HandleOf(handler);
    // Without a hub, utils keeps its default and the menu is built all the same.
    if (StaticComponents* statics = StaticComponents::instance.Get()) hub.utils = statics->others;

    engine::GameObject& canvasObject = world.CreateObject("Menu Canvas");
    auto& canvas = canvasObject.AddComponent<engine::Canvas>();
    canvas.sortingOrder = kScreenOrder;

    // Wider than 16:9 so that other screen shapes see no edge.
    Picture(b.Box("Background", canvasObject, {0, 0}, {2560, 1440}), game.gameBackground)
        .preserveAspect = false;
    // The shade covers the canvas, so it must not count as a pointer target.
    b.Panel("Background Shade", canvasObject, {0, 0}, {2560, 1440}, {0, 0, 0, 0.35f})
        .GetComponent<engine::UiImage>()
        ->raycastTarget = false;

    // Has to be set before relabel first runs, because relabel reaches the header through the
    // handler.
    handler._hud = engine::HandleOf(BuildHeader(b, canvasObject, currency));
    Picture(b.Box("Logo", canvasObject, {0, 250}, {768, 256}), game.gameLogo);

    engine::Button& play =
        b.ButtonBox("Play Button", canvasObject, {0, -20}, {600, 140}, kAccent, "play", 60);
    play.GetGameObject().GetComponentInChildren<engine::Text>()->fontStyle =
        engine::FontStyle::Bold;
    engine::Button& settings = b.ButtonBox("Settings Button", canvasObject, {0, -190}, {600, 110},
                                           kNeutral, "settings", 44);
    engine::Button& quit =
        b.ButtonBox("Quit Button", canvasObject, {0, -330}, {600, 110}, kNeutral, "quit", 44);

    engine::GameObject& versionBox = b.Box("Version", canvasObject, {-30, 20}, {500, 50});
    Anchor(versionBox, {1, 0}, {1, 0});
    engine::Text& versionText =
        b.PlainLabel(versionBox, "Version Text", 28, engine::TextAnchor::LowerRight, kMutedText);

    // Built once and kept; MenuHandler::Init fills it again from its own list each time the
    // options are opened.
    ChoiceMenu& options =
        BuildChoiceMenu(world, "Play Option", ChoiceLayout{}, ChoiceMenuButtons::Close);
    handler._choice = engine::HandleOf(options);
    auto data = LoadMainMenuData();
    if (!data) spdlog::error("main menu: {}", data.Reason());
    // A file that fails to load is logged and leaves an empty option list, so the menu still comes
    // up. The data is shared because relabel is copied into the language listener and outlives
    // this function.
    auto menuData = std::make_shared<MainMenuData>(data ? data.Value() : MainMenuData{});
    // The texts the code composes follow the language as the labels do.
    auto relabel = [menu = engine::HandleOf(handler), menuData, texts = b.Texts(),
                    version = engine::HandleOf(versionText),
                    gameVersion = game.gameVersion](int chosen) {
        if (!menu) return;
        menu->tittle = texts.In("playOptionTitle", chosen);
        // The list is rebuilt, not added to: with two options, a second language change would
        // otherwise leave six entries.
        menu->data.clear();
        for (const MainMenuData::Option& option : menuData->playOptions) {
            BaseChoiceObject& entry = menu->data.emplace_back();
            entry.icon = option.icon;
            // The language serves as an index without a check here. LoadMainMenuData accepts only
            // options with exactly TextTable::kLanguages texts, so a valid language always has its
            // entry.
            entry.description = option.description[static_cast<size_t>(chosen)];
        }
        if (MenuHUD* hud = menu->Hud()) {
            // The prefix goes in before UpdateExperience, which joins it to the level number. On
            // the first call MenuHUD::Init has not run yet, so the name line can show no more than
            // the badge until then.
            hud->levelPrefix = texts.In("levelPrefix", chosen);
            hud->UpdateExperience();
        }
        if (version) version->SetText(texts.In("versionPrefix", chosen) + gameVersion);
    };
    // Called by hand for the stored language, as the listener registered next serves later
    // changes.
    relabel(language);
    components.AddComponent<LanguageListener>().onChanged = relabel;

    NoticeMotor& notice = BuildNoticeDialog(world);
    // The settings always get at least one cap: the default if the load failed, otherwise the
    // file's list, which the loader refuses when empty.
    SettingsWindow& settingsWindow = BuildSettingsWindow(
        world,
        data ? data.Value().frameRateCaps : std::vector<int>{PlayerSettings::kDefaultFrameRateCap},
        notice);
    settings.onClick.AddListener([s = engine::HandleOf(settingsWindow)] {
        if (s) s->Open();
    });

    // The text table is copied into the callback, since the builder is local and gone by the time
    // of a click.
    quit.onClick.AddListener([n = engine::HandleOf(notice), texts = b.Texts()] {
        if (n) AskToQuit(*n, texts);
    });
    canvasObject.AddComponent<engine::BackAction>().onBack.AddListener(
        [n = engine::HandleOf(notice), texts = b.Texts()] {
            if (n) AskToQuit(*n, texts);
        });
    // Play connects first when needed, through the server window, then opens the options.
    LobbyWindows lobby = BuildLobbyWindows(world, notice);
    BuildLobbyChat(b, hub, canvasObject);
    if (NetworkServerChoice* servers = lobby.serverChoice) {
        // The click first goes to the server window, and this callback brings control back to the
        // menu once the options may be shown.
        servers->onPlayOptions = [menu = engine::HandleOf(handler)] {
            if (menu) menu->Init();
        };
        play.onClick.AddListener([s = engine::HandleOf(*servers)] {
            if (s) s->PlayOrConnect();
        });
    } else {
        // With no server window nothing listens to the click, so the button is disabled instead of
        // doing nothing when pressed.
        play.interactable = false;
    }
    // If a window is absent its action stays empty, and MenuHandler::OnSelect logs an error when
    // that option is picked.
    if (NetworkRoomList* rooms = lobby.roomList) {
        handler.openRoomList = [r = engine::HandleOf(*rooms)] {
            if (r) r->Open();
        };
    }
    if (CreateRoomChoice* create = lobby.createRoom) {
        handler.openCreateRoom = [c = engine::HandleOf(*create)] {
            if (c) c->Open();
        };
    }
    // The client is looked up at the time of the choice, so nothing is held on to between scenes.
    handler.disconnectFromServer = [] {
        StaticComponents* statics = StaticComponents::instance.Get();
        if (NetworkClient* client = statics ? statics->networkClient.Get() : nullptr) {
            client->DisconnectFromServer();
        }
    };

    auto& idioma = canvasObject.AddComponent<IdiomaConfig>();
    // Taken after the lobby chat, the last part made with this builder.
    idioma.traducao = b.TakeTranslations();
    hub.idiomaConfig = engine::HandleOf(idioma);
}

}  // namespace scenes
