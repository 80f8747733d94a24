#!/usr/bin/env bash
# The command line answered without a display. Then the game in a window and
# switched to and from full screen, in a virtual X
# server of 1920x1080 without a window manager: --window opens a window of
# 1024x768 in the middle; F11 during the introduction makes it full screen
# with the picture scaled and letterboxed; Alt+Enter makes it a window
# again; a switch in the middle of a game neither pauses it nor lets go of
# a held key, nor does Alt+Enter pressed with the left Alt, the pause key; a resized window letterboxes the picture; the choice and the
# window's size are kept for the next start, in the config folder, while
# --fullscreen applies to its run only; a remembered size below 320x240
# opens at that size, the window's minimum.
#
#   window_switch_test.sh GAME SCREEN_PROBE
#
# Exits 77 when Xvfb or xdotool is not installed.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
test_name=window_switch
# shellcheck source=x_session.sh
source "$here/x_session.sh"
[ -f "$game_source" ] || fail "$game_source does not exist"

cp "$game_source" "$scratch/quorvex"

# answer OPTION...: runs the game without any display, its standard output,
# standard error and status kept in $scratch/answer.out, .err and .status.
answer() {
    local status=0
    env -u DISPLAY -u WAYLAND_DISPLAY timeout 30 "$scratch/quorvex" "$@" \
        >"$scratch/answer.out" 2>"$scratch/answer.err" || status=$?
    echo "$status" >"$scratch/answer.status"
}
step="asking for help and the version without a display"
answer --help
[ "$(cat "$scratch/answer.status")" -eq 0 ] || fail "--help ended with status $(cat "$scratch/answer.status")"
grep -q -- '--window' "$scratch/answer.out" || fail "--help printed: $(cat "$scratch/answer.out")"
answer --version
[ "$(cat "$scratch/answer.out")" = "Quorvex 1.31" ] || fail "--version printed: $(cat "$scratch/answer.out")"
step="giving an unknown option"
answer --windowed
[ "$(cat "$scratch/answer.status")" -eq 2 ] || fail "--windowed ended with status $(cat "$scratch/answer.status")"
[ "$(wc -l <"$scratch/answer.err")" -eq 1 ] && grep -q -- "'--windowed'.*--help" "$scratch/answer.err" ||
    fail "--windowed was refused with: $(cat "$scratch/answer.err")"
[ ! -s "$scratch/answer.out" ] || fail "--windowed printed on standard output"
log "--help, --version and an unknown option answered without a display"

start_session_xvfb 1920x1080
config="$scratch/config"
settings="$config/quorvex/settings"

# start_game OPTION...: the game from its own folder, its settings kept in
# the scratch folder's config folder.
start_game() {
    (
        cd /
        export XDG_CONFIG_HOME="$config" LIBGL_ALWAYS_SOFTWARE=1 SDL_AUDIODRIVER=dummy
        exec "$scratch/quorvex" "$@"
    ) >>"$scratch/game.log" 2>&1 &
    game_pid=$!
    find_game_window
    log "the game runs as process $game_pid with $*"
}

# wait_for_window W H X Y: the game's window takes that size and place.
wait_for_window() {
    local wanted="$1x$2+$3+$4" now=""
    for _ in $(seq 100); do
        game_running || game_ended
        eval "$(xdotool getwindowgeometry --shell "$game_window")"
        now="${WIDTH}x${HEIGHT}+${X}+${Y}"
        [ "$now" = "$wanted" ] && return 0
        sleep 0.1
    done
    fail "the window is $now, not $wanted"
}

# Without a window manager nobody gives the window the focus.
press() {
    xdotool windowfocus --sync "$game_window"
    xdotool key --delay 100 "$@"
}

# The file has CR LF line ends, as the score file does.
settings_say() {
    tr -d '\r' <"$settings" 2>/dev/null | grep -qx "$1" ||
        fail "the settings file does not say \"$1\": $(cat "$settings" 2>/dev/null || echo missing)"
}

step="opening in a window"
start_game --window
wait_for_window 1024 768 448 156
shot_view=1024x768+448+156
wait_for 60 "${loading_screen[@]}"
log "the introduction shows in a window of 1024x768 in the middle"

