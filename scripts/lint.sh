#!/usr/bin/env bash
# Checks the project's C++ code: the layout against .clang-format (scripts/format.sh --check),
# then clang-tidy with the root .clang-tidy over every project source file of a built build
# folder (its compile_commands.json), the project's headers included. Every finding is printed
# as file:line; the exit status is 1 when there is any.
# A source's result is kept in ~/.cache/element-run/lint under a key made of everything it was
# checked from (the tools, the configuration, its command and the project files it includes,
# as the build's dependency files list them), so an unchanged source is not checked again.
#   scripts/lint.sh [BUILD_DIR]   (default build/test; test.sh runs it after the build)
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"

build="$(cd "${1:-$ER_ROOT/build/test}" && pwd)"
database="$build/compile_commands.json"
if [[ ! -f "$database" ]]; then
  echo "lint: $database is missing; configure the build first (./test.sh does)" >&2
  exit 2
fi
for tool in clang-format clang-tidy sha256sum; do
  if ! command -v "$tool" >/dev/null; then
    echo "lint: $tool is missing (scripts/setup.sh installs it)" >&2
    exit 2
  fi
done

status=0
"$ER_ROOT/scripts/format.sh" --check || status=1

# The project's own sources in the build, each once (a source built into two targets is
# checked once), never a generated one under the build folder: "SOURCE<tab>DIRECTORY<tab>OBJECT"
# per line, the object's path relative to the command's directory (its dependencies are OBJECT.d).
list="$(mktemp)"
out="$(mktemp -d)"
trap 'rm -rf "$list" "$out"' EXIT
awk -v root="$ER_ROOT/" -v build="$build" '
  /^ *"directory":/ { directory = $0; sub(/^ *"directory": "/, "", directory); sub(/",?$/, "", directory) }
  /^ *"command":/ { object = ""; if (match($0, / -o [^ ]+ /)) object = substr($0, RSTART + 4, RLENGTH - 5) }
  /^ *"file":/ {
    file = $0; sub(/^ *"file": "/, "", file); sub(/",?$/, "", file)
    if (index(file, root) == 1 && index(file, build) != 1 && file ~ /\.cpp$/ && !(file in seen)) {
      seen[file] = 1; print file "\t" directory "\t" (object == "" ? "-" : object)
    }
  }' "$database" | sort >"$list"
sources="$(wc -l <"$list")"
if ((sources == 0)); then
  echo "lint: no project source in $database" >&2
  exit 2
fi

# What every key shares: the tool's version and the configuration.
export ER_ROOT build out
ER_LINT_BASE="$( (clang-tidy --version; cat "$ER_ROOT/.clang-tidy") | sha256sum | cut -c1-64)"
ER_LINT_CACHE="${XDG_CACHE_HOME:-$HOME/.cache}/element-run/lint"
# The repository's path as a pattern for clang-tidy's header filter and as one for sed.
ER_LINT_ROOT_PATTERN="$(printf '%s' "$ER_ROOT" | sed 's/[][\.*^$+?(){}|]/\\&/g')"
ER_LINT_ROOT_SED="$(printf '%s' "$ER_ROOT" | sed 's/[][\.*^$/]/\\&/g')"
export ER_LINT_BASE ER_LINT_CACHE ER_LINT_ROOT_PATTERN ER_LINT_ROOT_SED
mkdir -p "$ER_LINT_CACHE"
find "$ER_LINT_CACHE" -type f -mtime +30 -delete 2>/dev/null || true

# Checks one source and writes its report, with paths relative to the repository, into $out.
# Only the project's headers are reported (third-party ones are system headers). The build's
# commands are g++'s: clang does not know some of its warning flags, and -Werror must not turn
# that into an error. A source whose check fails (a compile error) is not kept in the cache.
lint_source() {
  set -o pipefail
  local source directory object report key="" deps material
  IFS=$'\t' read -r source directory object <<<"$1"
  report="$(mktemp -p "$out")"
  if [[ "$object" != - && -f "$directory/$object.d" ]]; then
    # The project's files among the dependencies: relative to the command's directory, or under
    # the root. A file that cannot be read leaves the source without a key.
    deps="$(sed -e 's/^[^ :]*: *//' -e 's/\\$//' "$directory/$object.d" | tr ' ' '\n' | grep -v '^$' || true)"
    if material="$(cd "$directory" && echo "$ER_LINT_BASE" &&
      awk -v file="\"file\": \"$source\"" 'index($0, file) { print command; exit } { command = $0 }' "$database" |
      sed "s/$ER_LINT_ROOT_SED/./g" &&
      { grep -v '^/' <<<"$deps" || true; } | xargs -r sha256sum &&
      { grep -F "$ER_ROOT/" <<<"$deps" || true; } | xargs -r sha256sum | sed "s/$ER_LINT_ROOT_SED/./")"; then
      key="$(sha256sum <<<"$material" | cut -c1-64)"
    fi
  fi
  if [[ -n "$key" && -f "$ER_LINT_CACHE/$key" ]]; then
    cp "$ER_LINT_CACHE/$key" "$report"
    touch "$ER_LINT_CACHE/$key" "$report.cached"
    return 0
  fi
  if clang-tidy --quiet -p "$build" --header-filter="^$ER_LINT_ROOT_PATTERN/" \
    --extra-arg=-Wno-unknown-warning-option --extra-arg=-Wno-error "$source" 2>&1 |
    sed "s/$ER_LINT_ROOT_SED\///g" >"$report" && [[ -n "$key" ]]; then
    cp "$report" "$ER_LINT_CACHE/$key.$$" && mv "$ER_LINT_CACHE/$key.$$" "$ER_LINT_CACHE/$key"
  fi
  return 0
}
export -f lint_source
export database

started=$SECONDS
tidy_status=0
xargs -d '\n' -n 1 -P "$(er_jobs)" bash -c 'lint_source "$1"' _ <"$list" || tidy_status=$?
cached="$(find "$out" -name '*.cached' | wc -l)"
find "$out" -name '*.cached' -delete
cat "$out"/* >"$build/lint.log" 2>/dev/null || true
# A header's finding comes once from every source that includes it: each place is listed once.
findings="$(grep -hE '^[^ ].*:[0-9]+:[0-9]+: (warning|error):' "$build/lint.log" | sort -t: -k1,1 -k2,2n -u || true)"
summary="$sources sources, $cached unchanged since their last check, $((SECONDS - started)) s"
if ((tidy_status != 0)); then
  echo "lint: clang-tidy could not run (status $tidy_status)" >&2
  status=1
fi
if [[ -n "$findings" ]]; then
  printf '%s\n' "$findings"
  echo "lint: clang-tidy: $(printf '%s\n' "$findings" | wc -l) findings ($summary); details in $build/lint.log" >&2
  status=1
else
  echo "lint: clang-tidy: no findings ($summary)"
fi
exit "$status"
