#!/usr/bin/env bash
# Set up the machine if needed, build optimised and run the benchmarks.
#   ./bench.sh                          every bench_* program
#   ./bench.sh frame physics            only bench_frame and bench_physics
#   ./bench.sh frame --benchmark_min_time=2s   arguments starting with '-' go to each program
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/scripts/setup.sh"

names=()
args=()
for arg in "$@"; do
  if [[ "$arg" == -* ]]; then args+=("$arg"); else names+=("${arg#bench_}"); fi
done

build="$ER_ROOT/build/release"
er_build "$build" -DCMAKE_BUILD_TYPE=Release -DELEMENT_RUN_TESTS=OFF -DELEMENT_RUN_BENCH=ON

programs=()
if ((${#names[@]})); then
  for name in "${names[@]}"; do
    if [[ ! -x "$build/bench_$name" ]]; then
      echo "bench: no benchmark program bench_$name (sources are bench/NAME.cpp)" >&2
      exit 2
    fi
    programs+=("$build/bench_$name")
  done
else
  for program in "$build"/bench_*; do
    if [[ -f "$program" && -x "$program" ]]; then programs+=("$program"); fi
  done
  if ((${#programs[@]} == 0)); then
    echo "bench: no benchmark programs were built (bench/ has no sources)" >&2
    exit 1
  fi
fi

# The drawing benchmarks need a display; without one they run on a virtual X display.
display=()
if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" ]]; then
  if command -v xvfb-run >/dev/null; then
    display=(xvfb-run -a -s "-screen 0 1280x1024x24")
  else
    echo "bench: no display and no xvfb-run; the drawing benchmarks will be skipped" >&2
  fi
fi

for program in "${programs[@]}"; do
  echo "== ${program##*/}"
  "${display[@]}" "$program" "${args[@]}"
done
