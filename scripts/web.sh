#!/usr/bin/env bash
# The browser build: installs the web toolchain, builds the libraries once into a
# cache keyed by their versions, builds the game into build-web/site/.
#   bash scripts/web.sh          install, dependencies (cached), game, site
#   bash scripts/web.sh serve    serve build-web/site on 127.0.0.1
#   bash scripts/web.sh test     the browser test against the served site
#   bash scripts/web.sh deps     only the dependency prefix
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
cd "$ROOT"
BUILD="$ROOT/build-web"
CACHE="${TOLVANE_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/tolvane-web}"
JOBS="${TOLVANE_WEB_JOBS:-4}"
# The game's own build: a shared machine runs out of memory at Ninja's default width.
BUILD_JOBS="${CMAKE_BUILD_PARALLEL_LEVEL:-3}"

# Bump when the way the dependencies are built changes.
RECIPE=2
SRC_PACKAGES=(libsdl2 libsdl2-ttf libsdl2-image libsdl2-mixer freetype libpng1.6 zlib libzip)
WEB_DEBS=(emscripten chromium nlohmann-json3-dev ninja-build cmake python3 python3-fonttools npm node-acorn)

SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"

log() { echo "web: $*" >&2; }

install_debs() {
  local missing=() p
  for p in "${WEB_DEBS[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  # npm may come from elsewhere on a machine; only ask Debian for it when absent.
  if command -v npm >/dev/null; then
    local m=(); for p in "${missing[@]}"; do [ "$p" = npm ] || m+=("$p"); done; missing=("${m[@]}")
  fi
  [ ${#missing[@]} -eq 0 ] && return 0
  log "installing ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
}

# Source packages need a deb-src entry: the machine's own main-archive entries, as
# deb-src (the security mirror here serves no sources).
ensure_deb_src() {
  local list=/etc/apt/sources.list.d/tolvane-web-src.sources want
  want="$(awk -v RS= -v ORS='\n\n' '$0 !~ /security/' /etc/apt/sources.list.d/debian.sources \
    | sed 's/^Types: deb$/Types: deb-src/')"
  if [ "$(cat "$list" 2>/dev/null)" != "$want" ]; then
    log "adding deb-src entries ($list)"
    printf '%s\n' "$want" | $SUDO tee "$list" >/dev/null
    $SUDO apt-get update -qq
  fi
}

# The prefix is keyed by the toolchain, the library versions and this recipe.
deps_key() {
  local v=""
  v+="$(dpkg-query -W -f='${Version}' emscripten)"
  local p
  for p in "${SRC_PACKAGES[@]}"; do
    v+=" $p=$(apt-cache showsrc --only-source "$p" 2>/dev/null | sed -n 's/^Version: //p' | sort -V | tail -1)"
  done
  v+=" recipe=$RECIPE"
  echo "$v" | sha256sum | cut -c1-16
}

# emscripten 3.1.6 with node 20: acorn from Debian, no global fetch on local paths,
# and no --experimental-wasm-threads (node 20 exits 9 on it, breaking every try_run).
write_node_wrapper() {
  local w="$CACHE/node-wrapper"
  mkdir -p "$CACHE"
  cat >"$w.tmp" <<'WRAP'
#!/usr/bin/env bash
export NODE_PATH=/usr/share/nodejs
args=()
for a in "$@"; do [ "$a" = --experimental-wasm-threads ] || args+=("$a"); done
exec node --no-experimental-fetch "${args[@]}"
WRAP
  chmod +x "$w.tmp" && mv "$w.tmp" "$w"
  export EM_NODE_JS="$w"
}

cmake_dep() { # name srcdir extra-args...
  local name="$1" src="$2"; shift 2
  log "building $name"
  emcmake cmake -S "$src" -B "$WORK/build-$name" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DBUILD_SHARED_LIBS=OFF -DCMAKE_INSTALL_PREFIX="$PREFIX.tmp" -DCMAKE_PREFIX_PATH="$PREFIX.tmp" \
    -DCMAKE_FIND_ROOT_PATH="$PREFIX.tmp" "$@" >"$WORK/$name.log" 2>&1 \
    || { tail -30 "$WORK/$name.log"; return 1; }
  cmake --build "$WORK/build-$name" -j "$JOBS" >>"$WORK/$name.log" 2>&1 || { tail -30 "$WORK/$name.log"; return 1; }
  cmake --install "$WORK/build-$name" >>"$WORK/$name.log" 2>&1 || { tail -30 "$WORK/$name.log"; return 1; }
}

build_deps() {
  install_debs
  ensure_deb_src
  write_node_wrapper
  KEY="$(deps_key)"
  PREFIX="$CACHE/deps-$KEY"
  if [ -f "$PREFIX/.complete" ]; then
    log "dependencies cached in $PREFIX"
    return 0
  fi
  local t0=$SECONDS
  WORK="$CACHE/work-$KEY"
  rm -rf "$WORK" "$PREFIX.tmp"
  mkdir -p "$WORK/src" "$PREFIX.tmp"
  log "building the dependency prefix $PREFIX (several minutes, once)"
  (cd "$WORK/src" && apt-get source --download-only "${SRC_PACKAGES[@]}" >"$WORK/source.log" 2>&1) \
    || { tail -20 "$WORK/source.log"; return 1; }
  local t
  for t in "$WORK"/src/*.orig.tar.*; do
    case "$t" in *.asc) continue ;; esac
    tar -xf "$t" -C "$WORK/src"
  done
  local s="$WORK/src"
  dir() { find "$s" -maxdepth 1 -type d -iname "$1" | head -1; }

  log "building zlib"
  (cd "$(dir 'zlib-*')" && emconfigure ./configure --static --prefix="$PREFIX.tmp" && emmake make -j "$JOBS" install) \
    >"$WORK/zlib.log" 2>&1 || { tail -30 "$WORK/zlib.log"; return 1; }
  cmake_dep libpng "$(dir 'libpng-*')" -DPNG_SHARED=OFF -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF \
    -DZLIB_ROOT="$PREFIX.tmp"
  cmake_dep freetype "$(dir 'freetype-*')" -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_BROTLI=ON \
    -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_PNG=ON -DFT_REQUIRE_ZLIB=ON -DZLIB_ROOT="$PREFIX.tmp"
  # libzip and SDL2 spend their time in serial configure checks: run them side by side.
  cmake_dep libzip "$(dir 'libzip-*')" -DENABLE_BZIP2=OFF -DENABLE_LZMA=OFF -DENABLE_ZSTD=OFF \
    -DENABLE_COMMONCRYPTO=OFF -DENABLE_GNUTLS=OFF -DENABLE_MBEDTLS=OFF -DENABLE_OPENSSL=OFF \
    -DENABLE_WINDOWS_CRYPTO=OFF -DBUILD_TOOLS=OFF -DBUILD_REGRESS=OFF -DBUILD_EXAMPLES=OFF \
    -DBUILD_DOC=OFF -DZLIB_ROOT="$PREFIX.tmp" &
  local zip_pid=$!
  cmake_dep sdl2 "$(dir 'SDL2-*')" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF
  cmake_dep sdl2_image "$(dir 'SDL2_image-*')" -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_DEPS_SHARED=OFF -DSDL2IMAGE_BACKEND_STB=OFF \
    -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_BMP=OFF -DSDL2IMAGE_GIF=OFF \
    -DSDL2IMAGE_JPG=OFF -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_LBM=OFF -DSDL2IMAGE_PCX=OFF -DSDL2IMAGE_PNM=OFF \
    -DSDL2IMAGE_QOI=OFF -DSDL2IMAGE_SVG=OFF -DSDL2IMAGE_TGA=OFF -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF \
    -DSDL2IMAGE_XCF=OFF -DSDL2IMAGE_XPM=OFF -DSDL2IMAGE_XV=OFF -DZLIB_ROOT="$PREFIX.tmp" &
  local img_pid=$!
  cmake_dep sdl2_ttf "$(dir 'SDL2_ttf-*')" -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF \
    -DSDL2TTF_SAMPLES=OFF -DZLIB_ROOT="$PREFIX.tmp" &
  local ttf_pid=$!
  cmake_dep sdl2_mixer "$(dir 'SDL2_mixer-*')" -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_DEPS_SHARED=OFF -DSDL2MIXER_SAMPLES=OFF \
    -DSDL2MIXER_MP3=ON -DSDL2MIXER_MP3_DRMP3=ON -DSDL2MIXER_MP3_MPG123=OFF -DSDL2MIXER_OPUS=OFF \
    -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_VORBIS=STB
  local rc=0
  wait "$zip_pid" || rc=1; wait "$img_pid" || rc=1; wait "$ttf_pid" || rc=1
  [ $rc -eq 0 ] || return 1
  touch "$PREFIX.tmp/.complete"
  rm -rf "$PREFIX"; mv "$PREFIX.tmp" "$PREFIX"
  rm -rf "$WORK"
  # Prefixes of older versions or recipes are no use any more.
  find "$CACHE" -maxdepth 1 -name 'deps-*' ! -name "deps-$KEY" -exec rm -rf {} +
  log "dependency prefix ready in $((SECONDS - t0)) s: $PREFIX"
}

# The content bundles come from the desktop generator (cairo, lame): a small
# native build of it alone.
build_content() {
  bash scripts/setup.sh
  cmake -S . -B "$BUILD/native" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTOLVANE_TESTS=OFF >/dev/null
  cmake --build "$BUILD/native" --target content -j "$BUILD_JOBS"
}

# The Japanese font cut down to the characters the game can show: every kana,
# the ASCII and full-width forms, CJK punctuation, and each character in the
# game's sources, level table and settings. The whole font is on the site
# too, fetched only when a text needs more (a typed name); the game learns
# which characters it has from a list of ranges.
subset_font() {
  local out="$BUILD/fonts/ipagp-subset.ttf" text="$BUILD/fonts/characters.txt"
  local whole=/usr/share/fonts/opentype/ipafont-gothic/ipagp.ttf
  mkdir -p "$BUILD/fonts"
  python3 - "$text" <<'PY'
import pathlib, sys
chars = set()
for pattern in ("src/**/*.cpp", "src/**/*.h", "data/*.json", "config/*.json"):
    for f in pathlib.Path(".").glob(pattern):
        chars.update(f.read_text(encoding="utf-8", errors="ignore"))
for lo, hi in ((0x20, 0x7E), (0xA0, 0xFF), (0x3000, 0x30FF), (0xFF00, 0xFFEF)):
    chars.update(map(chr, range(lo, hi + 1)))
pathlib.Path(sys.argv[1]).write_text("".join(sorted(c for c in chars if c.isprintable())), encoding="utf-8")
PY
  if [ ! -f "$out" ] || [ "$text" -nt "$out" ]; then
    /usr/bin/python3 -m fontTools.subset "$whole" --text-file="$text" \
      --output-file="$out.tmp" --layout-features='*' --name-IDs='*'
    mv "$out.tmp" "$out"
  fi
  /usr/bin/python3 - "$whole" "$BUILD/fonts/ipagp.ranges" <<'PY'
import pathlib, sys
from fontTools.ttLib import TTFont
codes = sorted(TTFont(sys.argv[1]).getBestCmap())
ranges = []
for c in codes:
    if ranges and c == ranges[-1][1] + 1:
        ranges[-1][1] = c
    else:
        ranges.append([c, c])
text = "".join(f"{lo:x}-{hi:x}\n" if lo != hi else f"{lo:x}\n" for lo, hi in ranges)
out = pathlib.Path(sys.argv[2])
if not out.exists() or out.read_text() != text:
    out.write_text(text)
PY
  JA_FONT="$out"
  JA_WHOLE="$whole"
}

build_game() {
  build_deps
  build_content
  subset_font
  # nlohmann-json is header only: Debian's headers and config, beside the libraries.
  mkdir -p "$PREFIX/include" "$PREFIX/share/cmake"
  cp -r /usr/include/nlohmann "$PREFIX/include/"
  cp -r /usr/share/cmake/nlohmann_json "$PREFIX/share/cmake/"
  # A configure against another prefix would keep its library paths.
  if [ "$(cat "$BUILD/deps-key" 2>/dev/null)" != "$KEY" ]; then
    rm -rf "$BUILD/CMakeCache.txt" "$BUILD/CMakeFiles"
    mkdir -p "$BUILD" && echo "$KEY" >"$BUILD/deps-key"
  fi
  emcmake cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_PREFIX_PATH="$PREFIX" -DCMAKE_FIND_ROOT_PATH="$PREFIX" \
    -DTOLVANE_CONTENT_DIR="$BUILD/native/content" -DTOLVANE_JA_FONT="$JA_FONT" \
    -DTOLVANE_JA_FONT_WHOLE="$JA_WHOLE" -DTOLVANE_JA_FONT_RANGES="$BUILD/fonts/ipagp.ranges" >/dev/null
  cmake --build "$BUILD" --target tolvane -j "$BUILD_JOBS"
  log "site ready: $BUILD/site (serve it with: bash scripts/web.sh serve)"
}

SITE="$BUILD/site"
need_site() {
  [ -f "$SITE/tolvane.wasm" ] || { echo "web: no site yet; build it with: bash scripts/web.sh" >&2; exit 1; }
}

# A static server on 127.0.0.1 (port 0: any free one); prints the address.
start_server() {
  local port="$1" out="$BUILD/server.log"
  python3 -u -m http.server "$port" --bind 127.0.0.1 --directory "$SITE" >"$out" 2>&1 &
  SERVER_PID=$!
  local i
  for i in $(seq 100); do
    ADDRESS="$(sed -n 's/^Serving HTTP on 127.0.0.1 port \([0-9]*\).*/http:\/\/127.0.0.1:\1\//p' "$out")"
    [ -n "$ADDRESS" ] && return 0
    kill -0 "$SERVER_PID" 2>/dev/null || { cat "$out" >&2; return 1; }
    sleep 0.1
  done
  echo "web: the server did not start" >&2
  return 1
}

serve() {
  need_site
  start_server "${TOLVANE_WEB_PORT:-8080}"
  echo "Tolvane is served at $ADDRESS (Ctrl-C stops)"
  wait "$SERVER_PID"
}

browser_test() {
  need_site
  install_debs
  local npm="$CACHE/npm"
  if [ ! -d "$npm/node_modules/puppeteer-core" ]; then
    mkdir -p "$npm"
    cp web/test/package.json "$npm/package.json"
    (cd "$npm" && npm install --no-audit --no-fund --silent)
  fi
  local shots="$BUILD/browser-test"
  rm -rf "$shots"
  # The test serves the site itself: it also serves a damaged or stalling bundle.
  TOLVANE_NPM="$npm" node web/test/browser-test.mjs "$SITE" "$shots"
  rm -rf "$shots"/profile-*
  log "screenshots in $shots"
}

case "${1:-all}" in
  all) build_game ;;
  deps) build_deps ;;
  serve) serve ;;
  test) browser_test ;;
  *) echo "usage: bash scripts/web.sh [deps|serve|test]" >&2; exit 2 ;;
esac
