"""Headless Chromium driven over the DevTools protocol through a pipe.

With --remote-debugging-pipe Chromium reads commands from its file
descriptor 3 and writes answers and events to 4, each a JSON text ending in
a NUL byte, so the standard library is all it takes.
"""
import base64
import fcntl
import json
import os
import subprocess
import time


class BrowserError(Exception):
    pass


class Browser:
    def __init__(self, profile_folder, log_path, extra_arguments=()):
        to_browser_read, self._to_browser = os.pipe()
        self._from_browser, from_browser_write = os.pipe()

        def wire_pipes():
            # Moved out of the way first: either end may itself be 3 or 4.
            reading = fcntl.fcntl(to_browser_read, fcntl.F_DUPFD, 10)
            writing = fcntl.fcntl(from_browser_write, fcntl.F_DUPFD, 10)
            os.dup2(reading, 3)
            os.dup2(writing, 4)

        self._log = open(log_path, "wb")
        self.process = subprocess.Popen(
            ["chromium", "--headless=new", "--use-angle=swiftshader",
             "--enable-unsafe-swiftshader", "--no-sandbox", "--disable-background-networking",
             "--disable-component-update", "--disable-sync", "--no-first-run", "--disable-quic",
             "--disable-default-apps", "--autoplay-policy=user-gesture-required",
             "--window-size=1024,768", "--remote-debugging-pipe",
             "--user-data-dir=" + profile_folder, *extra_arguments, "about:blank"],
            stdin=subprocess.DEVNULL, stdout=self._log, stderr=self._log,
            pass_fds=(3, 4), preexec_fn=wire_pipes)
        os.close(to_browser_read)
        os.close(from_browser_write)
        self._buffer = b""
        self._next_id = 0
        self.session = None
        self.events = []

    def close(self):
        try:
            self.send("Browser.close", session=False, timeout=10)
        except (BrowserError, OSError):
            pass
        try:
            self.process.wait(timeout=10)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()
        for fd in (self._to_browser, self._from_browser):
            try:
                os.close(fd)
            except OSError:
                pass
        self._log.close()

    def _read_message(self, deadline):
        while b"\0" not in self._buffer:
            if time.monotonic() > deadline:
                raise BrowserError("Chromium did not answer in time")
            chunk = os.read(self._from_browser, 1 << 20)
            if not chunk:
                raise BrowserError("Chromium closed its pipe")
            self._buffer += chunk
        message, self._buffer = self._buffer.split(b"\0", 1)
        return json.loads(message)

    def send(self, method, params=None, session=True, timeout=30):
        self._next_id += 1
        message = {"id": self._next_id, "method": method, "params": params or {}}
        if session and self.session:
            message["sessionId"] = self.session
        os.write(self._to_browser, json.dumps(message).encode() + b"\0")
        deadline = time.monotonic() + timeout
        while True:
            answer = self._read_message(deadline)
            if answer.get("id") == self._next_id:
                if "error" in answer:
                    raise BrowserError(f"{method}: {answer['error']}")
                return answer.get("result", {})
            if "method" in answer:
                self.events.append(answer)

    def open_page(self, width, height):
        """Attaches to the first page, or a new tab when there is none, and
        gives it a viewport of that size."""
        targets = self.send("Target.getTargets", session=False)["targetInfos"]
        pages = [t["targetId"] for t in targets if t["type"] == "page"]
        if not pages:
            pages = [self.send("Target.createTarget", {"url": "about:blank"},
                               session=False)["targetId"]]
        self.target = pages[0]
        self.session = self.send("Target.attachToTarget",
                                 {"targetId": self.target, "flatten": True},
                                 session=False)["sessionId"]
        self.send("Page.enable")
        self.send("Runtime.enable")
        self.send("Emulation.setDeviceMetricsOverride",
                  {"width": width, "height": height, "deviceScaleFactor": 1, "mobile": False})
        self.send("Emulation.setFocusEmulationEnabled", {"enabled": True})

    def close_page(self, width, height):
        """Closes the tab, as a player would, once a new blank one is open
        (a browser with no tab left may end), and goes on in the new one."""
        old = self.target
        self.send("Target.createTarget", {"url": "about:blank"}, session=False)
        self.send("Target.closeTarget", {"targetId": old}, session=False)
        deadline = time.monotonic() + 30
        while any(t["targetId"] == old for t in
                  self.send("Target.getTargets", session=False)["targetInfos"]):
            if time.monotonic() > deadline:
                raise BrowserError("the tab would not close")
            time.sleep(0.1)
        self.open_page(width, height)

    def navigate(self, url):
        self.send("Page.navigate", {"url": url})

    def evaluate(self, expression, timeout=30):
        """The value of a JavaScript expression; promises are awaited."""
        result = self.send("Runtime.evaluate", {"expression": expression, "awaitPromise": True,
                                                "returnByValue": True}, timeout=timeout)
        if "exceptionDetails" in result:
            raise BrowserError(f"{expression}: {result['exceptionDetails']}")
        return result["result"].get("value")

    def screenshot(self, path):
        data = self.send("Page.captureScreenshot", {"format": "png"})["data"]
        with open(path, "wb") as out:
            out.write(base64.b64decode(data))
        return path

    def touch(self, kind, points):
        """A touch event: kind touchStart, touchMove or touchEnd, with the
        fingers on the screen after it as (x, y, id)."""
        self.send("Input.dispatchTouchEvent", {
            "type": kind, "touchPoints": [{"x": x, "y": y, "id": finger, "radiusX": 5,
                                           "radiusY": 5, "force": 1}
                                          for x, y, finger in points]})

    def click(self, x, y):
        """A click of the mouse's left button at a point of the page."""
        for kind in ("mousePressed", "mouseReleased"):
            self.send("Input.dispatchMouseEvent", {"type": kind, "x": x, "y": y,
                                                   "button": "left", "clickCount": 1})

    def key(self, key, code, key_code, hold=0.05, modifiers=0):
        """Presses and lets go of a key, as the keyboard would send it;
        modifiers as the protocol counts them (1 Alt, 2 Control, 8 Shift)."""
        text = key if len(key) == 1 else "\r" if key == "Enter" else ""
        down = {"type": "keyDown" if text else "rawKeyDown", "key": key, "code": code,
                "windowsVirtualKeyCode": key_code, "nativeVirtualKeyCode": key_code,
                "modifiers": modifiers}
        if text:
            down["text"] = text
        self.send("Input.dispatchKeyEvent", down)
        time.sleep(hold)
        self.send("Input.dispatchKeyEvent", {"type": "keyUp", "key": key, "code": code,
                                             "windowsVirtualKeyCode": key_code,
                                             "nativeVirtualKeyCode": key_code,
                                             "modifiers": modifiers})
