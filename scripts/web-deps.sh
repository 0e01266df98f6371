# The libraries of the web edition, built with emcc from Debian's own source packages into a
# prefix that a second run finds again. Sourced by scripts/web, not run.
#
# Emscripten's ports download from the internet, so each library the game links comes from the
# source package apt knows (upstream's tarball with Debian's patches applied), built once per
# variant: "mt" with -pthread (the raster's threads, where the page is cross-origin isolated)
# and "st" without (every other page). A prefix is keyed by the compiler's version, the source
# packages' versions, the flags and the recipes below (this file and scripts/web-patches/), so a
# change to any of them builds a new prefix and an unchanged one is reused as it is.

MM_WEB_CACHE="${MM_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/mellowmug/web}"
MM_WEB_SOURCES=(zlib libpng1.6 libjpeg-turbo libdeflate pixman freetype expat fontconfig cairo libsdl2
  libsdl2-mixer lame mpg123 libsndfile)

# emcc 3.1.6 as Debian ships it needs these on a machine with node 20: its optimising link finds
# acorn only through NODE_PATH, node's own fetch breaks the generated loader under node, and
# pkg-config must see the web prefix alone (else the host's x86-64 cairo of the same version
# is taken without a word).
mm_web_env() {
  export NODE_PATH=/usr/share/nodejs
  export NODE_OPTIONS=--no-experimental-fetch
}

# pkg-config sees the web prefix alone: emconfigure and emcmake take their search path from
# EM_PKG_CONFIG_PATH and replace the host's with emscripten's own folder.
mm_web_pkg_config() {
  export EM_PKG_CONFIG_PATH="$MM_WEB_PREFIX/lib/pkgconfig:$MM_WEB_PREFIX/share/pkgconfig"
  export PKG_CONFIG_LIBDIR="$EM_PKG_CONFIG_PATH"
  export PKG_CONFIG_PATH=""
}

# A private apt state with the deb-src lines of the system's Debian sources, so that source
# packages can be fetched without touching /etc/apt.
mm_web_apt() {
  local dir="$MM_WEB_CACHE/apt"
  mkdir -p "$dir/sources" "$dir/lists/partial" "$dir/cache/archives/partial"
  python3 - "$dir/sources/debian-src.sources" <<'EOF'
import glob, sys
stanzas = []
def add(uris, suites, components, signed):
    stanzas.append("Types: deb-src\nURIs: %s\nSuites: %s\nComponents: %s%s" % (
        uris, suites, components, "\nSigned-By: " + signed if signed else ""))
for path in sorted(glob.glob("/etc/apt/sources.list.d/*.sources")):
    for text in open(path).read().split("\n\n"):
        f = {}
        for line in text.splitlines():
            if line.startswith("#") or ":" not in line:
                continue
            key, value = line.split(":", 1)
            f[key.strip()] = value.strip()
        if "deb" in f.get("Types", "").split() and "debian-archive-keyring" in f.get("Signed-By", ""):
            add(f["URIs"], f["Suites"], f.get("Components", "main"), f["Signed-By"])
for path in ["/etc/apt/sources.list"] + sorted(glob.glob("/etc/apt/sources.list.d/*.list")):
    try:
        lines = open(path).read().splitlines()
    except OSError:
        continue
    for line in lines:
        words = line.split("#", 1)[0].split()
        if len(words) >= 4 and words[0] == "deb" and "/debian" in words[1]:
            add(words[1], words[2], " ".join(words[3:]), "")
if not stanzas:
    sys.exit("mellowmug: no Debian package source in /etc/apt to take source packages from")
open(sys.argv[1], "w").write("\n\n".join(stanzas) + "\n")
EOF
  MM_WEB_APT=(-o "Dir::Etc::SourceList=/dev/null" -o "Dir::Etc::SourceParts=$dir/sources"
    -o "Dir::State::Lists=$dir/lists" -o "Dir::Cache=$dir/cache" -o "APT::Sandbox::User=root"
    -o "Debug::NoLocking=1")
}

