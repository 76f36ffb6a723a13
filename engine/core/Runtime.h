#pragma once
#include <filesystem>
#include <memory>
#include <span>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/core/Layers.h"
#include "engine/core/Ref.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/Time.h"

namespace engine {

class Component;
class SceneObject;
class SceneManager;

// The running engine: time, scenes, layer names, routines, the per-frame component lists and the
// systems. One runtime is current at a time; Runtime::Current() reaches it.
class Runtime {
public:
    // Runs every module's setup (see AddModuleSetup); throws ContentError when the content
    // folder's settings are broken.
    explicit Runtime(std::filesystem::path contentRoot = {});
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    static Runtime* Current();

    // Runs one frame that lasted `unscaledDeltaTime` real seconds.
    void Frame(float unscaledDeltaTime);

    TimeState& Clock() { return clock_; }
    RoutineScheduler& Routines() { return routines_; }
    SceneManager& Scenes() { return *scenes_; }
    const std::filesystem::path& ContentRoot() const { return contentRoot_; }
    // Runs the module setups again for the new folder; throws ContentError like the constructor.
    void SetContentRoot(std::filesystem::path root);
    Layers& LayerNames() { return layers_; }
    const Layers& LayerNames() const { return layers_; }

    // Work an engine module does on every new runtime and again when its content root changes
    // (the content module gives it a scene source; physics names the layers). Modules add
    // theirs while the program starts.
    using ModuleSetup = void (*)(Runtime&);
    static void AddModuleSetup(ModuleSetup setup);
    // Where the preference store, analytics log and other per-user files are kept.
    const std::filesystem::path& DataDirectory() const { return dataDirectory_; }
    void SetDataDirectory(std::filesystem::path dir) { dataDirectory_ = std::move(dir); }

    int targetFrameRate = -1;
    bool quitRequested = false;

    // The system of type T, created (with this runtime) on first use.
    template <class T>
    T& GetSystem() {
        static_assert(
            requires { static_cast<int>(T::kFrameOrder); },
            "an engine system declares its place in the frame: static constexpr int kFrameOrder");
        if (T* found = FindSystem<T>()) return *found;
        auto system = std::make_unique<T>(*this);
        T* raw = system.get();
        systems_.push_back({&typeid(T), std::move(system)});
        AddToFrame(*raw, typeid(T), T::kFrameOrder);
        return *raw;
    }
    template <class T>
    T* FindSystem() const {
        for (const auto& s : systems_)
            if (*s.type == typeid(T)) return static_cast<T*>(s.system.get());
        return nullptr;
    }

    // The systems' types in the order each frame step runs them (see EngineSystem).
    std::vector<const std::type_info*> SystemsInFrameOrder() const;

    size_t PassCount(int hookBit) const;
    size_t PendingStartCount() const;

private:
    friend class Component;
    friend class SceneObject;
    friend class Transform;
    friend class SceneManager;
    friend class Scene;
    friend void Destroy(Object*, float);

    void RunModuleSetups();
    void AddToFrame(EngineSystem& system, const std::type_info& type, int order);
    template <class Fn>
    void RunSystems(Fn hook);
    void RunStarts();
    template <class Fn>
    void RunPass(int pass, Fn hook);
    void CompactPass(int pass);

    // Lifecycle plumbing used by objects and components.
    void Activate(SceneObject& root);
    void Activate(std::span<SceneObject* const> roots);
    void MarkActive(SceneObject& object);
    void Deactivate(SceneObject& object);
    void ActivateComponent(Component& c);
    void EnableComponent(Component& c);
    void DisableComponent(Component& c);
    void Unlist(Component& c);
    void QueueDestroy(Object& object);
    void FlushDestroys();
    void DestroyObjectNow(SceneObject& object);
    void DestroyComponentNow(Component& c);
    void CollectSubtree(SceneObject& root, std::vector<SceneObject*>& out);

    struct SystemEntry {
        const std::type_info* type;
        std::unique_ptr<EngineSystem> system;
    };
    struct DelayedDestroy {
        Ref<Object> target;
        double time;
    };

    std::filesystem::path contentRoot_;
    std::filesystem::path dataDirectory_;
    Layers layers_;
    TimeState clock_;
    RoutineScheduler routines_;
    std::unique_ptr<SceneManager> scenes_;
    struct FrameEntry {
        int order;
        const std::type_info* type;
        EngineSystem* system;
    };
    static constexpr size_t kNoSystemRunning = static_cast<size_t>(-1);

    std::vector<SystemEntry> systems_;         // in the order created; destroyed newest first
    std::vector<FrameEntry> frame_;            // the same systems by ascending order
    size_t runningSystem_ = kNoSystemRunning;  // index in frame_ of the system a step is running
    std::vector<Component*> passes_[3];
    bool passDirty_[3] = {false, false, false};
    int passDepth_[3] = {0, 0, 0};
    std::vector<Component*> startQueue_;
    std::vector<Ref<Object>> destroyQueue_;
    std::vector<DelayedDestroy> delayedDestroys_;
    std::vector<SceneObject*> scratch_;
    std::vector<SceneObject*> activating_;  // marked active, hooks not run yet (Activate)
    bool shuttingDown_ = false;
};

}  // namespace engine
