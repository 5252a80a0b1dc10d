/*
 * Keeps the chosen quality level as an index into a constant settings table, with static calls
 * that forward to the current engine's service. SetLevel is the only writer after construction and
 * clamps its input, so settings() can index the table unchecked.
 */
#include "platform/render/quality_settings.h"

#include "platform/log/log.h"
#include "platform/scene/engine.h"

#include <algorithm>

namespace platform {
namespace {

constexpr std::array<QualityLevel, QualitySettings::kLevelCount> kLevels{{
    {"Low", 0.5f, false, 80.0f, false, false},
    {"Medium", 2.0f / 3, false, 150.0f, false, true},
    {"High", 1.0f, true, 300.0f, true, true},
}};
// Same order as kLevels, because a level number indexes both.
constexpr std::array<std::string_view, QualitySettings::kLevelCount> kNames{"Low", "Medium", "High"};

}  // namespace

void QualitySettings::SetLevel(int level) {
    if (level < 0 || level >= kLevelCount) {
        Log::Warning("quality level {} is outside 0..{}; using the nearest", level, kLevelCount - 1);
        // Level 7 becomes 2 and -1 becomes 0.
        level = std::clamp(level, 0, kLevelCount - 1);
    }
    level_ = level;
}

void QualitySettings::SetLevelForRun(int level) {
    SetLevel(level);
    // Nothing here clears the flag, so it stays true when SetLevel later picks another level.
    setForRun_ = true;
}

bool QualitySettings::LevelSetForRun() {
    return Engine::Current().Service<QualitySettings>().levelSetForRun();
}

const QualityLevel& QualitySettings::settings() const {
    return kLevels[static_cast<size_t>(level_)];
}

void QualitySettings::SetQualityLevel(int level) {
    Engine::Current().Service<QualitySettings>().SetLevel(level);
}

int QualitySettings::GetQualityLevel() {
    return Engine::Current().Service<QualitySettings>().level();
}

const std::array<std::string_view, QualitySettings::kLevelCount>& QualitySettings::names() {
    return kNames;
}

const QualityLevel& QualitySettings::current() {
    return Engine::Current().Service<QualitySettings>().settings();
}

}  // namespace platform
