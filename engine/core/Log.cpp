/*
 * Routes each message either to the active LogCapture or to stderr, never to both. Captures form a
 * stack through previous_: a new one takes over and its destructor hands the place back, so they
 * must end in the reverse order of their creation.
 */
#include "engine/core/Log.h"

#include <cstdio>

#include "engine/core/Object.h"

namespace engine {
namespace {
LogLevel minimumLevel = LogLevel::Info;
LogCapture* activeCapture = nullptr;
}  // namespace

std::string_view LogLevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
    }
    // Reached only by a value outside the enumerators.
    return "info";
}

void Log::Info(std::string_view message, const Object* context) { Write(LogLevel::Info, message, context); }
void Log::Warning(std::string_view message, const Object* context) { Write(LogLevel::Warning, message, context); }
void Log::Error(std::string_view message, const Object* context) { Write(LogLevel::Error, message, context); }

void Log::Write(LogLevel level, std::string_view message, const Object* context) {
    // The minimum level applies to stderr alone; a capture receives every level.
    if (!activeCapture && level < minimumLevel) return;  // dropped before anything is formatted
    // The name is taken as text now, so a captured entry does not depend on the object living on.
    std::string contextName = context ? context->DebugName() : std::string();
    if (activeCapture) {
        activeCapture->entries_.push_back({level, std::string(message), contextName});
        return;
    }
    // The precision bounds the read, as a string_view need not end in a null; the level names are
    // literals, so theirs do.
    if (contextName.empty())
        std::fprintf(stderr, "[%s] %.*s\n", LogLevelName(level).data(), static_cast<int>(message.size()),
                     message.data());
    else
        std::fprintf(stderr, "[%s] %.*s (%s)\n", LogLevelName(level).data(), static_cast<int>(message.size()),
                     message.data(), contextName.c_str());
}

void Log::SetMinimumLevel(LogLevel level) { minimumLevel = level; }
LogLevel Log::MinimumLevel() { return minimumLevel; }

LogCapture::LogCapture() : previous_(activeCapture) { activeCapture = this; }
LogCapture::~LogCapture() { activeCapture = previous_; }

bool LogCapture::Contains(std::string_view fragment) const {
    for (const auto& e : entries_)
        if (e.message.find(fragment) != std::string::npos) return true;
    return false;
}

// Both conditions must hold for the same entry.
bool LogCapture::Contains(LogLevel level, std::string_view fragment) const {
    for (const auto& e : entries_)
        if (e.level == level && e.message.find(fragment) != std::string::npos) return true;
    return false;
}

}  // namespace engine
