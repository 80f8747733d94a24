#!/usr/bin/env bash
# Runs the staged, installed game in a virtual X server as a player who may
# not write into the installed tree: as the user nobody when run as root,
# otherwise in a tree made read-only. The player has a table from before in
# their own data folder, with line feeds only, whose last row any score
# beats. A first run shows it, plays a game ended with Escape, takes a name
# for the last row and quits: the table must then be in the data folder as
# the game writes it, with CR LF. A second run must show that name, read
# back from the data folder, and leave the table as it was. Run as root,
# the test then plays the installed game as root too, whose table must land
# in root's own data folder although root could write into the tree.
# Nothing in the installed tree may change.
#
#   installed_game_test.sh STAGE SCREEN_PROBE
#
# STAGE is the tree the staged-install test made (with usr/ inside it),
# SCREEN_PROBE the quorvex_screen_probe program.
# Exits 77 when Xvfb or xdotool is not installed.
set -euo pipefail

if [ $# -ne 2 ]; then
    echo "usage: $0 STAGE SCREEN_PROBE" >&2
    exit 2
fi
stage=$(realpath "$1")
probe=$(realpath "$2")
here=$(cd "$(dirname "$0")" && pwd)
test_name=installed_game
# shellcheck source=../e2e/x_session.sh
source "$here/../e2e/x_session.sh"
[ -x "$stage/usr/games/quorvex" ] || fail "$stage holds no staged game"

# ---- The installed tree and the player ------------------------------------------

# A copy of the staged tree where every user can reach it, whatever the
# folders above the build allow.
chmod 755 "$scratch"
root="$scratch/root"
cp -a "$stage" "$root"
chmod -R u+w,go+rX,go-w "$root"
home="$scratch/home"
mkdir "$home"
if [ "$(id -u)" -eq 0 ]; then
    player_uid=65534
    chown "$player_uid:$player_uid" "$home"
    as_player=(setpriv --reuid="$player_uid" --regid="$player_uid" --clear-groups)
else
    # The owner of a read-only tree cannot write into it either.
    player_uid=$(id -u)
    chmod -R a-w "$root"
    as_player=()
fi
# The player's table from before: the default rows but for the last.
data="$home/.local/share/quorvex"
scores="$data/scores"
mkdir -p "$data"
write_beatable_table "$scores"
if [ "$(id -u)" -eq 0 ]; then
    chown -R "$player_uid:$player_uid" "$home/.local"
fi
snapshot() { (cd "$root" && find . -printf '%p %y %s %m %T@\n' | sort); }
snapshot >"$scratch/tree-before"

start_session_xvfb

# run_installed_game RUN [HOME WRAPPER...]: starts the installed game (as
# the player in the player's home unless HOME and the WRAPPER words are
# given) and skips the introduction with Escape.
run_installed_game() {
    local run=$1
    step="starting the installed game ($run run)"
    if [ $# -eq 1 ]; then
        start_clean_game "$home" "$root/usr/games/quorvex" "${as_player[@]}"
    else
        start_clean_game "$2" "$root/usr/games/quorvex" "${@:3}"
    fi
    log "the installed game runs as process $game_pid ($run run)"
    step="waiting for the loading screen ($run run)"
    wait_for 60 "${loading_screen[@]}"
    step="skipping the introduction with Escape ($run run)"
    xdotool key --delay 100 Escape
}

# ---- The first run: the table from before, a game and a name -------------------------

typed_name=INSTALLED
run_installed_game first
step="waiting for the title screen with the player's table"
wait_for 60 "${title_screen[@]}" "text 478 448 left yellow >= 90 NOBODY"
log "the title screen shows the player's table from before"

step="starting a game with Space"
xdotool key --delay 100 space
wait_for 60 "${new_game_screen[@]}"
step="ending the game with Escape"
xdotool key --delay 100 Escape
wait_for 60 "${name_entry_screen[@]}"
step="typing a name for the last row"
xdotool type --delay 150 "installed"
wait_for 60 "${name_entry_screen[@]}" "text 478 448 left yellow >= 90 $typed_name"
xdotool key --delay 100 Return
wait_for 60 "${title_screen[@]}" "text 478 448 left yellow >= 90 $typed_name"
log "the name was taken"
quit_from_title

step="checking the player's table"
[ -f "$scores" ] || fail "no table in the player's data folder: $(cd "$home" && find . | tr '\n' ' ')"
[ "$(stat -c %u "$scores")" -eq "$player_uid" ] || fail "the table does not belong to the player"
new_score=$(sed -n 19p "$scores" | tr -d '\r')
[[ "$new_score" =~ ^[0-9]+$ ]] || fail "the last row's score is not the game's: $new_score"
expected=""
for i in $(seq 0 8); do
    expected+="$((100000 - 10000 * i))"$'\r\n'"TELMORAX"$'\r\n'
done
expected+="$new_score"$'\r\n'"$typed_name"$'\r\n'
cmp -s "$scores" <(printf %s "$expected") ||
    fail "the player's table is not the one the game held: $(tr '\r\n' '| ' <"$scores")"
[ "$(ls -A "$data")" = scores ] ||
    fail "the save left a temporary file behind: $(ls -A "$data" | tr "\n" " ")"
cp "$scores" "$scratch/saved-table"
log "the table is in the player's data folder, with $new_score $typed_name in the last row"

# ---- The second run: the table read back ---------------------------------------------

run_installed_game second
step="waiting for the title screen with the table the first run saved"
wait_for 60 "${title_screen[@]}" "text 462 448 right yellow >= 90 $new_score" \
    "text 478 448 left yellow >= 90 $typed_name"
log "the title screen shows the table the first run saved"
quit_from_title
step="checking the player's table after the second run"
cmp -s "$scores" "$scratch/saved-table" ||
    fail "the second run changed the table: $(tr '\r\n' '| ' <"$scores")"
[ "$(ls -A "$data")" = scores ] ||
    fail "the save left a temporary file behind: $(ls -A "$data" | tr "\n" " ")"

# ---- root: its own data folder too, not the installed tree ------------------------

if [ "$(id -u)" -eq 0 ]; then
    root_home="$scratch/root-home"
    mkdir "$root_home"
    run_installed_game root "$root_home"
    wait_for 60 "${title_screen[@]}"
    quit_from_title
    root_scores="$root_home/.local/share/quorvex/scores"
    [ -f "$root_scores" ] ||
        fail "no table in root's data folder: $(cd "$root_home" && find . | tr '\n' ' ')"
    [ "$(stat -c %u "$root_scores")" -eq 0 ] || fail "root's table does not belong to root"
    log "run by root, the installed game kept its table in root's data folder"
fi

step="checking the installed tree"
snapshot >"$scratch/tree-after"
diff "$scratch/tree-before" "$scratch/tree-after" >"$scratch/tree-changes" ||
    fail "the game changed the installed tree:"$'\n'"$(cat "$scratch/tree-changes")"
log "nothing was written into the installed tree"

chmod -R u+w "$root"
passed=1
log "passed"