step="switching to full screen with F11 during the introduction"
press F11
wait_for_window 1920 1080 0 0
shot_view=1440x1080+240+0
wait_for_scaled 60 "${loading_screen[@]}"
# The bars beside the picture stay black.
shot_view=""
take_shot || fail "no screenshot could be taken"
for bar in 240x1080+0+0 240x1080+1680+0; do
    brightest=$(convert "$last_shot" -crop "$bar" +repage -colorspace gray -format '%[max]' info:)
    [ "${brightest%.*}" -eq 0 ] || fail "the bar $bar is not black (brightest $brightest)"
done
settings_say "display = fullscreen"
log "full screen: the picture fills the height, black bars at the sides"

step="skipping the introduction"
shot_view=1440x1080+240+0
press space
wait_for_scaled 60 "${title_like[@]}"
log "the title screen shows full screen"

step="switching back to a window with Alt+Enter"
press alt+Return
wait_for_window 1024 768 448 156
shot_view=1024x768+448+156
wait_for 60 "${title_screen[@]}"
settings_say "display = window"
log "back in a window"

step="starting a game"
xdotool windowfocus --sync "$game_window"
xdotool keydown space
sleep 0.2
xdotool keyup space
wait_for 60 "${new_game_screen[@]}"

# Right is pressed once and held across two switches: were it let go at a
# switch, the ship would stop short of the right edge. The game must not
# pause either. The key is held until the ship is seen there, so a slow
# machine cannot make it stop short.
step="switching twice while holding Right"
xdotool keydown Right
sleep 0.1
xdotool key F11
wait_for_window 1920 1080 0 0
xdotool key F11
wait_for_window 1024 768 448 156
wait_for 30 "${ship_at_right_screen[@]}"
xdotool keyup Right
log "the ship moved on to the right edge through both switches, unpaused"

# Left Alt is also the pause key: pressed as a person presses Alt+Enter,
# Alt first and Return a moment later, it must switch without pausing.
step="switching with the left Alt held a moment before Return"
xdotool windowfocus --sync "$game_window"
# One xdotool run keeps its own pace: a busy machine cannot stretch the
# 0.15 s between Alt and Return by starting a program.
xdotool keydown Alt_L sleep 0.15 key Return keyup Alt_L
wait_for_window 1920 1080 0 0
settings_say "display = fullscreen"
shot_view=1440x1080+240+0
wait_for_scaled 30 "${game_running_screen[@]}"
xdotool key F11
wait_for_window 1024 768 448 156
shot_view=1024x768+448+156
wait_for 30 "${game_running_screen[@]}"
log "Alt+Enter with the left Alt switched to full screen and back, and play went on unpaused"

step="ending the game"
press Escape
wait_for_frozen 60 "${game_over_screen[@]}"
wait_for 60 "${title_screen[@]}"

step="resizing the window"
xdotool windowsize --sync "$game_window" 1400 900
wait_for_window 1400 900 448 156
shot_view=1200x900+548+156
wait_for_scaled 60 "${title_screen[@]}"
log "the resized window letterboxes the picture"
quit_from_title
settings_say "display = window"
settings_say "window = 1400x900"

step="starting again without an option"
start_game
wait_for_window 1400 900 260 90
shot_view=1200x900+360+90
wait_for_scaled 60 "${loading_screen[@]}"
log "the next start comes back in the window of 1400x900"
press space
wait_for_scaled 60 "${title_screen[@]}"
quit_from_title

step="starting with --fullscreen"
cp "$settings" "$scratch/settings.before"
start_game --fullscreen
wait_for_window 1920 1080 0 0
shot_view=1440x1080+240+0
press space
wait_for_scaled 60 "${title_like[@]}"
quit_from_title
cmp -s "$settings" "$scratch/settings.before" || fail "--fullscreen changed the settings file"
log "--fullscreen opened full screen and left the remembered window alone"

# A hand-edited or damaged settings file cannot make the window tiny: the
# window opens at the smallest size and tells the window manager so.
step="starting with a remembered window of 1x1"
printf 'display = window\r\nwindow = 1x1\r\n' >"$settings"
start_game
wait_for_window 320 240 800 420
xprop -id "$game_window" WM_NORMAL_HINTS | grep -q "minimum size: 320 by 240" ||
    fail "the window sets no minimum of 320x240: $(xprop -id "$game_window" WM_NORMAL_HINTS)"
kill -TERM "$game_pid"
wait_for_exit 30
log "a remembered 1x1 opened a window of 320x240, its minimum"

passed=1
log "passed"
