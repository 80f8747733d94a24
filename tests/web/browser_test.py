#!/usr/bin/env python3
"""The web build played in headless Chromium, as a player would.

Serves the build folder on 127.0.0.1, loads the page, and drives it through
the DevTools protocol: the loading screen and the introduction, the title
screen beside the desktop's, the music, a game with its status line, pause
by P, by the page losing the focus and by a gamepad unplugged, the end of
the game, and the table saved into IndexedDB on quitting; then, after the
page's "Play again", a table changed in IndexedDB is the one shown, the
picture keeps its aspect in a wider window, and a name typed for a new best,
partly on the keyboard and partly with a gamepad's buttons, is saved back
with it. Last, a browser without WebGL is told why the game cannot start.

Usage: browser_test.py WEB_BUILD_FOLDER SOURCE_FOLDER SCREENSHOT_FOLDER
"""
import functools
import http.server
import os
import shutil
import subprocess
import sys
import tempfile
import threading
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from cdp import Browser, BrowserError  # noqa: E402

WIDTH, HEIGHT = 1024, 768
DEFAULT_TABLE = "".join(f"{100000 - 10000 * row}\r\nTELMORAX\r\n" for row in range(10))
# A table any score beats, so a game scored nothing asks for a name.
CHANGED_ROWS = "".join(f"{(10 - row) * 12345}\r\n{name}\r\n" for row, name in enumerate(
    ["BROWSER", "TAB", "CANVAS", "WEBGL", "PIXEL", "SPRITE", "WAVE", "ALIEN", "BOMB"]))
CHANGED_TABLE = CHANGED_ROWS + "-1\r\nNOBODY\r\n"
NAMED_TABLE = CHANGED_ROWS + "0\r\nWEB\r\n"

ESCAPE = ("Escape", "Escape", 27)
SPACE = (" ", "Space", 32)
PAUSE = ("p", "KeyP", 80)

# The score file as IDBFS keeps it in IndexedDB: a database named after the
# folder, its files in FILE_DATA under their paths, each with its contents
# and its mode. Read as the game stored it: its text and its mode.
READ_TABLE = """
new Promise((resolve, reject) => {
  const open = indexedDB.open('/save');
  open.onerror = () => reject(open.error);
  open.onsuccess = () => {
    const db = open.result;
    if (!db.objectStoreNames.contains('FILE_DATA')) { db.close(); resolve(null); return; }
    const get = db.transaction('FILE_DATA').objectStore('FILE_DATA').get('/save/scores');
    get.onsuccess = () => {
      db.close();
      const record = get.result;
      resolve(record ? [new TextDecoder().decode(record.contents), record.mode] : null);
    };
    get.onerror = () => reject(get.error);
  };
})
"""
# A player's table edited: the contents of the record the game stored are
# changed, everything else of it (its mode above all) stays the game's.
EDIT_TABLE = """
new Promise((resolve, reject) => {
  const open = indexedDB.open('/save');
  open.onerror = () => reject(open.error);
  open.onsuccess = () => {
    const db = open.result;
    const store = db.transaction('FILE_DATA', 'readwrite').objectStore('FILE_DATA');
    const get = store.get('/save/scores');
    get.onsuccess = () => {
      const record = get.result;
      if (!record) { db.close(); resolve(false); return; }
      record.contents = new TextEncoder().encode(%s);
      const put = store.put(record, '/save/scores');
      put.onsuccess = () => { db.close(); resolve(true); };
      put.onerror = () => reject(put.error);
    };
    get.onerror = () => reject(get.error);
  };
})
"""
# A plain file that its owner may read and write, as stat's mode says.
REGULAR_FILE, OWNER_READ_WRITE = 0o100000, 0o600


def check_saved(saved, table, what):
    """The record the game stored holds the table, in a file it can open again."""
    contents, mode = saved if saved else (None, 0)
    check(contents == table, what + ("" if contents == table else f", not {contents!r}"))
    check(mode & 0o170000 == REGULAR_FILE and mode & OWNER_READ_WRITE == OWNER_READ_WRITE,
          f"the saved file is one the game may read and write again (mode {mode:o})")


