// The consent scene's answers: either one is stored so the scene is not shown again, the
// main panel gives way to the panel that confirms it, and Close goes on to the start scene.
// A privacy policy that cannot be opened shows its address in a notice instead.
#pragma once

#include <string>

#include "engine/component.h"
#include "engine/game_object.h"
#include "engine/handle.h"

enum class ConsentAnswer { Refuse, Consent };

class GdprConsent : public engine::Component {
public:
    engine::Handle<engine::GameObject> mainPanel;
    engine::Handle<engine::GameObject> consentPanel;
    engine::Handle<engine::GameObject> refusePanel;
    engine::Handle<engine::GameObject> privacyNotice;
    std::string privacyPolicyUrl;

    void Answer(ConsentAnswer answer);
    void OpenPrivacyPolicy();
    void CopyPrivacyPolicyAddress();
    void ClosePrivacyNotice();
    void Close();
    // Quits without an answer.
    void Leave();
};
