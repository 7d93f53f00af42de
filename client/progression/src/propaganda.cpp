/*
 * Passes advert requests to the installed advertising service and routes its events back to the
 * callback kept for the request. Awake fills in a missing service and hands over the events, so it
 * has to run before adverts are asked for. While there is no service, requests do nothing, except
 * that an interstitial's callback still runs.
 */
#include "client/progression/propaganda.h"

#include <spdlog/spdlog.h>

#include "client/frame/static_components.h"
#include "engine/handle.h"

namespace {

class NoAdvertising final : public AdvertisingService {
public:
    void Start(const std::string&, AdvertKinds, Events events) override {
        events_ = std::move(events);
    }
    void SetConsent(AdvertConsent consent) override {
        spdlog::debug("adverts: consent {}", consent == AdvertConsent::Given ? "given" : "refused");
    }
    void SetBanner(BannerShown) override {}
    bool IsRewardedReady() const override { return false; }
    bool IsInterstitialReady() const override { return false; }
    void ShowRewarded() override {}
    void ShowInterstitial() override {
        if (events_.interstitialFailedToLoad) events_.interstitialFailedToLoad();
    }

private:
    Events events_;
};

}  // namespace

std::unique_ptr<AdvertisingService> MakeNoAdvertising() {
    return std::make_unique<NoAdvertising>();
}

void Propaganda::Awake() {
    if (!service) service = MakeNoAdvertising();
    // The service keeps these callbacks, so they hold a handle and test it before use instead of
    // capturing this, which could dangle once the component is gone.
    const auto self = engine::HandleOf(*this);
    AdvertisingService::Events events;
    events.rewardedFinished = [self] {
        if (self && self->finishEvent) self->finishEvent();
    };
    events.interstitialClosed = [self] {
        if (self) self->RunInterstitialCallback();
    };
    // A failed load ends the wait just as closing does, so the caller goes on either way.
    events.interstitialFailedToLoad = events.interstitialClosed;
    service->Start(appKey, AdvertKinds::All, std::move(events));
    service->SetBanner(BannerShown::Shown);
    service->SetBanner(BannerShown::Hidden);
}

void Propaganda::GiveConsent(AdvertConsent consent) {
    if (service) service->SetConsent(consent);
}

void Propaganda::IsShowBanner(BannerShown shown) {
    if (service) service->SetBanner(shown);
}

bool Propaganda::IsRewardLoaded() const {
    return service && service->IsRewardedReady();
}

void Propaganda::ShowRewarded(std::function<void()> callback) {
    finishEvent = std::move(callback);
    if (service) service->ShowRewarded();
}

void Propaganda::ShowInterstitial(std::function<void()> callback) {
    // Stored before the service is asked, because a service may report the end from inside
    // ShowInterstitial, as NoAdvertising does with its failure event.
    interstitialCallback = std::move(callback);
    if (service && service->IsInterstitialReady()) {
        service->ShowInterstitial();
        return;
    }
    RunInterstitialCallback();
}

void Propaganda::RunInterstitialCallback() {
    // A copy: the callback may ask for the next interstitial, which replaces it.
    if (auto callback = interstitialCallback) callback();
}

void HideBanner::Start() {
    StaticComponents* hub = StaticComponents::instance.Get();
    if (Propaganda* adverts = hub ? hub->propaganda.Get() : nullptr) {
        adverts->IsShowBanner(BannerShown::Hidden);
    }
}
