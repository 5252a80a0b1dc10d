/*
 * Loads scenes by name or build index, at once or in the background, and makes them the active
 * scene. Requests are only noted when they are made; the end-of-frame phase carries them out, so
 * the running scene is not replaced in the middle of a frame by a request. Both ways read and
 * build the new scene completely before the engine's active scene is reset, so a broken file
 * leaves the current scene running and its messages in lastErrors_.
 */
#include "platform/scene/scene_manager.h"

#include "platform/log/log.h"
#include "platform/scene/content_paths.h"
#include "platform/scene/engine.h"
#include "platform/scene/json_document.h"
#include "platform/scene/scene_builder.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace platform {

namespace {

// Reads and builds a scene without touching the running one.
bool BuildSceneFile(const std::string& contentDir, const std::string& name,
                    std::vector<std::unique_ptr<GameObject>>& roots,
                    std::map<std::string, Ref<GameObject>>& ids, LoadErrors& errors) {
    // Comes before the name is put into a file path. On false from this function the output roots
    // may still hold a partly built scene, which callers must drop.
    if (!IsSafeContentName(name, false)) {
        errors.AddRaw("\"" + name + "\" is not a scene name");
        return false;
    }
    const std::string file = contentDir + "/scenes/" + name + ".json";
    std::string text;
    if (!ReadTextFile(file, text)) {
        errors.AddRaw("no scene \"" + name + "\" (" + file + " cannot be read)");
        return false;
    }
    nlohmann::json doc;
    std::string problem;
    if (!ParseJson(text, kMaxContentJsonDepth, doc, problem)) {
        errors.AddRaw(file + ": not JSON: " + problem);
        return false;
    }
    SceneBuilder builder(contentDir, errors);
    // The builder checks each value's type before reading it; should one slip through, it is this file's
    // error like any other, not an exception through the game.
    try {
        roots = builder.BuildScene(doc, file);
        ids = builder.TakeSceneIds();
    } catch (const nlohmann::json::exception& e) {
        errors.AddRaw(file + ": " + e.what());
    }
    return errors.empty();
}

}  // namespace

SceneManager::SceneManager(Engine& engine) : engine_(engine) {}
SceneManager::~SceneManager() = default;

SceneManager& SceneManager::Current() {
    return Engine::Current().Service<SceneManager>();
}

const std::vector<std::string>& SceneManager::sceneList() {
    if (listRead_) return list_;
    // Set before reading, so a missing or bad file is reported once and later calls return the
    // empty list without trying again.
    listRead_ = true;
    const std::string file = engine_.config().contentDir + "/build.json";
    std::string text;
    if (!ReadTextFile(file, text)) {
        Log::Error("{} cannot be read: there is no scene list", file);
        return list_;
    }
    // Parsing without exceptions gives a discarded value for bad JSON. That is not an object, so
    // it ends in the same error as a wrong layout.
    nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (!doc.is_object() || !doc.contains("scenes") || !doc["scenes"].is_array()) {
        Log::Error("{}: /scenes: expected a list of scene names", file);
        return list_;
    }
    for (size_t i = 0; i < doc["scenes"].size(); ++i) {
        const auto& s = doc["scenes"][i];
        if (!s.is_string()) {
            Log::Error("{}: /scenes/{}: expected a scene name", file, i);
            // One bad entry empties the list: skipping it would shift the build index of every
            // scene after it.
            list_.clear();
            return list_;
        }
        list_.push_back(s.get<std::string>());
    }
    return list_;
}

// Keeps a single request, so the last call before the end of the frame wins. Whether the scene
// exists is found out only when it is loaded.
void SceneManager::LoadScene(const std::string& name) {
    pendingName_ = name;
    pending_ = true;
}

void SceneManager::LoadScene(int buildIndex) {
    const auto& list = sceneList();
    // An index outside the list leaves a request made earlier in the frame in place.
    if (buildIndex < 0 || buildIndex >= static_cast<int>(list.size())) {
        Log::Error("LoadScene: no scene at index {} (the scene list has {})", buildIndex, list.size());
        return;
    }
    LoadScene(list[static_cast<size_t>(buildIndex)]);
}

