#!/usr/bin/env bash
# The game's sound against a real PulseAudio server that dies and comes
# back, as when a desktop update restarts the sound server or a headset
# drops. The server plays into a null sink whose monitor parec records.
# Server, recorder and game run as an unprivileged player (PulseAudio
# refuses root in user mode), with autospawn off so that only this test
# starts servers. The music must be recorded again within a few seconds of
# the server's return: after a start with no server, and after losing the
# server in the middle of a game, twice; after a minute with no server at
# all; and after a device that a retry opened was lost before the game's
# thread took it.
#
#   sound_server_test.sh GAME SCREEN_PROBE
#
# Exits 77 when Xvfb, xdotool, PulseAudio or parec is not installed.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
test_name=sound_server
for program in pulseaudio parec pactl setpriv; do
    if ! command -v "$program" >/dev/null 2>&1; then
        echo "SKIPPED: $program is not installed"
        exit 77
    fi
done
# shellcheck source=x_session.sh
source "$here/x_session.sh"

# The longest the music may take to be heard again, counted from when the
# returned server answers: the game tries within a second of the server's
# socket appearing, an idle null sink's monitor delivers its first data about
# 2 s late, and a busy machine slows all of it. How long it took is logged.
back_within_ms=30000

server_pid=""
recorder_pid=""
stop_sound() {
    stop_process "$recorder_pid"
    recorder_pid=""
    stop_process "$server_pid"
    server_pid=""
}
trap 'stop_sound; cleanup' EXIT

# ---- The player ----------------------------------------------------------------

chmod 755 "$scratch"
home="$scratch/home"
runtime="$scratch/runtime"
mkdir -p "$home" "$runtime" "$scratch/game"
cp "$game_source" "$scratch/game/quorvex"
cat >"$scratch/client.conf" <<'EOF'
autospawn = no
EOF
cat >"$scratch/server.pa" <<'EOF'
load-module module-null-sink sink_name=quorvex_record rate=44100 channels=2
set-default-sink quorvex_record
load-module module-native-protocol-unix
EOF
chmod 644 "$scratch/client.conf" "$scratch/server.pa"
if [ "$(id -u)" -eq 0 ]; then
    player_uid=65534
    chown -R "$player_uid:$player_uid" "$home" "$runtime" "$scratch/game"
    as_player=(setpriv --reuid="$player_uid" --regid="$player_uid" --clear-groups)
else
    as_player=()
fi
chmod 700 "$runtime"
player_env=(env -i HOME="$home" PATH=/usr/bin:/bin XDG_RUNTIME_DIR="$runtime"
    PULSE_CLIENTCONFIG="$scratch/client.conf")

# ---- The sound server and the recorder -------------------------------------------

server_number=0
start_server() {
    server_number=$((server_number + 1))
    "${as_player[@]}" "${player_env[@]}" pulseaudio -n -F "$scratch/server.pa" \
        --daemonize=no --exit-idle-time=-1 --use-pid-file=no --realtime=no \
        --high-priority=no --log-target=stderr \
        >"$scratch/server-$server_number.log" 2>&1 &
    server_pid=$!
    for _ in $(seq 100); do
        if "${as_player[@]}" "${player_env[@]}" pactl info >/dev/null 2>&1; then
            return 0
        fi
        kill -0 "$server_pid" 2>/dev/null ||
            fail "the sound server ended: $(cat "$scratch/server-$server_number.log")"
        sleep 0.05
    done
    fail "the sound server did not answer within 5 s"
}

# The server goes as a crashed one would, taking the recorder with it.
kill_server() {
    kill -KILL "$server_pid"
    wait "$server_pid" 2>/dev/null || true
    server_pid=""
    stop_process "$recorder_pid"
    recorder_pid=""
}

recording=""
start_recorder() {
    recording="$scratch/recording-$server_number.raw"
    "${as_player[@]}" "${player_env[@]}" parec -d quorvex_record.monitor --raw \
        --format=s16le --rate=44100 --channels=2 >"$recording" 2>"$scratch/parec.log" &
    recorder_pid=$!
}

# Whether the recording so far holds sound louder than faint noise.
music_recorded() {
    [ -s "$recording" ] || return 1
    local peak
    peak=$(sox -t raw -r 44100 -e signed -b 16 -c 2 "$recording" -n stat 2>&1 |
        awk '/^Maximum amplitude/ { print $3 }')
    [ -n "$peak" ] && awk -v peak="$peak" 'BEGIN { exit !(peak > 0.05) }'
}

