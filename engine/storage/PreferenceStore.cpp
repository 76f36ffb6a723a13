#include "engine/storage/PreferenceStore.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <fstream>
#include <sstream>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/storage/AtomicFile.h"

namespace engine {
namespace {

std::string TimeStamp() {
    std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &utc);
    return text;
}

}  // namespace

PreferenceStore::PreferenceStore(Runtime& runtime) : folder_(runtime.DataDirectory()) {
    if (folder_.empty()) throw StorageError("No data folder is set for the preference store");
    file_ = folder_ / kFileName;
    std::error_code ec;
    std::filesystem::create_directories(folder_, ec);
    if (ec) throw StorageError("Cannot create the data folder " + folder_.string() + ": " + ec.message());

    // The lock file doubles as the start-up check that the folder can be written.
    std::filesystem::path lockPath = folder_ / kLockFileName;
    lockFd_ = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (lockFd_ < 0)
        throw StorageError("Cannot write to the data folder " + folder_.string() + ": " + std::strerror(errno));
    if (::flock(lockFd_, LOCK_EX | LOCK_NB) != 0) {
        int error = errno;
        ::close(lockFd_);
        lockFd_ = -1;
        if (error == EWOULDBLOCK)
            throw StorageError("The data folder " + folder_.string() +
                               " is in use by another Element Run; close it or choose another data folder");
        throw StorageError("Cannot lock the data folder " + folder_.string() + ": " + std::strerror(error));
    }
    // A temporary file left by a crash before its rename is an unfinished write: the old file
    // is still whole, so the leftover goes.
    std::filesystem::path leftover = file_;
    leftover += kTemporarySuffix;
    std::filesystem::remove(leftover, ec);
    Load();
}

PreferenceStore::~PreferenceStore() {
    if (dirty_) Write();
    if (lockFd_ >= 0) ::close(lockFd_);
}

PreferenceStore& PreferenceStore::Get() {
    Runtime* runtime = Runtime::Current();
    if (!runtime) throw StorageError("The preference store needs a running engine");
    return runtime->GetSystem<PreferenceStore>();
}

void PreferenceStore::Load() {
    std::ifstream in(file_, std::ios::binary);
    if (!in) return;
    std::ostringstream text;
    text << in.rdbuf();
    nlohmann::json j = nlohmann::json::parse(text.str(), nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        MoveAside(j.is_discarded() ? "it is not valid JSON" : "it is not a JSON object");
        return;
    }
    std::map<std::string, Value, std::less<>> loaded;
    for (auto& [key, value] : j.items()) {
        if (value.is_number_integer() && value >= INT32_MIN && value <= INT32_MAX) {
            loaded.emplace(key, value.get<int>());
        } else if (value.is_number_float()) {
            loaded.emplace(key, value.get<float>());
        } else if (value.is_string()) {
            loaded.emplace(key, value.get<std::string>());
        } else {
            MoveAside("the value of '" + key + "' is not an int, a float or a string");
            return;
        }
    }
    values_ = std::move(loaded);
}

void PreferenceStore::MoveAside(std::string_view reason) {
    std::filesystem::path aside;
    std::error_code ec;
    for (int n = 0;; ++n) {
        aside = folder_ / ("prefs.corrupt-" + TimeStamp() + (n ? "-" + std::to_string(n) : "") + ".json");
        if (!std::filesystem::exists(aside, ec)) break;
    }
    std::filesystem::rename(file_, aside, ec);
    if (ec)
        throw StorageError("Cannot move the unreadable preference file " + file_.string() + " aside: " + ec.message());
    Log::Warning("The preference file " + file_.string() + " could not be read (" + std::string(reason) +
                 "); it was moved to " + aside.string() + " and the preferences start empty");
}

int PreferenceStore::GetInt(std::string_view key, int defaultValue) const {
    auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    const int* value = std::get_if<int>(&it->second);
    return value ? *value : defaultValue;
}

float PreferenceStore::GetFloat(std::string_view key, float defaultValue) const {
    auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    const float* value = std::get_if<float>(&it->second);
    return value ? *value : defaultValue;
}

std::string PreferenceStore::GetString(std::string_view key, std::string_view defaultValue) const {
    auto it = values_.find(key);
    if (it == values_.end()) return std::string(defaultValue);
    const std::string* value = std::get_if<std::string>(&it->second);
    return value ? *value : std::string(defaultValue);
}

void PreferenceStore::SetInt(std::string_view key, int value) { Set(key, value); }
void PreferenceStore::SetFloat(std::string_view key, float value) { Set(key, value); }
void PreferenceStore::SetString(std::string_view key, std::string_view value) { Set(key, std::string(value)); }

bool PreferenceStore::HasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

void PreferenceStore::Set(std::string_view key, Value value) {
    auto it = values_.find(key);
    if (it == values_.end()) {
        values_.emplace(std::string(key), std::move(value));
    } else if (it->second != value) {
        it->second = std::move(value);
    } else {
        return;
    }
    dirty_ = true;
}

void PreferenceStore::DeleteKey(std::string_view key) {
    auto it = values_.find(key);
    if (it == values_.end()) return;
    values_.erase(it);
    dirty_ = true;
}

void PreferenceStore::DeleteAll() {
    if (values_.empty()) return;
    values_.clear();
    dirty_ = true;
}

void PreferenceStore::Save() { Write(); }

void PreferenceStore::EndFrame() {
    if (dirty_) Write();
}

void PreferenceStore::Write() {
    nlohmann::json j = nlohmann::json::object();
    for (const auto& [key, value] : values_) std::visit([&](const auto& v) { j[key] = v; }, value);
    std::string error = WriteFileAtomically(file_, j.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n");
    if (error.empty()) {
        dirty_ = false;
        lastWriteError_.clear();
        return;
    }
    // Kept dirty: the next frame tries again. The same failure is reported once.
    dirty_ = true;
    if (error != lastWriteError_) Log::Error("Preferences not saved: " + error);
    lastWriteError_ = std::move(error);
}

}  // namespace engine
