/*
 * Lays out the consent screen and connects it to a GdprConsent component on the canvas. The
 * question is visible at first, while two confirmation panels and the privacy notice are built and
 * then hidden. The component receives handles to all four, so its methods can switch between them.
 * Buttons and back actions go through two small helpers that call a GdprConsent method if the
 * component still exists.
 */
#include "client/scenes/gdpr_scene.h"

#include <functional>

#include "client/scenes/gdpr_consent.h"
#include "client/ui/idioma_config.h"
#include "client/ui/ui_builder.h"
#include "engine/back_action.h"
#include "engine/button.h"
#include "engine/camera.h"
#include "engine/canvas.h"
#include "engine/input_field.h"
#include "engine/rect_transform.h"
#include "engine/text.h"
#include "engine/ui_image.h"
#include "engine/world.h"

namespace scenes {
namespace {

constexpr const char* kTextsFile = "data/consent.json";

using namespace menu_style;

}  // namespace

void BuildGdprScene(engine::World& world, const std::string& privacyPolicyUrl) {
    auto& camera = world.CreateObject("Main Camera").AddComponent<engine::Camera>();
    camera.background = kBackdrop;

    engine::GameObject& root = world.CreateObject("GDPR Canvas");
    root.AddComponent<engine::Canvas>();
    auto& consent = root.AddComponent<GdprConsent>();
    consent.privacyPolicyUrl = privacyPolicyUrl;
    UiBuilder b(world, TextTable::Load(kTextsFile));
    // A click reaches the consent component for as long as it exists.
    const auto onClick = [c = engine::HandleOf(consent)](engine::Button& button,
                                                         std::function<void(GdprConsent&)> action) {
        // The handle and the action are stored by value, because the helper itself ends with this
        // function while the listener stays on the button.
        button.onClick.AddListener([c, action = std::move(action)] {
            if (c) action(*c);
        });
    };

    engine::GameObject& main = b.Panel("Main Panel", root, {0, 0}, {1400, 860}, kPanel);
    b.TextBox("Title", main, {0, 340}, {1240, 90}, "title", 60, engine::TextAnchor::MiddleCenter)
        .fontStyle = engine::FontStyle::Bold;
    b.TextBox("Message", main, {0, 60}, {1240, 400}, "message", 36, engine::TextAnchor::UpperLeft);
    engine::Button& privacy =
        b.ButtonBox("Privacy Button", main, {0, -200}, {560, 70}, kPanel, "privacy", 34);
    // Painted in the panel's own colour with link-coloured text, so the button reads as a link.
    privacy.GetGameObject().GetComponentInChildren<engine::Text>()->color = kLink;
    engine::Button& accept =
        b.ButtonBox("Consent Button", main, {300, -330}, {500, 120}, kConfirm, "accept", 44);
    engine::Button& refuse =
        b.ButtonBox("Refuse Button", main, {-300, -330}, {500, 120}, kNeutral, "refuse", 44);

    // Builds either answer's panel; the two differ only in object name and text key. It starts
    // inactive, since Answer activates the one that fits.
    auto confirmation = [&](const char* name, const char* key) -> engine::GameObject& {
        engine::GameObject& panel = b.Panel(name, root, {0, 0}, {1200, 520}, kPanel);
        b.TextBox("Text", panel, {0, 90}, {1060, 240}, key, 42, engine::TextAnchor::MiddleCenter);
        engine::Button& close =
            b.ButtonBox("Close Button", panel, {0, -160}, {460, 120}, kConfirm, "close", 44);
        // A pointer to a member function without arguments converts to the std::function over
        // GdprConsent&, so it needs no lambda; Answer takes an argument and is wrapped in one
        // further down.
        onClick(close, &GdprConsent::Close);
        panel.SetActive(false);
        return panel;
    };
    engine::GameObject& consentPanel = confirmation("Consent Panel", "accepted");
    engine::GameObject& refusePanel = confirmation("Refuse Panel", "refused");

    // Shown over everything, and taking every pointer, when no browser opens the policy.
    engine::GameObject& notice = b.Panel("Privacy Notice", root, {0, 0}, {4000, 4000}, kShade);
    engine::GameObject& noticePanel = b.Panel("Panel", notice, {0, 0}, {1300, 600}, kPanel);
    b.TextBox("Title", noticePanel, {0, 220}, {1200, 80}, "privacy", 50,
              engine::TextAnchor::MiddleCenter)
        .fontStyle = engine::FontStyle::Bold;
    b.TextBox("Text", noticePanel, {0, 100}, {1200, 120}, "privacyFailed", 36,
              engine::TextAnchor::MiddleCenter);
    // The address is shown as text too, so the player can still reach the policy by hand when no
    // browser opens.
    b.CopyableText(noticePanel, {0, -20}, {1200, 80}, privacyPolicyUrl);
    engine::Button& copy =
        b.ButtonBox("Copy Button", noticePanel, {-260, -190}, {460, 110}, kNeutral, "copy", 40);
    engine::Button& back =
        b.ButtonBox("Back Button", noticePanel, {260, -190}, {460, 110}, kConfirm, "back", 40);
    onClick(copy, &GdprConsent::CopyPrivacyPolicyAddress);
    onClick(back, &GdprConsent::ClosePrivacyNotice);
    // Hidden until OpenPrivacyPolicy fails to open the address.
    notice.SetActive(false);

    // GdprConsent passes over an empty handle without a message, so a panel left out here would
    // simply not appear or not go away.
    consent.mainPanel = main.GetHandle();
    consent.consentPanel = consentPanel.GetHandle();
    consent.refusePanel = refusePanel.GetHandle();
    consent.privacyNotice = notice.GetHandle();
    onClick(accept, [](GdprConsent& g) { g.Answer(ConsentAnswer::Consent); });
    onClick(refuse, [](GdprConsent& g) { g.Answer(ConsentAnswer::Refuse); });
    onClick(privacy, &GdprConsent::OpenPrivacyPolicy);

    // Escape and the pad's B: out of the game from the question (it is asked again next
    // time), on from an answer, back to the question from the notice.
    const auto onBack = [c = engine::HandleOf(consent)](engine::GameObject& o,
                                                        void (GdprConsent::*action)()) {
        // Stores the member pointer with the handle; it takes only methods without arguments,
        // which is why it needs no std::function.
        o.AddComponent<engine::BackAction>().onBack.AddListener([c, action] {
            if (c) (c.Get()->*action)();
        });
    };
    onBack(root, &GdprConsent::Leave);
    onBack(consentPanel, &GdprConsent::Close);
    onBack(refusePanel, &GdprConsent::Close);
    onBack(notice, &GdprConsent::ClosePrivacyNotice);

    // Comes last so that the labels of all panels, hidden ones included, have been made.
    root.AddComponent<IdiomaConfig>().traducao = b.TakeTranslations();
}

}  // namespace scenes
