# Shared set-up for play.sh, test.sh and bench.sh; source it, do not run it.
# Installs the Debian packages the build needs (only those missing), then offers
# er_build to configure and build one build directory.

ER_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

ER_PACKAGES=(
  g++ cmake make pkg-config
  libsdl2-dev libepoxy-dev libbullet-dev nlohmann-json3-dev libstb-dev fonts-dejavu-core
  libfmt-dev libcli11-dev libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth libgl1-mesa-dri desktop-file-utils python3 clang-format clang-tidy
)
# A script may name more packages before sourcing this one (web.sh: emscripten and the browser).
ER_PACKAGES+=(${ER_EXTRA_PACKAGES[@]+"${ER_EXTRA_PACKAGES[@]}"})

er_missing_packages() {
  local pkg
  for pkg in "${ER_PACKAGES[@]}"; do
    if [[ "$(dpkg-query -W -f='${db:Status-Status}' "$pkg" 2>/dev/null)" != installed ]]; then
      printf '%s\n' "$pkg"
    fi
  done
}

er_install_packages() {
  if ! command -v dpkg-query >/dev/null || ! command -v apt-get >/dev/null; then
    echo "setup: this script needs a Debian or Ubuntu system (dpkg and apt-get)" >&2
    return 1
  fi
  local missing
  mapfile -t missing < <(er_missing_packages)
  if ((${#missing[@]} == 0)); then
    echo "setup: all ${#ER_PACKAGES[@]} required packages are installed"
    return 0
  fi
  local as_root=()
  if ((EUID != 0)); then
    if ! command -v sudo >/dev/null; then
      echo "setup: missing packages: ${missing[*]}" >&2
      echo "setup: run as root or install sudo, or install them yourself with apt-get" >&2
      return 1
    fi
    as_root=(sudo)
  fi
  echo "setup: installing ${#missing[@]} missing packages: ${missing[*]}"
  "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq
  "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive \
    apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
}

# Parallel jobs: every core, but no more than the memory holds (about 1.5 GiB for
# each sanitised C++ compile or link), so a small machine does not run out.
er_jobs() {
  local cores avail_kib by_memory
  cores="$(nproc)"
  avail_kib="$(awk '/^MemAvailable:/ {print $2}' /proc/meminfo)"
  by_memory=$((avail_kib / (1536 * 1024)))
  if ((by_memory < 1)); then by_memory=1; fi
  echo $((cores < by_memory ? cores : by_memory))
}

# er_build DIR [CMAKE_ARGS...] [-- TARGETS...]: configure DIR from the repository root and build it.
er_build() {
  local dir="$1"
  shift
  local args=() targets=()
  while (($#)) && [[ "$1" != -- ]]; do args+=("$1"); shift; done
  if (($#)); then shift; targets=(--target "$@"); fi
  cmake -S "$ER_ROOT" -B "$dir" --log-level=WARNING "${args[@]}"
  cmake --build "$dir" -j"$(er_jobs)" "${targets[@]}"
}

er_install_packages
