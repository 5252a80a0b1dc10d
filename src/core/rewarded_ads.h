#pragma once

#include <functional>
#include <utility>

namespace game {

// A rewarded ad asked for by game code (the menu offers characters for watching one). The ads belong to
// the services folder, above every game folder, so the services install the handler from a static
// initialiser when their library is linked in. Without a handler (a build without the services) the
// request hears false at once.
//
// The callback hears exactly one result: true once the ad has played to its reward, false when no ad could
// be shown, the ad failed, or it was closed before the reward. It may be called inside Show.
class RewardedAds {
  public:
    using ResultCallback = std::function<void(bool rewarded)>;
    using Handler = void (*)(ResultCallback onResult);

    static void Install(Handler handler) { handler_ = handler; }
    static Handler Installed() { return handler_; }
    static void Show(ResultCallback onResult) {
        if (handler_)
            handler_(std::move(onResult));
        else if (onResult)
            onResult(false);
    }

  private:
    static inline Handler handler_ = nullptr;
};

}  // namespace game
