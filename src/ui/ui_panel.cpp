#include "ui/ui_panel.h"

#include "platform/scene/component_registry.h"
#include "platform/scene/fields.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene_manager.h"
#include "platform/time/time.h"
#include "platform/tween/tween.h"
#include "platform/ui/ui_image.h"

namespace game {

void UIPanel::Describe(platform::Fields& f) {
    Behaviour::Describe(f);
    f("transitionTime", transitionTime);
    f("bgOpacity", bgOpacity);
    f("bg", bg);
    f("content", content);
    f("easeType", easeType);
    f.op("Show", &UIPanel::Show);
    f.op("Hide", &UIPanel::Hide);
    f.op("ShowPanelEditor", &UIPanel::ShowPanelEditor);
    f.op("HidePanelEditor", &UIPanel::HidePanelEditor);
}

float UIPanel::TransitionSeconds() const {
    return transitionTime * platform::Time::deltaTime();
}

// A Hide that comes while the panel is still opening must win: the opening's completion would otherwise
// stop time again after Hide had restarted it, leaving the game frozen behind a closed panel.
void UIPanel::KillTransitions() {
    if (platform::UiImage* image = bg.get()) platform::Tween::Kill(*image);
    if (platform::GameObject* c = content.get()) platform::Tween::Kill(*c);
}

void UIPanel::Show(bool pauseTime) {
    KillTransitions();
    const float d = TransitionSeconds();
    if (platform::UiImage* image = bg.get()) {
        image->gameObject().SetActive(true);
        platform::Tween::Fade(*image, bgOpacity, d);
    }
    pausing_ = pauseTime;
    paused_ = false;
    platform::GameObject* c = content.get();
    if (!c) {
        if (pauseTime) Pause();
        return;
    }
    c->transform().SetLocalScale({0, 0, 0});
    c->SetActive(true);
    platform::Tween::Scale(*c, 1, d).SetEase(easeType).OnComplete([this, pauseTime] {
        if (pauseTime) Pause();
    });
}

void UIPanel::Pause() {
    paused_ = true;
    platform::Time::SetTimeScale(0);
}

// Slow motion writes the time scale at every step of its eases, also while a pause is open; the open panel
// has the last word in every frame, so the next frame's time stands still whatever was written meanwhile.
// Not once a scene change is asked for: leaving from the pause menu sets normal speed for the next scene.
void UIPanel::LateUpdate() {
    if (!paused_ || platform::Time::timeScale() == 0) return;
    if (platform::SceneManager::Current().loadPending()) return;
    platform::Time::SetTimeScale(0);
}

void UIPanel::Hide() {
    KillTransitions();
    pausing_ = false;
    paused_ = false;
    platform::Time::SetTimeScale(1);
    const float d = TransitionSeconds();
    platform::UiImage* image = bg.get();
    if (image) platform::Tween::Fade(*image, 0, d);
    platform::GameObject* c = content.get();
    if (!c) {
        if (image) image->gameObject().SetActive(false);
        return;
    }
    c->transform().SetLocalScale({1, 1, 1});
    platform::Tween::Scale(*c, 0, d).SetEase(easeType).OnComplete([this] {
        if (platform::UiImage* i = bg.get()) i->gameObject().SetActive(false);
        if (platform::GameObject* o = content.get()) o->SetActive(false);
    });
}

void UIPanel::ShowPanelEditor() {
    KillTransitions();
    if (platform::UiImage* image = bg.get()) {
        image->gameObject().SetActive(true);
        image->SetAlpha(bgOpacity);
    }
    if (platform::GameObject* c = content.get()) {
        c->SetActive(true);
        c->transform().SetLocalScale({1, 1, 1});
    }
}

void UIPanel::HidePanelEditor() {
    KillTransitions();
    if (platform::UiImage* image = bg.get()) {
        image->SetAlpha(0);
        image->gameObject().SetActive(false);
    }
    if (platform::GameObject* c = content.get()) {
        c->transform().SetLocalScale({0, 0, 0});
        c->SetActive(false);
    }
}

}  // namespace game

GRIDLOCK_REGISTER_COMPONENT(game::UIPanel)
