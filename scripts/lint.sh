#!/usr/bin/env bash
# Checks the project's C++ code: the layout against .clang-format (scripts/format.sh --check),
# then clang-tidy with the root .clang-tidy over every project source file of a configured
# build (its compile_commands.json), the project's headers included. Every finding is printed
# as file:line; the exit status is 1 when there is any.
#   scripts/lint.sh [BUILD_DIR]   (default build/test; test.sh runs it after the build)
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"

build="${1:-$ER_ROOT/build/test}"
database="$build/compile_commands.json"
if [[ ! -f "$database" ]]; then
  echo "lint: $database is missing; configure the build first (./test.sh does)" >&2
  exit 2
fi

for tool in clang-format clang-tidy; do
  if ! command -v "$tool" >/dev/null; then
    echo "lint: $tool is missing (scripts/setup.sh installs it)" >&2
    exit 2
  fi
done

status=0
"$ER_ROOT/scripts/format.sh" --check || status=1

# The project's own sources in the build, each once (a source built into two targets is
# checked once), never a generated one under the build folder.
mapfile -t sources < <(sed -n 's|^ *"file": "\(.*\)",\{0,1\}$|\1|p' "$database" |
  grep -F "$ER_ROOT/" | grep -vF "$ER_ROOT/build" | grep -E '\.cpp$' | sort -u)
if ((${#sources[@]} == 0)); then
  echo "lint: no project source in $database" >&2
  exit 2
fi

# Only the project's headers are reported (third-party ones are system headers). The build's
# commands are g++'s: clang does not know some of its warning flags, and -Werror must not turn
# that into an error.
root_pattern="$(printf '%s' "$ER_ROOT" | sed 's/[][\.*^$+?(){}|]/\\&/g')"
out="$build/lint"
rm -rf "$out"
mkdir -p "$out"
started=$SECONDS
tidy_status=0
printf '%s\0' "${sources[@]}" | xargs -0 -n 1 -P "$(er_jobs)" sh -c \
  'clang-tidy --quiet -p "$1" --header-filter="^$2/" --extra-arg=-Wno-unknown-warning-option \
     --extra-arg=-Wno-error "$3" >"$(mktemp -p "$0")" 2>&1 || true' \
  "$out" "$build" "$root_pattern" || tidy_status=$?
# A header's finding comes once from every source that includes it: each place is listed once.
findings="$(cat "$out"/* | grep -E '^/.*:[0-9]+:[0-9]+: (warning|error):' |
  sed "s|^$ER_ROOT/||" | sort -t: -k1,1 -k2,2n -u || true)"
cat "$out"/* >"$build/lint.log"
rm -rf "$out"
if ((tidy_status != 0)); then
  echo "lint: clang-tidy could not run (status $tidy_status)" >&2
  status=1
fi
if [[ -n "$findings" ]]; then
  printf '%s\n' "$findings"
  echo "lint: clang-tidy: $(printf '%s\n' "$findings" | wc -l) findings in ${#sources[@]} sources" \
    "($((SECONDS - started)) s); details in $build/lint.log" >&2
  status=1
else
  echo "lint: clang-tidy: ${#sources[@]} sources clean ($((SECONDS - started)) s)"
fi
exit "$status"
