#!/usr/bin/env bash
# Processor share of the game on its title screen and in play, beside the
# SDL_Renderer peer paced at 60 frames a second, in one virtual X server
# with software OpenGL (llvmpipe). Each round runs every game given, then
# the peer, one at a time; the report gives the medians over the rounds and
# each game's ratio to the peer. Several games side by side (say, an older
# build and a newer one) are measured under the same conditions.
#
# The peer is measured twice a round, in turns of its own: over SECONDS_EACH
# like the games, and over PEER_SECONDS (10) as the goal for the game's
# share is set: SDL_Renderer on its opengl driver, a 1024x768 background and
# 280 blended 32x32 sprites, paced to 60 Hz by sleeping, 10 s. The games'
# ratios are given against both.
#
# The screen is 1024x768, where nothing is scaled, unless SCREEN names
# another size (say 1920x1080): then the games start full screen with their
# picture scaled onto it, and the peer scales its 1024x768 picture with
# SDL_RenderSetLogicalSize and linear scaling.
#
# On a busy machine a program may not reach its frame rate, and then its
# share says little. With COUNT_FRAMES=1 the frames shown are counted too
# (Mesa's heads-up display, kept invisible, writes them to a file) and the
# processor time per frame is reported beside the share; the display adds
# work of its own, so it is off by default.
#
#   measure_share.sh FRAME_BENCH GAME [GAME...]
#
# FRAME_BENCH is quorvex_frame_bench (it plays the peer). ROUNDS (6),
# SECONDS_EACH (5, per measurement), PEER_SECONDS (10), PEER_SPRITES (280),
# SCREEN (1024x768)
# and COUNT_FRAMES can be set in the environment. Needs Xvfb and xdotool.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
screen_size=${SCREEN:-1024x768}
if [ -z "${QUORVEX_SHARE_IN_XVFB:-}" ]; then
    QUORVEX_SHARE_IN_XVFB=1 XVFB_SIZE="$screen_size" exec "$here/with_xvfb.sh" "$0" "$@"
fi
peer_options=()
if [ "$screen_size" != 1024x768 ]; then
    peer_options=(--scaled)
