#!/bin/sh
# Runs a command under Wine with the Windows build's own Wine prefix,
# inside that build folder, and no chatter: no debug messages, no offer to
# install .NET or Gecko, and an ALSA device that takes the sound and plays
# it nowhere (Wine finds no sound device without one), unless
# ALSA_CONFIG_PATH names another.
#
#   wine.sh WINDOWS_BUILD COMMAND [ARGUMENT...]
set -eu
build=$(cd "$1" && pwd)
shift
export WINEPREFIX="$build/wine"
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
export ALSA_CONFIG_PATH="${ALSA_CONFIG_PATH:-$build/alsa-null.conf}"
if [ "$ALSA_CONFIG_PATH" = "$build/alsa-null.conf" ] && [ ! -f "$ALSA_CONFIG_PATH" ]; then
    printf 'pcm.!default { type null }\nctl.!default { type hw card 0 }\n' >"$ALSA_CONFIG_PATH.new"
    mv "$ALSA_CONFIG_PATH.new" "$ALSA_CONFIG_PATH"
fi
exec "$@"
