#pragma once

#include "platform/scene/fields.h"
#include "platform/services/ad_types.h"

#include <string>

namespace platform {

// How the simulated ad network behind AdSdk answers: content/resources/AdSdk/Simulated Network.json.
// Latencies are real seconds (a network does not slow down in slow motion); fill rates are the chance, 0..1,
// that a load of that kind finds an ad.
struct AdNetworkConfig {
    static constexpr const char* kResourcePath = "AdSdk/Simulated Network";

    double initLatency = 0.5;  // seconds from InitializeSdk to the initialised report
    double loadLatency = 1.0;  // seconds from a load request to its loaded or failed report
    float bannerFill = 1;
    float interstitialFill = 1;
    float rewardedFill = 1;
    float appOpenFill = 1;
    ConsentFlowUserGeography geography = ConsentFlowUserGeography::Other;
    int seed = 1;                         // the network's own draws repeat from this
    double rewardedSeconds = 5;           // how long a rewarded ad plays before it grants
    double bannerRefreshSeconds = 0;      // 0: a loaded banner stays; else it reloads this often
    bool cmpFails = false;                // the consent-management flow completes with an error
    double revenuePerImpression = 0.002;  // what each shown ad reports as paid, in dollars

    void Describe(Fields& f);
    float FillFor(AdFormat format) const;
};

}  // namespace platform
