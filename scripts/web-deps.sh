#!/usr/bin/env bash
# Builds every library the web build links (SDL2, Bullet, Recast/Detour, SQLite, Dear ImGui) for
# WebAssembly from Debian's own source packages, and gathers the header-only ones (GLM,
# nlohmann-json, stb) from their installed Debian packages. Emscripten's ports would fetch from
# the internet; this uses nothing but the Debian archive the machine already uses.
#
# The result lives outside the clone, once per machine, in a folder named after the packages'
# Debian versions and the compiler's: ${XDG_CACHE_HOME:-~/.cache}/quiverfall-web/<key>. A fresh
# clone (CI) finds it there. Prints that folder on its last line.
#
# apt-get runs with a private sources list, state and cache folder under the cache (-o options),
# so the machine's own apt configuration and lists are left untouched.
set -euo pipefail

cache_root="${XDG_CACHE_HOME:-$HOME/.cache}/quiverfall-web"
# Binary package whose source is built -> how it is built.
sources=(libsdl2-dev libbullet-dev librecast-dev libsqlite3-dev libimgui-dev)
headers=(libglm-dev nlohmann-json3-dev libstb-dev)

version_of() { dpkg-query -W -f='${source:Package}=${source:Version}' "$1"; }

key_text="web-deps-1"
for p in "${sources[@]}" "${headers[@]}" emscripten; do key_text+=" $(version_of "$p")"; done
key="$(printf '%s' "$key_text" | sha256sum | cut -c1-16)"
prefix="$cache_root/$key"
if [ -f "$prefix/.complete" ]; then
  echo "$prefix"
  exit 0
fi

mkdir -p "$cache_root"
exec 9>"$cache_root.lock"
flock 9
if [ -f "$prefix/.complete" ]; then echo "$prefix"; exit 0; fi

echo "web-deps: building the web libraries into $prefix ($key_text)" >&2
jobs="${CMAKE_BUILD_PARALLEL_LEVEL:-4}"
# Emscripten's own tools run on Node; Debian's build of them looks for its modules here.
export NODE_PATH=/usr/share/nodejs
work="$cache_root/work-$key"
rm -rf "$work" "$prefix"
mkdir -p "$work" "$prefix/include" "$prefix/lib"

