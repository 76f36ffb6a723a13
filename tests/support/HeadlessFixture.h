#pragma once
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"

namespace testing_support {

// A fresh temporary folder, removed with its contents when the owner goes.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& Path() const { return path_; }
    // Writes a file below the folder (creating folders) and returns its path.
    std::filesystem::path Write(const std::string& relative, std::string_view text) const;

private:
    std::filesystem::path path_;
};

// The whole of a file, byte for byte; empty when it cannot be read.
std::string ReadFile(const std::filesystem::path& file);

// Runs the engine headless: build scenes from JSON text or files, step frames with a chosen
// frame time, read state back. Log lines are captured in `log`.
class HeadlessFixture : public ::testing::Test {
protected:
    HeadlessFixture();
    ~HeadlessFixture() override;

    engine::Runtime& Runtime() { return *runtime_; }
    engine::SceneManager& Scenes() { return runtime_->Scenes(); }
    // Replaces the runtime with a new one (a restart of the game); content root is kept.
    void RestartRuntime();
    void SetContentRoot(const std::filesystem::path& root);

    // Builds a scene from JSON text at once (additively); fails the test on a content error.
    engine::Scene& LoadScene(const std::string& json, const std::string& label = "test.json");
    // Builds a scene from JSON text that must be refused: the content error's message, or ""
    // with the test failed when the scene loads.
    std::string ContentErrorOf(const std::string& json, const std::string& label);
    // Runs frames of `dt` seconds.
    void Step(int frames = 1, float dt = 1.0f / 60.0f);
    // Runs frames of `dt` until at least `seconds` have passed.
    void StepSeconds(float seconds, float dt = 1.0f / 60.0f);

    engine::SceneObject* Find(std::string_view name) const { return engine::SceneObject::Find(name); }
    template <class T>
    T* FindComponent(std::string_view objectName) const {
        engine::SceneObject* o = Find(objectName);
        return o ? o->GetComponent<T>() : nullptr;
    }

    // One line per analytics event in the data directory, oldest first.
    std::vector<std::string> AnalyticsLines() const;

    engine::LogCapture log;
    // The runtime's data directory, fresh for every test and kept across RestartRuntime().
    TempDir dataDir;

private:
    std::filesystem::path contentRoot_;
    std::unique_ptr<engine::Runtime> runtime_;
};

}  // namespace testing_support
