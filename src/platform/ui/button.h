#pragma once

#include "platform/ui/ui_binding.h"
#include "platform/ui/ui_control.h"

#include <functional>
#include <vector>

namespace platform {

// Clicks when a press that began on it is let go over it, while interactable.
class Button : public UiControl {
  public:
    std::vector<UiBinding> onClick;

    void Describe(Fields& f) override;

    // Listeners added in code run after the authored bindings.
    void AddListener(std::function<void()> listener) { listeners_.push_back(std::move(listener)); }
    void Click();

    void OnRelease(const PointerEvent& e, const UiRect& rect, bool over) override;

  private:
    std::vector<std::function<void()>> listeners_;
};

}  // namespace platform
