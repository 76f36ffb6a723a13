#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/SceneSource.h"

namespace engine {

class Runtime;
class Scene;
class SceneObject;

enum class LoadSceneMode { Single, Additive };

// A scene load or unload in flight. It completes on a later frame than the one that asked for
// it, never inside the call; routines can co_await it.
class AsyncOperation {
public:
    bool IsDone() const { return done_; }
    bool Succeeded() const { return done_ && error_.empty(); }
    float Progress() const { return done_ ? 1.0f : 0.0f; }
    const std::string& Error() const { return error_; }
    // The loaded scene, once a load has succeeded (null after it is unloaded again).
    Scene* GetScene() const;
    Event<AsyncOperation&> Completed;

private:
    friend class SceneManager;
    bool done_ = false;
    std::string error_;
    int sceneHandle_ = 0;
};

// Loaded scenes by position (0 = the first loaded, the main scene), the active scene, the build
// list, and asynchronous additive and single-mode loads and unloads.
class SceneManager {
public:
    explicit SceneManager(Runtime& runtime);
    ~SceneManager();

    static SceneManager& Get();  // the current runtime's

    // Where scenes and the build list come from; the content module gives one to every runtime.
    void SetSource(std::unique_ptr<SceneSource> source) { source_ = std::move(source); }

    // Reads the build list from the source; throws ContentError.
    void LoadBuildList();
    int SceneCountInBuildSettings() const { return static_cast<int>(build_.size()); }
    // The scene's path in the content folder; empty when no scene has this build index.
    const std::string& ScenePathByBuildIndex(int buildIndex) const;
    // -1 when the path is not in the build list.
    int BuildIndexOf(const std::string& path) const;

    int SceneCount() const { return static_cast<int>(scenes_.size()); }
    Scene& GetSceneAt(int index) const { return *scenes_.at(static_cast<size_t>(index)); }
    Scene* ActiveScene() const;
    bool SetActiveScene(Scene& scene);
    Scene* FindByHandle(int handle) const;
    Scene* FindByBuildIndex(int buildIndex) const;

    std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex, LoadSceneMode mode = LoadSceneMode::Single);
    // A path in the content folder ("scenes/demo.json").
    std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& path, LoadSceneMode mode = LoadSceneMode::Single);
    // Scene text given directly (tests); `label` names it in messages.
    std::shared_ptr<AsyncOperation> LoadSceneFromTextAsync(std::string text, std::string label,
                                                           LoadSceneMode mode = LoadSceneMode::Additive);
    // Unloads the first loaded scene with this build index.
    std::shared_ptr<AsyncOperation> UnloadSceneAsync(int buildIndex);
    std::shared_ptr<AsyncOperation> UnloadSceneAsync(Scene& scene);

    // Loads at once, before the first frame (start-up); throws ContentError.
    Scene& LoadSceneNow(int buildIndex, LoadSceneMode mode = LoadSceneMode::Single);
    Scene& LoadSceneNow(const std::string& path, LoadSceneMode mode = LoadSceneMode::Single);
    Scene& LoadSceneFromTextNow(const std::string& text, const std::string& label,
                                LoadSceneMode mode = LoadSceneMode::Additive);

    Event<Scene&> SceneLoaded;
    Event<Scene&> SceneUnloaded;
    // A queued load whose content is broken, with the content error's message (file, object and
    // field), raised after its operation completed with that error.
    Event<const std::string&> LoadFailed;

    // Objects kept across single-mode loads live here.
    Scene& Survivors() { return *survivors_; }
    // A scene that never wakes, where copies are assembled before they are placed.
    Scene& Staging() { return *staging_; }

    // Engine plumbing.
    void ApplyCompleted();
    void UnloadEverything();
    void MoveToSurvivors(SceneObject& root);
    template <class Fn>
    void ForEachLiveScene(Fn&& fn) {
        for (size_t i = 0; i < scenes_.size(); ++i) fn(*scenes_[i]);
        fn(*survivors_);
    }

private:
    enum class OpKind { Load, Unload };
    struct PendingOp {
        OpKind kind;
        LoadSceneMode mode;
        int buildIndex;
        std::string path;
        std::string text;  // scene text given directly; empty for files
        int sceneHandle;
        uint64_t requestFrame;
        std::shared_ptr<AsyncOperation> operation;
    };

    std::shared_ptr<AsyncOperation> Queue(PendingOp op);
    std::unique_ptr<Scene> BuildScene(const std::string& path, int buildIndex, const std::string* text);
    Scene& Place(std::unique_ptr<Scene> scene, LoadSceneMode mode);
    void Unload(Scene& scene);
    void Complete(AsyncOperation& op, std::string error, int handle);

    Runtime& runtime_;
    std::unique_ptr<SceneSource> source_;
    std::vector<std::string> build_;
    std::vector<std::unique_ptr<Scene>> scenes_;
    std::unique_ptr<Scene> survivors_;
    std::unique_ptr<Scene> staging_;
    int activeHandle_ = 0;
    std::vector<PendingOp> pending_;
};

}  // namespace engine
