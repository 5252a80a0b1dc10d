#pragma once

#include "platform/scene/field_type.h"

#include <string_view>

namespace platform {

// Where the ad SDK places a banner on the screen, numbered as the settings record stores it.
enum class BannerPosition {
    TopLeft,
    TopCenter,
    TopRight,
    Centered,
    CenterLeft,
    CenterRight,
    BottomLeft,
    BottomCenter,
    BottomRight
};

template <>
struct EnumNames<BannerPosition> {
    static constexpr std::string_view names[] = {"TopLeft",    "TopCenter",    "TopRight",
                                                 "Centered",   "CenterLeft",   "CenterRight",
                                                 "BottomLeft", "BottomCenter", "BottomRight"};
};

// Where the ad SDK places the user for its consent-management flow; known once the SDK has initialised.
enum class ConsentFlowUserGeography { Unknown, Gdpr, Other };

template <>
struct EnumNames<ConsentFlowUserGeography> {
    static constexpr std::string_view names[] = {"Unknown", "Gdpr", "Other"};
};

// The four kinds of ads the SDK serves.
enum class AdFormat { Banner, Interstitial, Rewarded, AppOpen };

inline const char* AdFormatName(AdFormat format) {
    switch (format) {
        case AdFormat::Banner:
            return "Banner";
        case AdFormat::Interstitial:
            return "Interstitial";
        case AdFormat::Rewarded:
            return "Rewarded";
        case AdFormat::AppOpen:
            return "AppOpen";
    }
    return "?";
}

}  // namespace platform
