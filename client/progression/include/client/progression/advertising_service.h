// The operations the game asks of an advertising service: start with an application key and
// the kinds of advert wanted, show or hide a top banner, say whether a rewarded video or an
// interstitial is ready, show one, and report how it ended.
#pragma once

#include <functional>
#include <memory>
#include <string>

enum class AdvertKinds { Interstitial = 1, Banner = 2, Rewarded = 4, All = 7 };
enum class AdvertConsent { Unknown, Refused, Given };
enum class BannerShown { Hidden, Shown };

class AdvertisingService {
public:
    // Set by the caller before Start; each runs on the main thread.
    struct Events {
        std::function<void()> rewardedFinished;  // watched to the end
        std::function<void()> interstitialClosed;
        std::function<void()> interstitialFailedToLoad;
    };

    virtual ~AdvertisingService() = default;
    virtual void Start(const std::string& appKey, AdvertKinds kinds, Events events) = 0;
    virtual void SetConsent(AdvertConsent consent) = 0;
    virtual void SetBanner(BannerShown shown) = 0;
    virtual bool IsRewardedReady() const = 0;
    virtual bool IsInterstitialReady() const = 0;
    virtual void ShowRewarded() = 0;
    virtual void ShowInterstitial() = 0;
};

// The desktop's service: there is no advertising network, so no advert is ever ready. An
// interstitial asked for fails to load at once, so whoever waits for it goes on; a rewarded
// video asked for plays nothing and pays nothing.
std::unique_ptr<AdvertisingService> MakeNoAdvertising();
