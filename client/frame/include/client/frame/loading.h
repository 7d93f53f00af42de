// The first scene's start-up step: the consent scene until the player has answered it,
// the start scene afterwards.
#pragma once

#include "engine/component.h"

class loading : public engine::Component {  // NOLINT(readability-identifier-naming)
public:
    static constexpr const char* kConsentScene = "GDPR";
    static constexpr int kStartSceneIndex = 1;

protected:
    void Start() override;
};