# Listens for a second to what the page's audio output plays: the frames
# it was handed, the loudest sample of each channel, and the frames in which
# a channel is not the mixer's own sample for it (a wrong stride or a silent
# channel shows there). The mixer's answers are copied as they come.
LISTEN = """
new Promise((resolve) => {
  const audio = Module.quorvexAudio, node = Module.quorvexAudioNode;
  if (!audio || audio.state !== 'running' || !node) { resolve(null); return; }
  const mix = Module._QuorvexMixAudio, play = node.onaudioprocess;
  let mixed = null, frames = 0, peaks = [0, 0], wrong = 0;
  Module._QuorvexMixAudio = (count, rate) => {
    const at = mix(count, rate);
    mixed = at ? HEAPF32.slice(at >> 2, (at >> 2) + 2 * count) : null;
    return at;
  };
  node.onaudioprocess = (event) => {
    mixed = null;
    play(event);
    const out = event.outputBuffer;
    for (let channel = 0; channel < 2; ++channel) {
      const samples = out.getChannelData(channel);
      for (let i = 0; i < out.length; ++i) {
        peaks[channel] = Math.max(peaks[channel], Math.abs(samples[i]));
        if (!mixed || samples[i] !== mixed[2 * i + channel]) ++wrong;
      }
    }
    frames += out.length;
  };
  setTimeout(() => {
    Module._QuorvexMixAudio = mix;
    node.onaudioprocess = play;
    resolve({frames: frames, left: peaks[0], right: peaks[1], wrong: wrong});
  }, 1000);
})
"""
SOUND_HINT = "!document.getElementById('sound-hint').hidden"

# A gamepad in the standard layout, as the page's Gamepad API shows it:
# Chromium's list of four places, the pad in the first. The page's looks at
# the pads are counted, so a test knows when the game has seen a change.
PLUG_PAD = """
(() => {
  const buttons = Array.from({length: 17}, () => ({pressed: false, touched: false, value: 0}));
  window.testPad = {id: 'Test pad', index: 0, connected: true, mapping: 'standard',
                    timestamp: performance.now(), axes: [0, 0, 0, 0], buttons: buttons};
  window.testPads = [window.testPad, null, null, null];
  window.padLooks = 0;
  navigator.getGamepads = () => { window.padLooks += 1; return window.testPads; };
  return true;
})()
"""
UNPLUG_PAD = "window.testPads = [null, null, null, null], true"
PAD_BUTTON = ("(b => { const button = window.testPad.buttons[b]; button.pressed = %s; "
              "button.value = button.pressed ? 1 : 0; "
              "window.testPad.timestamp = performance.now(); return true; })(%d)")
PAD_STICK = ("(y => { window.testPad.axes[1] = y; "
             "window.testPad.timestamp = performance.now(); return true; })(%s)")
PAD_A, PAD_B, PAD_UP, PAD_DOWN = 0, 1, 12, 13
# The left stick pushed up, as the list of presses names it.
STICK_UP = "stick up"


def press_pad(browser, button):
    """Presses a button, or pushes the stick up, and lets it go, each once
    the game has looked at the pad: a busy machine may run the game slowly."""
    for down in (True, False):
        looks = browser.evaluate("window.padLooks")
        if button == STICK_UP:
            browser.evaluate(PAD_STICK % ("-0.9" if down else "0"))
        else:
            browser.evaluate(PAD_BUTTON % ("true" if down else "false", button))
        if not wait_for(browser, f"window.padLooks > {looks + 1}", 10):
            raise Failure("the game stopped looking at the gamepad")


class Failure(Exception):
    pass


def check(condition, message):
    if not condition:
        raise Failure(message)
    print("ok:", message)


def differing_share(picture, reference, region=None, fuzz="20%"):
    """The share of pixels whose colour differs by more than the fuzz."""
    crop = f"[{region}]" if region else ""
    run = subprocess.run(["compare", "-metric", "AE", "-fuzz", fuzz, picture + crop,
                          reference + crop, "null:"], capture_output=True, text=True)
    if run.returncode > 1:
        raise Failure(f"compare failed: {run.stderr.strip()}")
    count = float(run.stderr.split()[0])
    if region:
        size = region.split("+")[0].split("x")
        return count / (int(size[0]) * int(size[1]))
    return count / (WIDTH * HEIGHT)


def serve(folder):
    class Handler(http.server.SimpleHTTPRequestHandler):
        extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                          ".wasm": "application/wasm"}

        def log_message(self, *args):
            pass

        # Nothing kept by the browser's own cache: offline, only the
        # service worker's copy can serve the game.
        def end_headers(self):
            self.send_header("Cache-Control", "no-store")
            super().end_headers()

    handler = functools.partial(Handler, directory=folder)
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server


def wait_for(browser, expression, timeout=30):
    """True once the expression holds, false when the time ran out."""
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        try:
            if browser.evaluate(expression):
                return True
        except BrowserError as error:
            # A page being loaded anew cannot be asked for a moment.
            if "navigated or closed" not in str(error):
                raise
        time.sleep(0.1)
    return False


ENDED = ("document.getElementById('message-text')?.textContent"
         ".indexOf('Quorvex has ended') >= 0 && !document.getElementById('again').hidden")


def start_game_page(browser, url=None, key=None):
    """Loads the page, or with no address, presses the page's own button
    that offers another game: with that key, or else a click."""
    if url:
        browser.navigate(url)
    elif key:
        browser.evaluate("window.beforeAgain = true")
        browser.key(*key)
    else:
        browser.evaluate("window.beforeAgain = true; document.getElementById('again').click(); true")
    # The game runs once its main function was called and the message is hidden.
    started = wait_for(browser, "typeof window.beforeAgain === 'undefined' && "
                       "typeof Module !== 'undefined' && Module.calledRun === true && "
                       "document.getElementById('message').hidden", 60)
    check(started, "the page loads and the game starts")


