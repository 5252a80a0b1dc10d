#pragma once

#include "core/touch_layout.h"
#include "platform/scene/ref.h"
#include "platform/ui/ui_control.h"

#include <vector>

namespace platform {
class GameObject;
class Slider;
class Text;
}  // namespace platform

namespace game {

class TouchControlsLayout;

// The layout mode, opened from the pause menu over the paused game: a press on a control selects it and a
// drag moves it, two fingers pinch it bigger or smaller, the size slider sets the selected control's size;
// the mirror switch flips the screen for left-handed play, one reset puts the selected control back and the
// other all of the page's controls (a pad drives the same operations through TouchLayoutPad). In a
// scene with driving controls a second page shows and edits those instead. Done saves the layout and goes
// back to the pause menu. It sits over the whole screen, so while it is open no press reaches a button
// underneath; every control of the page is outlined and the selected one highlighted.
class TouchLayoutEditor : public platform::UiControl {
  public:
    platform::Ref<TouchControlsLayout> layout;  // the on-foot controls
    // The driving controls; when not given, the scene's other touch layout (the driving canvas) if any.
    platform::Ref<TouchControlsLayout> carLayout;
    platform::Ref<platform::GameObject> pageButton;  // switches pages; hidden without driving controls
    platform::Ref<platform::Text> pageText;          // the page the button leads to
    platform::Ref<platform::Slider> sizeSlider;      // minValue .. maxValue: the size factor
    platform::Ref<platform::Text> selectedText;      // the selected control's name
    platform::Ref<platform::Text> mirrorText;        // "ON" / "OFF"
    // Hidden while the editor is open and shown again after (the pause menu's pages).
    std::vector<platform::Ref<platform::GameObject>> hideWhileEditing;
    // Shown while the editor is open, so hidden controls (the car buttons) can be placed too; each goes back
    // to how it was.
    std::vector<platform::Ref<platform::GameObject>> showWhileEditing;
    platform::Color outlineColor{1, 1, 1, 0.7f};
    platform::Color selectedColor{1.0f, 0.62f, 0.12f, 1};
    float outlineWidth = 4;  // reference units

    bool editing() const { return editing_; }
    int selected() const { return selected_; }
    bool onCarPage() const { return carPage_; }

    void Open();
    void Done();
    void ResetLayout();
    // Only the selected control back to its place, size included.
    void ResetSelected();
    // The next (step 1) or previous (-1) control shown on the page, round the ends.
    void SelectNext(int step);
    // The selected control moved by `delta` reference units, kept on the screen.
    void MoveSelected(platform::Vector2 delta);
    // The selected control's size factor changed by `by`, within the limits; the size slider follows.
    void GrowSelected(float by);
    void ToggleLeftHanded();
    void SwitchPage();
    void SetSelectedSize(float size);
    // The size slider moved: its value is the selected control's size.
    void SizeChanged();

    void OnPress(const platform::PointerEvent& e, const platform::UiRect& rect) override;
    void OnDrag(const platform::PointerEvent& e, const platform::UiRect& rect) override;
    void OnRelease(const platform::PointerEvent& e, const platform::UiRect& rect, bool over) override;
    void Draw(platform::UiDrawContext& context, const platform::UiRect& rect,
              platform::Vector2 pixelScale) const override;

    void Describe(platform::Fields& f) override;

  protected:
    void Awake() override;

  private:
    struct Finger {
        int id = 0;
        platform::Vector2 position{0, 0};
        bool down = false;
    };

    TouchControlsLayout* Current() const;
    void ShowPage();
    void Select(int index);
    void ShowMirror();
    float Spread() const;
    void Close();

    bool editing_ = false;
    int selected_ = -1;
    Finger fingers_[2];
    float pinchStartSize_ = 1;
    float pinchStartSpread_ = 0;
    bool carPage_ = false;
    std::vector<bool> wasActive_;
    bool carWasActive_ = false;
};

}  // namespace game
