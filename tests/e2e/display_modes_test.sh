#!/usr/bin/env bash
# The display's mode on a real X server that offers several: Xorg with the
# dummy driver, at 1920x1080 and offering 1024x768 too. By default the game
# fills the screen without changing the mode, the picture scaled between
# black bars. With --exclusive it switches to 1024x768 at 75 Hz, and gives
# the desktop its mode back when the player quits and when a signal ends it;
# when the game is killed or crashes (SIGKILL, SIGSEGV, SIGQUIT, SIGABRT),
# the watcher it started before the switch gives the mode back.
# xrandr reads the mode.
#
#   display_modes_test.sh GAME SCREEN_PROBE
#
# Exits 77 when Xvfb or xdotool is not installed, or when not run as root
# (Xorg takes a configuration of the caller's own only from root).
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
test_name=display_modes
# shellcheck source=x_session.sh
source "$here/x_session.sh"
[ -f "$game_source" ] || fail "$game_source does not exist"
command -v xrandr >/dev/null 2>&1 || fail "xrandr is not installed (scripts/install-deps.sh installs it)"

start_session_xorg "$here/xorg_dummy.conf"
cp "$game_source" "$scratch/quorvex"

# The mode in force as xrandr names it, with its rate: "1920x1080_60 60.00".
current_mode() {
    xrandr --current | awk '/\*/ { sub(/\*.*/, "", $2); print $1, $2; exit }'
}
desktop_mode=$(current_mode)
case "$desktop_mode" in
    1920x1080*) ;;
    *) fail "Xorg started in the mode $desktop_mode, not 1920x1080" ;;
esac
log "the desktop's mode: $desktop_mode"

wait_for_mode() {
    local wanted=$1 now=""
    for _ in $(seq 100); do
        now=$(current_mode)
        [[ "$now" == $wanted ]] && return 0
        sleep 0.1
    done
    fail "the mode is $now, not $wanted"
}

start_game() {
    (
        cd /
        export XDG_CONFIG_HOME="$scratch/config" LIBGL_ALWAYS_SOFTWARE=1 SDL_AUDIODRIVER=dummy
        exec "$scratch/quorvex" "$@"
    ) >>"$scratch/game.log" 2>&1 &
    game_pid=$!
    find_game_window
    xdotool windowfocus --sync "$game_window"
    log "the game runs as process $game_pid with $*"
}

step="starting without an option"
start_game
shot_view=1440x1080+240+0
wait_for_scaled 60 "${loading_screen[@]}"
[ "$(current_mode)" = "$desktop_mode" ] || fail "the mode changed to $(current_mode)"
xdotool key --delay 100 space
wait_for_scaled 60 "${title_screen[@]}"
[ "$(current_mode)" = "$desktop_mode" ] || fail "the mode changed to $(current_mode)"
log "full screen on the desktop's mode, the picture scaled to 1440x1080"
quit_from_title
[ "$(current_mode)" = "$desktop_mode" ] || fail "the mode is $(current_mode) after quitting"

step="starting with --exclusive"
start_game --exclusive
wait_for_mode "1024x768_75 75.0*"
shot_view=""
wait_for 60 "${loading_screen[@]}"
xdotool key --delay 100 space
wait_for 60 "${title_screen[@]}"
log "--exclusive switched to $(current_mode)"
quit_from_title
wait_for_mode "$desktop_mode"
log "quitting gave the desktop $(current_mode) back"

step="switching from an exclusive full screen to a window"
start_game --exclusive
wait_for_mode "1024x768_75 75.0*"
xdotool key --delay 100 F11
wait_for_mode "$desktop_mode"
log "F11 gave the desktop its mode back for the window"
shot_view=1024x768+448+156
wait_for 60 "${loading_screen[@]}"
xdotool windowfocus --sync "$game_window"
xdotool key --delay 100 space
wait_for 60 "${title_screen[@]}"
quit_from_title
shot_view=""
rm -rf "$scratch/config"

for signal in TERM HUP; do
    step="ending an exclusive game with SIG$signal"
    start_game --exclusive
    wait_for_mode "1024x768_75 75.0*"
    kill -"$signal" "$game_pid"
    wait_for_exit 30
    wait_for_mode "$desktop_mode"
    log "SIG$signal ended the game with status 0 and gave the desktop $(current_mode) back"
done

# No watcher outlives a game that gave the mode back itself.
watchers() { pgrep -f -- "--keep-display-mode" || true; }

# Ends that the game cannot see coming: the watcher it started before the
# switch gives the desktop its mode back.
for signal in KILL SEGV QUIT ABRT; do
    step="ending an exclusive game with SIG$signal"
    start_game --exclusive
    wait_for_mode "1024x768_75 75.0*"
    [ -n "$(watchers)" ] || fail "no watcher keeps the desktop's mode"
    kill -"$signal" "$game_pid"
    game_status=0
    wait "$game_pid" || game_status=$?
    game_pid=""
    [ "$game_status" -gt 128 ] || fail "SIG$signal ended the game with status $game_status"
    wait_for_mode "$desktop_mode"
    log "SIG$signal ended the game and the watcher gave the desktop $(current_mode) back"
    for _ in $(seq 100); do
        [ -z "$(watchers)" ] && break
        sleep 0.1
    done
    [ -z "$(watchers)" ] || fail "the watcher is still running after giving the mode back"
done

step="quitting an exclusive game"
start_game --exclusive
wait_for_mode "1024x768_75 75.0*"
wait_for 60 "${loading_screen[@]}"
xdotool key --delay 100 space
wait_for 60 "${title_screen[@]}"
quit_from_title
[ "$(current_mode)" = "$desktop_mode" ] || fail "the mode is $(current_mode) after quitting"
[ -z "$(watchers)" ] || fail "the watcher outlived a game that gave the mode back"
log "a quit gave the mode back itself and its watcher ended with it"

passed=1
log "passed"
