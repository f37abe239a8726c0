#!/usr/bin/env bash
# Builds the game for web browsers (WebAssembly, with Debian's emscripten) and serves it
# on 127.0.0.1, printing the address.
#
#   scripts/web.sh [--build-only | --test] [--port N]
#
# --build-only builds the page and stops; --test builds it and runs the browser tests
# (tests/web: Debian's chromium driven by playwright-core from npm) instead of serving.
#
# The libraries the game links (SDL2, SDL2_ttf with FreeType, SDL2_mixer, Box2D, SQLite,
# zlib and libpng) are built from Debian's source packages, each once, into a cache keyed
# by the library's and the compiler's versions: $BIKEGAME_WEB_CACHE, or
# $WEB_BUILD_DIR/cache when that is unset. The game itself builds into $WEB_BUILD_DIR
# (default build-web); its page is $WEB_BUILD_DIR/site.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"

build_only=0
run_tests=0
port=8022
while [ $# -gt 0 ]; do
  case "$1" in
    --build-only) build_only=1 ;;
    --test) run_tests=1 ;;
    --port) port="${2:?--port needs a number}"; shift ;;
    *) echo "usage: scripts/web.sh [--build-only | --test] [--port N]" >&2; exit 2 ;;
  esac
  shift
done

# What the web build needs beyond the desktop's packages: the compiler, the tools that
# generate SQLite's single source file, the font subsetter, and nlohmann-json's headers.
packages=(emscripten cmake ninja-build tcl python3 python3-fonttools nlohmann-json3-dev
  fonts-wqy-microhei build-essential xz-utils ca-certificates)
