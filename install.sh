#!/usr/bin/env bash
# Set up the machine if needed, build the game optimised and install it.
#   ./install.sh            into ~/.local (element-run in ~/.local/bin, a menu entry, the icon)
#   ./install.sh PREFIX     into PREFIX (e.g. /usr/local, as root), or a folder to package
# The installed tree finds its content from its own location, so it can be moved as a whole.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/scripts/setup.sh"

prefix="${1:-$HOME/.local}"
er_build "$ER_ROOT/build/release" -DCMAKE_BUILD_TYPE=Release \
  -DELEMENT_RUN_TESTS=OFF -DELEMENT_RUN_BENCH=OFF -- element-run
cmake --install "$ER_ROOT/build/release" --prefix "$prefix" --strip
echo "install: element-run is in $prefix/bin"
