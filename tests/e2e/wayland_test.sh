#!/usr/bin/env bash
# The game on SDL's Wayland driver under sway's headless backend, first on
# an output of 1920x1080, then on one of 3840x2160 at scale 2. The game
# fills the screen with its picture's aspect kept and, on the scaled output,
# draws at the device's pixels rather than leaving the compositor to stretch
# a smaller picture: the loading screen must not be made of 2x2 blocks.
# Moved to another workspace, where it gets no frame callbacks, the title
# screen must come back when shown again, and the game must quit promptly
# on SIGTERM while hidden. grim takes the screenshots, swaymsg moves the
# window.
#
# sway refuses to run as root, so as root everything runs as the user
# nobody. No keys are sent: wtype's one-key keymap crashes SDL 2.26's
# Wayland keyboard code, so the game reaches its title screen by itself
# after the introduction.
#
#   wayland_test.sh GAME SCREEN_PROBE
#
# Exits 77 when Xvfb or xdotool (needed by the shared helpers) is missing.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
test_name=wayland
# shellcheck source=x_session.sh
source "$here/x_session.sh"
[ -f "$game_source" ] || fail "$game_source does not exist"
for program in sway swaymsg grim; do
    command -v "$program" >/dev/null 2>&1 ||
        fail "$program is not installed (scripts/install-deps.sh installs it)"
done

chmod 755 "$scratch"
cp "$game_source" "$scratch/quorvex"
chmod 755 "$scratch/quorvex"
if [ "$(id -u)" -eq 0 ]; then
    user_id=65534
    as_user=(setpriv --reuid="$user_id" --regid="$user_id" --clear-groups)
else
    user_id=$(id -u)
    as_user=()
fi
sway_pid=""
cleanup_wayland() {
    stop_process "$game_pid"
    game_pid=""
    stop_process "$sway_pid"
    sway_pid=""
}
trap 'cleanup_wayland; cleanup' EXIT

# start_sway NAME OUTPUT_SETTINGS: sway with a runtime folder of its own, so
# its socket names never collide with another run's.
start_sway() {
    step="starting sway ($2)"
    runtime="$scratch/$1"
    mkdir -m 700 "$runtime"
    chown "$user_id" "$runtime"
    printf 'output HEADLESS-1 %s\n' "$2" >"$scratch/$1.conf"
    chmod 644 "$scratch/$1.conf"
    "${as_user[@]}" env -i HOME="$runtime" PATH=/usr/bin:/bin XDG_RUNTIME_DIR="$runtime" \
        WLR_BACKENDS=headless WLR_RENDERER=pixman WLR_LIBINPUT_NO_DEVICES=1 \
        sway -c "$scratch/$1.conf" >"$scratch/$1-sway.log" 2>&1 &
    sway_pid=$!
    for _ in $(seq 300); do
        socket=$(find "$runtime" -maxdepth 1 -name 'sway-ipc.*.sock' | head -n 1)
        display=$(find "$runtime" -maxdepth 1 -name 'wayland-[0-9]*' ! -name '*.lock' | head -n 1)
        [ -n "$socket" ] && [ -n "$display" ] && break
        kill -0 "$sway_pid" 2>/dev/null || fail "sway ended: $(tail -n 5 "$scratch/$1-sway.log")"
        sleep 0.1
    done
    [ -n "$socket" ] && [ -n "$display" ] || fail "sway made no sockets within 30 s"
    session=(env -i HOME="$runtime" PATH=/usr/bin:/bin XDG_RUNTIME_DIR="$runtime"
        WAYLAND_DISPLAY="$(basename "$display")" SWAYSOCK="$socket")
    log "sway runs with $2"
}

as_session() { "${as_user[@]}" "${session[@]}" "$@"; }

screen_format=png
capture_screen() {
    as_session grim "$runtime/screen.png" && cp "$runtime/screen.png" "$1"
}

start_game() {
    step="starting the game"
    (
        cd /
        exec "${as_user[@]}" "${session[@]}" XDG_CONFIG_HOME="$runtime/config" \
            LIBGL_ALWAYS_SOFTWARE=1 SDL_AUDIODRIVER=dummy "$scratch/quorvex"
    ) >>"$scratch/game.log" 2>&1 &
    game_pid=$!
    log "the game runs as process $game_pid"
}

# pixels_differing A B: how many pixels of two pictures differ.
pixels_differing() {
    { compare -metric AE "$1" "$2" null: 2>&1 || true; } | awk '{ printf "%d", $1 }'
}

move_game_to() {
    as_session swaymsg "[app_id=\"quorvex\"] move container to workspace $1" >/dev/null ||
        fail "swaymsg could not move the game to workspace $1"
}

# The title screen comes by itself once the introduction is over.
wait_for_title() {
    step="waiting for the title screen after the introduction"
    wait_for_scaled 120 "${title_screen[@]}"
}

# Hidden on another workspace, then shown again: it draws on.
hide_and_show() {
    step="hiding the game on workspace 2"
    move_game_to 2
    sleep 2
    game_running || game_ended
    step="showing the game again"
    move_game_to 1
    as_session swaymsg workspace 1 >/dev/null
    # The stars move on: two screenshots a moment apart differ.
    take_shot || fail "no screenshot could be taken"
    cp "$last_shot" "$scratch/before.png"
    sleep 1
    wait_for_scaled 30 "${title_screen[@]}"
    [ "$(pixels_differing "$scratch/before.png" "$last_shot")" -gt 0 ] || fail "the picture stood still after the game was shown again"
    log "shown again, the game draws on"
}

# Hidden on another workspace and ended there.
end_hidden() {
    step="ending the hidden game with SIGTERM"
    move_game_to 2
    sleep 1
    local started
    started=$(date +%s%3N)
    kill -TERM "$game_pid"
    wait_for_exit 10
    log "the hidden game ended $(($(date +%s%3N) - started)) ms after SIGTERM, status 0"
}

# ---- 1920x1080 ----------------------------------------------------------------

start_sway plain "resolution 1920x1080 scale 1"
start_game
shot_view=1440x1080+240+0
wait_for_title
log "the title screen fills the height of 1920x1080, its aspect kept"
hide_and_show
end_hidden
cleanup_wayland

# ---- 3840x2160 at scale 2 ------------------------------------------------------

start_sway scaled "resolution 3840x2160 scale 2"
start_game
shot_view=2880x2160+480+0
step="waiting for the loading screen"
wait_for_scaled 60 "${loading_screen[@]}"
step="checking the picture is drawn at the device's pixels"
capture_screen "$scratch/scaled.png" || fail "no screenshot could be taken"
# A picture stretched by the compositor from half the size would be made
# of 2x2 blocks, and sampling every other pixel would give it back whole.
convert "$scratch/scaled.png" -sample 50% -sample 200% "$scratch/blocks.png"
differing=$(pixels_differing "$scratch/scaled.png" "$scratch/blocks.png")
[ "$differing" -gt 100000 ] ||
    fail "the picture is made of 2x2 blocks ($differing pixels differ): stretched, not drawn at 2x"
log "the picture is drawn at the device's pixels: $differing pixels differ from 2x2 blocks"
end_hidden

passed=1
log "passed"
