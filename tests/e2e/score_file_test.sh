#!/usr/bin/env bash
# The score file as a player sets it up, tried with the real game in a
# virtual X server by an ordinary user (the user nobody when the test runs
# as root, as root may write any file): a table made read-only is shown and
# left exactly as it is; a table kept elsewhere behind a symbolic link is
# shown and saved through the link; a table edited by hand with long lines
# is read whole and written back whole, and the save syncs the folder after
# its rename; run by root from a sticky folder anyone may write into,
# another user's link named scores there is not followed, the player's own
# is; a name entered is in the file at once, though the game is killed right
# after. Each run skips the introduction, checks the table on the
# title screen and quits with Escape.
#
#   score_file_test.sh GAME SCREEN_PROBE
#
# GAME is the release executable, SCREEN_PROBE the quorvex_screen_probe program.
# Exits 77 when Xvfb or xdotool is not installed.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
test_name=score_file
# shellcheck source=x_session.sh
source "$here/x_session.sh"
[ -f "$game_source" ] || fail "$game_source does not exist"
command -v strace >/dev/null 2>&1 ||
    fail "strace is not installed (scripts/install-deps.sh installs it)"

# ---- The player and the game's folder ---------------------------------------------

chmod 755 "$scratch"
game_folder="$scratch/game"
tables="$scratch/tables"
mkdir "$game_folder" "$tables" "$scratch/home"
cp "$game_source" "$game_folder/quorvex"
if [ "$(id -u)" -eq 0 ]; then
    player_uid=65534
    as_player=(setpriv --reuid="$player_uid" --regid="$player_uid" --clear-groups)
else
    player_uid=$(id -u)
    as_player=()
fi
# Gives what the test made to the player, as if the player had made it.
hand_over() {
    if [ "$(id -u)" -eq 0 ]; then
        chown -hR "$player_uid:$player_uid" "$game_folder" "$tables" "$scratch/home"
    fi
}

# table NAME FIRST: ten rows named NAME, scores from FIRST down, the way a
# player would write them by hand (line feeds only).
table() {
    for i in $(seq 0 9); do
        printf '%d\n%s\n' $(($2 - i)) "$1"
    done
}
# The same table as the game writes it, with CR LF.
saved_table() { table "$@" | sed 's/$/\r/'; }

# row0 SCORE NAME: the first row of the table on the title screen.
row0() {
    echo "text 462 160 right yellow >= 90 $1"
    echo "text 478 160 left yellow >= 90 $2"
}