# A private apt: Debian's source lines for the suites this machine installs from.
apt_dir="$cache_root/apt"
mkdir -p "$apt_dir/lists/partial" "$apt_dir/archives/partial"
machine_uri() { cat /etc/apt/sources.list /etc/apt/sources.list.d/* 2>/dev/null | grep -v '^[[:space:]]*#' |
  grep -oE "https?://[^ ]*debian\.org/$1/?( |\$)" | head -1 | tr -d ' ' || true; }
mirror="$(machine_uri debian)"
security="$(machine_uri debian-security)"
mirror="${mirror:-http://deb.debian.org/debian}"
security="${security:-http://deb.debian.org/debian-security}"
keyring=/usr/share/keyrings/debian-archive-keyring.gpg
cat >"$apt_dir/sources.list" <<LIST
deb-src [signed-by=$keyring] $mirror bookworm main
deb-src [signed-by=$keyring] $mirror bookworm-updates main
deb-src [signed-by=$keyring] $security bookworm-security main
LIST
apt_opts=(-o "Dir::Etc::SourceList=$apt_dir/sources.list" -o Dir::Etc::SourceParts=/dev/null
          -o "Dir::State=$apt_dir" -o "Dir::State::Lists=$apt_dir/lists" -o "Dir::State::status=/var/lib/dpkg/status"
          -o "Dir::Cache=$apt_dir" -o "Dir::Cache::Archives=$apt_dir/archives" -o Debug::NoLocking=1
          -o APT::Sandbox::User=root)
apt-get "${apt_opts[@]}" -qq update
cd "$work"
for p in "${sources[@]}"; do
  apt-get "${apt_opts[@]}" -qq source "$(version_of "$p")" >/dev/null
done
src() { find "$work" -maxdepth 1 -mindepth 1 -type d -name "$1-*" | head -1; }

flags="-O2"
emcmake() { command emcmake cmake -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" \
  -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags" "$@"; }

# SDL2: video (WebGL), events, audio, gamepad; no threads.
emcmake -S "$(src libsdl2)" -B "$work/sdl2-build" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF \
  -DSDL_THREADS=OFF -DSDL_PTHREADS=OFF >/dev/null
cmake --build "$work/sdl2-build" -j"$jobs" >/dev/null
cmake --install "$work/sdl2-build" >/dev/null

# Bullet: collision, dynamics and its maths only.
emcmake -S "$(src bullet)" -B "$work/bullet-build" -DBUILD_SHARED_LIBS=OFF -DBUILD_BULLET2_DEMOS=OFF \
  -DBUILD_CPU_DEMOS=OFF -DBUILD_OPENGL3_DEMOS=OFF -DBUILD_EXTRAS=OFF -DBUILD_UNIT_TESTS=OFF \
  -DBUILD_PYBULLET=OFF -DBUILD_ENET=OFF -DBUILD_CLSOCKET=OFF -DINSTALL_LIBS=ON -DUSE_GLUT=OFF \
  -DUSE_GRAPHICAL_BENCHMARK=OFF >/dev/null
cmake --build "$work/bullet-build" -j"$jobs" --target BulletDynamics BulletCollision LinearMath >/dev/null
bullet_inc="$prefix/include/bullet"
mkdir -p "$bullet_inc"
(cd "$(src bullet)/src" && find . -name '*.h' -exec cp --parents {} "$bullet_inc" \;)
find "$work/bullet-build" -name 'lib*.a' -exec cp {} "$prefix/lib" \;

# Recast/Detour: the navigation mesh, its queries and crowds.
emcmake -S "$(src recastnavigation)" -B "$work/recast-build" -DRECASTNAVIGATION_DEMO=OFF \
  -DRECASTNAVIGATION_TESTS=OFF -DRECASTNAVIGATION_EXAMPLES=OFF -DBUILD_SHARED_LIBS=OFF >/dev/null
cmake --build "$work/recast-build" -j"$jobs" >/dev/null
cmake --install "$work/recast-build" >/dev/null

# SQLite: Debian's source is the full tree; its configure makes the one-file amalgamation.
sqlite_build="$work/sqlite-build"
mkdir -p "$sqlite_build"
(cd "$sqlite_build" && "$(src sqlite3)/configure" --disable-tcl >/dev/null && make sqlite3.c >/dev/null)
emcc $flags -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_DEFAULT_MEMSTATUS=0 \
  -c "$sqlite_build/sqlite3.c" -o "$sqlite_build/sqlite3.o"
emar rcs "$prefix/lib/libsqlite3.a" "$sqlite_build/sqlite3.o"
cp "$sqlite_build/sqlite3.h" "$sqlite_build/sqlite3ext.h" "$prefix/include/" 2>/dev/null || cp "$sqlite_build/sqlite3.h" "$prefix/include/"

# Header-only libraries, from their installed Debian packages.
cp -r /usr/include/glm /usr/include/nlohmann /usr/include/stb "$prefix/include/"

# Dear ImGui with its SDL2 and OpenGL 3 backends (WebGL 2 takes their OpenGL ES 3 path), laid out
# as Debian installs it. Its own copies of the stb packer and font code are compiled in, private
# to it (Debian links them from libstb instead).
imgui="$(src imgui)"
mkdir -p "$prefix/include/imgui/backends" "$work/imgui-build"
cp "$imgui"/*.h "$prefix/include/imgui/"
cp "$imgui"/backends/imgui_impl_sdl.h "$imgui"/backends/imgui_impl_opengl3*.h "$prefix/include/imgui/backends/"
for f in imgui imgui_draw imgui_tables imgui_widgets backends/imgui_impl_sdl backends/imgui_impl_opengl3; do
  em++ $flags -std=c++17 -DIMGUI_IMPL_OPENGL_ES3 -I"$imgui" -I"$prefix/include" -I"$prefix/include/SDL2" \
    -c "$imgui/$f.cpp" -o "$work/imgui-build/$(basename "$f").o"
done
emar rcs "$prefix/lib/libimgui.a" "$work/imgui-build"/*.o

echo "$key_text" >"$prefix/versions.txt"
touch "$prefix/.complete"
rm -rf "$work"
echo "$prefix"