# wait_for_music LIMIT_MS SINCE_MS: waits until the recording holds music;
# fails when it does not within LIMIT_MS of SINCE_MS (a date +%s%3N).
wait_for_music() {
    local limit=$1 since=$2
    while :; do
        game_running || game_ended
        if music_recorded; then
            heard_after=$(($(date +%s%3N) - since))
            return 0
        fi
        [ $(($(date +%s%3N) - since)) -lt "$limit" ] ||
            fail "no music was recorded within $limit ms (recorder: $(cat "$scratch/parec.log"))"
        sleep 0.1
    done
}

# The server comes back and the music must follow.
# server_returns [LIMIT_MS]: back_within_ms unless LIMIT_MS is given.
server_returns() {
    local since limit=${1:-$back_within_ms}
    start_server
    since=$(date +%s%3N)
    start_recorder
    wait_for_music "$limit" "$since"
    log "music recorded $heard_after ms after the server answered again"
}

# ---- The run ---------------------------------------------------------------------

start_session_xvfb

step="starting the game with no sound server"
(
    cd "$scratch/game"
    exec "${as_player[@]}" "${player_env[@]}" DISPLAY="$DISPLAY" LIBGL_ALWAYS_SOFTWARE=1 \
        ./quorvex
) >"$scratch/game.log" 2>&1 &
game_pid=$!
wait_for 60 "${loading_screen[@]}"
xdotool key --delay 100 Escape
wait_for 60 "${title_screen[@]}"
log "the title screen shows, in silence"
sleep 1.5

step="starting the sound server after the game"
server_returns

step="starting a game with Space"
xdotool key --delay 100 space
wait_for 60 "${new_game_screen[@]}"
log "a game has started"
step="losing the sound server in a game"
for round in 1 2; do
    sleep 1
    kill_server
    log "the sound server was killed (round $round)"
    sleep 2
    step="bringing the sound server back (round $round)"
    server_returns
    step="losing the sound server in a game"
done

# ---- A minute with no sound server at all ------------------------------------
# The retries calm down after a few seconds to one try every 30 s, and the
# music still comes back. 70 s puts the server's return about 6 s after one
# of those tries, so that only the watch on its socket brings the music back
# within 10 s.
step="a minute with no sound server"
kill_server
log "the sound server was killed for a minute"
quiet_until=$(($(date +%s) + 70))
while [ "$(date +%s)" -lt "$quiet_until" ]; do
    game_running || game_ended
    sleep 1
done
step="bringing the sound server back after a minute"
server_returns 10000

# ---- A device lost before the game's thread took it ------------------------------
# The game's thread takes a device that the retry thread opened at its next
# look. With the X server stopped that look waits, so the server can be
# killed in between: the device the game then takes is dead, and must be
# closed for the retries to go on. Whether a retry reaches the server in
# that window is up to the machine's scheduling, so a try that misses it is
# logged with what each of the game's threads was waiting on, the music
# must still come back, and the window is tried again.
game_client() {
    local clients
    clients=$("${as_player[@]}" "${player_env[@]}" pactl list clients 2>/dev/null) || return 1
    grep -qi quorvex <<<"$clients"
}
# Whether the game has a device open: SDL plays each on a thread of its own.
device_open() { cat /proc/"$game_pid"/task/*/comm 2>/dev/null | grep -q '^SDLAudioP'; }
describe_threads() {
    local task
    for task in /proc/"$game_pid"/task/*; do
        echo "    $(cat "$task/comm" 2>/dev/null) waits in $(cat "$task/wchan" 2>/dev/null)"
    done
}
# Kills the server, stops the X server, starts a server again and kills it
# as soon as a retry of the game's has reached it. Fails when that retry
# never came.
lose_device_before_it_is_taken() {
    game_running || game_ended
    kill_server
    for _ in $(seq 200); do
        device_open || break
        sleep 0.05
    done
    ! device_open || fail "the game kept its device 10 s after the sound server was killed"
    kill -STOP "$xvfb_pid"
    start_server
    local seen=1 since
    since=$(date +%s%3N)
    until game_client; do
        if [ $(($(date +%s%3N) - since)) -ge 10000 ]; then
            seen=0
            break
        fi
        sleep 0.05
    done
    [ "$seen" -eq 1 ] || describe_threads
    kill_server
    kill -CONT "$xvfb_pid"
    [ "$seen" -eq 1 ]
}
step="losing a device before the game's thread takes it"
for attempt in 1 2 3; do
    if lose_device_before_it_is_taken; then
        log "a retry opened a device, and the server was killed before the game took it"
        break
    fi
    log "no retry reached the sound server within 10 s while X was stopped (try $attempt)"
    [ "$attempt" -lt 3 ] || fail "no retry of the game's reached the sound server in three tries"
    step="bringing the sound server back after a try that missed (try $attempt)"
    server_returns
    step="losing a device before the game's thread takes it"
done
sleep 1
step="bringing the sound server back after the lost device"
server_returns

step="quitting"
stop_process "$game_pid"
game_pid=""
stop_sound
passed=1
log "passed"
