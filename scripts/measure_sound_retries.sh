#!/usr/bin/env bash
# What the sound retries cost: the processor share of one running game on
# its title screen while no sound server runs at all (the game retries the
# default device about once a second) against the same game while a
# PulseAudio server plays its music. The server comes and goes by turns
# over several rounds; each window is measured once the game has opened, or
# closed, its device. Prints each round and the medians, in percent of one
# core. Runs the server and the game as the user nobody when started as root
# (PulseAudio refuses root).
#
#   scripts/measure_sound_retries.sh GAME [ROUNDS [SECONDS]]
set -euo pipefail

game=$(realpath "$1")
rounds=${2:-5}
seconds=${3:-10}
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=xvfb.sh
source "$here/xvfb.sh"
fail() {
    echo "measure_sound_retries: $*" >&2
    exit 1
}

scratch=$(mktemp -d "${TMPDIR:-/tmp}/quorvex-retries.XXXXXX")
chmod 755 "$scratch"
mkdir -p "$scratch/home" "$scratch/runtime" "$scratch/game"
cp "$game" "$scratch/game/quorvex"
printf 'autospawn = no\n' >"$scratch/client.conf"
printf 'load-module module-null-sink sink_name=quiet\nset-default-sink quiet\nload-module module-native-protocol-unix\n' \
    >"$scratch/server.pa"
chmod 644 "$scratch/client.conf" "$scratch/server.pa"
as_player=()
if [ "$(id -u)" -eq 0 ]; then
    chown -R 65534:65534 "$scratch/home" "$scratch/runtime" "$scratch/game"
    as_player=(setpriv --reuid=65534 --regid=65534 --clear-groups)
fi
chmod 700 "$scratch/runtime"
player_env=(env -i HOME="$scratch/home" PATH=/usr/bin:/bin XDG_RUNTIME_DIR="$scratch/runtime"
    PULSE_CLIENTCONFIG="$scratch/client.conf")

xvfb_pid=""
game_pid=""
server_pid=""
finish() {
    stop_process "$game_pid"
    stop_process "$server_pid"
    stop_process "$xvfb_pid"
    rm -rf "$scratch"
}
trap finish EXIT

start_xvfb "$scratch"
(
    cd "$scratch/game"
    exec "${as_player[@]}" "${player_env[@]}" DISPLAY="$DISPLAY" LIBGL_ALWAYS_SOFTWARE=1 \
        ./quorvex --window
) >"$scratch/game.log" 2>&1 &
game_pid=$!
# Escape once the introduction shows skips it to the title screen.
window=$(timeout 60 xdotool search --sync --onlyvisible --name Quorvex | head -n 1)
[ -n "$window" ] || fail "the game's window did not show"
sleep 3
xdotool windowfocus --sync "$window" key Escape

device_open() { cat /proc/"$game_pid"/task/*/comm 2>/dev/null | grep -q '^SDLAudioP'; }
wait_device() {
    for _ in $(seq 200); do
        if [ "$1" = open ] && device_open; then return 0; fi
        if [ "$1" = closed ] && ! device_open; then return 0; fi
        sleep 0.05
    done
    fail "the game's device did not become $1"
}
ticks() { awk '{ print $14 + $15 }' /proc/"$game_pid"/stat; }
share() {
    local before after hz
    hz=$(getconf CLK_TCK)
    before=$(ticks)
    sleep "$seconds"
    after=$(ticks)
    awk -v t=$((after - before)) -v hz="$hz" -v s="$seconds" 'BEGIN { printf "%.2f", 100 * t / hz / s }'
}
median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2) }'; }

without=()
with=()
for round in $(seq "$rounds"); do
    wait_device closed
    sleep 2
    without+=("$(share)")
    "${as_player[@]}" "${player_env[@]}" pulseaudio -n -F "$scratch/server.pa" --daemonize=no \
        --exit-idle-time=-1 --use-pid-file=no --realtime=no --high-priority=no \
        >"$scratch/server.log" 2>&1 &
    server_pid=$!
    wait_device open
    sleep 2
    with+=("$(share)")
    kill -KILL "$server_pid"
    wait "$server_pid" 2>/dev/null || true
    server_pid=""
    echo "round $round: no server ${without[-1]} %, with a server ${with[-1]} % of a core"
done
m_without=$(printf '%s\n' "${without[@]}" | median)
m_with=$(printf '%s\n' "${with[@]}" | median)
echo "median: no server $m_without %, with a server $m_with %, difference $(awk -v a="$m_without" -v b="$m_with" 'BEGIN { printf "%.2f", a - b }') points"
