#pragma once

#include "platform/math/types.h"
#include "platform/scene/ref.h"
#include "platform/services/ad_types.h"

#include <functional>
#include <string>

namespace platform {

class Engine;
class GameObject;
class Text;

// What the ad SDK puts on screen: a banner strip at its anchor and one full-screen card at a time (an
// interstitial, a rewarded or app-open ad, or the consent-management flow) with its buttons. It is plain UI
// on a canvas of its own drawn above every game canvas, on an object that survives scene loads, so the card
// takes every press while it is up and scripts can press its buttons ("#Ad Overlay/Card/Close").
class AdOverlay {
  public:
    static constexpr const char* kRootName = "Ad Overlay";
    static constexpr int kSortOrder = 1000;

    explicit AdOverlay(Engine& engine) : engine_(engine) {}
    ~AdOverlay();
    AdOverlay(const AdOverlay&) = delete;
    AdOverlay& operator=(const AdOverlay&) = delete;

    void ShowBanner(BannerPosition position, Color background, const std::string& label,
                    std::function<void()> onClick);
    void HideBanner();
    bool bannerVisible() const;

    struct Card {
        std::string title;
        std::string body;
        Color accent{0.2f, 0.45f, 0.85f, 1};
        std::string closeLabel = "Close";
        std::string actionLabel;  // empty: no second button
        std::function<void()> onClose;
        std::function<void()> onAction;
        std::function<void()> onClick;  // a press on the card's picture
    };
    void ShowCard(Card card);
    // The line under the card's body (a rewarded ad's countdown).
    void SetCardStatus(const std::string& text);
    void HideCard();
    bool cardVisible() const;

  private:
    GameObject& Root();

    Engine& engine_;
    Ref<GameObject> root_;
    Ref<GameObject> banner_;
    Ref<GameObject> card_;
    Ref<Text> status_;
};

}  // namespace platform
