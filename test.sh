#!/usr/bin/env bash
# Set up the machine if needed, build with AddressSanitizer and UndefinedBehaviorSanitizer,
# check the code (scripts/lint.sh) and run the whole test suite under a virtual X display.
# Exits with ctest's status, or with the check's when the tests pass.
# With CI set, compiler warnings are errors (CI builds with the reference compiler, g++ 12);
# locally they are not, so a newer compiler's new warnings do not stop the tests.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/scripts/setup.sh"

build="$ER_ROOT/build/test"
werror=OFF
if [[ -n "${CI:-}" ]]; then werror=ON; fi
er_build "$build" -DCMAKE_BUILD_TYPE=Debug -DELEMENT_RUN_SANITIZE=ON -DELEMENT_RUN_WERROR="$werror" \
  -DELEMENT_RUN_TESTS=ON -DELEMENT_RUN_BENCH=OFF

# The layout and clang-tidy checks of the project's own code; a finding fails the run, after the tests.
lint=0
"$ER_ROOT/scripts/lint.sh" "$build" || lint=$?

# LeakSanitizer stops the process with ptrace to scan it; where ptrace is not allowed
# (some containers and chroots) it fails every program, so it is only on where it works.
leaks=1
probe="$build/lsan-probe"
if ! echo 'int main() { return 0; }' | g++ -x c++ -fsanitize=address -o "$probe" - ||
  ! ASAN_OPTIONS=detect_leaks=1 "$probe" >/dev/null 2>&1; then
  leaks=0
  echo "test: LeakSanitizer cannot run here (no ptrace); leak checking is off"
fi
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=$leaks:check_initialization_order=1:strict_init_order=1}"
export LSAN_OPTIONS="${LSAN_OPTIONS:-suppressions=$ER_ROOT/scripts/lsan.supp:print_suppressions=0}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1}"

status=0
xvfb-run -a -s "-screen 0 1280x1024x24" \
  ctest --test-dir "$build" --output-on-failure -j"$(nproc)" || status=$?
if ((status == 0 && lint != 0)); then status="$lint"; fi
exit "$status"
