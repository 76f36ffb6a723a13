#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <variant>

#include "engine/core/EngineSystem.h"
#include "engine/storage/FileWriter.h"
#include "engine/storage/StorageError.h"

namespace engine {

class Runtime;

// Key-value preferences kept in "prefs.json" in the runtime's data directory. Changes are
// handed to the writer at the end of the frame in which they happen (several changes, one
// write); Save() hands them over at once. Writes run on a writer thread of the store's own
// (FileWriter), so that no frame waits for the disk: they land in order, and a newer write
// replaces an older one that has not started. Their failures are reported at the end of a later
// frame, or by Flush(), which waits for the writer; the store's closing waits for it too. Every
// write replaces the file atomically. A missing file is an empty store; a file that is not a
// valid store is moved aside (with a warning) and the store starts empty; a file that exists but
// cannot be read (or is not a regular file, or is larger than kMaxFileBytes) throws
// StorageError. While a store is open its folder is locked: a second store on the same folder,
// in this process or another, throws StorageError, as does a folder that cannot be written.
// Values are typed: GetInt of a key that holds a float or a string gives the default.
class PreferenceStore : public EngineSystem {
public:
    static constexpr int kFrameOrder = 100;  // see EngineSystem
    static constexpr std::string_view kFileName = "prefs.json";
    static constexpr std::string_view kLockFileName = "prefs.lock";
    // The largest preference file read: far above what the game stores (a few hundred bytes).
    static constexpr std::uint64_t kMaxFileBytes = 4u << 20;

    explicit PreferenceStore(Runtime& runtime);
    ~PreferenceStore() override;
    PreferenceStore(const PreferenceStore&) = delete;
    PreferenceStore& operator=(const PreferenceStore&) = delete;

    // The store of the current runtime.
    static PreferenceStore& Get();

    int GetInt(std::string_view key, int defaultValue = 0) const;
    void SetInt(std::string_view key, int value);
    float GetFloat(std::string_view key, float defaultValue = 0) const;
    // Throws std::invalid_argument for NaN or an infinity; nothing is stored then.
    void SetFloat(std::string_view key, float value);
    std::string GetString(std::string_view key, std::string_view defaultValue = "") const;
    void SetString(std::string_view key, std::string_view value);
    bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);
    void DeleteAll();

    // Hands the store to the writer now, without waiting for the disk.
    void Save();
    // Hands over changes that wait, then waits for the writer (WaitForWriter): for the end of
    // the program, when the write must be done before it goes.
    void Flush();
    // Waits until the writer has written what it was handed, and reports the outcome; changes
    // that wait for the end of the frame stay waiting.
    void WaitForWriter();
    // True while changes wait for the end of the frame (or for a retry after a failed write),
    // or for the writer.
    bool HasUnsavedChanges() const { return dirty_ || writer_.Busy(); }
    const std::filesystem::path& FilePath() const { return file_; }

    void EndFrame() override;

private:
    using Value = std::variant<int, float, std::string>;

    void Set(std::string_view key, Value value);
    void Load();
    void MoveAside(std::string_view reason);
    void Write();
    // Reports the outcome of the writer's latest finished write; a failed one is tried again.
    void TakeWriteResult();

    std::filesystem::path folder_;
    std::filesystem::path file_;
    std::map<std::string, Value, std::less<>> values_;
    std::string text_;  // the text being made for the writer; its room is reused by the next write
    int lockFd_ = -1;
    bool dirty_ = false;
    FileWriter writer_;
    // Set once a failed write (or a write whose flush failed) has been logged; cleared by a
    // write that succeeds.
    bool failureReported_ = false;
    bool flushFailureReported_ = false;
};

}  // namespace engine
