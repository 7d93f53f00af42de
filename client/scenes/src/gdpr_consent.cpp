/*
 * Carries out what the player does on the consent screen. Answer stores the choice and swaps the
 * question for the matching panel, from which Close goes on to the start scene. The policy opens
 * in a browser, or in a notice with its address if that fails. Leave quits without storing
 * anything.
 */
#include "client/scenes/gdpr_consent.h"

#include <spdlog/spdlog.h>

#include "client/scenes/scenes.h"
#include "engine/clipboard.h"
#include "engine/open_url.h"
#include "engine/storage.h"
#include "engine/world.h"

void GdprConsent::Answer(ConsentAnswer answer) {
    if (engine::Storage* storage = GetWorld().FindService<engine::Storage>()) {
        auto& plain = storage->Plain();
        // The first key says that an answer was given, the second which one: a refusal stores 1
        // and 0.
        plain.SetInt("result_gdpr", 1);
        plain.SetInt("result_gdpr_sdk", answer == ConsentAnswer::Consent ? 1 : 0);
    } else {
        spdlog::error("consent not stored: no storage");
    }
    if (engine::GameObject* main = mainPanel.Get()) main->SetActive(false);
    engine::Handle<engine::GameObject>& shown =
        answer == ConsentAnswer::Consent ? consentPanel : refusePanel;
    if (engine::GameObject* panel = shown.Get()) panel->SetActive(true);
}

void GdprConsent::OpenPrivacyPolicy() {
    if (engine::OpenUrl(privacyPolicyUrl)) return;
    if (engine::GameObject* notice = privacyNotice.Get()) notice->SetActive(true);
}

void GdprConsent::CopyPrivacyPolicyAddress() {
    engine::SetClipboardText(privacyPolicyUrl);
}

void GdprConsent::ClosePrivacyNotice() {
    if (engine::GameObject* notice = privacyNotice.Get()) notice->SetActive(false);
}

void GdprConsent::Close() {
    GetWorld().LoadScene(scenes::kStart);
}

void GdprConsent::Leave() {
    spdlog::info("consent not answered: leaving the game");
    GetWorld().RequestQuit();
}
