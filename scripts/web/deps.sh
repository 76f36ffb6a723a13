# Builds the browser build's dependencies once into build/web-deps (source it from web.sh):
# SDL2 and Bullet from Debian's source packages, compiled for WebAssembly with emscripten and
# installed under prefix/, and include/<name>/ folders exposing the host's header-only libraries.
# Emscripten's own SDL2 port cannot be used: it downloads its sources, and there is no network.

ER_WEB_DEPS="$ER_ROOT/build/web-deps"

# Adds deb-src lines mirroring the system's deb lines when there are none, so apt-get source works.
er_web_enable_sources() {
  if grep -rqsE '^(deb-src |Types:.*deb-src)' /etc/apt/sources.list /etc/apt/sources.list.d/; then return 0; fi
  echo "web: adding Debian source lines (deb-src) for apt-get source"
  local as_root=()
  if ((EUID != 0)); then
    if ! command -v sudo >/dev/null; then
      echo "web: apt-get source needs deb-src lines in /etc/apt; run as root or install sudo" >&2
      return 1
    fi
    as_root=(sudo)
  fi
  local file
  for file in /etc/apt/sources.list.d/*.sources; do
    [[ -f "$file" ]] || continue
    sed -E 's/^Types:.*$/Types: deb-src/' "$file" |
      "${as_root[@]}" tee "/etc/apt/sources.list.d/element-run-src-$(basename "$file")" >/dev/null
  done
  if [[ -f /etc/apt/sources.list ]]; then
    sed -nE 's/^deb (.*)$/deb-src \1/p' /etc/apt/sources.list |
      "${as_root[@]}" tee /etc/apt/sources.list.d/element-run-src.list >/dev/null
  fi
  "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq
}

# er_web_source PACKAGE: unpacks Debian's source package into src/ (once); prints its folder.
er_web_source() {
  local pkg="$1" src="$ER_WEB_DEPS/src"
  mkdir -p "$src"
  local dir
  dir="$(find "$src" -maxdepth 1 -mindepth 1 -type d -name "$pkg-*" -print -quit)"
  if [[ -z "$dir" ]]; then
    (cd "$src" && apt-get source -qq "$pkg" >/dev/null 2>&1) || {
      echo "web: apt-get source $pkg failed" >&2
      return 1
    }
    dir="$(find "$src" -maxdepth 1 -mindepth 1 -type d -name "$pkg-*" -print -quit)"
  fi
  printf '%s\n' "$dir"
}

# er_web_build_deps SDL_SOURCE BULLET_SOURCE JOBS
er_web_build_deps() {
  # SDL2's configure runs about 150 checks one by one (minutes); their results for emscripten
  # are kept in sdl2-checks.cmake, so they are skipped.
  emcmake cmake -S "$1" -B "$ER_WEB_DEPS/build-sdl2" --log-level=WARNING -C "$ER_ROOT/scripts/web/sdl2-checks.cmake" \
    -DCMAKE_BUILD_TYPE=Release -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF \
    -DCMAKE_INSTALL_PREFIX="$ER_WEB_DEPS/prefix" &&
    cmake --build "$ER_WEB_DEPS/build-sdl2" -j"$3" &&
    cmake --install "$ER_WEB_DEPS/build-sdl2" &&
    emcmake cmake -S "$2" -B "$ER_WEB_DEPS/build-bullet" --log-level=WARNING -DCMAKE_BUILD_TYPE=Release \
      -DBUILD_SHARED_LIBS=OFF -DINSTALL_LIBS=ON -DBUILD_BULLET3=OFF -DBUILD_BULLET2_DEMOS=OFF -DBUILD_CPU_DEMOS=OFF \
      -DBUILD_OPENGL3_DEMOS=OFF -DBUILD_EXTRAS=OFF -DBUILD_UNIT_TESTS=OFF -DBUILD_PYBULLET=OFF \
      -DCMAKE_INSTALL_PREFIX="$ER_WEB_DEPS/prefix" &&
    cmake --build "$ER_WEB_DEPS/build-bullet" -j"$3" &&
    cmake --install "$ER_WEB_DEPS/build-bullet"
}

er_web_deps() {
  local stamp="$ER_WEB_DEPS/prefix/.complete"
  if [[ -f "$stamp" ]]; then return 0; fi
  er_web_enable_sources
  local sdl bullet jobs
  sdl="$(er_web_source libsdl2)"
  bullet="$(er_web_source bullet)"
  jobs="$(er_jobs)"
  echo "web: building SDL2 and Bullet for WebAssembly into $ER_WEB_DEPS"
  local log="$ER_WEB_DEPS/build.log"
  if ! er_web_build_deps "$sdl" "$bullet" "$jobs" >"$log" 2>&1; then
    tail -30 "$log" >&2
    echo "web: building the dependencies failed; the whole log is $log" >&2
    return 1
  fi
  # One folder per header-only library.
  local include="$ER_WEB_DEPS/include"
  mkdir -p "$include"/{nlohmann,fmt,CLI,stb}
  ln -sfn /usr/include/nlohmann "$include/nlohmann/nlohmann"
  ln -sfn /usr/include/fmt "$include/fmt/fmt"
  ln -sfn /usr/include/CLI "$include/CLI/CLI"
  ln -sfn /usr/include/stb "$include/stb/stb"
  touch "$stamp"
}
