/*
 * Gives engine tests a throwaway folder and a runtime driven by hand. A test builds scenes from
 * JSON text, advances the clock in fixed steps, then reads back objects, log entries or files. The
 * runtime writes below a folder that outlives it, so what one runtime saved is there for the next
 * after a restart.
 */
#include "tests/support/HeadlessFixture.h"

#include <atomic>
#include <cstdio>
#include <fstream>
#include <random>
#include <sstream>

#include <unistd.h>

#include "engine/assets/ContentError.h"
#include "engine/physics/PhysicsWorld.h"

namespace testing_support {

TempDir::TempDir() {
    static std::atomic<int> counter{0};
    std::random_device rd;
    // The process id separates test programs running side by side, and the counter separates
    // folders made within one process.
    path_ = std::filesystem::temp_directory_path() / ("element-run-test-" + std::to_string(::getpid()) + "-" +
                                                      std::to_string(counter++) + "-" + std::to_string(rd()));
    std::filesystem::create_directories(path_);
}

TempDir::~TempDir() {
    // The error_code overload reports failure without throwing; an exception leaving a destructor
    // would end the test program.
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

std::filesystem::path TempDir::Write(const std::string& relative, std::string_view text) const {
    std::filesystem::path file = path_ / relative;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary);
    out << text;
    return file;
}

std::string ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

HeadlessFixture::HeadlessFixture()
    : contentRoot_(ELEMENT_RUN_CONTENT_DIR), runtime_(std::make_unique<engine::Runtime>(contentRoot_)) {
    runtime_->SetDataDirectory(dataDir.Path());
    runtime_->GetSystem<engine::PhysicsWorld>();  // made before the first scene, as start-up does
}

HeadlessFixture::~HeadlessFixture() {
    // Destroying the runtime first lets messages logged during its teardown reach the capture,
    // while the data folder still exists.
    runtime_.reset();
    // A failing test shows what the engine logged, which the capture kept off the terminal.
    if (HasFailure())
        for (const engine::LogEntry& e : log.Entries())
            std::fprintf(stderr, "  [%s] %s%s%s\n", engine::LogLevelName(e.level).data(), e.message.c_str(),
                         e.context.empty() ? "" : " @ ", e.context.c_str());
}

void HeadlessFixture::RestartRuntime() {
    // Without this reset the assignment below would construct the new runtime while the old one
    // was still alive.
    runtime_.reset();
    runtime_ = std::make_unique<engine::Runtime>(contentRoot_);
    runtime_->SetDataDirectory(dataDir.Path());
    runtime_->GetSystem<engine::PhysicsWorld>();
}

void HeadlessFixture::SetContentRoot(const std::filesystem::path& root) {
    contentRoot_ = root;
    runtime_->SetContentRoot(root);
}

engine::Scene& HeadlessFixture::LoadScene(const std::string& json, const std::string& label) {
    try {
        return Scenes().LoadSceneFromTextNow(json, label, engine::LoadSceneMode::Additive);
    } catch (const engine::ContentError& e) {
        ADD_FAILURE() << "content error: " << e.what();
        // There is no scene to return a reference to, so the recorded failure is followed by a
        // rethrow that ends the test.
        throw;
    }
}

std::string HeadlessFixture::ContentErrorOf(const std::string& json, const std::string& label) {
    try {
        Scenes().LoadSceneFromTextNow(json, label, engine::LoadSceneMode::Additive);
    } catch (const engine::ContentError& e) {
        return e.what();
    }
    ADD_FAILURE() << label << " loaded";
    return "";
}

void HeadlessFixture::Step(int frames, float dt) {
    for (int i = 0; i < frames; ++i) runtime_->Frame(dt);
}

void HeadlessFixture::StepSeconds(float seconds, float dt) {
    // The small slack absorbs rounding: a 1-second wait whose clock reads 0.9999995 is finished,
    // not given one more frame. The clock must advance with each frame or the loop never ends.
    double until = runtime_->Clock().unscaledTime + seconds - 1e-6;
    while (runtime_->Clock().unscaledTime < until) runtime_->Frame(dt);
}

std::vector<std::string> HeadlessFixture::AnalyticsLines() const {
    std::vector<std::string> lines;
    std::ifstream in(dataDir.Path() / "analytics.jsonl");
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) lines.push_back(line);
    return lines;
}

}  // namespace testing_support
