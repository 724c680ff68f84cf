#!/usr/bin/env bash
# Builds the game's libraries for WebAssembly from Debian's source packages into build-web/deps
# (static, installed under build-web/deps/prefix). Each library leaves a stamp: a second run skips it.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
deps=$root/build-web/deps
src=$deps/src
prefix=$deps/prefix
jobs=${WEB_JOBS:-4}
mkdir -p "$src" "$prefix" "$deps/stamps"
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}

packages=(zlib libpng1.6 freetype libogg libvorbis libsdl2 libsdl2-image libsdl2-ttf libsdl2-mixer box2d sqlite3)

fetch() {
  local missing=()
  for p in "${packages[@]}"; do
    ls "$src"/"${p}"_*.orig.tar.* >/dev/null 2>&1 || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return
  (cd "$src" && apt-get source --download-only "${missing[@]}")
}

# Unpacks the upstream tarball of a source package (Debian's patches are packaging fixes we do not need).
unpack() {
  local pkg=$1 dir=$src/$1
  if [ ! -d "$dir" ]; then
    local tarball
    tarball=$(ls "$src"/"${pkg}"_*.orig.tar.* | grep -v -- '-ft2\|-www' | grep -v '\.asc$' | head -1)
    mkdir -p "$dir"
    tar -xf "$tarball" -C "$dir" --strip-components=1
  fi
  echo "$dir"
}

cmake_lib() {
  local name=$1 pkg=$2; shift 2
  if [ -f "$deps/stamps/$name" ]; then
    echo "web deps: $name cached"
    return
  fi
  local dir start
  dir=$(unpack "$pkg")
  start=$(date +%s)
  echo "web deps: building $name"
  emcmake cmake -S "$dir" -B "$deps/build/$name" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" \
    -DBUILD_SHARED_LIBS=OFF "$@" >"$deps/build-$name.log" 2>&1 || { tail -30 "$deps/build-$name.log"; exit 1; }
  cmake --build "$deps/build/$name" -j "$jobs" >>"$deps/build-$name.log" 2>&1 || { tail -30 "$deps/build-$name.log"; exit 1; }
  cmake --install "$deps/build/$name" >>"$deps/build-$name.log" 2>&1 || { tail -30 "$deps/build-$name.log"; exit 1; }
  echo "web deps: $name built in $(( $(date +%s) - start ))s"
  touch "$deps/stamps/$name"
}

# zlib's CMake file wants a Windows resource the Debian tarball leaves out, and the CMake type
# checks of libogg fail under the web toolchain: their own configure scripts work.
configure_lib() {
  local name=$1 pkg=$2; shift 2
  if [ -f "$deps/stamps/$name" ]; then
    echo "web deps: $name cached"
    return
  fi
  local dir start
  dir=$(unpack "$pkg")
  start=$(date +%s)
  echo "web deps: building $name"
  (cd "$dir" && CPPFLAGS="-I$prefix/include" LDFLAGS="-L$prefix/lib" PKG_CONFIG_PATH="$prefix/lib/pkgconfig" \
    emconfigure ./configure --prefix="$prefix" "$@" && emmake make -j "$jobs" install) \
    >"$deps/build-$name.log" 2>&1 || { tail -30 "$deps/build-$name.log"; exit 1; }
  echo "web deps: $name built in $(( $(date +%s) - start ))s"
  touch "$deps/stamps/$name"
}

# SQLite's source tree makes its one-file build (sqlite3.c) with host tools and tclsh: that step
# runs natively, and only the one file is compiled for the web. The browser has one process, so
# the exclusive locking mode lets the write-ahead log work without shared memory.
sqlite_lib() {
  if [ -f "$deps/stamps/sqlite3" ]; then
    echo "web deps: sqlite3 cached"
    return
  fi
  local dir start out=$deps/build/sqlite3
  dir=$(unpack sqlite3)
  start=$(date +%s)
  echo "web deps: building sqlite3"
  mkdir -p "$out" "$prefix/lib" "$prefix/include"
  (cd "$out" && CC=cc "$dir/configure" --disable-tcl --disable-readline --disable-shared && make -j "$jobs" sqlite3.c &&
    emcc -O2 -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_DEFAULT_LOCKING_MODE=1 -c sqlite3.c -o sqlite3.o &&
    emar rcs "$prefix/lib/libsqlite3.a" sqlite3.o && cp sqlite3.h "$prefix/include/") \
    >"$deps/build-sqlite3.log" 2>&1 || { tail -30 "$deps/build-sqlite3.log"; exit 1; }
  echo "web deps: sqlite3 built in $(( $(date +%s) - start ))s"
  touch "$deps/stamps/sqlite3"
}