fi
if [ $# -lt 2 ]; then
    echo "usage: $0 FRAME_BENCH GAME [GAME...]" >&2
    exit 2
fi
command -v xdotool >/dev/null || {
    echo "measure_share: xdotool is not installed" >&2
    exit 1
}

rounds=${ROUNDS:-6}
seconds=${SECONDS_EACH:-5}
peer_seconds=${PEER_SECONDS:-10}
peer_sprites=${PEER_SPRITES:-280}
bench=$(realpath "$1")
shift
games=()
for game in "$@"; do
    games+=("$(realpath "$game")")
done

# shellcheck source=scripts/xvfb.sh
. "$here/xvfb.sh"

scratch=$(mktemp -d "${TMPDIR:-/tmp}/quorvex-share.XXXXXX")
running=""
cleanup() {
    stop_process "$running"
    rm -rf "$scratch"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

ticks_per_second=$(getconf CLK_TCK)

# Processor time of a process and all its threads, in clock ticks.
cpu_ticks() {
    # Fields after the command name, which is in parentheses.
    sed 's/^.*) //' "/proc/$1/stat" | awk '{ print $12 + $13 }'
}

# measure PID HUD_DIR [SECONDS]: "share fps" over the next SECONDS (by
# default SECONDS_EACH): the percent of one core the process uses, and the
# frames it shows a second.
measure() {
    local before after lines seconds=${3:-$seconds}
    # Without Mesa's frame counter there is no file, and no frames counted.
    lines=$({ cat "$2/fps" 2>/dev/null || true; } | wc -l)
    before=$(cpu_ticks "$1")
    sleep "$seconds"
    after=$(cpu_ticks "$1")
    local fps
    fps=$({ tail -n +"$((lines + 1))" "$2/fps" 2>/dev/null || true; } | awk '{ s += $1; n++ } END { printf "%.1f", n ? s / n : 0 }')
    awk -v d=$((after - before)) -v t="$ticks_per_second" -v s="$seconds" -v f="$fps" \
        'BEGIN { printf "%.1f %s\n", 100 * d / t / s, f }'
}

# hud DIR: the environment that makes Mesa count a program's frames into
# DIR, for env, when COUNT_FRAMES asks for it.
hud() {
    mkdir -p "$1"
    if [ "${COUNT_FRAMES:-0}" = 1 ]; then
        echo GALLIUM_HUD_VISIBLE=false GALLIUM_HUD=fps GALLIUM_HUD_DUMP_DIR="$1"
    else
        echo QUORVEX_NO_HUD=1
    fi
}

stop() {
    stop_process "$running"
    running=""
}

tap() {
    xdotool keydown "$1"
    sleep 0.2
    xdotool keyup "$1"
}

# median COLUMN: the median of a column of numbers on standard input.
median() {
    awk -v c="$1" '{ print $c }' | sort -g |
        awk '{ v[NR] = $1 } END { if (NR % 2) print v[(NR + 1) / 2]; else printf "%.1f\n", (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

for round in $(seq "$rounds"); do
    line="round $round:"
    for i in "${!games[@]}"; do
        mkdir -p "$scratch/game$i"
        cp "${games[$i]}" "$scratch/game$i/quorvex"
        hud="$scratch/hud-game$i-$round"
        # shellcheck disable=SC2046 # the words are meant to be split
        env $(hud "$hud") SDL_AUDIODRIVER=dummy XDG_CONFIG_HOME="$scratch/config" \
            "$scratch/game$i/quorvex" --fullscreen >"$scratch/game$i.log" 2>&1 &
        running=$!
        sleep 3
        tap space # skips the introduction
        sleep 2
        measure "$running" "$hud" >>"$scratch/title$i"
        tap space # starts a game
        sleep 1
        measure "$running" "$hud" >>"$scratch/play$i"
        stop
        line="$line game $i title $(tail -n 1 "$scratch/title$i"), play $(tail -n 1 "$scratch/play$i");"
    done
    hud="$scratch/hud-peer-$round"
    # shellcheck disable=SC2046
    env $(hud "$hud") "$bench" "${peer_options[@]}" --peer-paced "$peer_sprites" \
        >"$scratch/peer.log" 2>&1 &
    running=$!
    sleep 2
    measure "$running" "$hud" >>"$scratch/peer"
    stop
    # The same peer in a turn of its own, over the goal's 10 s.
    hud="$scratch/hud-peer10-$round"
    # shellcheck disable=SC2046
    env $(hud "$hud") "$bench" "${peer_options[@]}" --peer-paced "$peer_sprites" \
        >"$scratch/peer.log" 2>&1 &
    running=$!
    sleep 2
    measure "$running" "$hud" "$peer_seconds" >>"$scratch/peer10"
    stop
    echo "$line peer $(tail -n 1 "$scratch/peer"), over ${peer_seconds} s" \
        "$(tail -n 1 "$scratch/peer10")  (% of a core, frames a second)"
done

# Processor milliseconds per frame from a share and a frame rate.
per_frame() { awk -v s="$1" -v f="$2" 'BEGIN { printf "%.2f", (f > 0 ? 10 * s / f : 0) }'; }

peer=$(median 1 <"$scratch/peer")
peer_fps=$(median 2 <"$scratch/peer")
peer_ms=$(per_frame "$peer" "$peer_fps")
echo "medians of $rounds rounds of $seconds s on a screen of $screen_size:" \
    "processor share in % of one core, frames a second, processor ms a frame"
echo "peer ($peer_sprites blended 32x32 sprites, paced at 60 Hz): $peer %, $peer_fps fps, $peer_ms ms"
peer10=$(median 1 <"$scratch/peer10")
echo "the same peer over $peer_seconds s: $peer10 %, $(median 2 <"$scratch/peer10") fps"
for i in "${!games[@]}"; do
    echo "${games[$i]}:"
    for screen in title play; do
        share=$(median 1 <"$scratch/$screen$i")
        fps=$(median 2 <"$scratch/$screen$i")
        ms=$(per_frame "$share" "$fps")
        # Without counted frames (fps 0) only the shares compare.
        awk -v n="$screen" -v s="$share" -v f="$fps" -v m="$ms" -v ps="$peer" -v pm="$peer_ms" \
            -v p10="$peer10" -v ls="$peer_seconds" \
            'BEGIN { printf "  %-5s %s %%, %s fps, %s ms; share %.2f of the peer, %.2f of the peer over %s s", n, s, f, m, s / ps, s / p10, ls
                     if (pm > 0 && m > 0) printf ", ms a frame %.2f of the peer", m / pm
                     printf "\n" }'
    done
done
# Each later game against the first (say, a newer build against an older).
for i in "${!games[@]}"; do
    [ "$i" -gt 0 ] || continue
    for screen in title play; do
        awk -v n="$screen" -v i="$i" -v s="$(median 1 <"$scratch/$screen$i")" \
            -v s0="$(median 1 <"$scratch/${screen}0")" \
            'BEGIN { printf "game %d against game 0, %-5s share %.2f\n", i, n, (s0 > 0 ? s / s0 : 0) }'
    done
done
