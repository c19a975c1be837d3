#!/usr/bin/env bash
# The browser build's toolchain and libraries: Debian's emscripten, node, chromium, and
# SDL2, SDL2_mixer, Bullet, SQLite and Dear ImGui built from Debian's source packages into
# build-web/deps/prefix. Each library is built once; a present one is skipped.
set -euo pipefail
cd "$(dirname "$0")/../.."
source scripts/lib/web_env.sh

sudo_cmd=()
[[ $(id -u) -ne 0 ]] && sudo_cmd=(sudo)
export DEBIAN_FRONTEND=noninteractive

install_missing() {
  local missing=() p status
  for p in build-essential cmake pkg-config xz-utils emscripten binaryen node-acorn chromium \
    dpkg-dev zip python3 \
    nlohmann-json3-dev libspdlog-dev libfmt-dev libcli11-dev libstb-dev fonts-dejavu-core; do
    status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
    [[ "$status" == "install ok installed" ]] || missing+=("$p")
  done
  # A node from elsewhere brings its own npm; Debian's npm is only wanted without one.
  command -v node >/dev/null || missing+=(nodejs)
  command -v npm >/dev/null || missing+=(npm)
  [[ ${#missing[@]} -eq 0 ]] && return 0
  echo "scripts/deps --web: installing ${missing[*]}"
  "${sudo_cmd[@]}" apt-get update -qq
  "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
}

# A deb-src entry for the installed suite, so apt-get source finds the libraries.
add_source_entry() {
  if grep -rqsE '^(Types:.*deb-src|deb-src )' /etc/apt/sources.list /etc/apt/sources.list.d/; then
    return 0
  fi
  local codename
  codename=$(. /etc/os-release && echo "$VERSION_CODENAME")
  echo "scripts/deps --web: adding deb-src for $codename"
  printf 'Types: deb-src\nURIs: http://deb.debian.org/debian\nSuites: %s %s-updates\nComponents: main\nSigned-By: /usr/share/keyrings/debian-archive-keyring.gpg\n' \
    "$codename" "$codename" | "${sudo_cmd[@]}" tee /etc/apt/sources.list.d/tilefall-src.sources >/dev/null
  "${sudo_cmd[@]}" apt-get update -qq
}

# fetch_source PACKAGE: unpacks Debian's source of PACKAGE under deps/src once; prints its folder.
fetch_source() {
  local pkg=$1 dir
  mkdir -p "$WEB_DEPS/src/$pkg"
  dir=$(find "$WEB_DEPS/src/$pkg" -mindepth 1 -maxdepth 1 -type d | head -n1)
  if [[ -z $dir ]]; then
    (cd "$WEB_DEPS/src/$pkg" && apt-get source -qq "$pkg" >/dev/null 2>&1)
    dir=$(find "$WEB_DEPS/src/$pkg" -mindepth 1 -maxdepth 1 -type d | head -n1)
  fi
  [[ -n $dir ]] || { echo "scripts/deps --web: no source for $pkg" >&2; exit 1; }
  echo "$dir"
}

web_jobs() { echo "${TILEFALL_JOBS:-4}"; }

build_cmake_lib() {
  local src=$1 name=$2; shift 2
  local bld=$WEB_DEPS/build/$name
  emcmake cmake -S "$src" -B "$bld" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$WEB_PREFIX" -DBUILD_SHARED_LIBS=OFF "$@" >"$WEB_DEPS/$name.log" 2>&1
  cmake --build "$bld" -j"$(web_jobs)" >>"$WEB_DEPS/$name.log" 2>&1
  cmake --install "$bld" >>"$WEB_DEPS/$name.log" 2>&1
}

build_sdl2() {
  [[ -f $WEB_PREFIX/lib/libSDL2.a ]] && return 0
  echo "scripts/deps --web: building SDL2"
  build_cmake_lib "$(fetch_source libsdl2)" sdl2 -DSDL_SHARED=OFF -DSDL_STATIC=ON \
    -DSDL_TEST=OFF -DSDL_TESTS=OFF -DSDL_PTHREADS=OFF
}

build_sdl2_mixer() {
  [[ -f $WEB_PREFIX/lib/libSDL2_mixer.a ]] && return 0
  echo "scripts/deps --web: building SDL2_mixer"
  build_cmake_lib "$(fetch_source libsdl2-mixer)" sdl2_mixer -DSDL2MIXER_SAMPLES=OFF \
    -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_OPUS=OFF \
    -DSDL2MIXER_VORBIS=OFF -DSDL2MIXER_MP3=OFF -DSDL2MIXER_WAVPACK=OFF -DSDL2MIXER_WAVE=ON \
    -DSDL2MIXER_DEPS_SHARED=OFF -DSDL2MIXER_VENDORED=OFF -DSDL2_DIR="$WEB_PREFIX/lib/cmake/SDL2" \
    -DCMAKE_PREFIX_PATH="$WEB_PREFIX" -DCMAKE_FIND_ROOT_PATH="$WEB_PREFIX"
}

build_bullet() {
  [[ -f $WEB_PREFIX/lib/libBulletDynamics.a ]] && return 0
  echo "scripts/deps --web: building Bullet"
  build_cmake_lib "$(fetch_source bullet)" bullet -DBUILD_EXTRAS=OFF -DBUILD_BULLET3=OFF \
    -DBUILD_UNIT_TESTS=OFF -DBUILD_CPU_DEMOS=OFF -DBUILD_OPENGL3_DEMOS=OFF \
    -DBUILD_BULLET2_DEMOS=OFF -DBUILD_PYBULLET=OFF -DUSE_DOUBLE_PRECISION=OFF \
    -DINSTALL_LIBS=ON -DBUILD_ENET=OFF -DBUILD_CLSOCKET=OFF -DUSE_GRAPHICAL_BENCHMARK=OFF
}

build_sqlite() {
  [[ -f $WEB_PREFIX/lib/libsqlite3.a ]] && return 0
  echo "scripts/deps --web: building SQLite"
  local src bld=$WEB_DEPS/build/sqlite
  src=$(fetch_source sqlite3)
  mkdir -p "$bld" "$WEB_PREFIX/lib" "$WEB_PREFIX/include"
  # The amalgamation is generated natively, then compiled for the browser.
  (cd "$bld" && "$src/configure" --disable-tcl >"$WEB_DEPS/sqlite.log" 2>&1 &&
    make sqlite3.c >>"$WEB_DEPS/sqlite.log" 2>&1)
  emcc -O2 -DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_THREADSAFE=0 -c "$bld/sqlite3.c" -o "$bld/sqlite3.o"
  emar rcs "$WEB_PREFIX/lib/libsqlite3.a" "$bld/sqlite3.o"
  cp "$bld/sqlite3.h" "$bld/sqlite3ext.h" "$WEB_PREFIX/include/"
}

# ImGui's sources are compiled by the game's own CMake; here they are only unpacked.
fetch_imgui() {
  [[ -d $WEB_PREFIX/src/imgui ]] && return 0
  local src
  src=$(fetch_source imgui)
  mkdir -p "$WEB_PREFIX/src"
  cp -r "$src" "$WEB_PREFIX/src/imgui.tmp"
  mv "$WEB_PREFIX/src/imgui.tmp" "$WEB_PREFIX/src/imgui"
}

# The host's header-only libraries, each linked into a folder of its own: the browser
# build must never search /usr/include, whose libc headers would shadow its own.
link_host_headers() {
  local dir=$WEB_PREFIX/host-include name
  mkdir -p "$dir"
  for name in nlohmann spdlog fmt CLI stb; do
    [[ -e $dir/$name ]] || ln -s "/usr/include/$name" "$dir/$name"
  done
}

install_missing
add_source_entry
web_env
# timed NAME FUNCTION: runs it; says how long it took when it built something.
archives() { find "$WEB_PREFIX" -name '*.a' 2>/dev/null | wc -l || true; }
timed() {
  local start=$SECONDS had
  had=$(archives)
  "$2"
  [[ $(archives) == "$had" ]] || echo "scripts/deps --web: $1 built in $((SECONDS - start)) s"
}

timed SDL2 build_sdl2
timed SDL2_mixer build_sdl2_mixer
timed Bullet build_bullet
timed SQLite build_sqlite
fetch_imgui
link_host_headers
