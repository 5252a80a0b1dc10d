/*
 * Guesses what a body should do from an animator state's name, by searching a lowercased copy for
 * an ordered table of keywords.
 */
#include "platform/anim/humanoid_pose_kind.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace platform {

HumanoidPoseKind PoseKindFromStateName(std::string_view stateName) {
    std::string lower(stateName);
    // The lambda takes unsigned char because std::tolower is undefined for negative values, which
    // a plain char can hold for non-ASCII bytes.
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    struct Rule {
        const char* keyword;
        HumanoidPoseKind kind;
    };
    // Order decides when a name holds several keywords: "RunJump" is Jump, and "WalkAim" is Aim,
    // because those rules come earlier. A keyword also counts inside a longer word, so check a new
    // short one against the existing state names.
    static constexpr Rule kRules[] = {
        {"death", HumanoidPoseKind::Death},     {"dead", HumanoidPoseKind::Death},
        {"die", HumanoidPoseKind::Death},       {"dying", HumanoidPoseKind::Death},
        {"fall", HumanoidPoseKind::Fall},       {"jump", HumanoidPoseKind::Jump},
        {"reload", HumanoidPoseKind::Reload},   {"swing", HumanoidPoseKind::Swing},
        {"melee", HumanoidPoseKind::Swing},     {"bat", HumanoidPoseKind::Swing},
        {"throw", HumanoidPoseKind::Throw},     {"grenade", HumanoidPoseKind::Throw},
        {"aim", HumanoidPoseKind::Aim},         {"shoot", HumanoidPoseKind::Aim},
        {"fire", HumanoidPoseKind::Aim},        {"run", HumanoidPoseKind::Run},
        {"sprint", HumanoidPoseKind::Run},      {"flee", HumanoidPoseKind::Run},
        {"walk", HumanoidPoseKind::Walk},       {"move", HumanoidPoseKind::Walk},
        {"locomotion", HumanoidPoseKind::Walk},
    };
    for (const Rule& rule : kRules) {
        if (lower.find(rule.keyword) != std::string::npos) return rule.kind;
    }
    // An empty name ends here too, as no keyword can be found in it.
    return HumanoidPoseKind::Idle;
}

}  // namespace platform