std::shared_ptr<SceneLoadOperation> SceneManager::LoadSceneAsync(int buildIndex) {
    auto op = std::make_shared<SceneLoadOperation>();
    op->buildIndex_ = buildIndex;
    const auto& list = sceneList();
    if (buildIndex < 0 || buildIndex >= static_cast<int>(list.size())) {
        Log::Error("LoadSceneAsync: no scene at index {} (the scene list has {})", buildIndex, list.size());
        op->failed_ = true;
        return op;
    }
    // The index is turned into a name now, and the queue shares ownership of the operation, so the
    // load goes on even if the caller drops its pointer.
    async_.push_back({op, list[static_cast<size_t>(buildIndex)], {}, {}});
    return op;
}

// Replaces the scene immediately, without waiting for the end of the frame. On failure the engine
// is left untouched.
bool SceneManager::LoadSceneNow(const std::string& name) {
    std::vector<std::unique_ptr<GameObject>> roots;
    std::map<std::string, Ref<GameObject>> ids;
    LoadErrors errors;
    if (!BuildSceneFile(engine_.config().contentDir, name, roots, ids, errors)) {
        errors.Report();
        lastErrors_ = errors.messages();
        return false;
    }
    return Activate(name, std::move(roots), std::move(ids));
}

bool SceneManager::Activate(const std::string& name, std::vector<std::unique_ptr<GameObject>> roots,
                            std::map<std::string, Ref<GameObject>> ids) {
    lastErrors_.clear();
    const auto& list = sceneList();
    auto at = std::find(list.begin(), list.end(), name);
    // A scene outside the list gets -1; a name listed twice gets the index of its first entry.
    const int index = at == list.end() ? -1 : static_cast<int>(at - list.begin());
    sceneLoaded_ = false;
    Scene& scene = engine_.ResetActiveScene(name, index);
    // The ids are in place before the roots are added, so code that runs while they attach can
    // already look objects up.
    scene.SetIds(std::move(ids));
    for (auto& root : roots) engine_.AddRoot(std::move(root), &scene);
    // Index loop: a hook may make another service, which is then told in turn.
    for (size_t i = 0; i < engine_.services().size(); ++i) engine_.services()[i]->OnSceneLoaded();
    // Set only after the last service has been told, so it stays false during their OnSceneLoaded
    // calls.
    sceneLoaded_ = true;
    Log::Info("scene \"{}\" loaded", name);
    return true;
}

std::string SceneManager::activeSceneName() const {
    return engine_.activeScene().name();
}

int SceneManager::activeSceneBuildIndex() const {
    return engine_.activeScene().buildIndex();
}

void SceneManager::RunPhase(FramePhase phase, double) {
    if (phase != FramePhase::EndOfFrame) return;
    if (pending_) {
        // Cleared before loading, so a LoadScene call made from a hook during this load stays
        // pending for the next end of frame.
        pending_ = false;
        LoadSceneNow(pendingName_);
    }
    // Background loads: the frame after the request the scene is read, built and checked while the current
    // one goes on (progress stops at 0.9); it replaces the current one at the end of the first frame in which
    // activation is allowed.
    for (size_t i = 0; i < async_.size();) {
        AsyncLoad& load = async_[i];
        SceneLoadOperation& op = *load.op;
        // Progress doubles as the state: below 0.9 nothing has been built, at 0.9 the built scene
        // waits for activation. The comparison is exact because the same float constant is stored
        // below.
        if (op.progress_ < 0.9f) {
            LoadErrors errors;
            if (!BuildSceneFile(engine_.config().contentDir, load.name, load.roots, load.ids, errors)) {
                errors.Report();
                lastErrors_ = errors.messages();
                op.failed_ = true;
                op.done_ = true;
                // The next entry moves into this position, so the index stays where it is.
                async_.erase(async_.begin() + static_cast<std::ptrdiff_t>(i));
                continue;
            }
            op.progress_ = 0.9f;
            // Moving on here means that a scene is activated at the earliest in the phase after
            // the one that built it.
            ++i;
            continue;
        }
        if (!op.allowSceneActivation) {
            ++i;
            continue;
        }
        // Taken out of the queue before activation, because a hook may call LoadSceneAsync, and
        // growing the vector would invalidate the load reference. The operation itself stays alive
        // through the pointer held in taken. If several loads are ready, they are activated in
        // queue order and the last one remains.
        AsyncLoad taken = std::move(load);
        async_.erase(async_.begin() + static_cast<std::ptrdiff_t>(i));
        Activate(taken.name, std::move(taken.roots), std::move(taken.ids));
        op.progress_ = 1.0f;
        op.done_ = true;
    }
}

}  // namespace platform