# A machine-wide cache of the built libraries, outside the clone, so that a fresh clone on a
# machine that built them once does not build them again: one folder per key, the key made of
# this script (the flags), the recorded checks, the compiler's version and the versions of
# Debian's source packages. WEB_DEPS_CACHE=off leaves it alone.
cache_root=${WEB_DEPS_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/swordhero-web-deps}
all_stamped() {
  for name in zlib libpng freetype ogg vorbis SDL2 SDL2_image SDL2_ttf SDL2_mixer box2d sqlite3; do
    [ -f "$deps/stamps/$name" ] || return 1
  done
}
cache_key() {
  {
    cat "$0" "$root"/scripts/web.d/checks/*
    emcc -dumpversion
    for p in "${packages[@]}"; do
      apt-cache showsrc --only-source "$p" 2>/dev/null | awk -v p="$p" '/^Version:/ { print p, $2; exit }'
    done
  } | sha256sum | cut -c1-16
}
key=""
if [ "$cache_root" != off ] && ! all_stamped; then
  key=$(cache_key)
  if [ -f "$cache_root/$key/done" ]; then
    rm -rf "$prefix"
    cp -a "$cache_root/$key/prefix" "$prefix"
    # Text files (pkg-config, CMake files) name the folder the libraries were built in.
    built_in=$(cat "$cache_root/$key/done")
    { grep -rlI -- "$built_in" "$prefix" || true; } | while read -r f; do sed -i "s|$built_in|$prefix|g" "$f"; done
    mkdir -p "$deps/stamps"
    for name in zlib libpng freetype ogg vorbis SDL2 SDL2_image SDL2_ttf SDL2_mixer box2d sqlite3; do
      touch "$deps/stamps/$name"
    done
    echo "web deps: copied from the machine's cache $cache_root/$key"
    exit 0
  fi
fi

fetch
configure_lib zlib zlib --static
cmake_lib libpng libpng1.6 -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF \
  -DZLIB_ROOT="$prefix"
cmake_lib freetype freetype -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON -DFT_DISABLE_HARFBUZZ=ON \
  -DFT_DISABLE_BROTLI=ON -DFT_REQUIRE_ZLIB=ON -DZLIB_ROOT="$prefix"
configure_lib ogg libogg --build=x86_64-pc-linux-gnu --host=x86_64-unknown-linux-gnu --disable-shared --enable-static
configure_lib vorbis libvorbis --build=x86_64-pc-linux-gnu --host=x86_64-unknown-linux-gnu --disable-shared --enable-static --disable-examples --disable-docs --with-ogg="$prefix"
# SDL2's configure checks, recorded for this compiler, spare the first build most of its configure.
sdl_checks=$root/scripts/web.d/checks/SDL2-emscripten-$(emcc -dumpversion).cmake
sdl_preload=()
[ -f "$sdl_checks" ] && sdl_preload=(-C "$sdl_checks")
cmake_lib SDL2 libsdl2 "${sdl_preload[@]}" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF
cmake_lib SDL2_image libsdl2-image -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_SAMPLES=OFF \
  -DSDL2IMAGE_DEPS_SHARED=OFF -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_BACKEND_STB=OFF \
  -DSDL2IMAGE_JPG=OFF -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_JXL=OFF \
  -DZLIB_ROOT="$prefix"
cmake_lib SDL2_ttf libsdl2-ttf -DSDL2TTF_VENDORED=OFF -DSDL2TTF_SAMPLES=OFF -DSDL2TTF_HARFBUZZ=OFF \
  -DZLIB_ROOT="$prefix"
cmake_lib SDL2_mixer libsdl2-mixer -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_SAMPLES=OFF \
  -DSDL2MIXER_DEPS_SHARED=OFF -DSDL2MIXER_VORBIS=VORBISFILE -DSDL2MIXER_VORBIS_VORBISFILE_SHARED=OFF -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_FLAC=OFF \
  -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_MP3=OFF -DSDL2MIXER_WAVPACK=OFF
cmake_lib box2d box2d -DBOX2D_BUILD_UNIT_TESTS=OFF -DBOX2D_BUILD_TESTBED=OFF -DBOX2D_BUILD_DOCS=OFF
sqlite_lib

if [ -n "$key" ]; then
  mkdir -p "$cache_root"
  rm -rf "$cache_root/$key.partial"
  mkdir -p "$cache_root/$key.partial"
  cp -a "$prefix" "$cache_root/$key.partial/prefix"
  echo "$prefix" >"$cache_root/$key.partial/done"
  rm -rf "$cache_root/$key"
  mv "$cache_root/$key.partial" "$cache_root/$key"
  echo "web deps: kept in the machine's cache $cache_root/$key"
fi
