#!/usr/bin/python3
"""A window session of its own for the desktop tests and the desktop demo: Xvfb on a display
number the server picks free (-displayfd), openbox on it, both ended with the session; input
through the X server (xdotool), screenshots through Pillow (PIL.ImageGrab over XCB) and the
pixel checks on them. Unprivileged; nothing is left running when the session ends, also when
the test ends by SIGTERM (CTest's timeout) or by an exception.

    with Session(1280, 1024) as session:
        window = session.wait_window("Sonvara")
        session.click(window, 100, 50)
        picture = session.screenshot("main.png", window)

The programs on a session answer for their windows themselves: session.dump(pid) asks the
running program for what its windows show (the window layer's dump: classes, titles, places on
the screen, texts of rows, cells, menus, tabs, buttons and labels), which the checks judge texts
by; screenshots are for what only pixels show.
"""
import atexit
import errno
import itertools
import json
import os
import select
import shutil
import signal
import subprocess
import sys
import tempfile
import time

try:
    from PIL import Image, ImageGrab
except ImportError:  # the checks report it; the session cannot take screenshots without it
    Image = ImageGrab = None

TOOLS = ("Xvfb", "openbox", "xdotool", "xprop", "xwininfo")


def missing_tools():
    """The programs and modules a session needs that this machine lacks (scripts/install-deps.sh
    installs them)."""
    missing = [tool for tool in TOOLS if shutil.which(tool) is None]
    if ImageGrab is None:
        missing.append("python3-pil")
    return missing


class SessionError(RuntimeError):
    pass


def _end_with_parent():
    """In the child before exec: SIGTERM when the starting thread ends, also by SIGKILL (CTest's
    timeout), so that no server or program outlives the session."""
    import ctypes
    ctypes.CDLL(None, use_errno=True).prctl(1, signal.SIGTERM)  # PR_SET_PDEATHSIG


def _alive(pid):
    """Whether the process runs: neither gone nor a zombie its parent has yet to reap."""
    try:
        with open("/proc/%d/stat" % pid, encoding="ascii", errors="replace") as source:
            return source.read().rsplit(")", 1)[1].split()[0] not in ("Z", "X")
    except (OSError, IndexError):
        return False


def _end(process, seconds=10):
    if process is None or process.poll() is not None:
        return
    process.terminate()
    try:
        process.wait(timeout=seconds)
    except subprocess.TimeoutExpired:
        process.kill()
        process.wait()


