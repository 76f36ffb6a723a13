#!/usr/bin/env bash
# Formats the project's C++ files in place with the root .clang-format.
# With --check, changes nothing and lists every place that differs as file:line; the exit
# status is then 1 when any file needs formatting.
#   scripts/format.sh [--check] [FILE...]   (no FILE: every C++ file in the repository)
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"

check=0
if [[ "${1:-}" == --check ]]; then
  check=1
  shift
fi

files=("$@")
if ((${#files[@]} == 0)); then
  # Every C++ file in the repository is the project's own (third-party code comes from packages).
  if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    mapfile -t files < <(git ls-files -- '*.cpp' '*.h')
  else
    mapfile -t files < <(find . -path './build*' -prune -o \( -name '*.cpp' -o -name '*.h' \) -print | sed 's|^\./||' | sort)
  fi
fi
if ((${#files[@]} == 0)); then exit 0; fi

jobs="$(nproc)"
if ((check == 0)); then
  printf '%s\0' "${files[@]}" | xargs -0 -n 16 -P "$jobs" clang-format -i
  exit 0
fi

# clang-format reports each place as "file:line:col: warning: code should be clang-formatted";
# each batch writes its own file so that parallel reports do not mix, and one line per place is
# kept, without the source excerpt.
out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT
printf '%s\0' "${files[@]}" | xargs -0 -n 16 -P "$jobs" sh -c 'clang-format --dry-run "$@" >"$(mktemp -p "$0")" 2>&1' "$out"
report="$(cat "$out"/* | grep -E '^[^ ].*:[0-9]+:[0-9]+: (warning|error):' | sort -t: -k1,1 -k2,2n -u || true)"
if [[ -n "$report" ]]; then
  printf '%s\n' "$report"
  places="$(printf '%s\n' "$report" | wc -l)"
  count="$(printf '%s\n' "$report" | cut -d: -f1 | sort -u | wc -l)"
  echo "format: $count files differ from .clang-format at $places places; scripts/format.sh applies it" >&2
  exit 1
fi
echo "format: ${#files[@]} files follow .clang-format"