# start_at_title [TRACE]: starts the game as the player (traced into TRACE
# when given), skips the introduction and waits for the title screen with
# the checks in title_checks.
start_at_title() {
    local trace=()
    if [ $# -eq 1 ]; then
        trace=(strace -f -qq -o "$1" -e trace=openat,fsync,rename,renameat,renameat2)
    fi
    step="starting the game ($case_name)"
    start_clean_game "$scratch/home" "$game_folder/quorvex" "${trace[@]}" "${as_player[@]}"
    step="waiting for the loading screen ($case_name)"
    wait_for 60 "${loading_screen[@]}"
    xdotool key --delay 100 Escape
    step="waiting for the title screen with the table ($case_name)"
    wait_for 60 "${title_screen[@]}" "${title_checks[@]}"
    log "$case_name: the title screen shows the table"
}

# play_once [TRACE]: start_at_title, then quits.
play_once() {
    start_at_title "$@"
    quit_from_title
    step="checking the table ($case_name)"
    if grep -i 'score' "$scratch/game.log"; then
        fail "the game spoke of its table"
    fi
}

# Everything in a folder, one name a line.
listing() { (cd "$1" && ls -A); }

start_session_xvfb

# ---- A read-only table ---------------------------------------------------------------

case_name="a read-only table"
table READONLY 900 >"$game_folder/scores"
chmod 444 "$game_folder/scores"
hand_over
cp -p "$game_folder/scores" "$scratch/read-only.before"
mapfile -t title_checks < <(row0 900 READONLY)
play_once
cmp -s "$game_folder/scores" "$scratch/read-only.before" || fail "the read-only table was changed"
[ "$(stat -c %a "$game_folder/scores")" = 444 ] ||
    fail "the read-only table has the mode $(stat -c %a "$game_folder/scores")"
[ "$(stat -c %u "$game_folder/scores")" = "$player_uid" ] || fail "the table changed hands"
[ "$(listing "$game_folder")" = "$(printf 'quorvex\nscores')" ] ||
    fail "the game left files beside its table: $(listing "$game_folder" | tr '\n' ' ')"
log "$case_name: left as it was"

# ---- A table kept elsewhere, behind a link ------------------------------------------

case_name="a linked table"
rm "$game_folder/scores"
table LINKED 800 >"$tables/mine"
chmod 640 "$tables/mine"
ln -s ../tables/mine "$game_folder/scores"
hand_over
mapfile -t title_checks < <(row0 800 LINKED)
play_once
[ -L "$game_folder/scores" ] || fail "the link was replaced by a plain file"
[ "$(readlink "$game_folder/scores")" = ../tables/mine ] ||
    fail "the link now points to $(readlink "$game_folder/scores")"
cmp -s "$tables/mine" <(saved_table LINKED 800) ||
    fail "the table behind the link is not the one saved: $(tr '\r\n' '| ' <"$tables/mine")"
[ "$(stat -c %a "$tables/mine")" = 640 ] ||
    fail "the linked table has the mode $(stat -c %a "$tables/mine"), not 640"
[ "$(listing "$tables")" = mine ] ||
    fail "the save left files beside the linked table: $(listing "$tables" | tr '\n' ' ')"
[ "$(listing "$game_folder")" = "$(printf 'quorvex\nscores')" ] ||
    fail "the game left files beside the link: $(listing "$game_folder" | tr '\n' ' ')"
log "$case_name: saved through the link"

# ---- A table edited by hand, with long lines ----------------------------------------

case_name="a hand-edited table"
rm "$game_folder/scores"
long_name="LONG$(printf 'N%.0s' $(seq 296))"
{
    printf '%300s42\n%s\n' '' "$long_name"
    table EDITED 700 | tail -n +3
} >"$game_folder/scores"
hand_over
mapfile -t title_checks < <(row0 42 LONG)
play_once "$scratch/trace.log"
expected=$(
    printf '42\r\n%s\r\n' "$long_name"
    saved_table EDITED 700 | tail -n +3
)
cmp -s "$game_folder/scores" <(printf '%s\n' "$expected") ||
    fail "the long lines did not come back whole: $(head -c 400 "$game_folder/scores" | tr '\r\n' '| ')"
# The rename onto the table, then the folder opened and synced.
awk '
    /rename.*"([^"]*\/)?scores\.saving-[^"]*".*"([^"]*\/)?scores"/ { renamed = 1; next }
    renamed && /openat\(.*O_DIRECTORY.*= [0-9]+$/ { folder = $NF; next }
    renamed && folder != "" && $0 ~ "fsync\\(" folder "\\)" { synced = 1 }
    END { exit synced ? 0 : 1 }
' "$scratch/trace.log" ||
    fail "the folder was not synced after the rename: $(grep -E 'rename|fsync|O_DIRECTORY' "$scratch/trace.log" | tail -n 8)"
log "$case_name: read and written whole, the folder synced"

# ---- A link planted in a shared folder -----------------------------------------------
# In a sticky folder that anyone may write into, as /tmp, another user's
# link named "scores" is not followed: the game, run by root, shows the
# built-in table and writes nothing through it; a link of the player's own
# there is followed. Two users are needed, so only root runs this case.
if [ "$(id -u)" -eq 0 ]; then
    case_name="another user's link in a shared folder"
    shared="$scratch/shared"
    mkdir "$shared"
    chmod 1777 "$shared"
    cp "$game_source" "$shared/quorvex"
    table PRECIOUS 600 >"$scratch/precious"
    cp -p "$scratch/precious" "$scratch/precious.before"
    setpriv --reuid=65534 --regid=65534 --clear-groups ln -s "$scratch/precious" "$shared/scores"
    [ "$(stat -c %u "$shared/scores")" = 65534 ] || fail "the planted link is not nobody's"
    game_folder_before=$game_folder
    game_folder=$shared
    as_player_before=("${as_player[@]}")
    as_player=()
    mapfile -t title_checks < <(row0 100000 TELMORAX)
    start_at_title
    quit_from_title
    cmp -s "$scratch/precious" "$scratch/precious.before" ||
        fail "the file behind the planted link was changed: $(tr '\r\n' '| ' <"$scratch/precious")"
    [ "$(readlink "$shared/scores")" = "$scratch/precious" ] || fail "the planted link was replaced"
    [ "$(listing "$shared")" = "$(printf 'quorvex\nscores')" ] ||
        fail "the game left files in the shared folder: $(listing "$shared" | tr '\n' ' ')"
    grep -q "not following scores: another user" "$scratch/game.log" ||
        fail "the game did not say why it saved nothing: $(cat "$scratch/game.log")"
    log "$case_name: the built-in table shown, nothing written through the link"

    case_name="the player's own link in a shared folder"
    rm "$shared/scores"
    ln -s "$scratch/precious" "$shared/scores"
    mapfile -t title_checks < <(row0 600 PRECIOUS)
    play_once
    cmp -s "$scratch/precious" <(saved_table PRECIOUS 600) ||
        fail "the table behind the player's link is not the one saved: $(tr '\r\n' '| ' <"$scratch/precious")"
    log "$case_name: saved through it"
    game_folder=$game_folder_before
    as_player=("${as_player_before[@]}")
fi

# ---- A name entered, then the game killed -------------------------------------------

# The table is saved as soon as a name is entered: a crash, a power cut or
# an X server gone later loses nothing.
case_name="a name entered, then the game killed"
rm "$game_folder/scores"
{
    table KILLED 900 | sed -n 1,18p
    printf -- '-1\nNOBODY\n'
} >"$game_folder/scores"
hand_over
mapfile -t title_checks < <(row0 900 KILLED)
start_at_title
step="playing a game that ends in a new best ($case_name)"
xdotool key --delay 100 space
wait_for 60 "${status_line[@]}"
xdotool key --delay 100 Escape
wait_for 60 "${title_like[@]}" "text 512 524 centre white >= 90 WELL DONE - YOU HAVE A HIGH SCORE"
step="typing a name ($case_name)"
xdotool type --delay 150 "kill"
xdotool key --delay 100 Return
wait_for 60 "${title_screen[@]}" "text 478 448 left yellow >= 90 KILL"
kill -KILL "$game_pid"
wait "$game_pid" 2>/dev/null || true
game_pid=""
step="checking the table ($case_name)"
expected=$(
    saved_table KILLED 900 | sed -n 1,18p
    printf '0\r\nKILL\r'
)
cmp -s "$game_folder/scores" <(printf '%s\n' "$expected") ||
    fail "the killed game's table is not the one with the name: $(tr '\r\n' '| ' <"$game_folder/scores")"
log "$case_name: the name was saved before the kill"

passed=1
log "passed"
