#include "engine/storage/PreferenceStore.h"

#include <cerrno>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/storage/AtomicFile.h"
#include "engine/storage/BoundedFile.h"
#include "engine/storage/JsonText.h"

namespace engine {
namespace {

void AppendValue(std::string& out, int value) {
    char digits[16];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    out.append(digits, end);
}

// The shortest text that reads back as the same number, always with a fraction or an exponent
// so that it reads back as a float and not as an int.
void AppendValue(std::string& out, float value) {
    // The fewest significant digits that read back as the same double (libc++ 14, the
    // browser's library, has no floating-point to_chars).
    const double number = static_cast<double>(value);
    char digits[40];
    int length = 0;
    for (int precision = 1; precision <= 17; ++precision) {
        length = std::snprintf(digits, sizeof digits, "%.*g", precision, number);
        if (std::strtod(digits, nullptr) == number) break;
    }
    out.append(digits, static_cast<size_t>(length));
    if (std::string_view(digits, static_cast<size_t>(length)).find_first_of(".e") == std::string_view::npos)
        out.append(".0");
}

void AppendValue(std::string& out, const std::string& value) { AppendJsonString(out, value); }

std::string TimeStamp() {
    std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &utc);
    return text;
}

// Reads the whole preference file into `text`. False when there is no file; any other failure
// to read it (not a regular file, larger than the limit, a read error) is a StorageError, so
// that a file that exists is never taken for an empty store and overwritten.
bool ReadPreferenceFile(const std::filesystem::path& path, std::string& text) {
    std::string error;
    bool missing = false;
    std::FILE* file = OpenBoundedFile(path, PreferenceStore::kMaxFileBytes, error, &missing);
    if (!file) {
        if (missing) return false;
        throw StorageError("Cannot read the preference file: " + error);
    }
    char buffer[4096];
    while (size_t n = std::fread(buffer, 1, sizeof buffer, file)) {
        text.append(buffer, n);
        if (text.size() > PreferenceStore::kMaxFileBytes) {
            std::fclose(file);
            throw StorageError("Cannot read the preference file: " + path.string() + " grew beyond " +
                               ByteSize(PreferenceStore::kMaxFileBytes) + " while it was read");
        }
    }
    const bool failed = std::ferror(file) != 0;
    const int readError = errno;
    std::fclose(file);
    if (failed)
        throw StorageError("Cannot read the preference file " + path.string() + ": " + std::strerror(readError));
    return true;
}

std::filesystem::path FileIn(const std::filesystem::path& folder) {
    if (folder.empty()) throw StorageError("No data folder is set for the preference store");
    return folder / PreferenceStore::kFileName;
}
}  // namespace

PreferenceStore::PreferenceStore(Runtime& runtime)
    : folder_(runtime.DataDirectory()), file_(FileIn(folder_)), writer_(file_) {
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
    // is still whole, so the leftover goes. Creating it anew is the start-up check that the
    // folder can be written: the lock file may be left from an earlier run.
    std::filesystem::path temporary = file_;
    temporary += kTemporarySuffix;
    std::filesystem::remove(temporary, ec);
    int probeFd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (probeFd < 0) {
        int error = errno;
        ::close(lockFd_);
        lockFd_ = -1;
        throw StorageError("Cannot write to the data folder " + folder_.string() + ": " + std::strerror(error));
    }
    ::close(probeFd);
    ::unlink(temporary.c_str());
    try {
        Load();
    } catch (...) {
        ::close(lockFd_);
        lockFd_ = -1;
        throw;
    }
}

// Nothing may leave a destructor: if the last changes cannot be handed to the writer (out of
// memory, a thread error), they are lost with an error line, and the lock is released all the same.
PreferenceStore::~PreferenceStore() {
    try {
        Flush();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "[error] The last preference changes were not saved: %s\n", e.what());
    } catch (...) {
        std::fprintf(stderr, "[error] The last preference changes were not saved\n");
    }
    if (lockFd_ >= 0) ::close(lockFd_);
}

PreferenceStore& PreferenceStore::Get() {
    Runtime* runtime = Runtime::Current();
    if (!runtime) throw StorageError("The preference store needs a running engine");
    return runtime->GetSystem<PreferenceStore>();
}

void PreferenceStore::Load() {
    std::string text;
    if (!ReadPreferenceFile(file_, text)) return;
    nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        MoveAside(j.is_discarded() ? "it is not valid JSON" : "it is not a JSON object");
        return;
    }
    std::map<std::string, Value, std::less<>> loaded;
    for (auto& [key, value] : j.items()) {
        if (value.is_number_integer()) {
            // An int beyond range loses only its own key, as a float beyond range does.
            if (value >= INT32_MIN && value <= INT32_MAX)
                loaded.emplace(key, value.get<int>());
            else
                Log::Warning("The preference '" + key + "' in " + file_.string() + " is beyond the range of an int (" +
                             value.dump() + "); it is dropped");
        } else if (value.is_number_float()) {
            // A number beyond float range loses only its own key, not the whole file.
            float number = value.get<float>();
            if (std::isfinite(number))
                loaded.emplace(key, number);
            else
                Log::Warning("The preference '" + key + "' in " + file_.string() + " is too large for a float (" +
                             value.dump() + "); it is dropped");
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
void PreferenceStore::SetFloat(std::string_view key, float value) {
    // JSON has no NaN or infinity: such a value could not be read back.
    if (!std::isfinite(value))
        throw std::invalid_argument("SetFloat(\"" + std::string(key) + "\"): the value must be a finite number");
    Set(key, value);
}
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

void PreferenceStore::Flush() {
    if (dirty_) Write();
    WaitForWriter();
}

void PreferenceStore::WaitForWriter() {
    writer_.Wait();
    TakeWriteResult();
}

void PreferenceStore::EndFrame() {
    TakeWriteResult();
    if (dirty_) Write();
}

void PreferenceStore::Write() {
    // Written by hand into the reused text (keys in order, two-space indent), so that a save
    // in play allocates nothing once the text has room.
    text_.assign(values_.empty() ? "{" : "{\n");
    bool first = true;
    for (const auto& [key, value] : values_) {
        if (!first) text_.append(",\n");
        first = false;
        text_.append("  ");
        AppendJsonString(text_, key);
        text_.append(": ");
        std::visit([&](const auto& v) { AppendValue(text_, v); }, value);
    }
    text_.append(values_.empty() ? "}\n" : "\n}\n");
    dirty_ = false;
    writer_.Write(text_);
}

void PreferenceStore::TakeWriteResult() {
    std::optional<AtomicWriteResult> result = writer_.TakeResult();
    if (!result || result->durable) {
        if (result) failureReported_ = flushFailureReported_ = false;
        return;
    }
    // A failure that goes on (a full disk fails at one step or another) is reported once, until
    // a write succeeds again.
    if (result->replaced) {
        if (!flushFailureReported_)
            Log::Warning("Preferences saved, but they may not survive a power cut: " + result->error);
        flushFailureReported_ = true;
        return;
    }
    // Kept dirty: the next frame tries again.
    dirty_ = true;
    if (!failureReported_) Log::Error("Preferences not saved: " + result->error);
    failureReported_ = true;
}

}  // namespace engine
