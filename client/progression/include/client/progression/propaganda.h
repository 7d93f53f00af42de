// The hub's adverts: starts the advertising service, shows and hides its banner, plays
// rewarded videos and interstitials and calls back whoever asked. A rewarded video's callback
// runs only once a video was watched to the end; an interstitial's always runs, at once when
// none is ready. Each request replaces the callback kept from the one before.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "client/progression/advertising_service.h"
#include "engine/component.h"

class Propaganda : public engine::Component {
public:
    std::string advertisingIcon;  // the sprite on price buttons paid by watching a video
    std::function<void()> finishEvent;
    std::function<void()> interstitialCallback;

    // Set by the hub's template; a service that never has an advert when none is set.
    std::unique_ptr<AdvertisingService> service;
    std::string appKey;

    // The player's answer to the consent question, handed over by the start scene.
    void GiveConsent(AdvertConsent consent);
    void IsShowBanner(BannerShown shown);
    bool IsRewardLoaded() const;
    void ShowRewarded(std::function<void()> callback);
    void ShowInterstitial(std::function<void()> callback);
    const std::string& AdvertisingIcon() const { return advertisingIcon; }

protected:
    void Awake() override;

private:
    void RunInterstitialCallback();
};

// Hides the banner when its scene starts (placed in scenes without a banner).
class HideBanner : public engine::Component {
protected:
    void Start() override;
};
