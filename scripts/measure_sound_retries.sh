#!/usr/bin/env bash
# What the sound retries cost: the processor share of one running game on
# its title screen while no sound server runs at all (the game tries the
# default device again whenever a sound server's socket or the sound devices
# change, and otherwise every 30 s) against the same game while a
# PulseAudio server plays its music. The server comes and goes by turns
# over several rounds; each window is measured once the game has opened, or
# closed, its device. The server's window also plays the music through a
# device, so the retries' own cost is read too: with no server, the whole
# process less every thread that lived through the window but the retry
# thread (the drawing, the game's loop); what is left is the retry thread
# and the short-lived threads its tries start. The same count in the
# server's window, where no retry runs, is the floor of that reading (the
# threads are read one after another while they run). Prints each round and
# the medians, in percent of one core. Runs the server and the game as the user nobody when started as root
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
# The processor ticks of the game and of each thread, as "all TICKS" and
# "TID NAME TICKS" lines. The fields after the name's closing parenthesis
# are fixed; user and system time are the 12th and 13th of them.
ticks() {
    local task
    echo "all $(sed 's/.*) //' /proc/"$game_pid"/stat | awk '{ print $12 + $13 }')"
    for task in /proc/"$game_pid"/task/*; do
        echo "${task##*/} $(cat "$task/comm" 2>/dev/null) $(sed 's/.*) //' "$task/stat" 2>/dev/null |
            awk '{ print $12 + $13 }')"
    done
}
# share: over the next window, the game's share of a core and that of its
# retries, as two numbers.
share() {
    local before after hz
    hz=$(getconf CLK_TCK)
    before=$(ticks)
    sleep "$seconds"
    after=$(ticks)
    awk -v hz="$hz" -v s="$seconds" '
        FNR == NR { if ($1 == "all") all0 = $2; else if (NF == 3) start[$1] = $3; next }
        $1 == "all" { all1 = $2; next }
        NF == 3 && ($1 in start) && $2 != "SoundRetry" { others += $3 - start[$1] }
        END { printf "%.2f %.2f\n", 100 * (all1 - all0) / hz / s, 100 * (all1 - all0 - others) / hz / s }
    ' <(echo "$before") <(echo "$after")
}
median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2) }'; }

without=()
retries=()
with=()
floor=()
for round in $(seq "$rounds"); do
    wait_device closed
    # The first few seconds after a loss try at every look; the window
    # measures the calm that follows.
    sleep 7
    read -r whole own < <(share)
    without+=("$whole")
    retries+=("$own")
    "${as_player[@]}" "${player_env[@]}" pulseaudio -n -F "$scratch/server.pa" --daemonize=no \
        --exit-idle-time=-1 --use-pid-file=no --realtime=no --high-priority=no \
        >"$scratch/server.log" 2>&1 &
    server_pid=$!
    wait_device open
    sleep 2
    read -r whole own < <(share)
    with+=("$whole")
    floor+=("$own")
    kill -KILL "$server_pid"
    wait "$server_pid" 2>/dev/null || true
    server_pid=""
    echo "round $round: no server ${without[-1]} % (the retries ${retries[-1]} %)," \
        "with a server ${with[-1]} % (the same count ${floor[-1]} %) of a core"
done
m_without=$(printf '%s\n' "${without[@]}" | median)
m_retries=$(printf '%s\n' "${retries[@]}" | median)
m_with=$(printf '%s\n' "${with[@]}" | median)
m_floor=$(printf '%s\n' "${floor[@]}" | median)
echo "median: no server $m_without % (the retries $m_retries %), with a server $m_with %" \
    "(the same count $m_floor %), difference $(awk -v a="$m_without" -v b="$m_with" 'BEGIN { printf "%.2f", a - b }') points"
