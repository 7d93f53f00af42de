// An advertising service whose adverts the test makes ready and plays to an end of its choice.
#pragma once

#include <string>

#include "client/progression/advertising_service.h"

namespace testsupport {

// Records what the program asks of its advertising and shows nothing. The test raises the ready
// flags, reads the counters to see which adverts were asked for, and uses the events kept by Start
// to report how an advert ended.
class ScriptedAdvertising final : public AdvertisingService {
public:
    void Start(const std::string& key, AdvertKinds, Events given) override {
        appKey = key;
        events = std::move(given);
    }
    void SetConsent(AdvertConsent given) override { consent = given; }
    void SetBanner(BannerShown shown) override { banner = shown; }
    bool IsRewardedReady() const override { return rewardedReady; }
    bool IsInterstitialReady() const override { return interstitialReady; }
    // Only counts: the ready flag stays as the test set it.
    void ShowRewarded() override { ++rewardedShown; }
    void ShowInterstitial() override { ++interstitialShown; }

    std::string appKey;
    Events events;
    AdvertConsent consent = AdvertConsent::Unknown;
    BannerShown banner = BannerShown::Shown;
    bool rewardedReady = false;
    bool interstitialReady = false;
    int rewardedShown = 0;
    int interstitialShown = 0;
};

}  // namespace testsupport
