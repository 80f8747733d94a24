#!/usr/bin/env bash
# quorvex.exe under Wine, tried as a new player would: first from a console
# (--version, an unknown option), then in a virtual X server of 1024x768
# with keys from xdotool: the introduction, the title screen with its music
# (and M, which stops it), a game to GAME OVER, a name typed into the
# table, and a quit that leaves "scores" beside the executable with CR LF
# line ends. A second run finds that table
# read-only and must leave it alone; a third is closed as by its close
# button, and a fourth ended by the session's end (logoff), each on the
# title screen, and both must still save the table.
#
#   wine_game_test.sh WINDOWS_BUILD SCREEN_PROBE
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "$1" && pwd)
test_name=wine_game
# shellcheck source=../e2e/x_session.sh
source "$here/../e2e/x_session.sh" "$build/quorvex.exe" "$2"
[ -f "$game_source" ] || fail "$game_source does not exist: run make windows"
command -v wine >/dev/null 2>&1 || fail "wine is not installed (scripts/install-deps.sh installs it)"
wine_run() { "$here/wine.sh" "$build" "$@"; }
# Wine's server outlives the game; it goes with the test. One left from
# another run may hold another display, so it goes first too.
trap 'cleanup; wine_run wineserver -k 2>/dev/null || true' EXIT
wine_run wineserver -k 2>/dev/null || true

# ---- From a console ------------------------------------------------------------

step="asking for the version"
version=$(env -u DISPLAY "$here/wine.sh" "$build" wine "$game_source" --version) ||
    fail "--version ended with status $?"
[ "$version" = $'Quorvex 1.31\r' ] || fail "--version printed: $version"
step="giving an unknown option"
refused=0
env -u DISPLAY "$here/wine.sh" "$build" wine "$game_source" --bogus 2>"$scratch/refused.err" ||
    refused=$?
[ "$refused" -eq 2 ] || fail "an unknown option ended with status $refused, not 2"
grep -q "unknown option '--bogus'" "$scratch/refused.err" ||
    fail "an unknown option was not refused on standard error: $(cat "$scratch/refused.err")"
log "--version and an unknown option answer in the console"
# Wine's desktop started there has no display; the window needs one.
wine_run wineserver -k 2>/dev/null || true

# ---- In a window -----------------------------------------------------------------

start_session_xvfb
folder="$scratch/Quorvex"
mkdir "$folder"
cp "$game_source" "$folder/quorvex.exe"
# The default table except its last row, which any score beats.
write_beatable_table "$folder/scores"

# The sound goes through WASAPI to Wine's ALSA driver, and from there into a
# file instead of a sound card.
sound="$scratch/sound.raw"
cat >"$scratch/alsa-capture.conf" <<ALSA
pcm.!default {
    type file
    slave { pcm { type null } }
    file "$sound"
    format "raw"
}
ctl.!default { type hw card 0 }
ALSA
export ALSA_CONFIG_PATH="$scratch/alsa-capture.conf"
sound_size() { stat -c %s "$sound" 2>/dev/null || echo 0; }
# The share, in per cent, of bytes that are not 0 in the next second of
# sound, once it is captured: silence is all zeros in any sample format.
sound_share() {
    local from to deadline=$(($(date +%s) + 60))
    from=$(($(sound_size) + 100000))
    to=$((from + 176400))
    while [ "$(sound_size)" -lt "$to" ]; do
        game_running || game_ended
        [ "$(date +%s)" -lt "$deadline" ] || fail "the sound capture stopped growing"
        sleep 0.1
    done
    echo $(($(dd if="$sound" iflag=skip_bytes,count_bytes skip="$from" count=176400 \
        status=none | tr -d '\000' | wc -c) * 100 / 176400))
}

# Started from elsewhere: the game moves into its own folder by itself.
start_game() {
    (
        cd /
        exec "$here/wine.sh" "$build" wine "$folder/quorvex.exe"
    ) >"$scratch/game.log" 2>&1 &
    game_pid=$!
    find_game_window
    log "the game runs as process $game_pid, window $game_window"
}
# Xvfb has no window manager to give the game the focus, so each key goes
# to its window.
press() { xdotool key --window "$game_window" --delay 100 "$@" 2>/dev/null; }
hold() {
    xdotool keydown --window "$game_window" "$1" 2>/dev/null
    sleep 0.3
    xdotool keyup --window "$game_window" "$1" 2>/dev/null
}
to_title() {
    step="waiting for the loading screen"
    wait_for 120 "${loading_screen[@]}"
    step="skipping the introduction"
    press space
    wait_for 60 "${title_screen[@]}" "$@"
    log "the title screen shows"
}
quit() {
    step="quitting with Escape"
    press Escape
    wait_for_exit 60
    log "the game ended with status 0"
}