def play(browser, url, docs, shots):
    def shot(name):
        return browser.screenshot(os.path.join(shots, name + ".png"))

    def settle(name, reference, region=None, fuzz="25%", timeout=15, most=0.03):
        """Screenshots until the picture is like the reference: a busy
        machine may draw slowly. Returns the last share that differed."""
        deadline = time.monotonic() + timeout
        while True:
            share = differing_share(shot(name), reference, region, fuzz)
            if share < most or time.monotonic() > deadline:
                return share
            time.sleep(0.3)

    start_game_page(browser, url)
    share = settle("loading", os.path.join(docs, "loading.png"), fuzz="10%", most=0.01)
    loading = os.path.join(shots, "loading.png")
    check(share < 0.01, f"the loading screen is the desktop's ({share:.2%} of pixels differ)")

    # Until the player's first gesture the browser holds the sound back, and
    # the page says so; a click is gesture enough.
    check(browser.evaluate(SOUND_HINT), "before any gesture the page hints at a tap for sound")
    browser.click(WIDTH // 2, HEIGHT // 2)
    check(wait_for(browser, "!(" + SOUND_HINT + ")", 10), "a click takes the hint away")

    # Five seconds on, the introduction fades to its next picture.
    time.sleep(3.0)
    deadline = time.monotonic() + 15
    share = 0.0
    while share <= 0.02 and time.monotonic() < deadline:
        time.sleep(0.5)
        share = differing_share(shot("introduction"), loading)
    check(share > 0.02, f"the introduction moves on ({share:.2%} of pixels changed)")

    browser.key(*ESCAPE)
    share = settle("title", os.path.join(docs, "title.png"))
    check(share < 0.03, f"Escape shows the title screen, the desktop's ({share:.2%} differ)")
    title = os.path.join(shots, "title.png")

    lose_context(browser, "title", lambda: settle("title-restored", title), 0.03, "the title")

    # The click let the browser start the sound: the page's audio output
    # plays the music the game's mixer made, in both channels.
    heard = browser.evaluate(LISTEN) or {}
    check(heard.get("frames", 0) > 10000 and heard["left"] > 0.05 and heard["right"] > 0.05
          and heard["wrong"] == 0, f"the music plays, both channels as mixed: {heard}")

    def still_picture(name, timeout=15):
        """Waits until two screenshots half a second apart are the same."""
        deadline = time.monotonic() + timeout
        still = shot(name)
        while True:
            time.sleep(0.5)
            later = shot(name + "-later")
            if differing_share(still, later, fuzz="1%") == 0:
                return still
            if time.monotonic() > deadline:
                return None
            shutil.copy(later, still)

    def pauses(cause, name, what):
        """After the cause nothing moves, not even the stars, and the word
        PAUSED shows. Returns the still picture."""
        cause()
        still = still_picture(name)
        check(still is not None, f"{what} pauses the game: nothing moves, not even the stars")
        share = differing_share(still, os.path.join(docs, "paused.png"), "88x14+468+376", "25%")
        check(share < 0.25, f"the word PAUSED shows ({share:.2%} differ)")
        return still

    def resumes(still, name, what):
        browser.key(*PAUSE)
        deadline = time.monotonic() + 10
        while differing_share(shot(name), still, fuzz="1%") == 0:
            check(time.monotonic() < deadline, what)
            time.sleep(0.2)
        check(True, what)

    # Space held on the title waits for its release to start the game. Held
    # as the page loses the focus, its release is never heard: the page lets
    # go of it, and the game starts, paused as the focus went.
    space = {"key": " ", "code": "Space", "windowsVirtualKeyCode": 32,
             "nativeVirtualKeyCode": 32}
    browser.send("Input.dispatchKeyEvent", {"type": "keyDown", "text": " ", **space})
    time.sleep(0.3)
    still = pauses(lambda: browser.evaluate("window.dispatchEvent(new FocusEvent('blur')), true"),
                   "playing", "Space held into a focus loss is let go: a game starts, and the lost"
                   " focus")
    reference = os.path.join(docs, "playing.png")
    share = differing_share(still, reference, "1024x48+0+0", fuzz="25%")
    check(share < 0.05, f"the score and best score show ({share:.2%} differ)")
    share = differing_share(still, reference, "100x20+0+748", fuzz="25%")
    check(share < 0.05, f"the wave number shows ({share:.2%} differ)")
    browser.evaluate("window.dispatchEvent(new FocusEvent('focus')), true")
    resumes(still, "refocused", "back in focus, P resumes the game")
    browser.send("Input.dispatchKeyEvent", {"type": "keyUp", **space})

    still = pauses(lambda: browser.key(*PAUSE), "paused", "P")
    resumes(still, "resumed", "P again resumes the game")

    # A context lost in play pauses the game; once it is back the picture
    # shows the paused game, and P resumes it.
    def paused_again():
        return settle("playing-restored", os.path.join(docs, "paused.png"), "88x14+468+376",
                      most=0.25)
    lose_context(browser, "play", paused_again, 0.25, "the paused game")
    resumes(os.path.join(shots, "playing-restored.png"), "restored-resumed",
            "after the context came back, P resumes the game")

    # A gamepad without the standard mapping is not used, and the console
    # says why.
    browser.evaluate(PLUG_PAD + " && (window.testPad.mapping = '', true)")
    wait_for(browser, "window.padLooks > 3", 10)
    warned = [event for event in browser.events if event.get("method") ==
              "Runtime.consoleAPICalled" and "no standard mapping" in
              str(event["params"].get("args"))]
    check(warned, "a gamepad without the standard mapping gets a warning in the console")

    # A gamepad plugged in changes nothing; unplugged, it pauses the game.
    browser.evaluate(PLUG_PAD)
    plugged = shot("pad-plugged")
    time.sleep(0.5)
    share = differing_share(plugged, shot("pad-plugged-later"), fuzz="1%")
    check(share > 0, "a gamepad plugged in leaves the game running")
    still = pauses(lambda: browser.evaluate(UNPLUG_PAD), "pad-unplugged", "the gamepad unplugged")
    resumes(still, "pad-resumed", "P resumes the game paused by the gamepad")

    browser.key(*ESCAPE)
    share = settle("game-over", os.path.join(docs, "gameover.png"), "132x16+446+376", most=0.25)
    check(share < 0.25, f"Escape ends the game: GAME OVER shows ({share:.2%} differ)")
    share = settle("title-again", os.path.join(docs, "title.png"))
    check(share < 0.03, f"after the game the title screen is back ({share:.2%} differ)")

    browser.key(*ESCAPE)
    ended = wait_for(browser, ENDED)
    shot("ended")
    check(ended, "Escape on the title ends the game; the page says so and offers another")
    check_saved(browser.evaluate(READ_TABLE), DEFAULT_TABLE,
                "the table is saved in IndexedDB, row by row with CR LF")
    return title


# The extension is asked for while the context lives: a lost one offers none.
LOSE_CONTEXT = ("(window.contextLoser = window.contextLoser || document.getElementById('canvas')"
                ".getContext('webgl').getExtension('WEBGL_lose_context')).%s(), true")


def lose_context(browser, where, picture_back, most, what):
    """Loses the WebGL context as a phone's browser does with a background
    tab, then gives it back: the picture must come back, its share that
    differs from what it should show below most."""
    browser.evaluate(LOSE_CONTEXT % "loseContext")
    check(wait_for(browser, "document.getElementById('canvas').getContext('webgl')"
                   ".isContextLost()", 5), f"{where}: the context is lost")
    browser.evaluate(LOSE_CONTEXT % "restoreContext")
    share = picture_back()
    check(share < most, f"{where}: once the context is back, {what} shows again ({share:.2%})")


def enter_name(browser, docs, shots):
    """A game scored nothing, a new best in the changed table: the player
    types a name, partly on the keyboard, partly with a gamepad."""
    browser.evaluate(PLUG_PAD)
    browser.key(*SPACE)
    # Escape only once the game shows: on the title it would end the page.
    deadline = time.monotonic() + 15
    while differing_share(browser.screenshot(os.path.join(shots, "name-game.png")),
                          os.path.join(docs, "playing.png"), "1024x48+0+0") > 0.05:
        if time.monotonic() > deadline:
            raise Failure("Space did not start a game")
        time.sleep(0.3)
    browser.key(*ESCAPE)
    reference = os.path.join(docs, "name-entry.png")
    deadline = time.monotonic() + 15
    while True:
        picture = browser.screenshot(os.path.join(shots, "name-entry.png"))
        share = differing_share(picture, reference, "460x50+282+518")
        if share < 0.05 or time.monotonic() > deadline:
            break
        time.sleep(0.5)
    check(share < 0.05, f"after the game the table asks for a name ({share:.2%} differ)")
    for key in (("w", "KeyW", 87), ("e", "KeyE", 69)):
        browser.key(*key)
    # The page left while the name is being typed keeps it as far as it went.
    typed = CHANGED_ROWS + "0\r\nWE\r\n"
    # (Asked again until the game has taken both letters: a busy machine may
    # run it slowly.)
    kept = wait_for(browser, "window.dispatchEvent(new PageTransitionEvent('pagehide')) && "
                    f"({READ_TABLE}).then(saved => saved && saved[0] === {typed!r})", 10)
    check(kept, "the page left during the name entry keeps the name typed so far" +
          ("" if kept else f", not {browser.evaluate(READ_TABLE)}"))
    # The candidate starts at A: the stick pushed up makes it B, A adds it,
    # B takes it away, D-pad Up and Down step to C and back, and A adds B
    # again; Return ends the entry.
    for button in (STICK_UP, PAD_A, PAD_B, PAD_UP, PAD_DOWN, PAD_A):
        press_pad(browser, button)
    browser.key("Enter", "Enter", 13)


# Parts of the title screen: the banner and the instructions, the same
# whatever the table holds, and the table itself.
BANNER, INSTRUCTIONS, TABLE = "500x70+270+35", "460x90+282+515", "420x320+300+150"
LAST_ROW = "320x24+300+444"


def wait_for_title(browser, docs, shots, name, timeout=20):
    """Screenshots until the title screen shows (its banner and
    instructions as the desktop's); the last screenshot."""
    reference = os.path.join(docs, "title.png")
    deadline = time.monotonic() + timeout
    while True:
        picture = browser.screenshot(os.path.join(shots, name + ".png"))
        shares = [differing_share(picture, reference, region) for region in (BANNER, INSTRUCTIONS)]
        if max(shares) < 0.03:
            return picture
        if time.monotonic() > deadline:
            raise Failure(f"no title screen in {name}.png ({shares[0]:.2%} and {shares[1]:.2%} "
                          "of its banner and instructions differ)")
        time.sleep(0.3)


def reload_changed_table(browser, url, first_title, docs, shots):
    check(browser.evaluate(EDIT_TABLE % repr(CHANGED_TABLE)) is True,
          "the table the game stored is changed in IndexedDB")
    # The end page's button takes Space, as buttons do.
    start_game_page(browser, key=SPACE)
    browser.key(*ESCAPE)
    title = wait_for_title(browser, docs, shots, "changed-title")
    share = differing_share(title, first_title, TABLE, "25%")
    check(share > 0.02, f"after a reload the title screen shows the changed table "
          f"({share:.2%} of the table differs)")

    # F11 and Alt+Enter ask the browser for full screen and leave it again.
    full = "document.fullscreenElement === document.documentElement"
    for name, key, modifiers in (("F11", ("F11", "F11", 122), 0),
                                 ("Alt+Enter", ("Enter", "Enter", 13), 1)):
        browser.key(*key, modifiers=modifiers)
        check(wait_for(browser, full, 5), f"{name} shows the game full screen")
        browser.key(*key, modifiers=modifiers)
        check(wait_for(browser, "!(" + full + ")", 5), f"{name} again leaves full screen")

    # A wider window shows the picture as high as it is, centred, its aspect kept.
    browser.send("Emulation.setDeviceMetricsOverride",
                 {"width": 1280, "height": 600, "deviceScaleFactor": 1, "mobile": False})
    box = browser.evaluate("(() => { const r = document.getElementById('canvas')"
                           ".getBoundingClientRect(); return [r.x, r.y, r.width, r.height]; })()")
    check(box == [240, 0, 800, 600], f"in a 1280x600 window the picture is 800x600 at 240,0: {box}")
    browser.send("Emulation.setDeviceMetricsOverride",
                 {"width": WIDTH, "height": HEIGHT, "deviceScaleFactor": 1, "mobile": False})
    enter_name(browser, docs, shots)

    # The tab closed half a second after the name: a new tab shows it.
    time.sleep(0.5)
    browser.close_page(WIDTH, HEIGHT)
    start_game_page(browser, url)
    browser.key(*ESCAPE)
    named = wait_for_title(browser, docs, shots, "named-title")
    share = differing_share(named, title, LAST_ROW, "25%")
    check(share > 0.05, f"after the tab was closed, a new tab shows the name in the table's "
          f"last row ({share:.2%} of it changed)")
    browser.key(*ESCAPE)
    check(wait_for(browser, ENDED), "Escape ends the reloaded game")
    check_saved(browser.evaluate(READ_TABLE), NAMED_TABLE,
                "the changed table, with the name typed in its last row, is saved back")

    # The game reads back what it stored: the table with the name. The end
    # page's button takes Enter too.
    start_game_page(browser, key=("Enter", "Enter", 13))
    browser.key(*ESCAPE)
    again = wait_for_title(browser, docs, shots, "named-title-reloaded")
    # The stars drift behind the row, so a row that is the same still differs
    # by about 1%; a missing name changes about 9% of it.
    unlike_nameless = differing_share(again, title, LAST_ROW, "25%")
    unlike_named = differing_share(again, named, LAST_ROW, "25%")
    check(unlike_nameless > 0.05 and unlike_named < 0.04,
          f"after a reload the table shows the name ({unlike_named:.2%} of its row differs "
          f"from the named row, {unlike_nameless:.2%} from the row without it)")


# Phones, each way round, in CSS pixels, and the device pixels to each,
# enough for the picture to be drawn at its own size or larger.
PHONES = {"landscape": (844, 390, 90, 2), "portrait": (390, 844, 0, 3)}
BOX = ("(element => { const r = element.getBoundingClientRect(); "
       "return [r.x, r.y, r.width, r.height]; })(%s)")
CANVAS = "document.getElementById('canvas')"


def control(label):
    return f"document.querySelector('#touch [aria-label=\"{label}\"]')"


def overlap(a, b):
    return (a[0] < b[0] + b[2] and b[0] < a[0] + a[2] and a[1] < b[1] + b[3]
            and b[1] < a[1] + a[3])


def play_by_touch(browser, url, docs, shots, orientation, name):
    """A whole game on an emulated phone, by touch alone: the introduction
    skipped, a game started, the ship moved with a second finger firing, a
    pause, the game ended and a name typed on the phone's own keyboard."""
    width, height, angle, scale = PHONES[orientation]
    browser.send("Emulation.setDeviceMetricsOverride", {
        "width": width, "height": height, "deviceScaleFactor": scale, "mobile": True,
        "screenOrientation": {"type": orientation + "Primary", "angle": angle}})
    browser.send("Emulation.setTouchEmulationEnabled", {"enabled": True, "maxTouchPoints": 5})
    check(browser.evaluate(EDIT_TABLE % repr(CHANGED_TABLE)) is True,
          f"{orientation}: a table any score beats is set up")
    start_game_page(browser, url)

    def picture(shot_name):
        """The picture alone, cut from a screenshot, at its own 1024x768."""
        x, y, w, h = (round(v * scale) for v in browser.evaluate(BOX % CANVAS))
        page = browser.screenshot(os.path.join(shots, f"{orientation}-{shot_name}-page.png"))
        path = os.path.join(shots, f"{orientation}-{shot_name}.png")
        subprocess.run(["convert", page, "-crop", f"{w}x{h}+{x}+{y}", "+repage", "-resize",
                        f"{WIDTH}x{HEIGHT}!", path], check=True)
        return path

    def shows(shot_name, reference, region, most, timeout=20, poke=None):
        """Waits until the picture's region is like the reference's."""
        deadline = time.monotonic() + timeout
        while True:
            if poke:
                poke()
            # (Scaled twice, the picture's edges blur: a wider fuzz.)
            share = differing_share(picture(shot_name), os.path.join(docs, reference), region,
                                    "35%")
            if share < most or time.monotonic() > deadline:
                return share
            time.sleep(0.3)

    def centre(label):
        x, y, w, h = browser.evaluate(BOX % control(label))
        return x + w / 2, y + h / 2

    def tap(label, hold=0.1):
        x, y = centre(label)
        browser.touch("touchStart", [(x, y, 1)])
        time.sleep(hold)
        browser.touch("touchEnd", [])

    check(browser.evaluate("document.body.classList.contains('touch')"),
          f"{orientation}: on a phone the touch controls show")
    canvas = browser.evaluate(BOX % CANVAS)
    for label in ("Left", "Right", "Fire", "Pause", "Music", "End game"):
        box = browser.evaluate(BOX % control(label))
        check(box[2] >= 44 and box[3] >= 44 and box[0] >= 0 and box[1] >= 0 and
              box[0] + box[2] <= width and box[1] + box[3] <= height and not overlap(box, canvas),
              f"{orientation}: {label} is at least 44x44, on the screen and off the picture: {box}")
    if orientation == "portrait":
        check(canvas[:3] == [0, 0, width], f"portrait: the picture is at the top, full width: {canvas}")
    else:
        check(canvas[3] == height and abs(canvas[0] * 2 + canvas[2] - width) < 1,
              f"landscape: the picture is centred, full height: {canvas}")

    # Fire skips the introduction (tapped again while the game still loads),
    # and the tap lets the sound start.
    share = shows("title", "title.png", BANNER, 0.15, 60, poke=lambda: tap("Fire"))
    share = max(share, shows("title", "title.png", INSTRUCTIONS, 0.15))
    check(share < 0.15, f"{orientation}: Fire skips the introduction to the title ({share:.2%})")
    check(wait_for(browser, "Module.quorvexAudio?.state === 'running'", 10),
          f"{orientation}: a tap started the sound")

    tap("Fire")
    share = shows("playing", "playing.png", "1024x48+0+0", 0.15)
    check(share < 0.15, f"{orientation}: Fire starts a game ({share:.2%} of the status line differs)")
    start = picture("ship-start")

    # Right held, a second finger taps Fire meanwhile; then the first slides
    # over to Left, which takes over.
    right, left, fire = centre("Right"), centre("Left"), centre("Fire")
    browser.touch("touchStart", [(*right, 1)])
    time.sleep(0.3)
    browser.touch("touchStart", [(*right, 1), (*fire, 2)])
    both = browser.evaluate(f"{control('Right')}.classList.contains('held') && "
                            f"{control('Fire')}.classList.contains('held')")
    time.sleep(0.1)
    browser.touch("touchEnd", [(*right, 1)])
    time.sleep(0.6)
    moved = differing_share(picture("ship-moved"), start, "128x48+448+696")
    browser.touch("touchMove", [(*left, 1)])
    switched = browser.evaluate(f"{control('Left')}.classList.contains('held') && "
                                f"!{control('Right')}.classList.contains('held')")
    time.sleep(0.2)
    browser.touch("touchEnd", [])
    check(both, f"{orientation}: Right held and Fire tapped by another finger count together")
    check(moved > 0.05, f"{orientation}: Right held moves the ship ({moved:.2%} of its place changed)")
    check(switched, f"{orientation}: a finger sliding from Right to Left switches")

    tap("Pause")
    share = shows("paused", "paused.png", "88x14+468+376", 0.3)
    check(share < 0.3, f"{orientation}: Pause pauses the game ({share:.2%} of PAUSED differs)")
    tap("Fire")
    share = shows("resumed", "paused.png", "88x14+468+376", -1, 3)
    check(share > 0.3, f"{orientation}: Fire resumes it ({share:.2%} of PAUSED gone)")

    # A quick touch on End does nothing; a long press ends the game.
    tap("End game")
    time.sleep(1.0)
    share = differing_share(picture("not-ended"), os.path.join(docs, "gameover.png"),
                            "132x16+446+376")
    check(share > 0.3, f"{orientation}: a quick touch on End leaves the game going")
    tap("End game", hold=1.2)
    share = shows("name-entry", "name-entry.png", "460x50+282+518", 0.15)
    check(share < 0.15, f"{orientation}: a long press on End ends the game, and a name is asked")

    # The phone's own keyboard: tapping the field brings it up; its text
    # comes with no key codes, as an Android keyboard's does.
    check(wait_for(browser, "document.body.classList.contains('typing')", 10),
          f"{orientation}: the name field shows")
    x, y, w, h = browser.evaluate(BOX % "document.getElementById('name-field')")
    check(not (orientation == "portrait" and overlap([x, y, w, h], canvas)),
          f"{orientation}: the name field is off the picture")
    browser.touch("touchStart", [(x + w / 2, y + h / 2, 1)])
    browser.touch("touchEnd", [])
    check(wait_for(browser, "document.activeElement?.id === 'name-field'", 5),
          f"{orientation}: the name field has the focus")
    typed = name
    if orientation == "portrait":
        # The controller's way works by touch too: the next letter, B, added.
        tap("Next letter")
        tap("Add letter")
        name = "B" + name
    browser.send("Input.insertText", {"text": typed.lower() + "!"})
    tap("Done")
    # (Whatever the shots scored, the game was the table's last.)
    saved = wait_for(browser, f"({READ_TABLE}).then(saved => saved && saved[0].startsWith("
                     f"{CHANGED_ROWS!r}) && saved[0].endsWith('\\r\\n{name}\\r\\n'))", 15)
    check(saved, f"{orientation}: the name typed on the phone's keyboard is saved, "
          "as the game took it" + ("" if saved else f", not {browser.evaluate(READ_TABLE)}"))
    check(wait_for(browser, "!document.body.classList.contains('typing')", 5),
          f"{orientation}: the name field goes once the name is done")

    # A keyboard in use hides the controls; the next touch brings them back.
    browser.key("m", "KeyM", 77)
    hidden = browser.evaluate("!document.body.classList.contains('touch')")
    browser.touch("touchStart", [(width / 2, height / 2, 1)])
    browser.touch("touchEnd", [])
    check(hidden and browser.evaluate("document.body.classList.contains('touch')"),
          f"{orientation}: a key hides the touch controls, a touch brings them back")


def offline(browser, server, folder, docs, shots):
    """After a visit, Chromium would install the game, and with the server
    gone a new tab still plays it from the service worker's cache."""
    errors = browser.send("Page.getInstallabilityErrors")["installabilityErrors"]
    check(not errors, f"Chromium finds nothing against installing the game {errors or ''}")
    worker_path = os.path.join(folder, "sw.js")
    with open(worker_path) as worker:
        script = worker.read()
    cache = script.split("var CACHE = '")[1].split("'")[0]
    kept = ("navigator.serviceWorker.controller !== null && caches.keys().then(names => "
            "JSON.stringify(names) === '[\"%s\"]' && caches.open(names[0]))"
            ".then(cache => cache && cache.keys()).then(files => files && files.length === 7)")
    check(wait_for(browser, kept % cache, 30),
          f"the service worker keeps the game's files in the build's own cache {cache}")

    # A new build (here: its worker with another version) replaces the
    # cache at the next visit.
    newer = "quorvex-newer-build"
    with open(worker_path, "w") as worker:
        worker.write(script.replace(cache, newer))
    browser.navigate(server.url)
    check(wait_for(browser, kept % newer, 30), f"a new build's visit replaces the cache by {newer}")
    server.shutdown()
    server.server_close()
    browser.close_page(WIDTH, HEIGHT)
    start_game_page(browser, server.url)
    browser.key(*ESCAPE)
    wait_for_title(browser, docs, shots, "offline-title")
    browser.key(*SPACE)
    deadline = time.monotonic() + 15
    while True:
        share = differing_share(browser.screenshot(os.path.join(shots, "offline-playing.png")),
                                os.path.join(docs, "playing.png"), "1024x48+0+0", fuzz="25%")
        if share < 0.05 or time.monotonic() > deadline:
            break
        time.sleep(0.3)
    check(share < 0.05, f"with the server stopped, a new tab plays ({share:.2%} differ)")

    # The browser's own shortcuts stay the browser's; the game's keys are
    # the game's alone. (Last, as Tab takes the focus out of the page.)
    browser.evaluate("window.keysTaken = {}; window.addEventListener('keydown', e => "
                     "{ window.keysTaken[e.code + (e.ctrlKey ? '+ctrl' : '')] = "
                     "e.defaultPrevented; }), true")
    for key, modifiers in ((("l", "KeyL", 76), 2), (("f", "KeyF", 70), 2),
                           (("0", "Digit0", 48), 2), (("Tab", "Tab", 9), 0),
                           (("F1", "F1", 112), 0)):
        browser.key(*key, modifiers=modifiers)
    browser.key("m", "KeyM", 77)
    taken = browser.evaluate("window.keysTaken")
    check(taken == {"KeyL+ctrl": False, "KeyF+ctrl": False, "Digit0+ctrl": False, "Tab": False,
                    "F1": False, "KeyM": True},
          f"Ctrl+L, Ctrl+F, Ctrl+0, Tab and F1 go to the browser, M to the game: {taken}")


def without_webgl(url, scratch, shots):
    """A browser that offers no WebGL gets the reason on the page."""
    browser = Browser(os.path.join(scratch, "profile-without-webgl"),
                      os.path.join(shots, "chromium-without-webgl.log"), ["--disable-webgl"])
    try:
        browser.open_page(WIDTH, HEIGHT)
        browser.navigate(url)
        said = wait_for(browser, "document.getElementById('message-text')?.textContent"
                        ".indexOf('Cannot open the display') >= 0 && "
                        "!document.getElementById('again').hidden")
        browser.screenshot(os.path.join(shots, "without-webgl.png"))
        check(said, "without WebGL the page says the display cannot be opened")
    finally:
        browser.close()


def main():
    if len(sys.argv) != 4:
        print(__doc__, file=sys.stderr)
        return 2
    folder, source, shots = (os.path.abspath(arg) for arg in sys.argv[1:])
    if not os.path.isfile(os.path.join(folder, "index.html")):
        print(f"no web build in {folder}: run `make web`", file=sys.stderr)
        return 1
    os.makedirs(shots, exist_ok=True)
    docs = os.path.join(source, "docs")
    scratch = tempfile.mkdtemp(prefix="quorvex-browser-")
    # Served from a copy, which the test changes as a new build would.
    served = os.path.join(scratch, "site")
    shutil.copytree(folder, served, ignore=shutil.ignore_patterns("deps", "embedded", "CMake*",
                                                                   "*.cmake", "*.a", "Makefile"))
    server = serve(served)
    url = f"http://127.0.0.1:{server.server_address[1]}/index.html"
    browser = None
    try:
        without_webgl(url, scratch, shots)
        browser = Browser(os.path.join(scratch, "profile"), os.path.join(shots, "chromium.log"))
        browser.open_page(WIDTH, HEIGHT)
        first_title = play(browser, url, docs, shots)
        reload_changed_table(browser, url, first_title, docs, shots)
        play_by_touch(browser, url, docs, shots, "landscape", "LAND")
        play_by_touch(browser, url, docs, shots, "portrait", "PORT")
        server.url = url
        offline(browser, server, served, docs, shots)
        errors = [event for event in browser.events if event.get("method") ==
                  "Runtime.exceptionThrown"]
        thrown = [error["params"]["exceptionDetails"].get("exception", {}).get("description")
                  for error in errors]
        check(not errors, f"the page threw no exception {thrown if thrown else ''}")
    except (Failure, BrowserError) as error:
        print("FAILED:", error, file=sys.stderr)
        print("screenshots and Chromium's log:", shots, file=sys.stderr)
        return 1
    finally:
        if browser is not None:
            browser.close()
        server.shutdown()
        server.server_close()
        shutil.rmtree(scratch, ignore_errors=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
