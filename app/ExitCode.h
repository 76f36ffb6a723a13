#pragma once

// element-run's exit codes besides 0 (success).
constexpr int kExitBadArguments = 2;
constexpr int kExitContentError = 3;
constexpr int kExitNoWindow = 4;
constexpr int kExitStorageError = 5;