class Session:
    """Xvfb and openbox; `env` is the environment for programs on that display."""

    def __init__(self, width=1280, height=1024, folder=None):
        self.width, self.height = width, height
        self.folder = folder
        self.xvfb = self.wm = None
        self.display = None
        self.programs = []
        self.env = None
        self.dumps = None
        self.requests = itertools.count(1)

    def __enter__(self):
        missing = missing_tools()
        if missing:
            raise SessionError("missing for a window session: " + ", ".join(missing))
        # Ended in order on SIGTERM too (CTest's timeout ends a test so).
        signal.signal(signal.SIGTERM, lambda *_: sys.exit(143))
        atexit.register(self.close)
        read, write = os.pipe()
        self.xvfb = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write), "-screen", "0", "%dx%dx24" % (self.width, self.height), "-nolisten",
             "tcp", "-noreset", "+extension", "RANDR"], pass_fds=(write,), stdout=subprocess.DEVNULL,
            stderr=subprocess.DEVNULL, start_new_session=True, preexec_fn=_end_with_parent)
        os.close(write)
        number = b""
        end = time.monotonic() + 30
        while not number.endswith(b"\n") and time.monotonic() < end and self.xvfb.poll() is None:
            ready, _, _ = select.select([read], [], [], 0.5)
            if ready:
                chunk = os.read(read, 64)
                if not chunk:
                    break
                number += chunk
        os.close(read)
        if not number.strip():
            self.close()
            raise SessionError("Xvfb did not report its display")
        self.display = ":" + number.decode().strip()
        self.env = dict(os.environ, DISPLAY=self.display)
        for name in ("QT_QPA_PLATFORM", "WAYLAND_DISPLAY", "XAUTHORITY"):
            self.env.pop(name, None)
        self.env["QT_QPA_PLATFORM"] = "xcb"
        # Each program on the display answers dump requests in this folder (<pid>.request).
        self.dumps = tempfile.mkdtemp(prefix="window-dumps-")
        self.env["SONVARA_WINDOW_DUMP"] = self.dumps
        self.wm = subprocess.Popen(["openbox", "--sm-disable"], env=self.env, stdout=subprocess.DEVNULL,
                                   stderr=subprocess.DEVNULL, start_new_session=True, preexec_fn=_end_with_parent)
        # The window manager is up once it names itself on the root window.
        self.wait_for(lambda: b"window id" in self._run(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"]),
                      30, "openbox did not start on %s" % self.display)
        print("window session on display %s (Xvfb %d, openbox %d)" % (self.display, self.xvfb.pid, self.wm.pid),
              file=sys.stderr)
        return self

    def __exit__(self, *exc):
        self.close()
        return False

    def close(self):
        for process in reversed(self.programs):
            _end(process)
        self.programs = []
        _end(self.wm)
        _end(self.xvfb)
        self.wm = self.xvfb = None
        if self.dumps:
            shutil.rmtree(self.dumps, ignore_errors=True)
            self.dumps = None

    def _run(self, words, check=False):
        result = subprocess.run(words, env=self.env, capture_output=True, timeout=60)
        if check and result.returncode != 0:
            raise SessionError("%s: exit code %d: %s" % (" ".join(words), result.returncode,
                                                         result.stderr.decode("utf-8", "replace").strip()))
        return result.stdout

    @staticmethod
    def wait_for(condition, seconds, text, step=0.2, seen=None):
        """condition()'s first true value within `seconds`; SessionError with `text` otherwise
        (and with what seen() gives then: what was there last)."""
        end = time.monotonic() + seconds
        while True:
            value = condition()
            if value:
                return value
            if time.monotonic() > end:
                raise SessionError(text + ("; last seen: %s" % seen() if seen else ""))
            time.sleep(step)

    # What the programs' windows show, from the programs themselves.
    def pid_of(self, window):
        return int(self._run(["xdotool", "getwindowpid", str(window)], True).split()[0])

    def dump(self, pid, seconds=30):
        """The program's dump of its windows ({"windows": [...]}, WindowDump.h), fresh: asked
        for now and answered within `seconds` (the program answers on its event loop)."""
        fifo = os.path.join(self.dumps, "%d.request" % pid)
        answer = os.path.join(self.dumps, "%d.json" % pid)
        request = "%d-%d" % (os.getpid(), next(self.requests))
        end = time.monotonic() + seconds
        while not os.path.exists(fifo):
            if not _alive(pid):
                raise SessionError("the program %d has ended: no dump of its windows" % pid)
            if time.monotonic() > end:
                raise SessionError("the program %d does not answer for its windows (no %s)" % (pid, fifo))
            time.sleep(0.1)
        # Opened without waiting: the program holds the FIFO open itself, from just after it made
        # it (no reader yet: ENXIO, tried again).
        while True:
            try:
                writer = os.open(fifo, os.O_WRONLY | os.O_NONBLOCK)
                break
            except OSError as error:
                if error.errno != errno.ENXIO:
                    raise
                # The FIFO outlives the program: nobody reads it once the program has ended.
                if not _alive(pid):
                    raise SessionError("the program %d has ended: no dump of its windows" % pid) from error
                if time.monotonic() > end:
                    raise SessionError("the program %d does not read its requests for its windows (%s)" %
                                       (pid, fifo)) from error
                time.sleep(0.05)
        try:
            os.write(writer, (request + "\n").encode())
        finally:
            os.close(writer)
        while True:
            try:
                with open(answer, encoding="utf-8") as source:
                    dump = json.load(source)
                if dump.get("request") == request:
                    return dump
            except (OSError, ValueError):
                pass
            if not _alive(pid):
                raise SessionError("the program %d has ended: no dump of its windows" % pid)
            if time.monotonic() > end:
                raise SessionError("the program %d did not answer the request for its windows within %d s" %
                                   (pid, seconds))
            time.sleep(0.05)

    def wait_dump(self, pid, condition, seconds, text, describe=None):
        """condition(dump)'s first true value on the program's dumps within `seconds`;
        SessionError with `text` and what describe(dump) says of the last dump otherwise."""
        last = {}

        def holds():
            last["dump"] = self.dump(pid)
            return condition(last["dump"])
        return self.wait_for(holds, seconds, text, 0.3,
                             (lambda: describe(last.get("dump") or {})) if describe else None)

    def start(self, words, env=None, **options):
        """A program on the session's display, ended with the session."""
        environment = dict(self.env)
        environment.update(env or {})
        process = subprocess.Popen(words, env=environment, start_new_session=True, preexec_fn=_end_with_parent,
                                   **options)
        self.programs.append(process)
        return process

    # Windows.
    def windows(self, name, pid=None):
        """The ids of the visible windows whose title matches the regular expression."""
        words = ["xdotool", "search", "--onlyvisible"]
        if pid is not None:
            words += ["--all", "--pid", str(pid)]
        return [int(w) for w in self._run(words + ["--name", name]).split()]

    def wait_window(self, name, seconds=60, pid=None):
        return self.wait_for(lambda: (self.windows(name, pid) or [None])[0], seconds,
                             "no window titled /%s/ on %s within %d s" % (name, self.display, seconds),
                             seen=lambda: self.shown(pid))

    def shown(self, pid=None):
        """What the screen shows: the visible windows' titles, and whether the program runs."""
        titles = []
        for window in self.windows("."):
            try:
                titles.append('"%s"' % self.title(window))
            except (SessionError, subprocess.TimeoutExpired):
                pass
        running = "" if pid is None else "; the program %d %s" % (
            pid, "runs" if os.path.exists("/proc/%d" % pid) else "has ended")
        return "the windows " + (", ".join(titles) or "none") + running

    def geometry(self, window):
        """x, y, width, height of the window's client area on the screen."""
        values = {}
        for line in self._run(["xwininfo", "-id", str(window)], True).decode().splitlines():
            key, _, value = line.strip().partition(":")
            values[key] = value.strip()
        return (int(values["Absolute upper-left X"]), int(values["Absolute upper-left Y"]), int(values["Width"]),
                int(values["Height"]))

    def title(self, window):
        return self._run(["xdotool", "getwindowname", str(window)]).decode("utf-8", "replace").strip()

    def activate(self, window):
        self._run(["xdotool", "windowactivate", "--sync", str(window)])

    def minimize(self, window):
        self._run(["xdotool", "windowminimize", "--sync", str(window)])

    def resize(self, window, width, height):
        self._run(["xdotool", "windowsize", "--sync", str(window), str(width), str(height)])

    def move(self, window, x, y):
        self._run(["xdotool", "windowmove", "--sync", str(window), str(x), str(y)])

    # Input through the X server, at window coordinates.
    def pointer(self):
        """The pointer's place on the screen (x, y)."""
        values = dict(part.split(":", 1) for part in self._run(["xdotool", "getmouselocation"]).decode().split()
                      if ":" in part)
        return int(values["x"]), int(values["y"])

    def mouse_to(self, window, x, y):
        left, top, _, _ = self.geometry(window)
        # xdotool's --sync waits for a motion, which a move onto the pointer's place never makes.
        if self.pointer() == (left + x, top + y):
            return
        self._run(["xdotool", "mousemove", "--sync", str(left + x), str(top + y)], True)

    def click_screen(self, x, y, button=1, repeat=1):
        """A click at a point of the screen (a place from a dump)."""
        if self.pointer() != (int(x), int(y)):
            self._run(["xdotool", "mousemove", "--sync", str(int(x)), str(int(y))], True)
        self._run(["xdotool", "click", "--repeat", str(repeat), "--delay", "80", str(button)], True)

    def click(self, window, x, y, button=1, repeat=1):
        self.mouse_to(window, x, y)
        self._run(["xdotool", "click", "--repeat", str(repeat), "--delay", "80", str(button)], True)

    def drag(self, window, start, stop, steps=10):
        """Button 1 pressed at `start`, moved in steps to `stop`, released there."""
        self.mouse_to(window, *start)
        self._run(["xdotool", "mousedown", "1"], True)
        for i in range(1, steps + 1):
            time.sleep(0.03)
            self.mouse_to(window, start[0] + (stop[0] - start[0]) * i // steps,
                          start[1] + (stop[1] - start[1]) * i // steps)
        self._run(["xdotool", "mouseup", "1"], True)

    def key(self, *keys, window=None):
        words = ["xdotool", "key", "--delay", "60"]
        if window is not None:
            words += ["--window", str(window)]
        self._run(words + list(keys), True)

    def type(self, text):
        self._run(["xdotool", "type", "--delay", "40", text], True)

    # Screenshots.
    def grab(self, window=None):
        """The screen, or the window's part of it, as an RGB picture."""
        picture = ImageGrab.grab(xdisplay=self.display).convert("RGB")
        if window is None:
            return picture
        x, y, w, h = self.geometry(window)
        return picture.crop((max(0, x), max(0, y), min(self.width, x + w), min(self.height, y + h)))

    def screenshot(self, name, window=None):
        """grab() saved as `name` in the session's folder (printed); returns the picture."""
        picture = self.grab(window)
        if self.folder:
            os.makedirs(self.folder, exist_ok=True)
            path = os.path.join(self.folder, name)
            picture.save(path)
            print("screenshot: " + path, file=sys.stderr)
        return picture


# The windows' dump (Session.dump): its nodes and what they show.
def nodes(tree):
    """Every node of a dump, of a node or of a list of them, depth first (a node before its
    children)."""
    if isinstance(tree, list):
        for node in tree:
            yield from nodes(node)
        return
    if "windows" in tree:
        yield from nodes(tree["windows"])
        return
    yield tree
    yield from nodes(tree.get("children", []))


def find(tree, test):
    """The nodes for which test(node) holds, in order."""
    return [node for node in nodes(tree) if test(node)]


def rows(node):
    """The rows of a list, table or tree, a tree's children after their parent: [row]."""
    out = []
    for row in node.get("rows", []):
        out.append(row)
        out.extend(rows(row))
    return out


def row_texts(node):
    """The rows' texts, the columns of each joined by a tab."""
    return ["\t".join(row.get("texts", [])) for row in rows(node)]


def actions(node):
    """A menu's entries, those of its submenus after their own: [action]."""
    out = []
    for action in node.get("actions", []):
        out.append(action)
        out.extend(actions(action))
    return out


def texts(tree):
    """Every text the nodes show: titles, texts, rows' cells, items, tabs, menu entries, columns."""
    out = []
    for node in nodes(tree):
        for key in ("title", "text", "current"):
            if isinstance(node.get(key), str) and node[key]:
                out.append(node[key])
        out.extend(row_texts(node))
        out.extend(node.get("items", []))
        out.extend(node.get("columns", []))
        out.extend(tab["text"] for tab in node.get("tabs", []))
        out.extend(action["text"] for action in actions(node) if "text" in action)
    return out


def centre(rect):
    """The middle of a rectangle [x, y, width, height] of a dump."""
    return rect[0] + rect[2] // 2, rect[1] + rect[3] // 2


def inside(inner, outer, margin=0):
    """Whether the rectangle lies within the other ([x, y, width, height])."""
    return inner[0] >= outer[0] - margin and inner[1] >= outer[1] - margin and \
        inner[0] + inner[2] <= outer[0] + outer[2] + margin and inner[1] + inner[3] <= outer[1] + outer[3] + margin


# Pixel checks.
def colours(picture, box=None):
    """{colour: count} over the picture or its box (left, top, right, bottom)."""
    part = picture.crop(box) if box else picture
    return {colour: count for count, colour in part.getcolors(part.width * part.height)}


def coloured(colour, tolerance=40):
    """A test for pixels that are not grey (a curve's colour, not the frame's or the grid's)."""
    r, g, b = colour
    return max(r, g, b) - min(r, g, b) > tolerance


def count_near(picture, target, tolerance=30, box=None):
    """How many pixels lie within `tolerance` of the colour in each channel."""
    return sum(count for colour, count in colours(picture, box).items()
               if all(abs(a - b) <= tolerance for a, b in zip(colour, target)))


def distinct_colours(picture, box=None, minimum=20):
    """The not-grey colours that at least `minimum` pixels have."""
    return {colour for colour, count in colours(picture, box).items() if count >= minimum and coloured(colour)}


def blank(picture, box=None):
    """True when the picture or its box holds a single colour."""
    return len(colours(picture, box)) <= 1


def difference(a, b):
    """How many pixels differ between two pictures of one size."""
    if a.size != b.size:
        return a.width * a.height
    from PIL import ImageChops
    diff = ImageChops.difference(a, b).convert("L").point(lambda v: 255 if v else 0)
    return diff.histogram()[255]
