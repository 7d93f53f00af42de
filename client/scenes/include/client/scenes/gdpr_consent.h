// The consent scene's answers: either one is stored so the scene is not shown again, the
// main panel gives way to the panel that confirms it, and Close goes on to the start scene.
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
    std::string privacyPolicyUrl;

    void Answer(ConsentAnswer answer);
    void OpenPrivacyPolicy();
    void Close();
};
