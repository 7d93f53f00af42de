// Adverts as their callers rely on them: an interstitial's callback always runs once, at once
// when none is ready; a rewarded video's only after it was watched to the end.
#include "client/progression/propaganda.h"

#include <gtest/gtest.h>

#include "engine/world.h"
#include "support/scripted_advertising.h"

namespace {

using testsupport::ScriptedAdvertising;

// Each test gets a new world. Most tests build the component on a scripted service whose events
// they fire by hand, so no callback waits on a real network.
class PropagandaTest : public ::testing::Test {
protected:
    // Built as the hub's template builds it: set up first, woken once built.
    Propaganda& Make(std::unique_ptr<AdvertisingService> service) {
        // The component is made inside the builder, so its address is carried out through this
        // pointer. The world owns the object, and the returned reference is good only while world_
        // lives.
        Propaganda* made = nullptr;
        world_.Instantiate([&](engine::World& world) -> engine::GameObject& {
            engine::GameObject& object = world.CreateObject("Adverts");
            made = &object.AddComponent<Propaganda>();
            // Service and key must be set before the builder returns: the start test reads the key
            // back from the service straight after Make, with no frame run.
            made->service = std::move(service);
            made->appKey = "key-1";
            return object;
        });
        return *made;
    }

    engine::World world_;
};

TEST_F(PropagandaTest, WithoutAnAdvertisingNetworkNothingIsEverReadyAndNoCallerWaits) {
    Propaganda& adverts = Make(MakeNoAdvertising());
    EXPECT_FALSE(adverts.IsRewardLoaded());
    int interstitials = 0;
    adverts.ShowInterstitial([&] { ++interstitials; });
    EXPECT_EQ(interstitials, 1) << "at once";
    int paid = 0;
    adverts.ShowRewarded([&] { ++paid; });
    // A frame runs before the check so that a payment put off until the next frame would be caught
    // too.
    world_.Frame(0.02f);
    EXPECT_EQ(paid, 0) << "no video was watched";
    // These last two calls have no expectation of their own; the test asks only that they return.
    adverts.GiveConsent(AdvertConsent::Given);
    adverts.IsShowBanner(BannerShown::Shown);
}

TEST_F(PropagandaTest, TheServiceStartsWithTheKeyAndItsBannerHidden) {
    auto service = std::make_unique<ScriptedAdvertising>();
    // The reference is taken before the move, which leaves the local pointer null while the object
    // lives on in the component.
    ScriptedAdvertising& scripted = *service;
    Propaganda& adverts = Make(std::move(service));
    EXPECT_EQ(scripted.appKey, "key-1");
    EXPECT_EQ(scripted.banner, BannerShown::Hidden);
    adverts.GiveConsent(AdvertConsent::Refused);
    EXPECT_EQ(scripted.consent, AdvertConsent::Refused);
}

TEST_F(PropagandaTest, ARewardedVideoPaysOnlyWhenWatchedToTheEndAndEachRequestPaysItsOwn) {
    auto service = std::make_unique<ScriptedAdvertising>();
    ScriptedAdvertising& scripted = *service;
    Propaganda& adverts = Make(std::move(service));
    scripted.rewardedReady = true;
    ASSERT_TRUE(adverts.IsRewardLoaded());
    std::vector<int> paid;
    adverts.ShowRewarded([&] { paid.push_back(100); });
    EXPECT_EQ(scripted.rewardedShown, 1);
    EXPECT_TRUE(paid.empty()) << "closed early: nothing";
    adverts.ShowRewarded([&] { paid.push_back(250); });
    // One finish event arrives after two requests: 250 is paid and the 100 of the first is
    // dropped, not queued.
    scripted.events.rewardedFinished();
    EXPECT_EQ(paid, std::vector<int>{250}) << "the later request replaced the earlier callback";
}

TEST_F(PropagandaTest, AReadyInterstitialCallsBackWhenItClosesOrFailsToLoad) {
    auto service = std::make_unique<ScriptedAdvertising>();
    ScriptedAdvertising& scripted = *service;
    Propaganda& adverts = Make(std::move(service));
    scripted.interstitialReady = true;
    int after = 0;
    adverts.ShowInterstitial([&] { ++after; });
    EXPECT_EQ(scripted.interstitialShown, 1);
    EXPECT_EQ(after, 0) << "not before the advert has closed";
    scripted.events.interstitialClosed();
    EXPECT_EQ(after, 1);
    // Adding 10 instead of 1 tells the callbacks apart: 1 + 10 gives 11, while a second run of the
    // first callback would give 12.
    adverts.ShowInterstitial([&] { after += 10; });
    scripted.events.interstitialFailedToLoad();
    EXPECT_EQ(after, 11);
}

}  // namespace
