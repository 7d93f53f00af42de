/*
 * Builds the sign-in scene and connects the components that run it. Patch points to the
 * LoginManager, which points to LoginGooglePlay, and that one and RegisterGooglePlay point to each
 * other. They share one PHP interpreter, one notice dialog and one text table, while addresses and
 * ids come from the game's configuration.
 */
#include "client/scenes/cadastro_scene.h"

#include "client/frame/static_components.h"
#include "client/progression/propaganda.h"
#include "client/records/configuracao_kavo.h"
#include "client/records/sign_in_settings.h"
#include "client/ui/idioma_config.h"
#include "client/ui/notice_dialog.h"
#include "client/ui/notice_motor.h"
#include "client/ui/ui_builder.h"
#include "client/web/login_google_play.h"
#include "client/web/login_manager.h"
#include "client/web/patch.h"
#include "client/web/php_interpreter.h"
#include "client/web/register_google_play.h"
#include "engine/camera.h"
#include "engine/canvas.h"
#include "engine/world.h"
#include "title_backdrop.h"

namespace scenes {
namespace {

constexpr const char* kTextsFile = "data/signin_texts.json";

// Makes a form with the given keys in the given order, each with an empty value.
PHPForm Fields(std::initializer_list<const char*> names) {
    PHPForm form;
    for (const char* name : names) {
        form.Data.emplace_back(name, "");
    }
    return form;
}

}  // namespace

void BuildCadastroScene(engine::World& world, const ConfiguracaoKavo& game,
                        const SignInSettings& settings) {
    world.CreateObject("Main Camera").AddComponent<engine::Camera>().background =
        menu_style::kBackdrop;
    engine::GameObject& root = world.CreateObject("Cadastro Canvas");
    root.AddComponent<engine::Canvas>();
    root.AddComponent<HideBanner>();
    const TextTable texts = TextTable::Load(kTextsFile);
    UiBuilder b(world, texts);
    BuildTitleBackdrop(b, root, game, {0, 430}, 190);
    NoticeMotor& notice = BuildNoticeDialog(world);

    StaticComponents* hub = StaticComponents::instance.Get();
    // Every component is added before any is wired, since sign-in and registration each need a
    // handle to the other.
    engine::GameObject& web = world.CreateObject("Sign-in");
    auto& php = web.AddComponent<PHPInterpreter>();
    auto& login = web.AddComponent<LoginGooglePlay>();
    auto& registration = web.AddComponent<RegisterGooglePlay>();
    auto& manager = web.AddComponent<LoginManager>();
    auto& patch = web.AddComponent<Patch>();
    // The maximum is passed before the minimum. Registration and the login manager get the same
    // limits, so a nickname is held to one rule in both.
    const CustomInputSettings nickname(settings.nicknameMaxLetters, settings.nicknameMinLetters);

    login._php = engine::HandleOf(php);
    login._register = engine::HandleOf(registration);
    // Without a hub these handles stay unset and the rest of the scene is still built.
    if (hub) {
        login.account = hub->onlineAccount;
        login.socialManager = hub->socialManager;
        manager.socialManager = hub->socialManager;
    }
    login.form = Fields({"userId", "gameId"});
    login.url = game.webAddresses.signIn;
    login.gameId = game.Id();

    registration._php = engine::HandleOf(php);
    registration._notice = engine::HandleOf(notice);
    registration._googlePlay = engine::HandleOf(login);
    registration.inputSettings = nickname;
    // Registration sends the same two ids as sign-in, plus the chosen name.
    registration.form = Fields({"userName", "userId", "gameId"});
    registration.url = game.webAddresses.registration;
    registration.gameId = game.Id();
    registration.texts = texts;

    manager._notice = engine::HandleOf(notice);
    manager._googlePlay = engine::HandleOf(login);
    manager.inputSettings = nickname;
    manager.texts = texts;

    patch._notice = engine::HandleOf(notice);
    patch._loginManager = engine::HandleOf(manager);
    // What the version check compares and where it sends the player come from the game's
    // configuration; only the notice's duration comes from the sign-in settings.
    patch.versionUrl = game.gameURLInfo;
    patch.gameVersion = game.gameVersion;
    patch.gameBundle = game.GetGameBundle();
    patch.downloadPage = game.webAddresses.downloadPage;
    patch.checkingNoticeSeconds = settings.checkingNoticeSeconds;
    patch.texts = texts;

    // Taken last, once the builder has made the scene's texts.
    root.AddComponent<IdiomaConfig>().traducao = b.TakeTranslations();
}

}  // namespace scenes
