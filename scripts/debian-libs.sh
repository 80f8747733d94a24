#!/bin/sh
# Builds the libraries the game needs from Debian's own sources for a
# machine other than this one, into FOLDER/lib and FOLDER/include:
#   web      zlib, libpng, libogg and libvorbis for the browser, with emcc;
#   windows  the same and SDL2, static, with the mingw-w64 cross-compiler.
# The sources come through `apt-get source`, with a source list made from
# this machine's own apt sources and an apt state of its own inside FOLDER:
# /etc/apt is left alone. Once built, the libraries are kept and this does
# nothing.
#
# Usage: scripts/debian-libs.sh web|windows FOLDER
set -eu

target=${1:-}
case "$target" in
web)
    cc=emcc
    ar=emar
    quiet=-Wno-everything
    packages="zlib libpng1.6 libogg libvorbis"
    ;;
windows)
    cc=x86_64-w64-mingw32-gcc-posix
    ar=x86_64-w64-mingw32-ar
    quiet=-w
    packages="zlib libpng1.6 libogg libvorbis libsdl2"
    ;;
*)
    echo "usage: $0 web|windows FOLDER" >&2
    exit 2
    ;;
esac
script_dir=$(cd "$(dirname "$0")" && pwd)
folder=$(mkdir -p "$2" && cd "$2" && pwd)
lib="$folder/lib"
include="$folder/include"
stamp="$folder/libs-built"
if [ -f "$stamp" ]; then
    exit 0
fi

apt_dir="$folder/apt"
src="$folder/src"
mkdir -p "$apt_dir/state/lists/partial" "$apt_dir/cache/archives/partial" \
    "$apt_dir/sources.list.d" "$src"

# Every deb line of the machine's sources becomes a deb-src line.
: >"$apt_dir/sources.list"
if [ -f /etc/apt/sources.list ]; then
    sed -n 's/^[[:space:]]*deb[[:space:]]/deb-src /p' /etc/apt/sources.list >>"$apt_dir/sources.list"
fi
for part in /etc/apt/sources.list.d/*.sources; do
    [ -f "$part" ] || continue
    sed 's/^Types:.*/Types: deb-src/' "$part" >"$apt_dir/sources.list.d/$(basename "$part")"
done
for part in /etc/apt/sources.list.d/*.list; do
    [ -f "$part" ] || continue
    sed -n 's/^[[:space:]]*deb[[:space:]]/deb-src /p' "$part" \
        >"$apt_dir/sources.list.d/$(basename "$part")"
done

# As root, apt would hand the download to its sandbox user, who cannot
# write into this folder.
sandbox=""
if [ "$(id -u)" -eq 0 ]; then
    sandbox="-o APT::Sandbox::User=root"
fi
apt_options="-o Dir::State=$apt_dir/state -o Dir::State::status=/var/lib/dpkg/status
 -o Dir::Etc::SourceList=$apt_dir/sources.list -o Dir::Etc::SourceParts=$apt_dir/sources.list.d
 -o Dir::Cache=$apt_dir/cache $sandbox"

need_sources=""
for package in $packages; do
    if ! ls -d "$src/$package"-*/ >/dev/null 2>&1; then
        need_sources="$need_sources $package"
    fi
done
if [ -n "$need_sources" ]; then
    # shellcheck disable=SC2086
    apt-get $apt_options -q update
    for package in $need_sources; do
        # The newest version first; should a mirror lack its files, the
        # other versions the lists know of, newest first.
        # shellcheck disable=SC2086
        versions=$(apt-cache $apt_options showsrc "$package" |
            sed -n 's/^Version: //p' | sort -r -V | uniq)
        fetched=no
        for version in $versions; do
            # shellcheck disable=SC2086
            if (cd "$src" && apt-get $apt_options -q source "$package=$version"); then
                fetched=yes
                break
            fi
            echo "debian-libs: $package $version could not be fetched; trying an older one" >&2
        done
        if [ "$fetched" != yes ]; then
            echo "debian-libs: could not fetch the source of $package" >&2
            exit 1
        fi
    done
fi

source_of() {
    for dir in "$src/$1"-*/; do
        [ -d "$dir" ] && echo "${dir%/}" && return 0
    done
    echo "debian-libs: no unpacked source of $1 in $src" >&2
    exit 1
}

cflags="-O2"
objects="$folder/objects"
rm -rf "$lib" "$include" "$objects"
mkdir -p "$lib" "$include/ogg" "$include/vorbis" "$objects"

