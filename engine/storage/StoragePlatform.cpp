/*
 * Keeps the settings in a function-local static, so they exist with their defaults from the first
 * use.
 */
#include "engine/storage/StoragePlatform.h"

namespace engine {
namespace {
StoragePlatform& Told() {
    static StoragePlatform platform;
    return platform;
}
}  // namespace

void SetStoragePlatform(const StoragePlatform& platform) { Told() = platform; }

const StoragePlatform& CurrentStoragePlatform() { return Told(); }

}  // namespace engine
