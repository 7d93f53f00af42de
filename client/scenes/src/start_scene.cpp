/*
 * Builds the title scene: backdrop, game name, a status line, an information panel with a download
 * button, and an offline button. DownloadInfos is the component behind them; it receives its
 * texts, addresses, timings and handles here, and the buttons call back into it. Before any of
 * that, the stored consent answer is passed to the advertising service. If the previous scene left
 * a notice, DownloadInfos stays disabled until that notice is done.
 */
#include "client/scenes/start_scene.h"

#include "client/frame/static_components.h"
#include "client/progression/propaganda.h"
#include "client/records/configuracao_kavo.h"
#include "client/records/sign_in_settings.h"
#include "client/ui/idioma_config.h"
#include "client/ui/notice_dialog.h"
#include "client/ui/notice_motor.h"
#include "client/ui/ui_builder.h"
#include "client/web/download_infos.h"
#include "engine/button.h"
#include "engine/camera.h"
#include "engine/canvas.h"
#include "engine/canvas_group.h"
#include "engine/storage.h"
#include "engine/text.h"
#include "engine/ui_tween.h"
#include "engine/world.h"
#include "held_notice.h"
#include "title_backdrop.h"

namespace scenes {
namespace {

constexpr const char* kTextsFile = "data/signin_texts.json";
constexpr const char* kConsentKey = "result_gdpr_sdk";
constexpr const char* kWaitingKeys[] = {"waiting1", "waiting2", "waiting3", "waiting4"};

using namespace menu_style;

// The consent scene's answer, as the advertising service takes it.
void GiveAdvertisingConsent(engine::World& world) {
    // Either service may be absent, and then nothing is reported at all, which is different from
    // reporting Unknown.
    StaticComponents* hub = StaticComponents::instance.Get();
    Propaganda* adverts = hub ? hub->propaganda.Get() : nullptr;
    engine::Storage* storage = world.FindService<engine::Storage>();
    if (!adverts || !storage) return;
    auto& plain = storage->Plain();
    // A missing key is handled apart from the stored values, so a person who was never asked
    // counts as Unknown and not as having refused. Of the stored values 1 means given, and
    // anything else means refused.
    if (!plain.HasKey(kConsentKey)) {
        adverts->GiveConsent(AdvertConsent::Unknown);
        return;
    }
    adverts->GiveConsent(plain.GetInt(kConsentKey) == 1 ? AdvertConsent::Given
                                                        : AdvertConsent::Refused);
}

}  // namespace

void BuildStartScene(engine::World& world, const ConfiguracaoKavo& game,
                     const SignInSettings& settings) {
    // Done before the canvas and its components are created, so the advertising service has the
    // answer before anything in this scene could use it.
    GiveAdvertisingConsent(world);
    world.CreateObject("Main Camera").AddComponent<engine::Camera>().background = kBackdrop;

    engine::GameObject& root = world.CreateObject("Start Canvas");
    root.AddComponent<engine::Canvas>();
    root.AddComponent<HideBanner>();
    const TextTable texts = TextTable::Load(kTextsFile);
    UiBuilder b(world, texts);
    BuildTitleBackdrop(b, root, game, {0, 190}, 420);

    engine::Text& name = b.PlainLabel(b.Box("Game Name", root, {0, -70}, {1600, 110}), "Text", 84,
                                      engine::TextAnchor::MiddleCenter);
    name.fontStyle = engine::FontStyle::Bold;
    name.SetText(game.gameName);
    // Full white: a muted grey faded into the backdrop's clouds.
    engine::Text& info = b.PlainLabel(b.Box("Download Info", root, {0, -190}, {1700, 80}), "Text",
                                      40, engine::TextAnchor::MiddleCenter, kText);

    engine::GameObject& panel = b.Panel("Information Panel", root, {0, -370}, {1300, 230}, kPanel);
    panel.AddComponent<engine::CanvasGroup>();
    auto& tween = panel.AddComponent<engine::UiTween>();
    engine::Text& panelText = b.PlainLabel(b.Box("Information Text", panel, {0, 50}, {1220, 110}),
                                           "Text", 34, engine::TextAnchor::MiddleCenter);
    engine::Button& download =
        b.ButtonBox("Download Button", panel, {0, -55}, {520, 90}, kConfirm, "downloadButton", 38);

    engine::Button& offline =
        b.ButtonBox("Offline Button", root, {0, -330}, {520, 100}, kNeutral, "playOffline", 40);

    // On the canvas root, which stays active, and not on the panel or the offline button: both of
    // those are switched off below.
    auto& start = root.AddComponent<DownloadInfos>();
    const int language = IdiomaConfig::StoredLanguage(world);
    start.downloadInfo = engine::HandleOf(info);
    // Only the stored language's lines are taken, in the order of the key list. A language change
    // while this scene is open does not alter them.
    for (const char* key : kWaitingKeys) {
        start.texts.push_back(texts.In(key, language));
    }
    start.speed = settings.waitingSeconds;
    start.URL = game.webAddresses.downloadInfo;
    start.currentVersion = settings.currentVersion;
    start.animacaoInformacao = engine::HandleOf(tween);
    start.informacaoText = engine::HandleOf(panelText);
    // Here every language is added, one title and text pair each, so an entry's position is its
    // language index. Skipping a language would shift all those after it.
    for (int i = 0; i < TextTable::kLanguages; ++i) {
        start.downloadInfoFeedback.push_back(
            {texts.In("outdatedTitle", i), texts.In("outdatedText", i)});
    }
    start.gameBundle = game.GetGameBundle();
    start.downloadPage = game.webAddresses.downloadPage;
    start.firstRetrySeconds = settings.firstRetrySeconds;
    start.longestRetrySeconds = settings.longestRetrySeconds;
    start.messages = texts;
    // The handle is tested on each press, so a press after the component is gone has no effect.
    download.onClick.AddListener([s = engine::HandleOf(start)] {
        if (s) s->OpenGameURL();
    });
    start.offlineButton = offline.GetGameObject().GetHandle();
    offline.onClick.AddListener([s = engine::HandleOf(start)] {
        if (s) s->PlayOffline();
    });
    // Hidden only after their handles and listeners are set. DownloadInfos can still reach the
    // button through offlineButton, and the panel through its tween and text.
    offline.GetGameObject().SetActive(false);
    panel.SetActive(false);

    // Why the last scene ended here comes first; the version check waits for it.
    const StaticComponents* hub = StaticComponents::instance.Get();
    if (hub && hub->pendingNotice) {
        // Disabled while the scene is still being built, so the component does not begin its work
        // ahead of the notice. The callback below is what enables it again; without it the start
        // scene would stay idle.
        start.SetEnabled(false);
        auto& held = root.AddComponent<HeldNotice>();
        // The dialog is built only in this branch, so a start with nothing pending carries no
        // notice window.
        held.notice = engine::HandleOf(BuildNoticeDialog(world));
        held.then = [s = engine::HandleOf(start)] {
            if (s) s->SetEnabled(true);
        };
    }

    // Comes after the last label and button made through b, so that their translations are all
    // included.
    root.AddComponent<IdiomaConfig>().traducao = b.TakeTranslations();
}

}  // namespace scenes