# archive NAME SOURCE... [-- FLAGS...]: compiles the sources into libNAME.a.
archive() {
    name=$1
    shift
    mkdir -p "$objects/$name"
    list=""
    while [ $# -gt 0 ] && [ "$1" != "--" ]; do
        list="$list $1"
        shift
    done
    [ $# -gt 0 ] && shift
    for file in $list; do
        object="$objects/$name/$(basename "$file" .c).o"
        # shellcheck disable=SC2086
        $cc $cflags "$@" -c "$file" -o "$object"
    done
    $ar rcs "$lib/lib$name.a" "$objects/$name"/*.o
}

zlib=$(source_of zlib)
archive z "$zlib"/adler32.c "$zlib"/compress.c "$zlib"/crc32.c "$zlib"/deflate.c \
    "$zlib"/gzclose.c "$zlib"/gzlib.c "$zlib"/gzread.c "$zlib"/gzwrite.c "$zlib"/infback.c \
    "$zlib"/inffast.c "$zlib"/inflate.c "$zlib"/inftrees.c "$zlib"/trees.c "$zlib"/uncompr.c \
    "$zlib"/zutil.c -- -DHAVE_UNISTD_H -DHAVE_STDARG_H
cp "$zlib"/zlib.h "$zlib"/zconf.h "$include/"

png=$(source_of libpng1.6)
cp "$png"/scripts/pnglibconf.h.prebuilt "$include/pnglibconf.h"
cp "$png"/png.h "$png"/pngconf.h "$include/"
archive png "$png"/png.c "$png"/pngerror.c "$png"/pngget.c "$png"/pngmem.c \
    "$png"/pngpread.c "$png"/pngread.c "$png"/pngrio.c "$png"/pngrtran.c "$png"/pngrutil.c \
    "$png"/pngset.c "$png"/pngtrans.c "$png"/pngwio.c "$png"/pngwrite.c "$png"/pngwtran.c \
    "$png"/pngwutil.c -- -I"$include" -DPNG_ARM_NEON_OPT=0 -DPNG_INTEL_SSE_OPT=0

ogg=$(source_of libogg)
sed -e 's/@INCLUDE_INTTYPES_H@/1/;s/@INCLUDE_STDINT_H@/1/;s/@INCLUDE_SYS_TYPES_H@/1/' \
    -e 's/@SIZE16@/int16_t/;s/@USIZE16@/uint16_t/;s/@SIZE32@/int32_t/' \
    -e 's/@USIZE32@/uint32_t/;s/@SIZE64@/int64_t/;s/@USIZE64@/uint64_t/' \
    "$ogg"/include/ogg/config_types.h.in >"$include/ogg/config_types.h"
cp "$ogg"/include/ogg/ogg.h "$ogg"/include/ogg/os_types.h "$include/ogg/"
archive ogg "$ogg"/src/bitwise.c "$ogg"/src/framing.c -- -I"$include"

vorbis=$(source_of libvorbis)
cp "$vorbis"/include/vorbis/codec.h "$vorbis"/include/vorbis/vorbisfile.h "$include/vorbis/"
archive vorbis "$vorbis"/lib/analysis.c "$vorbis"/lib/bitrate.c "$vorbis"/lib/block.c \
    "$vorbis"/lib/codebook.c "$vorbis"/lib/envelope.c "$vorbis"/lib/floor0.c \
    "$vorbis"/lib/floor1.c "$vorbis"/lib/info.c "$vorbis"/lib/lookup.c "$vorbis"/lib/lpc.c \
    "$vorbis"/lib/lsp.c "$vorbis"/lib/mapping0.c "$vorbis"/lib/mdct.c "$vorbis"/lib/psy.c \
    "$vorbis"/lib/registry.c "$vorbis"/lib/res0.c "$vorbis"/lib/sharedbook.c \
    "$vorbis"/lib/smallft.c "$vorbis"/lib/synthesis.c "$vorbis"/lib/window.c -- \
    -I"$include" -I"$vorbis"/lib $quiet
archive vorbisfile "$vorbis"/lib/vorbisfile.c -- -I"$include" $quiet

# SDL2 through its own CMake build, static, with the game's toolchain file.
if [ "$target" = windows ]; then
    sdl=$(source_of libsdl2)
    cmake -S "$sdl" -B "$objects/sdl2" -DCMAKE_TOOLCHAIN_FILE="$script_dir/../cmake/MinGW64.cmake" \
        -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$folder" -DCMAKE_INSTALL_LIBDIR=lib \
        -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL2_DISABLE_UNINSTALL=ON
    cmake --build "$objects/sdl2" -j"${JOBS:-2}"
    cmake --install "$objects/sdl2"
fi

rm -rf "$objects"
touch "$stamp"
