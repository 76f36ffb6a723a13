#!/usr/bin/env bash
# The game in the browser (WebAssembly, WebGL 2), built with Debian's emscripten.
#   ./web.sh              set up, build build/web/element-run.html (.js, .wasm, .data, sw.js, .gz/.br copies)
#   ./web.sh serve [PORT] build, then serve build/web on every address of this machine (default 8080),
#                         compressed (scripts/web/server.mjs)
#   ./web.sh test         build, then play it in headless Chromium as a phone (tests/web)
# Page arguments are options: element-run.html?bot=good&levels=1
set -euo pipefail
command="${1:-build}"
case "$command" in
  build | serve | test) ;;
  *)
    echo "usage: ./web.sh [build | serve [PORT] | test]" >&2
    exit 2
    ;;
esac
ER_EXTRA_PACKAGES=(emscripten dpkg-dev nodejs python3 python3-fonttools)
if [[ "$command" == test ]]; then ER_EXTRA_PACKAGES+=(chromium); fi
source "$(dirname "${BASH_SOURCE[0]}")/scripts/setup.sh"
source "$ER_ROOT/scripts/web/deps.sh"

# Emscripten's optimiser runs on Node.js and finds its modules through NODE_PATH.
export NODE_PATH=/usr/share/nodejs
er_web_deps
werror=OFF
if [[ -n "${CI:-}" ]]; then werror=ON; fi
emcmake cmake -S "$ER_ROOT" -B "$ER_ROOT/build/web" --log-level=WARNING -DCMAKE_BUILD_TYPE=Release \
  -DELEMENT_RUN_WERROR="$werror" -DELEMENT_RUN_TESTS=OFF -DELEMENT_RUN_BENCH=OFF >/dev/null
cmake --build "$ER_ROOT/build/web" -j"$(er_jobs)" --target element-run
echo "web: built $ER_ROOT/build/web/element-run.html"

case "$command" in
  serve)
    port="${2:-8080}"
    echo "web: open http://localhost:$port/element-run.html here, or on a phone on the same network:"
    for address in $(hostname -I 2>/dev/null); do
      [[ "$address" == *:* ]] || echo "     http://$address:$port/element-run.html"
    done
    echo "web: Ctrl+C stops the server"
    exec node "$ER_ROOT/scripts/web/server.mjs" "$ER_ROOT/build/web" "$port"
    ;;
  test)
    # The frame-match case compares with the desktop build's screenshot of the same frame: the
    # test build's program when ./test.sh has made one (as in CI), else an optimised one.
    desktop="$ER_ROOT/build/test"
    if [[ -f "$desktop/CMakeCache.txt" ]]; then
      cmake --build "$desktop" -j"$(er_jobs)" --target element-run
    else
      desktop="$ER_ROOT/build/release"
      er_build "$desktop" -DCMAKE_BUILD_TYPE=Release -DELEMENT_RUN_TESTS=OFF -DELEMENT_RUN_BENCH=OFF -- element-run
    fi
    # Leaks are the native suite's business; a sanitised program here only draws a frame.
    export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=0}"
    exec node "$ER_ROOT/tests/web/run.mjs" --build "$ER_ROOT/build/web" --desktop "$desktop/element-run"
    ;;
esac