# Downloads the source packages not fetched yet (a missing Debian diff is allowed: the package
# is then built from upstream's tarball alone, which for pixman's packaging-only diff is the same).
mm_web_fetch_sources() {
  local src="$MM_WEB_CACHE/src" missing=() p
  mkdir -p "$src"
  for p in "${MM_WEB_SOURCES[@]}"; do
    compgen -G "$src/${p}_*.dsc" >/dev/null || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  mm_web_apt
  echo "mellowmug: fetching the source packages ${missing[*]}"
  apt-get "${MM_WEB_APT[@]}" update -qq >/dev/null
  (cd "$src" && apt-get "${MM_WEB_APT[@]}" source --download-only -qq "${missing[@]}" >/dev/null 2>&1) || true
  for p in "${missing[@]}"; do
    if ! compgen -G "$src/${p}_*.dsc" >/dev/null || ! compgen -G "$src/${p}_*.orig.tar.*" >/dev/null; then
      echo "mellowmug: the source package $p could not be fetched" >&2
      return 1
    fi
  done
}

# The .dsc names of the fetched packages, one a line: what the prefix's key holds of them.
mm_web_source_versions() {
  local p
  for p in "${MM_WEB_SOURCES[@]}"; do
    basename "$(ls "$MM_WEB_CACHE/src/${p}"_*.dsc | sort -V | tail -1)"
  done
}

# mm_web_patch_applies DIR PATCH: whether a file the patch changes is in DIR.
mm_web_patch_applies() {
  local f
  while read -r f; do
    [ -e "$1/${f#*/}" ] && return 0
  done < <(grep '^--- ' "$2" | awk '{print $2}' | grep -v '^/dev/null$')
  return 1
}

# mm_web_unpack PACKAGE DIR: upstream's tarball into DIR with Debian's patches applied in order.
mm_web_unpack() {
  local p="$1" dir="$2" src="$MM_WEB_CACHE/src" orig debian patch
  orig=$(ls "$src/${p}"_*.orig.tar.* | grep -v -- '-[a-z0-9]*\.tar\.[a-z0-9]*$' | grep -v '\.asc$' | head -1)
  [ -n "$orig" ] || orig=$(ls "$src/${p}"_*.orig.tar.* | grep -v '\.asc$' | head -1)
  mkdir -p "$dir"
  tar -xf "$orig" -C "$dir" --strip-components=1 || return 1
  debian=$(ls "$src/${p}"_*.debian.tar.* 2>/dev/null | head -1 || true)
  if [ -n "$debian" ]; then
    tar -xf "$debian" -C "$dir" || return 1
    if [ -f "$dir/debian/patches/series" ]; then
      while read -r patch _; do
        case "$patch" in "" | "#"*) continue ;; esac
        # A patch of a part that is not unpacked (freetype's demos and docs) does not apply.
        mm_web_patch_applies "$dir" "$dir/debian/patches/$patch" || continue
        if ! patch -d "$dir" -p1 -s -N <"$dir/debian/patches/$patch" >/dev/null; then
          echo "mellowmug: Debian's patch $patch of $p does not apply" >&2
          return 1
        fi
      done <"$dir/debian/patches/series"
    fi
  fi
}

# The libraries, in dependency order. Each gets its variant's flags through CFLAGS and finds the
# ones before it through the prefix's pkg-config files and CMake paths.
mm_web_cmake() { # SRC BUILD [options...]
  local s="$1" b="$2"
  shift 2
  emcmake cmake -S "$s" -B "$b" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$MM_WEB_PREFIX" \
    -DCMAKE_PREFIX_PATH="$MM_WEB_PREFIX" -DCMAKE_FIND_ROOT_PATH="$MM_WEB_PREFIX" \
    -DCMAKE_C_FLAGS="$MM_WEB_CFLAGS" -DCMAKE_CXX_FLAGS="$MM_WEB_CFLAGS" \
    -DCMAKE_CROSSCOMPILING_EMULATOR=/usr/bin/node -DBUILD_SHARED_LIBS=OFF "$@" >"$b.log" 2>&1
  cmake --build "$b" --parallel "$(mm_jobs)" >>"$b.log" 2>&1
  cmake --install "$b" >>"$b.log" 2>&1
}

