#!/usr/bin/env bash
# Builds the libraries of the web target once into a cache folder of wasm static libraries, from
# Debian's source packages: SDL2 (with its Emscripten backend), Bullet, ImGui, and stb's
# implementations from Debian's stb headers. Header-only libraries (nlohmann-json, glm, fmt, stb)
# come from their Debian packages, linked into one include folder so that the Emscripten
# compiler sees them without the host's other headers.
# Usage: scripts/web/build-libs.sh CACHE-DIR
# A finished library leaves a stamp; a second run rebuilds nothing.
set -euo pipefail
cache="$1"
mkdir -p "$cache"/src "$cache"/lib "$cache"/include
cache="$(cd "$cache" && pwd)"
jobs="${KESTOVA_JOBS:-$(nproc)}"
export NODE_PATH="${NODE_PATH:-/usr/share/nodejs}"

# Sources: apt-get source needs a deb-src entry; one is added for the archive the machine
# already installs from.
fetch() {
    local pkg="$1"
    if compgen -G "$cache/src/$pkg-*/" >/dev/null; then return; fi
    if ! apt-get source --print-uris "$pkg" >/dev/null 2>&1 ||
        [ -z "$(apt-get source --print-uris "$pkg" 2>/dev/null | grep "^'")" ]; then
        add_deb_src
    fi
    (cd "$cache/src" && apt-get source -qq "$pkg" >/dev/null 2>&1) || {
        echo "build-libs: apt-get source $pkg failed" >&2
        exit 1
    }
}
add_deb_src() {
    local list=/etc/apt/sources.list.d/kestova-src.sources
    [ -f "$list" ] && return
    local sudo=""
    [ "$(id -u)" -eq 0 ] || sudo="sudo"
    # The same archive and suites as the machine's binary packages, for source packages.
    local uris suites
    uris="$(grep -hE '^URIs:' /etc/apt/sources.list.d/debian.sources 2>/dev/null | head -1 | cut -d' ' -f2-)"
    suites="$(grep -hE '^Suites:' /etc/apt/sources.list.d/debian.sources 2>/dev/null | head -1 | cut -d' ' -f2-)"
    if [ -z "$uris" ]; then
        uris="$(awk '$1=="deb"{print $2; exit}' /etc/apt/sources.list)"
        suites="$(awk '$1=="deb"{print $3; exit}' /etc/apt/sources.list)"
    fi
    printf 'Types: deb-src\nURIs: %s\nSuites: %s\nComponents: main\nSigned-By: /usr/share/keyrings/debian-archive-keyring.gpg\n' \
        "$uris" "$suites" | $sudo tee "$list" >/dev/null
    $sudo apt-get update -qq
}

headers() {
    local inc="$cache/include"
    for d in nlohmann glm fmt stb; do
        [ -e "$inc/$d" ] || ln -s "/usr/include/$d" "$inc/$d"
    done
}

build_sdl2() {
    [ -f "$cache/lib/.sdl2" ] && return
    fetch libsdl2
    local src
    src="$(ls -d "$cache"/src/libsdl2-*/ | head -1)"
    emcmake cmake -S "$src" -B "$cache/build/sdl2" -G Ninja -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_INSTALL_PREFIX="$cache" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF \
        -DSDL_THREADS=OFF -DSDL_PTHREADS=OFF >/dev/null
    cmake --build "$cache/build/sdl2" -j"$jobs" >/dev/null
    cmake --install "$cache/build/sdl2" >/dev/null
    touch "$cache/lib/.sdl2"
}

build_bullet() {
    [ -f "$cache/lib/.bullet" ] && return
    fetch bullet
    local src
    src="$(ls -d "$cache"/src/bullet-*/ | head -1)"
    emcmake cmake -S "$src" -B "$cache/build/bullet" -G Ninja -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_INSTALL_PREFIX="$cache" -DBUILD_SHARED_LIBS=OFF -DBUILD_BULLET2_DEMOS=OFF \
        -DBUILD_CPU_DEMOS=OFF -DBUILD_OPENGL3_DEMOS=OFF -DBUILD_EXTRAS=OFF -DBUILD_UNIT_TESTS=OFF \
        -DBUILD_PYBULLET=OFF -DBUILD_ENET=OFF -DBUILD_CLSOCKET=OFF -DBUILD_BULLET3=OFF \
        -DINSTALL_LIBS=ON -DUSE_GRAPHICAL_BENCHMARK=OFF -DBULLET2_MULTITHREADING=OFF >/dev/null
    cmake --build "$cache/build/bullet" -j"$jobs" \
        --target LinearMath BulletCollision BulletDynamics >/dev/null
    mkdir -p "$cache/include/bullet"
    (cd "$src/src" && find . -name '*.h' -exec cp --parents {} "$cache/include/bullet/" \;)
    find "$cache/build/bullet" -name 'lib*.a' -exec cp {} "$cache/lib/" \;
    touch "$cache/lib/.bullet"
}

build_imgui() {
    [ -f "$cache/lib/.imgui" ] && return
    fetch imgui
    local src out
    src="$(ls -d "$cache"/src/imgui-*/ | head -1)"
    out="$cache/build/imgui"
    mkdir -p "$out" "$cache/include/imgui"
    # As Debian builds it: stb's rect packer and font rasteriser come from the stb package.
    local flags=(-O2 -I"$src" -I"$cache/include" -DIMGUI_DISABLE_STB_RECT_PACK_IMPLEMENTATION
        '-DIMGUI_STB_RECT_PACK_FILENAME=<stb/stb_rect_pack.h>' -DIMGUI_DISABLE_STB_TRUETYPE_IMPLEMENTATION
        '-DIMGUI_STB_TRUETYPE_FILENAME=<stb/stb_truetype.h>')
    local objs=()
    for f in imgui imgui_draw imgui_tables imgui_widgets; do
        em++ "${flags[@]}" -c "$src/$f.cpp" -o "$out/$f.o" &
        objs+=("$out/$f.o")
    done
    wait
    emar rcs "$cache/lib/libimgui.a" "${objs[@]}"
    cp "$src"/imgui.h "$src"/imconfig.h "$src"/imgui_internal.h "$src"/imstb_textedit.h "$cache/include/imgui/"
    touch "$cache/lib/.imgui"
}

build_stb() {
    [ -f "$cache/lib/.stb" ] && return
    local out="$cache/build/stb"
    mkdir -p "$out"
    cat >"$out/stb.c" <<'C'
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_TRUETYPE_IMPLEMENTATION
#define STB_RECT_PACK_IMPLEMENTATION
#include <stb/stb_image.h>
#include <stb/stb_image_write.h>
#include <stb/stb_rect_pack.h>
#include <stb/stb_truetype.h>
C
    emcc -O2 -I"$cache/include" -c "$out/stb.c" -o "$out/stb.o"
    emar rcs "$cache/lib/libstb.a" "$out/stb.o"
    touch "$cache/lib/.stb"
}

headers
build_stb
build_imgui
build_bullet
build_sdl2
