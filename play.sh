#!/usr/bin/env bash
# Set up the machine if needed, build the game optimised and play it.
# All arguments go to element-run (try ./play.sh --help).
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/scripts/setup.sh"

er_build "$ER_ROOT/build/release" -DCMAKE_BUILD_TYPE=Release \
  -DELEMENT_RUN_TESTS=OFF -DELEMENT_RUN_BENCH=OFF -- element-run
exec "$ER_ROOT/build/release/element-run" "$@"