mm_web_configure() { # SRC [options...]: autotools, static only
  local s="$1" f
  shift
  # An older config.sub knows no emscripten: Debian's own (autotools-dev) replaces it, as its
  # package builds do.
  for f in "$s"/config.sub "$s"/config.guess "$s"/build/config.sub "$s"/build/config.guess; do
    [ -f "$f" ] && cp "/usr/share/misc/$(basename "$f")" "$f"
  done
  # Debian's patches of configure.ac and Makefile.am are its shared-library packaging; the
  # generated files are kept as upstream made them, so make does not ask for autotools.
  find "$s" \( -name aclocal.m4 -o -name configure -o -name Makefile.in -o -name 'config.h.in' \) \
    -exec touch {} +
  (cd "$s" && CFLAGS="$MM_WEB_CFLAGS" emconfigure ./configure --host=wasm32-unknown-emscripten \
    --prefix="$MM_WEB_PREFIX" --disable-shared --enable-static "$@" >configure.log 2>&1)
}

mm_web_lib_zlib() {
  (cd "$1" && CFLAGS="$MM_WEB_CFLAGS" emconfigure ./configure --static --prefix="$MM_WEB_PREFIX" >configure.log 2>&1 &&
    emmake make -j"$(mm_jobs)" libz.a >make.log 2>&1 && emmake make install >>make.log 2>&1)
}
mm_web_lib_libpng1.6() {
  mm_web_cmake "$1" "$1/b" -DPNG_SHARED=OFF -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF \
    -DPNG_HARDWARE_OPTIMIZATIONS=OFF -DZLIB_INCLUDE_DIR="$MM_WEB_PREFIX/include" \
    -DZLIB_LIBRARY="$MM_WEB_PREFIX/lib/libz.a"
}
mm_web_lib_libjpeg-turbo() {
  mm_web_cmake "$1" "$1/b" -DENABLE_SHARED=OFF -DWITH_SIMD=0 -DWITH_TURBOJPEG=OFF -DWITH_JAVA=OFF
}
mm_web_lib_libdeflate() {
  (cd "$1" && emmake make -j"$(mm_jobs)" libdeflate.a CC=emcc AR=emar CFLAGS="$MM_WEB_CFLAGS" >make.log 2>&1) || return 1
  install -m644 "$1/libdeflate.a" "$MM_WEB_PREFIX/lib/"
  install -m644 "$1/libdeflate.h" "$MM_WEB_PREFIX/include/"
  printf 'prefix=%s\nlibdir=${prefix}/lib\nincludedir=${prefix}/include\n\nName: libdeflate\nDescription: DEFLATE, zlib and gzip\nVersion: 1.14\nLibs: -L${libdir} -ldeflate\nCflags: -I${includedir}\n' \
    "$MM_WEB_PREFIX" >"$MM_WEB_PREFIX/lib/pkgconfig/libdeflate.pc"
}
mm_web_lib_pixman() {
  # Its SSE2 paths (the scaled pictures' bilinear filter among them) run as WebAssembly SIMD
  # through emcc's SSE2 headers; CPU detection answers for them (web-patches/pixman-*.patch),
  # and configure's check of the intrinsics does not ask for MMX's header, which emcc has not.
  local p
  for p in "$MM_ROOT"/scripts/web-patches/pixman-*.patch; do
    patch -d "$1" -p1 -s -N <"$p" >/dev/null || return 1
  done
  sed -i '/#include <mmintrin.h>/d' "$1/configure"
  mm_web_configure "$1" SSE2_CFLAGS=-msse2 --disable-openmp --disable-loongson-mmi --disable-mmx \
    --enable-sse2 --disable-ssse3 --disable-vmx --disable-arm-simd --disable-arm-neon --disable-arm-a64-neon \
    --disable-arm-iwmmxt --disable-mips-dspr2 --disable-gtk --disable-libpng || return 1
  (cd "$1" && emmake make -j"$(mm_jobs)" -C pixman install >make.log 2>&1 &&
    emmake make install-pkgconfigDATA >>make.log 2>&1)
}
mm_web_lib_freetype() {
  mm_web_cmake "$1" "$1/b" -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_BROTLI=ON \
    -DFT_DISABLE_PNG=ON -DFT_REQUIRE_ZLIB=ON -DZLIB_INCLUDE_DIR="$MM_WEB_PREFIX/include" \
    -DZLIB_LIBRARY="$MM_WEB_PREFIX/lib/libz.a"
}
mm_web_lib_expat() {
  # Debian's fixes test "#if XML_DTD == 1", as its autotools build defines it; so does this one.
  sed -i 's/^#cmakedefine XML_DTD$/#cmakedefine XML_DTD 1/; s/^#cmakedefine XML_NS$/#cmakedefine XML_NS 1/' \
    "$1/expat/expat_config.h.cmake"
  mm_web_cmake "$1/expat" "$1/b" -DEXPAT_BUILD_TOOLS=OFF -DEXPAT_BUILD_EXAMPLES=OFF -DEXPAT_BUILD_TESTS=OFF \
    -DEXPAT_SHARED_LIBS=OFF -DEXPAT_BUILD_DOCS=OFF
}
mm_web_lib_fontconfig() {
  mm_web_configure "$1" --disable-docs --disable-nls --disable-iconv --disable-cache-build \
    --with-default-fonts=/res/fonts --sysconfdir=/etc --localstatedir=/var || return 1
  (cd "$1" && emmake make -j"$(mm_jobs)" -C src install >make.log 2>&1 &&
    emmake make install-pkgconfigDATA >>make.log 2>&1 && emmake make -C fontconfig install >>make.log 2>&1)
}
mm_web_lib_cairo() {
  local p
  for p in "$MM_ROOT"/scripts/web-patches/cairo-*.patch; do
    patch -d "$1" -p1 -s -N <"$p" >/dev/null || return 1
  done
  mm_web_configure "$1" --disable-xlib --disable-xcb --disable-xlib-xrender --disable-gl --disable-glesv2 \
    --disable-quartz --disable-win32 --disable-script --disable-interpreter --disable-trace --disable-gobject \
    --disable-ps --disable-pdf --disable-svg --enable-ft --enable-fc --enable-png --disable-valgrind \
    --disable-symbol-lookup ax_cv_c_float_words_bigendian=no || return 1
  (cd "$1" && emmake make -j"$(mm_jobs)" -C src install >make.log 2>&1)
}
mm_web_lib_libsdl2() {
  local threads=OFF
  [ "$MM_WEB_VARIANT" = mt ] && threads=ON
  mm_web_cmake "$1" "$1/b" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_THREADS="$threads" \
    -DSDL_PTHREADS="$threads" || return 1
  # -lSDL2 would make emcc reach for its own port: the archive is linked by its path.
  sed -i 's|-lSDL2\b|${libdir}/libSDL2.a|g; s|-lSDL2main||g' "$MM_WEB_PREFIX/lib/pkgconfig/sdl2.pc"
}
mm_web_lib_libsdl2-mixer() {
  mm_web_cmake "$1" "$1/b" -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_DEPS_SHARED=OFF -DSDL2MIXER_VENDORED=OFF \
    -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_VORBIS=OFF \
    -DSDL2MIXER_MP3=ON -DSDL2MIXER_MP3_DRMP3=ON -DSDL2MIXER_MP3_MPG123=OFF -DSDL2MIXER_WAVE=ON \
    -DSDL2_DIR="$MM_WEB_PREFIX/lib/cmake/SDL2" || return 1
  # Its CMake writes no .pc file for a static build, and -lSDL2_mixer would make emcc reach for
  # its own port: the archive is linked by its path.
  printf 'prefix=%s\nlibdir=${prefix}/lib\nincludedir=${prefix}/include\n\nName: SDL2_mixer\nDescription: mixer library for SDL\nVersion: 2.6.2\nRequires: sdl2\nLibs: ${libdir}/libSDL2_mixer.a\nCflags: -I${includedir}/SDL2\n' \
    "$MM_WEB_PREFIX" >"$MM_WEB_PREFIX/lib/pkgconfig/SDL2_mixer.pc"
}

