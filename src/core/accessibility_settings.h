#pragma once

namespace game {

// HUD text sizes the settings panel offers, smallest first.
enum class HudTextSize { Small, Normal, Large };

// What a player who sees or feels the game differently can change: slow motion off (a hit still happens,
// the clock does not slow), a HUD that shows its readings by shape and pattern as well as by colour, and
// the size of the HUD's texts. Saved under keys of their own; play scenes read them when they start, and
// slow motion reads its switch at each hit.
struct AccessibilitySettings {
    bool slowMotion = true;
    bool colourBlindHud = false;
    HudTextSize textSize = HudTextSize::Normal;

    // The saved settings; a stored value outside its choices is logged by key and replaced by its default.
    static AccessibilitySettings Load();
    void Save() const;

    // How much bigger than authored the HUD's texts are drawn.
    static float TextScale(HudTextSize size);
    // "SMALL", "NORMAL", "LARGE".
    static const char* TextSizeName(HudTextSize size);
    // The settings panel's next choice, round from large to small.
    static HudTextSize NextTextSize(HudTextSize size);
};

}  // namespace game
