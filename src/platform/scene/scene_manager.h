#pragma once

#include "platform/scene/engine_service.h"
#include "platform/scene/game_object.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace platform {

class Engine;

// The background load of a scene by index. Its activation waits for allowSceneActivation; progress stops at
// 0.9 while it is held, as players of such loading bars expect.
class SceneLoadOperation {
  public:
    bool allowSceneActivation = false;
    float progress() const { return progress_; }
    bool isDone() const { return done_; }
    int buildIndex() const { return buildIndex_; }
    bool failed() const { return failed_; }

  private:
    friend class SceneManager;
    int buildIndex_ = -1;
    float progress_ = 0;
    bool done_ = false;
    bool failed_ = false;
};

// Loads scenes from content/scenes/<name>.json; the scene list with indices is content/build.json.
// Every load happens at the end of a frame: everything not marked to survive is destroyed first, then the new
// scene's objects are made in file order. Bad content is reported (file, JSON path, what) and the scene is
// not entered: the current one stays.
class SceneManager : public EngineService {
  public:
    explicit SceneManager(Engine& engine);
    ~SceneManager() override;

    static SceneManager& Current();

    // At the end of this frame.
    void LoadScene(const std::string& name);
    void LoadScene(int buildIndex);
    // True from a LoadScene until the frame's end has carried it out. A later LoadScene in the same frame
    // replaces the name, so a caller that must not overrule a choice already made (a menu press) asks first.
    bool loadPending() const { return pending_; }
    // In the background; the switch happens at the end of the first frame in which activation is allowed and
    // the scene is ready.
    std::shared_ptr<SceneLoadOperation> LoadSceneAsync(int buildIndex);
    // Now, outside the frame (start-up, tests). False when the scene could not be loaded (errors are logged).
    bool LoadSceneNow(const std::string& name);

    std::string activeSceneName() const;
    int activeSceneBuildIndex() const;
    // The scene list; empty with an error logged when content/build.json is missing or bad.
    const std::vector<std::string>& sceneList();
    int sceneCount() { return static_cast<int>(sceneList().size()); }
    // True once the active scene's objects are made and every service has heard of it. A service made later
    // (navigation, by the first walker a spawner makes) reads this to catch up on the scene it missed.
    bool sceneLoaded() const { return sceneLoaded_; }
    // Errors of the last failed load, for `gridlock play` to show.
    const std::vector<std::string>& lastErrors() const { return lastErrors_; }

    void RunPhase(FramePhase phase, double dt) override;

  private:
    Engine& engine_;
    std::string pendingName_;
    bool pending_ = false;
    struct AsyncLoad {
        std::shared_ptr<SceneLoadOperation> op;
        std::string name;
        std::vector<std::unique_ptr<GameObject>> roots;  // built, detached, waiting for activation
        std::map<std::string, Ref<GameObject>> ids;
    };
    bool Activate(const std::string& name, std::vector<std::unique_ptr<GameObject>> roots,
                  std::map<std::string, Ref<GameObject>> ids);
    std::vector<AsyncLoad> async_;
    std::vector<std::string> list_;
    bool listRead_ = false;
    bool sceneLoaded_ = false;
    std::vector<std::string> lastErrors_;
};

}  // namespace platform