# libsndfile reads the sounds' lengths; its MP3 support needs mpg123 and LAME.
mm_web_lib_lame() {
  mm_web_configure "$1" --disable-frontend --disable-gtktest --disable-analyzer-hooks --disable-decoder || return 1
  (cd "$1" && emmake make -j"$(mm_jobs)" -C libmp3lame install >make.log 2>&1 &&
    emmake make -C include install >>make.log 2>&1)
}
mm_web_lib_mpg123() {
  mm_web_configure "$1" --with-cpu=generic_fpu --disable-components --enable-libmpg123 --with-default-audio=dummy \
    || return 1
  (cd "$1" && emmake make -j"$(mm_jobs)" install >make.log 2>&1)
}
mm_web_lib_libsndfile() {
  mm_web_cmake "$1" "$1/b" -DBUILD_PROGRAMS=OFF -DBUILD_EXAMPLES=OFF -DBUILD_TESTING=OFF -DENABLE_CPACK=OFF \
    -DENABLE_EXTERNAL_LIBS=OFF -DENABLE_MPEG=ON -DINSTALL_PKGCONFIG_MODULE=ON -DINSTALL_MANPAGES=OFF
}

# mm_web_libs VARIANT: sets MM_WEB_PREFIX to the variant's prefix, building it when it is not
# in the cache yet.
mm_web_libs() {
  MM_WEB_VARIANT="$1"
  # WebAssembly SIMD throughout (the game needs it too: every browser it targets has it).
  MM_WEB_CFLAGS="-O2 -fexceptions -msimd128"
  [ "$MM_WEB_VARIANT" = mt ] && MM_WEB_CFLAGS="$MM_WEB_CFLAGS -pthread"
  local key
  key=$( (emcc --version | head -1; mm_web_source_versions; echo "$MM_WEB_CFLAGS"
    cat "$MM_ROOT/scripts/web-deps.sh" "$MM_ROOT"/scripts/web-patches/*) | sha256sum | cut -c1-16)
  MM_WEB_PREFIX="$MM_WEB_CACHE/libs-$MM_WEB_VARIANT-$key"
  [ -f "$MM_WEB_PREFIX/.complete" ] && return 0
  echo "mellowmug: building the web libraries ($MM_WEB_VARIANT) into $MM_WEB_PREFIX"
  rm -rf "$MM_WEB_PREFIX" "$MM_WEB_PREFIX.work"
  mkdir -p "$MM_WEB_PREFIX/lib/pkgconfig" "$MM_WEB_PREFIX/include" "$MM_WEB_PREFIX.work"
  mm_web_pkg_config
  local p start
  for p in "${MM_WEB_SOURCES[@]}"; do
    start=$SECONDS
    if ! mm_web_unpack "$p" "$MM_WEB_PREFIX.work/$p" || ! "mm_web_lib_$p" "$MM_WEB_PREFIX.work/$p"; then
      echo "mellowmug: building $p for the web failed; its logs are in $MM_WEB_PREFIX.work/$p" >&2
      return 1
    fi
    mm_web_static_pc
    echo "mellowmug:   $p ($MM_WEB_VARIANT) in $((SECONDS - start)) s"
  done
  rm -rf "$MM_WEB_PREFIX.work"
  touch "$MM_WEB_PREFIX/.complete"
}

# A static link needs every library's private dependencies: each .pc file gets them as public ones.
mm_web_static_pc() {
  local pc
  for pc in "$MM_WEB_PREFIX"/lib/pkgconfig/*.pc "$MM_WEB_PREFIX"/share/pkgconfig/*.pc; do
    [ -f "$pc" ] || continue
    python3 - "$pc" <<'EOF'
import sys
path = sys.argv[1]
lines = open(path).read().splitlines()
fields = {}
for line in lines:
    for key in ("Libs", "Libs.private", "Requires", "Requires.private"):
        if line.startswith(key + ":"):
            fields[key] = line[len(key) + 1:].strip()
out = [l for l in lines if not l.startswith(("Libs", "Requires"))]
libs = " ".join(filter(None, [fields.get("Libs"), fields.get("Libs.private")]))
requires = ", ".join(filter(None, [fields.get("Requires"), fields.get("Requires.private")]))
if libs:
    out.append("Libs: " + libs)
if requires:
    out.append("Requires: " + requires)
open(path, "w").write("\n".join(out) + "\n")
EOF
  done
}