typed_name="WINE"
start_game
to_title "text 462 448 right yellow >= 90 -1" "text 478 448 left yellow >= 90 NOBODY"
cp "$last_shot" "$scratch/title.png"

step="listening to the title screen"
share=$(sound_share)
[ "$share" -ge 50 ] || fail "the title screen is silent: $share % of the sound's bytes are not 0"
press m
sleep 0.3
quiet=$(sound_share)
[ "$quiet" -le 5 ] || fail "the music still plays after M: $quiet % of the sound's bytes are not 0"
press m
log "the music plays ($share % of the sound's bytes are not 0) and M stops it ($quiet %)"

step="starting a game with Space"
hold space
wait_for 60 "${new_game_screen[@]}"
log "the play screen shows"
step="ending the game with Escape"
press Escape
wait_for 60 "${game_over_screen[@]}"
cp "$last_shot" "$scratch/gameover.png"
log "GAME OVER shows"
step="typing a name for the high score"
wait_for 60 "${title_like[@]}" "text 512 524 centre white >= 90 WELL DONE - YOU HAVE A HIGH SCORE"
xdotool type --window "$game_window" --delay 150 "$typed_name" 2>/dev/null
press Return
wait_for 60 "${title_screen[@]}" "text 478 448 left yellow >= 90 $typed_name"
log "the name is in the table"
quit

step="checking the score file"
scores="$folder/scores"
[ "$(wc -l <"$scores")" -eq 20 ] || fail "the score file has $(wc -l <"$scores") lines, not 20"
[ "$(grep -c $'\r$' "$scores")" -eq 20 ] || fail "not every line of the score file ends in CR LF"
[ "$(sed -n 20p "$scores")" = "$typed_name"$'\r' ] ||
    fail "the last row is not \"$typed_name\": $(tr '\r\n' '| ' <"$scores")"
[ "$(ls -A "$folder" | sort | tr '\n' ' ')" = "quorvex.exe scores " ] ||
    fail "the game's folder holds more than the game and its table: $(ls -A "$folder")"
log "scores beside quorvex.exe holds the new row, in CR LF lines"

# ---- A read-only table -------------------------------------------------------------

chmod a-w "$scores"
cp "$scores" "$scratch/scores.before"
start_game
to_title "text 478 448 left yellow >= 90 $typed_name"
quit
step="checking the read-only score file"
cmp -s "$scores" "$scratch/scores.before" || fail "the game changed its read-only score file"
[ "$(stat -c %a "$scores")" = 444 ] ||
    fail "the score file is no longer read-only: $(stat -c %a "$scores")"
[ "$(ls -A "$folder" | sort | tr '\n' ' ')" = "quorvex.exe scores " ] ||
    fail "a save left files behind: $(ls -A "$folder")"
log "the read-only table is left alone"

# ---- The close button ------------------------------------------------------------------

chmod u+w "$scores"
rm "$scores"
start_game
to_title
step="closing the window"
# taskkill without /f asks the window to close, as its close button does.
wine_run wine taskkill /im quorvex.exe >"$scratch/taskkill.log" 2>&1 ||
    fail "taskkill could not ask the game to close: $(cat "$scratch/taskkill.log")"
wait_for_exit 60
[ -f "$scores" ] && [ "$(wc -l <"$scores")" -eq 20 ] || fail "closing the window did not save the table"
log "closing the window saved the table"

# ---- The session's end ---------------------------------------------------------------

rm "$scores"
start_game
to_title
step="ending the session"
wine_run wine wineboot --end-session
# Wine ends what is left of the process once the session is over, so the
# status says nothing; the table must be there.
deadline=$(($(date +%s) + 60))
while game_running; do
    [ "$(date +%s)" -lt "$deadline" ] || fail "the game outlived the session's end by 60 s"
    sleep 0.1
done
wait "$game_pid" || true
game_pid=""
[ -f "$scores" ] && [ "$(wc -l <"$scores")" -eq 20 ] ||
    fail "the session's end did not save the table"
log "the session's end saved the table"

passed=1
log "passed"
