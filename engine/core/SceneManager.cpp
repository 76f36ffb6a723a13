/*
 * Loads, places and unloads scenes, at once or through a queue. Asynchronous requests wait in the
 * pending list until ApplyCompleted runs them on a later frame, and failures are reported through
 * their operation. The immediate loads share the same two steps, BuildScene and then Place, but
 * let ContentError reach the caller. The survivors and staging scenes are held apart from the
 * loaded list, so lookups and single-mode loads pass them by.
 */
#include "engine/core/SceneManager.h"

#include <algorithm>

#include "engine/core/ContentError.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"

namespace engine {

// Looks the scene up afresh on each call rather than keeping a pointer, so an unloaded scene gives
// null. The handle stays 0 for unloads, failures and unfinished work.
Scene* AsyncOperation::GetScene() const {
    Runtime* r = Runtime::Current();
    return r && sceneHandle_ ? r->Scenes().FindByHandle(sceneHandle_) : nullptr;
}

SceneManager::SceneManager(Runtime& runtime)
    : runtime_(runtime),
      survivors_(std::make_unique<Scene>("DontDestroyOnLoad", -1)),
      staging_(std::make_unique<Scene>("Staging", -1)) {
    // Live from the start, so active objects moved here stay active; staging is left not live.
    survivors_->live_ = true;
}

SceneManager::~SceneManager() = default;

// Needs a current runtime, since the pointer is dereferenced unchecked.
SceneManager& SceneManager::Get() { return Runtime::Current()->Scenes(); }

// The old list is replaced only once the source has returned, so a throw leaves it as it was.
void SceneManager::LoadBuildList() {
    if (!source_) throw ContentError("build.json: this runtime has no scene source");
    build_ = source_->ReadBuildList();
}

// The reference points into the build list, or to one shared empty string, so copy it before
// LoadBuildList runs again.
const std::string& SceneManager::ScenePathByBuildIndex(int buildIndex) const {
    static const std::string none;
    return buildIndex >= 0 && buildIndex < SceneCountInBuildSettings() ? build_[static_cast<size_t>(buildIndex)] : none;
}

int SceneManager::BuildIndexOf(const std::string& path) const {
    auto it = std::find(build_.begin(), build_.end(), path);
    return it == build_.end() ? -1 : static_cast<int>(it - build_.begin());
}

// Falls back to the first loaded scene when the active one has been unloaded.
Scene* SceneManager::ActiveScene() const {
    if (Scene* s = FindByHandle(activeHandle_)) return s;
    return scenes_.empty() ? nullptr : scenes_.front().get();
}

bool SceneManager::SetActiveScene(Scene& scene) {
    if (!FindByHandle(scene.Handle()) || &scene == survivors_.get()) return false;
    activeHandle_ = scene.Handle();
    return true;
}

Scene* SceneManager::FindByHandle(int handle) const {
    for (const auto& s : scenes_)
        if (s->Handle() == handle) return s.get();
    return nullptr;
}

Scene* SceneManager::FindByBuildIndex(int buildIndex) const {
    for (const auto& s : scenes_)
        if (s->BuildIndex() == buildIndex) return s.get();
    return nullptr;
}

// Fills in the operation and the request frame, which callers pass as placeholders. The frame
// stamp is what holds the request back until a later frame.
std::shared_ptr<AsyncOperation> SceneManager::Queue(PendingOp op) {
    op.operation = std::make_shared<AsyncOperation>();
    op.requestFrame = runtime_.Clock().frameCount;
    pending_.push_back(std::move(op));
    return pending_.back().operation;
}

// A bad index does not throw here: it gives an empty path, which ApplyCompleted turns into a
// failed operation.
std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int buildIndex, LoadSceneMode mode) {
    return Queue({OpKind::Load, mode, buildIndex, ScenePathByBuildIndex(buildIndex), {}, 0, 0, nullptr});
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& path, LoadSceneMode mode) {
    return Queue({OpKind::Load, mode, BuildIndexOf(path), path, {}, 0, 0, nullptr});
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneFromTextAsync(std::string text, std::string label,
                                                                     LoadSceneMode mode) {
    return Queue({OpKind::Load, mode, -1, std::move(label), std::move(text), 0, 0, nullptr});
}

std::shared_ptr<AsyncOperation> SceneManager::UnloadSceneAsync(int buildIndex) {
    Scene* scene = FindByBuildIndex(buildIndex);
    return Queue(
        {OpKind::Unload, LoadSceneMode::Additive, buildIndex, {}, {}, scene ? scene->Handle() : 0, 0, nullptr});
}

// Stores the handle, not the scene's address, so if the scene goes away first the request fails
// cleanly with "not loaded".
std::shared_ptr<AsyncOperation> SceneManager::UnloadSceneAsync(Scene& scene) {
    return Queue(
        {OpKind::Unload, LoadSceneMode::Additive, scene.BuildIndex(), scene.Path(), {}, scene.Handle(), 0, nullptr});
}

Scene& SceneManager::LoadSceneNow(int buildIndex, LoadSceneMode mode) {
    if (buildIndex < 0 || buildIndex >= SceneCountInBuildSettings())
        throw ContentError("build.json: no scene with build index " + std::to_string(buildIndex));
    return Place(BuildScene(ScenePathByBuildIndex(buildIndex), buildIndex, nullptr), mode);
}

Scene& SceneManager::LoadSceneNow(const std::string& path, LoadSceneMode mode) {
    return Place(BuildScene(path, BuildIndexOf(path), nullptr), mode);
}

Scene& SceneManager::LoadSceneFromTextNow(const std::string& text, const std::string& label, LoadSceneMode mode) {
    return Place(BuildScene(label, -1, &text), mode);
}

std::unique_ptr<Scene> SceneManager::BuildScene(const std::string& path, int buildIndex, const std::string* text) {
    if (!source_) throw ContentError(path + ": this runtime has no scene source");
    auto scene = std::make_unique<Scene>(path, buildIndex);
    try {
        source_->Build(*scene, path, text);
    } catch (const ContentError&) {
        // Passed on unchanged, so the path is not put in front of its message a second time.
        throw;
    } catch (const std::exception& e) {
        // Game code run while building (a constructor, OnValidate) failed: the scene is broken.
        throw ContentError(path + ": " + e.what());
    }
    return scene;
}

// Takes a finished scene, so broken content has already thrown before a single-mode load unloads
// anything. Old scenes go newest first.
Scene& SceneManager::Place(std::unique_ptr<Scene> scene, LoadSceneMode mode) {
    if (mode == LoadSceneMode::Single)
        while (!scenes_.empty()) Unload(*scenes_.back());
    Scene& placed = *scene;
    scenes_.push_back(std::move(scene));
    // An additive load into an empty list also becomes the active scene.
    if (mode == LoadSceneMode::Single || scenes_.size() == 1) activeHandle_ = placed.Handle();
    Log::Info("Loaded scene " + std::to_string(placed.BuildIndex()) + " '" + placed.Path() + "'");
    // Must be set before activation, because CreateObject checks it when hooks add objects to this
    // scene.
    placed.live_ = true;
    // A separate list, because hooks run during activation may add or remove roots and so change
    // the scene's own list.
    std::vector<SceneObject*> roots;
    for (SceneObject* root : placed.roots_)
        if (root->ActiveSelf() && !root->IsDestroyPending()) roots.push_back(root);
    runtime_.Activate(roots);
    SceneLoaded.Raise(placed);
    return placed;
}

void SceneManager::Unload(Scene& scene) {
    Log::Info("Unloaded scene " + std::to_string(scene.BuildIndex()) + " '" + scene.Path() + "'");
    while (!scene.roots_.empty()) runtime_.DestroyObjectNow(*scene.roots_.back());
    // Cleared only after the roots are destroyed. Listeners then get an empty scene that can still
    // be found by handle; the erase below frees it, and the reference must not be used afterwards.
    scene.live_ = false;
    SceneUnloaded.Raise(scene);
    auto it = std::find_if(scenes_.begin(), scenes_.end(), [&](const auto& s) { return s.get() == &scene; });
    if (it != scenes_.end()) scenes_.erase(it);
}

// The result is stored before the event is raised, so listeners already see the operation as done,
// with its error or scene.
void SceneManager::Complete(AsyncOperation& op, std::string error, int handle) {
    op.done_ = true;
    op.error_ = std::move(error);
    op.sceneHandle_ = handle;
    op.Completed.Raise(op);
}

void SceneManager::ApplyCompleted() {
    if (pending_.empty()) return;
    const uint64_t frame = runtime_.Clock().frameCount;
    std::vector<PendingOp> ready;
    for (size_t i = 0; i < pending_.size();) {
        // A request made in frame 10 is skipped while the count is 10 and taken at 11. Ready
        // requests are moved out first, in order, so hooks and listeners may queue more while they
        // run.
        if (pending_[i].requestFrame < frame) {
            ready.push_back(std::move(pending_[i]));
            pending_.erase(pending_.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            ++i;
        }
    }
    for (PendingOp& op : ready) {
        if (op.kind == OpKind::Unload) {
            // Asked by build index before that scene had loaded: the load queued ahead of it
            // may have placed it by now.
            Scene* scene = op.sceneHandle ? FindByHandle(op.sceneHandle) : FindByBuildIndex(op.buildIndex);
            if (!scene) {
                std::string what = "Unload failed: scene " + std::to_string(op.buildIndex) + " is not loaded";
                Log::Error(what);
                Complete(*op.operation, what, 0);
                continue;
            }
            Unload(*scene);
            Complete(*op.operation, {}, 0);
            continue;
        }
        if (op.path.empty()) {
            std::string what = "Load failed: no scene with build index " + std::to_string(op.buildIndex);
            Log::Error(what);
            Complete(*op.operation, what, 0);
            continue;
        }
        try {
            // Building comes before placing, so a failed single-mode load leaves the current
            // scenes loaded. The error ends only this request; the remaining ones still run.
            std::unique_ptr<Scene> built = BuildScene(op.path, op.buildIndex, op.text.empty() ? nullptr : &op.text);
            Scene& placed = Place(std::move(built), op.mode);
            Complete(*op.operation, {}, placed.Handle());
        } catch (const ContentError& e) {
            Log::Error(std::string("Load failed: ") + e.what());
            Complete(*op.operation, e.what(), 0);
            LoadFailed.Raise(e.what());
        }
    }
}

// Requests still waiting are dropped without completing. Survivors are destroyed last, so objects
// in ordinary scenes can still reach them while being torn down.
void SceneManager::UnloadEverything() {
    pending_.clear();
    while (!scenes_.empty()) Unload(*scenes_.back());
    while (!survivors_->roots_.empty()) runtime_.DestroyObjectNow(*survivors_->roots_.back());
}

void SceneManager::MoveToSurvivors(SceneObject& root) { survivors_->TakeRoot(root); }

}  // namespace engine
