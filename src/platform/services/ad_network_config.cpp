/*
 * Hands the simulated network's settings to a field visitor by name and picks the fill rate that
 * belongs to an ad format.
 */
#include "platform/services/ad_network_config.h"

namespace platform {

void AdNetworkConfig::Describe(Fields& f) {
    f("initLatency", initLatency);
    f("loadLatency", loadLatency);
    f("bannerFill", bannerFill);
    f("interstitialFill", interstitialFill);
    f("rewardedFill", rewardedFill);
    f("appOpenFill", appOpenFill);
    f("geography", geography);
    f("seed", seed);
    f("rewardedSeconds", rewardedSeconds);
    f("bannerRefreshSeconds", bannerRefreshSeconds);
    f("cmpFails", cmpFails);
    f("revenuePerImpression", revenuePerImpression);
}

float AdNetworkConfig::FillFor(AdFormat format) const {
    switch (format) {
        case AdFormat::Banner:
            return bannerFill;
        case AdFormat::Interstitial:
            return interstitialFill;
        case AdFormat::Rewarded:
            return rewardedFill;
        case AdFormat::AppOpen:
            return appOpenFill;
    }
    // Reached by a format without a case above. A rate of 0 means no ad, because AdSdk::DrawFill
    // asks for a draw below the rate.
    return 0;
}

}  // namespace platform