[ "$run_tests" -eq 1 ] && packages+=(chromium)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
sudo_cmd=""
[ "$(id -u)" -ne 0 ] && sudo_cmd="sudo"
if [ ${#missing[@]} -gt 0 ]; then
  export DEBIAN_FRONTEND=noninteractive
  $sudo_cmd apt-get update -qq
  $sudo_cmd apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
# Debian's emscripten runs its optimiser with the system's node modules.
export NODE_PATH=/usr/share/nodejs

build_dir="$root/${WEB_BUILD_DIR:-build-web}"
cache="${BIKEGAME_WEB_CACHE:-$build_dir/cache}"
jobs="$(nproc)"
emcc_version="$(emcc -dumpversion 2>/dev/null || emcc --version | head -1 | sed 's/.* \([0-9][0-9.]*\) .*/\1/')"
deps="$cache/emcc-$emcc_version"
mkdir -p "$deps" "$build_dir"

# Debian source packages, fetched with a private source list and state folder so that the
# system's apt configuration stays as it is. The mirror is the one the machine already uses.
fetched_lists=0
source_dir="$cache/sources"
debian_mirror() {
  local mirror
  mirror="$(grep -hs -E '^(URIs:|deb )' /etc/apt/sources.list.d/*.sources /etc/apt/sources.list 2>/dev/null |
    grep -v security | sed -E 's/^URIs: *//; s/^deb (\[[^]]*\] )?//' | awk '{print $1}' | grep debian | head -1)"
  echo "${mirror:-http://deb.debian.org/debian}"
}
fetch_source() {  # fetch_source PACKAGE: unpacks its orig tarball(s) under $source_dir/PACKAGE
  local package="$1"
  mkdir -p "$source_dir/lists/partial" "$source_dir/$package"
  local apt_options=(-o "Dir::Etc::SourceList=$source_dir/sources.list" -o Dir::Etc::SourceParts=/dev/null
    -o "Dir::State::Lists=$source_dir/lists" -o Debug::NoDropPrivs=true -o APT::Sandbox::User=root)
  if [ "$fetched_lists" -eq 0 ]; then
    local codename
    codename="$(. /etc/os-release && echo "${VERSION_CODENAME:-bookworm}")"
    echo "deb-src $(debian_mirror) $codename main" > "$source_dir/sources.list"
    apt-get "${apt_options[@]}" update -qq
    fetched_lists=1
  fi
  (cd "$source_dir/$package" && apt-get "${apt_options[@]}" source --download-only -qq "$package" >/dev/null)
}
# Prints the upstream version of PACKAGE's source as the cache has it, fetching it first.
source_version() {
  local package="$1" dsc
  dsc="$(ls "$source_dir/$package"/*.dsc 2>/dev/null | head -1 || true)"
  if [ -z "$dsc" ]; then
    fetch_source "$package" >&2
    dsc="$(ls "$source_dir/$package"/*.dsc | head -1)"
  fi
  sed -n 's/^Version: *//p' "$dsc" | head -1 | sed -E 's/^[0-9]+://; s/[+~-].*//; s/\.dfsg$//'
}
unpack_source() {  # unpack_source PACKAGE DEST: the main orig tarball's tree in DEST
  local package="$1" dest="$2" tarball
  tarball="$(ls "$source_dir/$package"/*.orig.tar.* | grep -v -E 'orig-|\.asc$' | head -1)"
  rm -rf "$dest" && mkdir -p "$dest"
  tar -xf "$tarball" -C "$dest" --strip-components=1
}

cmake_lib() {  # cmake_lib NAME SOURCE PREFIX ARGS...: one static library into PREFIX
  local name="$1" src="$2" prefix="$3"
  shift 3
  emcmake cmake -S "$src" -B "$src/build-web" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DBUILD_SHARED_LIBS=OFF -DCMAKE_POSITION_INDEPENDENT_CODE=OFF \
    -DCMAKE_FIND_ROOT_PATH="$deps" "$@" >"$src/configure.log" 2>&1 || {
    tail -40 "$src/configure.log" >&2
    echo "web.sh: configuring $name failed" >&2
    return 1
  }
  cmake --build "$src/build-web" -j "$jobs" >"$src/build.log" 2>&1 || {
    tail -40 "$src/build.log" >&2
    echo "web.sh: building $name failed" >&2
    return 1
  }
  cmake --install "$src/build-web" >/dev/null
}

# build_lib NAME DEBIAN_PACKAGE: builds it unless the cache has this version already,
# then points $deps/NAME at it. The key holds the library's version and a digest of its
# recipe below, so a changed recipe builds again.
build_lib() {
  local name="$1" package="$2" version prefix work recipe
  version="$(source_version "$package")"
  recipe="$( (declare -f "build_$name"; declare -f cmake_lib) | md5sum | cut -c1-8)"
  prefix="$deps/$name-$version-$recipe"
  if [ ! -f "$prefix/.built" ]; then
    echo "web.sh: building $name $version for the web (once, into $prefix)"
    work="$deps/work/$name"
    unpack_source "$package" "$work"
    rm -rf "$prefix"
    "build_$name" "$work" "$prefix"
    touch "$prefix/.built"
    rm -rf "$work"
  fi
  ln -sfn "$prefix" "$deps/$name"
}

# zlib's CMake list names Windows files that Debian's source leaves out: compiled directly.
build_zlib() {
  local src="$1" prefix="$2" objects=()
  mkdir -p "$prefix/include" "$prefix/lib"
  for c in adler32 compress crc32 deflate gzclose gzlib gzread gzwrite infback inffast inflate inftrees \
    trees uncompr zutil; do
    emcc -O2 -c "$src/$c.c" -o "$src/$c.o" -DHAVE_UNISTD_H
    objects+=("$src/$c.o")
  done
  emar rcs "$prefix/lib/libz.a" "${objects[@]}"
  cp "$src/zlib.h" "$src/zconf.h" "$prefix/include/"
}
build_libpng() {
  cmake_lib libpng "$1" "$2" -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF \
    -DZLIB_INCLUDE_DIR="$deps/zlib/include" -DZLIB_LIBRARY="$deps/zlib/lib/libz.a"
}
build_sdl2() {
  cmake_lib sdl2 "$1" "$2" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF
}
build_box2d() {
  cmake_lib box2d "$1" "$2" -DBOX2D_BUILD_TESTBED=OFF -DBOX2D_BUILD_UNIT_TESTS=OFF -DBOX2D_BUILD_DOCS=OFF
}
# With the zlib above: FreeType's own copy of zlib would clash with it at link time.
build_freetype() {
  cmake_lib freetype "$1" "$2" -DFT_REQUIRE_ZLIB=TRUE -DZLIB_INCLUDE_DIR="$deps/zlib/include" \
    -DZLIB_LIBRARY="$deps/zlib/lib/libz.a" -DFT_DISABLE_BZIP2=TRUE -DFT_DISABLE_PNG=TRUE \
    -DFT_DISABLE_HARFBUZZ=TRUE -DFT_DISABLE_BROTLI=TRUE
}
build_sdl2_ttf() {
  cmake_lib sdl2_ttf "$1" "$2" -DSDL2TTF_SAMPLES=OFF -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF \
    -DSDL2_DIR="$deps/sdl2/lib/cmake/SDL2" -DFREETYPE_INCLUDE_DIRS="$deps/freetype/include/freetype2" \
    -DFREETYPE_LIBRARY="$deps/freetype/lib/libfreetype.a"
}
# Only WAVE: the game's sounds are WAVE files it synthesises at build time.
build_sdl2_mixer() {
  cmake_lib sdl2_mixer "$1" "$2" -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_DEPS_SHARED=OFF \
    -DSDL2MIXER_CMD=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MP3=OFF -DSDL2MIXER_MIDI=OFF \
    -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_VORBIS=OFF -DSDL2MIXER_WAVE=ON -DSDL2_DIR="$deps/sdl2/lib/cmake/SDL2"
}
# SQLite's single-file source is generated from its tree by the host's compiler and tclsh.
build_sqlite3() {
  local src="$1" prefix="$2"
  (cd "$src" && ./configure --disable-tcl >configure.log 2>&1 && make -j "$jobs" sqlite3.c >make.log 2>&1) || {
    tail -30 "$src/make.log" "$src/configure.log" >&2 2>/dev/null
    echo "web.sh: generating sqlite3.c failed" >&2
    return 1
  }
  mkdir -p "$prefix/include" "$prefix/lib"
  # One connection per page and no threads: no mutexes. The browser's file system has no
  # shared memory for a write-ahead log: the store keeps SQLite's rollback journal there
  # (asking for WAL then leaves the journal mode as it is).
  emcc -O2 -c "$src/sqlite3.c" -o "$src/sqlite3.o" -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION \
    -DSQLITE_DEFAULT_MEMSTATUS=0 -DSQLITE_DQS=0 -DSQLITE_OMIT_WAL
  emar rcs "$prefix/lib/libsqlite3.a" "$src/sqlite3.o"
  cp "$src/sqlite3.h" "$src/sqlite3ext.h" "$prefix/include/"
}

build_lib zlib zlib
build_lib libpng libpng1.6
build_lib sdl2 libsdl2
build_lib box2d box2d
build_lib freetype freetype
build_lib sdl2_ttf libsdl2-ttf
build_lib sdl2_mixer libsdl2-mixer
build_lib sqlite3 sqlite3

emcmake cmake -S "$root" -B "$build_dir/game" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DBIKEGAME_WEB_DEPS="$deps" -DBIKEGAME_WEB_SITE="$build_dir/site" ${WEB_CMAKE_ARGS:-} >/dev/null
cmake --build "$build_dir/game" -j "$jobs" --target bikegame_web_site
echo "web.sh: the page is in $build_dir/site"

if [ "$build_only" -eq 1 ]; then exit 0; fi
if [ "$run_tests" -eq 1 ]; then
  if ! command -v npm >/dev/null; then
    $sudo_cmd apt-get install -y -qq --no-install-recommends npm
  fi
  (cd tests/web && npm ci --no-audit --no-fund --silent)
  exec node tests/web/run_web_tests.mjs "$build_dir/site" "$build_dir/web-test-out"
fi
echo "web.sh: serving the game at http://127.0.0.1:$port/ (Ctrl-C ends)"
exec python3 -m http.server "$port" --bind 127.0.0.1 --directory "$build_dir/site"
