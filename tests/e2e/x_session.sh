#!/usr/bin/env bash
# Shared by the tests that run the real game in a virtual X server: the
# tools they need, a scratch folder that is removed when the test passes,
# the X server, screenshots read by the screen probe, and waiting for a
# screen. Sourced after setting test_name (the name in messages), it takes
# the test's own two arguments, the game and the quorvex_screen_probe
# program, as game_source and probe; the test sets game_pid when it starts
# the game, step as it goes, and passed=1 at its end.
# Exits 77 when Xvfb or xdotool is not installed.

if [ $# -ne 2 ]; then
    echo "usage: $0 GAME SCREEN_PROBE" >&2
    exit 2
fi
game_source=$(realpath "$1")
probe=$(realpath "$2")

x_session_here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# shellcheck source=../../scripts/xvfb.sh
source "$x_session_here/../../scripts/xvfb.sh"
background="$x_session_here/../../gfx/space.png"
font="$x_session_here/../../gfx/font.png"

for program in Xvfb xdotool; do
    if ! command -v "$program" >/dev/null 2>&1; then
        echo "SKIPPED: $program is not installed"
        exit 77
    fi
done
for program in xwd xlogo convert sox dd; do
    if ! command -v "$program" >/dev/null 2>&1; then
        echo "$test_name: $program is not installed (scripts/install-deps.sh installs it)" >&2
        exit 1
    fi
done
for file in "$probe" "$background" "$font"; do
    if [ ! -f "$file" ]; then
        echo "$test_name: $file does not exist" >&2
        exit 1
    fi
done

scratch=$(mktemp -d "${TMPDIR:-/tmp}/quorvex-$test_name.XXXXXX")
xvfb_pid=""
game_pid=""
game_status=""
last_shot="(none yet)"
step="setting up"
passed=0
started_ms=$(date +%s%3N)

log() {
    echo "$test_name: [$(($(date +%s%3N) - started_ms)) ms] $*"
}

cleanup() {
    stop_process "${other_window_pid:-}"
    stop_process "$game_pid"
    stop_process "$xvfb_pid"
    if [ "$passed" -eq 1 ]; then
        rm -rf "$scratch"
    else
        echo "$test_name: files kept in $scratch" >&2
    fi
}
trap cleanup EXIT
trap 'exit 130' INT TERM

fail() {
    echo "$test_name: FAILED while $step: $*" >&2
    echo "$test_name: last screenshot: $last_shot" >&2
    if [ -s "$scratch/game.log" ]; then
        echo "$test_name: the game printed:" >&2
        sed 's/^/    /' "$scratch/game.log" >&2
    fi
    exit 1
}

# start_session_xvfb [SIZE]: starts the X server (1024x768 unless SIZE is
# given) and points DISPLAY at it.
start_session_xvfb() {
    step="starting Xvfb"
    start_xvfb "$scratch" "${1:-}"
    log "Xvfb runs on $DISPLAY"
}

# start_session_xorg CONFIG: starts Xorg with the dummy video driver and
# CONFIG, and points DISPLAY at it. Xorg takes a configuration file of the
# caller's choice only from root, so anyone else skips the test.
start_session_xorg() {
    step="starting Xorg with the dummy driver"
    if [ "$(id -u)" -ne 0 ]; then
        echo "SKIPPED: Xorg with a configuration of its own needs root"
        exit 77
    fi
    command -v Xorg >/dev/null 2>&1 || fail "Xorg is not installed (scripts/install-deps.sh installs it)"
    # The server stops with the test as Xvfb would.
    Xorg -noreset -nolisten tcp -displayfd 3 -config "$1" -logfile "$scratch/xorg.log" \
        3>"$scratch/display" >"$scratch/xorg.out" 2>&1 &
    xvfb_pid=$!
    wait_for_display_number Xorg "$scratch/display" "$scratch/xorg.log"
    log "Xorg runs on $DISPLAY"
}

# ---- Reading the screen -------------------------------------------------------

shot_number=0

# Where the game's picture lies on a larger screen, as WxH+X+Y; the shots
# are then cut to it and scaled to 1024x768, so the checks read the picture.
shot_view=""

# capture_screen FILE: writes the whole screen to FILE as an XWD picture,
# or in screen_format; a test on another display server replaces it.
screen_format=xwd
capture_screen() {
    timeout 30 xwd -root -silent -display "$DISPLAY" >"$1"
}

# Takes a screenshot into $scratch and sets last_shot to its path. Light
# compression keeps the polling quick.
take_shot() {
    shot_number=$((shot_number + 1))
    local path
    path="$scratch/shot-$(printf %04d "$shot_number").png"
    local view=()
    if [ -n "$shot_view" ]; then
        view=(-crop "$shot_view" +repage -resize '1024x768!')
    fi
    if ! capture_screen "$scratch/screen.$screen_format" 2>>"$scratch/capture.log" ||
        ! timeout 30 convert "$screen_format:$scratch/screen.$screen_format" "${view[@]}" \
            -quality 10 "png24:$path" 2>>"$scratch/capture.log"; then
        return 1
    fi
    last_shot=$path
    # Only the newest few are kept; the named screens are copied aside.
    rm -f "$scratch/shot-$(printf %04d $((shot_number - 5))).png"
}

# screen CHECK...: whether the last screenshot passes every check (see
# screen_probe.cpp); the checks it fails are kept in mismatch.
screen() {
    local status=0
    mismatch=$("$probe" "$last_shot" "$background" "$font" "$@") || status=$?
    [ "$status" -le 1 ] || fail "the screen probe cannot use the checks: $*"
    [ "$status" -eq 0 ]
}

# start_clean_game HOME PROGRAM [WRAPPER...]: starts PROGRAM from / as a
# player's session would, with only HOME, PATH and DISPLAY of its own, in
# software GL and without sound, through the WRAPPER words (a tracer,
# setpriv) when given. Its output goes to game.log; sets game_pid.
start_clean_game() {
    local home=$1 program=$2
    shift 2
    (
        cd /
        exec "$@" env -i HOME="$home" PATH=/usr/bin:/bin DISPLAY="$DISPLAY" \
            LIBGL_ALWAYS_SOFTWARE=1 SDL_AUDIODRIVER=dummy "$program"
    ) >"$scratch/game.log" 2>&1 &
    game_pid=$!
}

game_running() { kill -0 "$game_pid" 2>/dev/null; }
game_ended() {
    local status=0
    wait "$game_pid" || status=$?
    game_pid=""
    fail "the game ended unexpectedly with status $status"
}

# Sets game_window to the game's window once it is there. A window that
# goes while xdotool looks at it makes xdotool fail, so it looks again.
find_game_window() {
    game_window=""
    for _ in $(seq 300); do
        game_window=$(xdotool search --name '^Quorvex$' 2>/dev/null | head -n 1) || true
        [ -n "$game_window" ] && return 0
        game_running || game_ended
        sleep 0.1
    done
    fail "the game's window did not appear within 30 s"
}

# wait_for SECONDS CHECK...: takes screenshots until one passes the checks.
# Fails when the time runs out or the game ends.
wait_for() {
    local limit=$1
    shift
    local deadline=$(($(date +%s) + limit))
    mismatch="no screenshot could be taken"
    while :; do
        game_running || game_ended
        if take_shot && screen "$@"; then
            return 0
        fi
        [ "$(date +%s)" -lt "$deadline" ] ||
            fail "the screen did not show it within $limit s; the last screenshot failed:"$'\n'"$mismatch"
        sleep 0.1
    done
}

# wait_for_frozen SECONDS CHECK...: wait_for for a screen that lasts only a
# few seconds of the game's time, such as the game-over screen. The game is
# stopped while each screenshot is taken and read, and runs on between
# looks, so however slow a look on a busy machine, the screen cannot come
# and go unseen.
wait_for_frozen() {
    local limit=$1
    shift
    local deadline=$(($(date +%s) + limit))
    local shown
    mismatch="no screenshot could be taken"
    while :; do
        game_running || game_ended
        kill -STOP "$game_pid"
        shown=0
        if take_shot && screen "$@"; then
            shown=1
        fi
        kill -CONT "$game_pid"
        [ "$shown" -eq 0 ] || return 0
        [ "$(date +%s)" -lt "$deadline" ] ||
            fail "the screen did not show it within $limit s; the last screenshot failed:"$'\n'"$mismatch"
        sleep 0.05
    done
}

# wait_for_scaled SECONDS CHECK...: wait_for on a picture that was scaled
# on the screen and back for the checks: the glyphs' edges blur, so a text
# needs 70 % of its pixels rather than 90 %.
wait_for_scaled() {
    local limit=$1 check
    shift
    local relaxed=()
    for check in "$@"; do
        relaxed+=("${check/>= 90 />= 70 }")
    done
    wait_for "$limit" "${relaxed[@]}"
}

# wait_for_exit SECONDS: the game must end within SECONDS with status 0.
wait_for_exit() {
    local deadline=$(($(date +%s) + $1))
    while game_running; do
        [ "$(date +%s)" -lt "$deadline" ] || fail "the game did not end within $1 s"
        sleep 0.05
    done
    game_status=0
    wait "$game_pid" || game_status=$?
    game_pid=""
    [ "$game_status" -eq 0 ] || fail "the game ended with status $game_status"
}

# write_beatable_table FILE: the default table but for its last row, which
# any score beats, so a game always ends in name entry. Bare line feeds: the
# game writes its own back with CR LF.
write_beatable_table() {
    {
        for i in $(seq 0 8); do
            printf '%d\nTELMORAX\n' $((100000 - 10000 * i))
        done
        printf -- '-1\nNOBODY\n'
    } >"$1"
}

# Quits from the title screen with Escape; the game must end with status 0.
quit_from_title() {
    step="quitting with Escape"
    xdotool key --delay 100 Escape
    wait_for_exit 30
    log "the game ended with status 0"
}

# The loading screen: on black, the web address at the bottom-left and the
# version at the bottom-right in the built-in font; the top part, above the
# large logo, stays empty.
loading_screen=(
    "count lit 0 752 512 16 >= 20"
    "count lit 960 752 64 16 >= 10"
    "count lit 0 0 1024 200 < 20"
)

# Shared by the title and name-entry screens: the yellow table with its row
# numbers ending at x 334, the cyan credits, and the banner and the small
# logo over the backdrop.
title_like=(
    "count yellow 300 160 400 304 >= 300"
    "text 334 160 right yellow >= 90 1"
    "text 334 448 right yellow >= 90 10"
    "count cyan 16 688 584 56 >= 200"
    "count changed 269 40 486 49 >= 500"
    "count changed 880 667 128 85 >= 500"
)
title_screen=(
    "${title_like[@]}"
    "text 512 524 centre magenta >= 90 USE Z & X OR CURSOR KEYS TO MOVE"
    "text 512 554 centre magenta >= 90 PRESS SPACE TO FIRE AND START GAME"
    "text 512 584 centre magenta >= 90 PRESS M TO TOGGLE MUSIC"
)
# The play screen's status line: "SCORE", "HI-SCORE", the two numbers and
# "WAVE 1".
status_line=(
    "text 128 0 centre white >= 90 SCORE"
    "text 896 0 centre white >= 90 HI-SCORE"
    "count changed 0 16 256 32 >= 300"
    "count changed 768 16 256 32 >= 300"
    "text 0 752 left white >= 90 WAVE 1"
)
# The title screen during name entry, asking for the player's name.
name_entry_screen=(
    "${title_like[@]}"
    "text 512 524 centre white >= 90 WELL DONE - YOU HAVE A HIGH SCORE"
    "text 512 554 centre white >= 90 PLEASE ENTER YOUR NAME IN THE TABLE"
    "count magenta 200 584 624 16 < 50"
)
# A game going on: no title screen, and neither "PAUSED" nor "GAME OVER",
# which are centred on the middle of the screen over the aliens marching
# there.
game_running_screen=(
    "${status_line[@]}"
    "count magenta 200 524 624 76 < 50"
    "text 512 376 centre white < 50 PAUSED"
    "text 512 376 centre yellow < 50 GAME OVER"
)
# A new game: the ship in the middle of its row and, with three lives, two
# spare-life icons and no third.
new_game_screen=(
    "${game_running_screen[@]}"
    "count changed 480 704 64 32 >= 300"
    "count changed 960 752 32 16 >= 100"
    "count changed 992 752 32 16 >= 100"
    "count changed 928 752 32 16 < 60"
)
# The ship pushed against the right edge, and gone from the middle.
ship_at_right_screen=(
    "${game_running_screen[@]}"
    "count changed 960 704 64 32 >= 300"
    "count changed 480 704 64 32 < 100"
)
paused_screen=("text 512 376 centre white >= 90 PAUSED" "${status_line[@]}")
game_over_screen=("text 512 376 centre yellow >= 90 GAME OVER" "${status_line[@]}")
