/*
 * Tests whether a folder takes writes and builds the banner that tells the player it does not.
 * CanWriteInto answers by really writing a small file, and ShowUnsavedProgressBanner builds a
 * canvas root with a strip and a label below it, then hands its lifetime to the engine. Neither
 * calls the other, so the caller joins the test to the warning.
 */
#include "app/unsaved_progress_banner.h"

#include "platform/log/log.h"
#include "platform/scene/engine.h"
#include "platform/scene/game_object.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_image.h"

#include <filesystem>
#include <fstream>
#include <system_error>

namespace app {
namespace {

constexpr double kShownSeconds = 12;    // game seconds
constexpr int kAboveEverything = 1000;  // canvas sort order

}  // namespace

bool CanWriteInto(const std::string& dir) {
    if (dir.empty()) return false;
    const std::filesystem::path probe = std::filesystem::path(dir) / ".gridlock-write-test";
    {
        // The inner block closes the file before it is removed, since Windows refuses to delete a
        // file that is open this way.
        std::ofstream out(probe, std::ios::binary | std::ios::trunc);
        // The two bytes sit in the stream's buffer until flush, so a full disk may only show
        // there.
        if (!out || !(out << "ok") || !out.flush()) return false;
    }
    std::error_code ec;
    // Passing ec keeps a failed removal from throwing; the answer rests on the write alone.
    std::filesystem::remove(probe, ec);
    return true;
}

void ShowUnsavedProgressBanner(platform::Engine& engine, const std::string& dir) {
    platform::Log::Error("the data folder {} cannot be written: progress and settings will not be kept", dir);
    platform::GameObject& root = engine.CreateGameObject("Unsaved Progress Banner");
    auto& canvas = root.AddComponent<platform::Canvas>();
    canvas.sortOrder = kAboveEverything;
    root.AddComponent<platform::RectTransform>();

    auto strip = std::make_unique<platform::GameObject>("Strip");
    auto& rect = strip->AddComponent<platform::RectTransform>();
    rect.anchorMin = {0.5f, 1};
    rect.anchorMax = {0.5f, 1};
    rect.pivot = {0.5f, 1};
    // Anchor and pivot are both top centre, so the strip covers 110 to 166 units below the top
    // edge.
    rect.anchoredPosition = {0, -110};
    rect.sizeDelta = {1100, 56};
    auto& back = strip->AddComponent<platform::UiImage>();
    back.color = {0.55f, 0.08f, 0.08f, 0.85f};
    back.raycastTarget = false;  // the strip never takes a finger meant for the game

    auto label = std::make_unique<platform::GameObject>("Label");
    auto& labelRect = label->AddComponent<platform::RectTransform>();
    labelRect.anchorMin = {0, 0};
    labelRect.anchorMax = {1, 1};
    // With the anchors at opposite corners, a zero size delta makes the label exactly as large as
    // the strip.
    labelRect.sizeDelta = {0, 0};
    auto& text = label->AddComponent<platform::Text>();
    text.text = u"Progress will not be saved: the data folder cannot be written";
    text.fontSize = 30;
    text.alignment = platform::TextAnchor::MiddleCenter;
    text.raycastTarget = false;
    strip->AddChild(std::move(label));
    root.AddChild(std::move(strip));

    // The root outlives scene changes through the first call and ends after 12 game seconds
    // through the second.
    engine.DontDestroyOnLoad(root);
    engine.Destroy(root, kShownSeconds);
}

}  // namespace app
