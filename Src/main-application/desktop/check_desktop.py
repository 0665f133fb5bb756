#!/usr/bin/python3
"""The desktop tests: the three programs started as users start them, each on a window session of
its own (Xvfb and openbox, desktop_session.py), driven by the X server's input events (xdotool).
The texts the programs show (lines, cells, menus, tabs, buttons, titles) and where their windows
and rows lie are taken from the running program itself (its window layer's dump, which the
session asks for); screenshots judge what only pixels show (curves, grids, colours, a legend the
plot draws itself), and tesseract reads only such drawn texts. Every wait is for a condition
with a deadline and says what it saw last. The screenshots stay in SHOTS/<check>/.

    check_desktop.py CHECK SHOTS [--sonvara PROGRAM] [--viewer PROGRAM] [--kestrim PROGRAM]
      testrun        Sonvara on the desktop base file while the test run plays: the limit scope
                     in the main window's centre draws its grid, the order spectrum instrument's
                     curve and its limit, its legend names both in their colours, the plot
                     changes between screenshots; the verdicts and archives are the expected ones
      windows        the same run: the control values' instrument view, opened from the module
                     tree's context menu, shows the speed in lit segments that change while the
                     run plays; a double click on the evaluation sequencer in the module tree
                     opens its settings; "Window > Windows..." lists the scope's window
      child-frames   the same run: the scope's window in the main window has a caption with its
                     title and a close button, drawn in the caption colour; dragged by the
                     caption it moves, by its corner it gets smaller, the close button closes it
      german         the same run with the display language German (UserInterfaceLanguageId
                     0407): the main window's texts read German, the scope draws as above, the
                     run ends with both archives
      german-menus   the same run in German: the main window's title is the program's own,
                     the menus "Datei", "Projekt" and "Ansicht", opened by clicks, read German and
                     none of their English texts
      german-panes   the same run in German, at the size the program opens at and at a larger
                     one: every button of the measurement control names its key ("(F9)"), the
                     output pane's tab "Prüfläufe" starts with its German line
      results        the verdicts of the run in the main window's test-results pane: each
                     object's report with its verdict, in order (the program stays up after
                     the run until the pane shows them, a minute at most)
      results-newest the same pane at its first size, a few lines high, which nobody scrolls:
                     after each report its lowest line in view is its newest, the report's last
                     (SN0001's dashes below its verdict, SN0002's value too high), in the
                     reports' order, and after the run the last report's verdict and dashes
      size           the main window opens at the preference's size with its panes apart (the
                     module tree left of the centre's scope, the measurement control below it)
      drag           the module tree's pane gets wider when its edge is dragged
      viewer         the viewer on the demo's viewer project with a test run's archives, as a
                     user opens them (the start's boxes answered, the archive dialog closed, the
                     layout pages opened and tiled): the archive dialog lists a test's archive,
                     the layout "Order spectrum" is chosen, the page's plot has its grid, an
                     order spectrum and its limit in their colours, a serial in the legend
      viewer-all     the same, started on one archive, the other added through the archive
                     page's "Hinzufügen..." and its file dialog: no box at start, both archives
                     listed, the dialog's buttons inside it after a visit of its layouts page,
                     the list page's column headers whole (none cut short),
                     every test with its limit in the legend, the legend's lines in the curves'
                     colours, each spectrum's and its limit's line with the test's time
      viewer-place   the viewer on the demo's viewer project on a 1600 x 1000 screen, its main
                     window moved and sized, quit (by the title bar's close and File > Exit in
                     turn) and started again three times: it comes back at that place and size
                     within a pixel each time; quit maximised, it comes back maximised and,
                     restored, at that place; quit where a 1024 x 768 screen cannot hold it, it
                     comes back on it whole
      viewer-exit    the viewer with a layout page open: File > Exit ends it at the first choice
      viewer-dialog  the viewer on a 1600 x 1000 screen with both archives: its control dialog,
                     opened four times, shows the list page's and the archive page's lists as
                     large as at the first opening; SN0002 given the focus on the list page, the
                     page draws its limit and its legend line in the highlighted limits' colour,
                     the other tests' limits in theirs; the wheel over the plot moves its y range
                     a step a notch, and no axis label reads "-0.0"
      viewer-dialog-german  the control dialog opened four times as above, in German on a
                     1024 x 768 screen
      favourites     Sonvara on the desktop base file (no PLC drives it) on a 1600 x 1000 screen:
                     View > Window position favorites opens its dialog centred on the main
                     window, at two places of the main window
      favourites-german  the same in German on a 1024 x 768 screen
      viewer-users   the demo's viewer project started and quit by one user, then by another:
                     no box at either start, the project's Application.sea holds neither user's
                     home folder nor a sealed password; with an older user's sealed passwords in
                     it: no box, the output window says once of each that it cannot be read,
                     SIGTERM ends the viewer and the file keeps them, twice
      viewer-boxes   the first start's question closed by SIGTERM and by Alt+F4 (the window
                     manager's close): the viewer ends each time; SIGTERM with the project
                     settings dialog open ends it in order (the settings written)
      kestrim        the limit editor on the test run's parameter database: its scope's plot and
                     grid; GBX-FAIL's polygon opened from the navigation tree, its points in the
                     table, the level of one typed over, the polygon stored and the database
                     saved: the database (sqlite3) holds the new level, the other points as before
      kestrim-exit   the same edit, then the window closed (Alt+F4): the box asks "Save changes
                     to TestRun.sqlite?"; Cancel keeps the window and the change, No at the next
                     close ends the program with exit code 0, the database as it was opened
      kestrim-scope  the same: the whole scope painted, the opened polygon drawn inside the axes
      kestrim-limits the same: both types ticked in the clavis selection (its other lists have one
                     row each, its sensor is not resampled), the limit table refreshed lists the
                     database's two limit rows, one of each type
      kestrim-place  the limit editor moved, sized and quit three times as viewer-place; quit
                     maximised, it comes back maximised and, restored, at that place; quit where
                     a 1024 x 768 screen cannot hold it, it comes back on such a screen whole
      kestrim-place-busy  the limit editor placed and quit, started and quit maximised, then
                     started and restored by a double click on its title bar, quit and started
                     again, all while the window manager and the X server keep being held up (as
                     on a busy machine): restored and started again it is back at its place and
                     size within a pixel (1600 x 1000)
      kestrim-place-busy-small  the same on a 1024 x 768 screen
      kestrim-small  the limit editor on a 1024 x 768 screen: it opens on the work area with its
                     title bar's buttons on the screen, its scope with room
      kestrim-keys   the limit editor on a 1600 x 1000 screen, its limit table's tab chosen:
                     GBX-FAIL's polygon opened by a double click in the navigation tree, the limit
                     table lists its one limit row without a Refresh (the clavis selection syncs),
                     and with no click since, Alt+F opens the File menu and Alt+E the Edit menu
      kestrim-keys-small  the same on a 1024 x 768 screen
      place          Sonvara on the desktop base file (no PLC drives it) moved, sized and quit
                     (File > Quit and the title bar's close in turn) three times as viewer-place;
                     quit maximised, it comes back maximised and, restored, at that place;
                     quit where a 1024 x 768 screen cannot hold it, it comes back on it whole
      help           the same run: Help > Help Topics opens the help or a box that says where
                     help is (the manuals, the README)
      layout-small, layout-large, layout-small-german, layout-large-german
                     Sonvara at the size it opens at on a 1024 x 768 (small) and a 1600 x 1000
                     (large) screen, in English and in German: the scope's window lies within the
                     main window's client area with its axes' labels and its legend, the legend's
                     names end inside it, every measurement control button names its key and its
                     caption's letters lie inside the button, none cut at an edge; tiled
                     (Window > Tile), the legend is wider than 55 px and its names end inside it
      cascade-small, cascade-large
                     the same with the control values' instrument view open: the scope's caption
                     is drawn inactive while the newer window is active and active once clicked;
                     after Window > Cascade every window lies in the client area, no window
                     covers the caption of one below it nor the start of its x axis (label 0)
      quit           Sonvara on the desktop base file with the scope open in the main window:
                     File > Quit ends the program at the first choice, with exit code 0
Exits 0 when every check holds, 1 with the failed checks listed, 77 when a program or a tool of
the window session is missing.
"""
import argparse
import base64
import json
import os
import random
import re
import shutil
import signal
import socket
import sqlite3
import subprocess
import sys
import tempfile
import threading
import time

# The checks read screenshots with Debian's Pillow (python3-pil), which Debian's /usr/bin/python3
# has: another python3 first on the PATH hands over to it, or says what is missing.
try:
    from PIL import ImageChops
except ImportError:
    if os.path.realpath(sys.executable) != os.path.realpath("/usr/bin/python3") and os.access("/usr/bin/python3", os.X_OK):
        os.execv("/usr/bin/python3", ["/usr/bin/python3", os.path.abspath(__file__)] + sys.argv[1:])
    sys.exit(f"check_desktop.py needs Pillow (PIL), which {sys.executable} lacks: run it with /usr/bin/python3 "
             "(Debian's python3-pil, which scripts/install-deps.sh installs)")

HERE = os.path.dirname(os.path.abspath(__file__))
SRC = os.path.normpath(os.path.join(HERE, "..", ".."))
TESTRUN = os.path.join(SRC, "main-application", "testrun")
sys.path.insert(0, TESTRUN)
import desktop_session as ds  # noqa: E402
import run_desktop_testrun  # noqa: E402
import run_testrun  # noqa: E402

# The plot's colours (background, grid, the first curve, the limit curve).
PLOT = (0, 30, 80)
GRID = (100, 100, 100)
CURVE = (0, 255, 0)
LIMIT = (255, 0, 0)
WHITE = (255, 255, 255)
LIMIT_SECONDS = 120
# The main window at a size where every pane has room, for the checks that do not check its size.
WORK_SIZE = (1200, 900)
# tesseract on one thread: its threads only contend on a loaded machine.
OCR_ENV = dict(os.environ, OMP_THREAD_LIMIT="1")


class Checks:
    def __init__(self):
        self.failed = []

    def __call__(self, condition, text):
        print(("ok: " if condition else "FAILED: ") + text)
        if not condition:
            self.failed.append(text)
        return condition


def mask_box(picture, colour, box=None):
    """The bounding box (left, top, right, bottom) of the pixels of that colour, or None."""
    part = picture.crop(box) if box else picture
    channel = [band.point(lambda v, c=c: 255 if v == c else 0) for band, c in zip(part.split(), colour)]
    mask = ImageChops.multiply(ImageChops.multiply(channel[0], channel[1]), channel[2])
    found = mask.getbbox()
    if found is None or box is None:
        return found
    return found[0] + box[0], found[1] + box[1], found[2] + box[0], found[3] + box[1]


def plot_box(picture, minimum=5000):
    """The plot area: the box of its background colour when it holds at least `minimum` pixels."""
    if ds.count_near(picture, PLOT, 0) < minimum:
        return None
    return mask_box(picture, PLOT)


def scope_split(picture, box):
    """A scope's plot area and its legend, a box of the plot's colour right of the plot (None
    when there is none), from the bounding box of both: the plot ends where its middle row
    turns white."""
    middle = (box[1] + box[3]) // 2
    right = box[0]
    while right < box[2] and picture.getpixel((right, middle)) != WHITE:
        right += 1
    plot = (box[0], box[1], right, box[3])
    return plot, ((right, box[1], box[2], box[3]) if right < box[2] else None)


def tesseract(picture, language, *words):
    """tesseract's output on the picture, enlarged twice for the small fonts."""
    with tempfile.TemporaryDirectory() as folder:
        path = os.path.join(folder, "part.png")
        picture.resize((picture.width * 2, picture.height * 2)).save(path)
        result = subprocess.run(["tesseract", path, "-", "-l", language] + list(words), capture_output=True,
                                timeout=240, env=OCR_ENV)
    return result.stdout.decode("utf-8", "replace")


def ocr(picture, language="eng"):
    """The words tesseract reads in the picture, lower case."""
    return tesseract(picture, language).lower()


def serials(text):
    """The text with the serials tesseract reads with letters O for zeros mended."""
    return re.sub(r"sn[0o]{3,4}([1-9])", r"sn000\1", text)


def shown_of(session, window):
    """The pid of the program that shows the window: its dumps (session.dump) say what it shows."""
    return session.pid_of(window)


def top_window(dump, title):
    """The program's top-level window whose title matches the regular expression, or None."""
    found = [w for w in dump.get("windows", []) if w.get("handle") and re.fullmatch(title, w.get("title", ""))]
    return found[0] if found else None


def of_class(tree, name):
    """The visible nodes of that window class."""
    return ds.find(tree, lambda node: node.get("class") == name and node.get("visible"))


def popups(dump):
    """The open popup menus (top-level menus on the screen)."""
    return [w for w in dump.get("windows", []) if w.get("widget") == "QMenu" and w.get("visible")]


def popup_entry(dump, words):
    """The entry of an open popup menu whose text has one of `words` among its words (its
    shortcut after a tab aside), or None."""
    for menu in popups(dump):
        for action in menu.get("actions", []):
            if action.get("rect") and action.get("enabled") and \
                    any(word in action.get("text", "").split("\t")[0].split() for word in words):
                return action
    return None


def is_menu_bar(node):
    """Whether a dump's node is a menu bar: a frame's menu row or the main window's bar of its own."""
    return node.get("widget") == "QMenuBar" or node.get("class") == "CMFCMenuBar"


def menu_bar_entry(window, titles):
    """The menu bar's entry with one of the titles, or None."""
    for bar in ds.find(window, lambda node: is_menu_bar(node) and node.get("visible")):
        for action in bar.get("actions", []):
            if action.get("text") in titles and action.get("rect"):
                return action
    return None


def tab_of(tree, test):
    """The visible tab (its place) whose text passes test, with its bar: (bar, index), or (None, -1)."""
    for bar in ds.find(tree, lambda node: node.get("widget") == "QTabBar" and node.get("visible")):
        for index, tab in enumerate(bar.get("tabs", [])):
            if test(tab["text"]):
                return bar, index
    return None, -1


def click_rect(session, rect, button=1, repeat=1):
    """A click at the middle of a place a dump gives (screen coordinates)."""
    session.click_screen(*ds.centre(rect), button=button, repeat=repeat)


def open_popup(session, pid, words, seconds=20):
    """The entry (one of `words`) of the popup menu that opens, once it is open; SessionError
    with the menus seen last otherwise."""
    return session.wait_dump(pid, lambda dump: popup_entry(dump, words), seconds,
                             "no open menu with an entry %s" % " or ".join('"%s"' % w for w in words),
                             lambda dump: [[a.get("text") for a in m.get("actions", [])] for m in popups(dump)])


def settled(session, window, seconds=15, steady=1.0):
    """The window's place once it has not changed for `steady` seconds (the window manager and
    the program are done placing it)."""
    last = {"place": None, "since": time.monotonic()}

    def still():
        place = session.geometry(window)
        if place != last["place"]:
            last["place"], last["since"] = place, time.monotonic()
        return place if time.monotonic() - last["since"] >= steady else None
    return session.wait_for(still, seconds, "the window keeps moving", 0.2, lambda: last["place"])


# The wave player's window (its title in English and German).
PLAYER = "Wave|Wav"


class DesktopRun:
    """The desktop base file's test run in a thread on the session; the main window once shown."""

    def __init__(self, session, sonvara, work, prepare=None, hold=False):
        """With `hold` the program stays up after the run until release() (or a minute)."""
        self.session = session
        self.record = None
        self.error = None
        self.done = threading.Event()
        self.released = threading.Event()
        before_end = self._hold if hold else None
        self.thread = threading.Thread(target=self._run, args=(sonvara, work, prepare, before_end), daemon=True)
        self.thread.start()

    def _run(self, sonvara, work, prepare, before_end):
        try:
            self.record = run_desktop_testrun.run(sonvara, os.path.join(TESTRUN, "project"), work, LIMIT_SECONDS,
                                                  self.session.env, prepare, before_end)
        except Exception as error:  # reported by the check
            self.error = error
        finally:
            self.done.set()

    def _hold(self):
        self.done.set()
        self.released.wait(60)

    def release(self):
        self.released.set()

    def running(self):
        return self.thread.is_alive()

    def main_window(self):
        """The main window; the wave player's window, which opens over it, is minimised."""
        window = self.session.wait_window("Test-run bench", 60)
        try:
            self.session.wait_window(PLAYER, 20)
        except ds.SessionError:
            pass
        self.hide_player()
        return window

    def hide_player(self, seconds=10):
        """Minimises the wave player's window until the screen no longer shows it (a minimise
        the window manager gets before it has taken the window is lost)."""
        def gone():
            for player in self.session.windows(PLAYER):
                try:
                    self.session.minimize(player)
                except ds.SessionError:
                    pass
            return not self.session.windows(PLAYER)
        try:
            self.session.wait_for(gone, seconds, "the wave player's window stays on the screen", 0.5,
                                  lambda: self.session.shown())
        except ds.SessionError as error:
            print(error)

    def wait(self):
        self.thread.join(LIMIT_SECONDS + 90)
        return self.record


# The instrument view's lit segments.
SEGMENT = (0, 255, 0)


def new_window(session, before, seconds=20):
    """The first visible window that was not among `before` within `seconds`, or None."""
    try:
        return session.wait_for(lambda: [w for w in session.windows(".") if w not in before], seconds, "")[0]
    except ds.SessionError:
        return None


def module_tree(dump):
    found = of_class(dump, "CModuleTreeCtrl")
    return found[0] if found else None


def tree_child(check, session, pid, parent, child):
    """Unfolds the module tree's module `parent` by its arrow; the screen place of its module
    `child` once it shows, or None."""
    def row(dump, name, under=None):
        tree = module_tree(dump)
        for r in (tree or {}).get("rows", []) if under is None else under.get("rows", []):
            if r["texts"] and r["texts"][0] == name:
                return r
        return None
    top = row(session.dump(pid), parent)
    if not check(top is not None and top.get("rect"), "the module tree lists the module \"%s\"" % parent):
        return None
    x, y, _, height = top["rect"]
    # The arrow lies left of the row's icon and text.
    session.click_screen(x - 10, y + height // 2)
    try:
        shown = session.wait_dump(pid, lambda d: (row(d, child, row(d, parent) or {}) or {}).get("rect"), 20,
                                  "the module \"%s\" under \"%s\" shows" % (child, parent),
                                  lambda d: row(d, parent))
    except ds.SessionError as error:
        check(False, str(error))
        return None
    return ds.centre(shown)


def check_windows(check, args, session, shots, work):
    run = DesktopRun(session, args.sonvara, work)
    window = run.main_window()
    place(session, window)
    pid = shown_of(session, window)
    # The control values' instrument view: "View" in the context menu of the control values.
    values = tree_child(check, session, pid, "Acquisition", "Control values")
    if values is not None:
        session.click_screen(*values, button=3)
        try:
            entry = open_popup(session, pid, ("View",))
        except ds.SessionError as error:
            entry = None
            print(error)
        session.screenshot("context-menu.png")
        if check(entry, "the control values' context menu has \"View\""):
            click_rect(session, entry["rect"])
            pictures = []
            for index in range(8):
                picture = session.screenshot("instruments-%d.png" % index, window)
                box = mask_box(picture, PLOT)
                if box is not None:
                    pictures.append((picture.crop(box), ds.count_near(picture, SEGMENT, 0, box)))
                time.sleep(0.7)
            lit = max((n for _, n in pictures), default=0)
            check(lit > 1000, "the instrument view shows the speed in lit segments (%d px)" % lit)
            changed = sum(ds.difference(a[0], b[0]) > 50 for a, b in zip(pictures, pictures[1:]))
            check(changed >= 2, "the speed's digits change while the run plays (%d of %d screenshots)" %
                  (changed, max(0, len(pictures) - 1)))
        else:
            session.key("Escape")
    # The evaluation sequencer's settings open on a double click in the module tree.
    sequencer = tree_child(check, session, pid, "Evaluation", "Evaluation sequencer")
    if sequencer is not None:
        before = set(session.windows("."))
        session.click_screen(*sequencer, repeat=2)
        settings = new_window(session, before)
        if check(settings is not None, "a double click on the evaluation sequencer opens a window"):
            title = session.title(settings)
            session.screenshot("sequencer-settings.png", settings)
            check("sequencer" in title.lower(), "the sequencer's settings (\"%s\")" % title)
            session.activate(settings)
            session.key("Escape")
            session.wait_for(lambda: settings not in session.windows("."), 20, "the settings stay open")
    # "Window > Windows..." lists the scope's window.
    before = set(session.windows("."))
    if choose_menu_item(check, session, window, ("Window",), ("Windows...",)):
        dialog = new_window(session, before)
        if check(dialog is not None, "\"Windows...\" opens its dialog"):
            session.screenshot("windows-dialog.png", dialog)
            title = session.title(dialog)
            try:
                listed = session.wait_dump(
                    pid, lambda d: [t for t in ds.texts(top_window(d, re.escape(title)) or {}) if "Order spectrum" in t],
                    20, "the dialog lists the scope's window", lambda d: ds.texts(top_window(d, re.escape(title)) or {}))
            except ds.SessionError as error:
                listed = None
                print(error)
            print("the dialog lists: %s" % listed)
            check(listed, "the dialog lists the scope's window \"Order spectrum\"")
            session.activate(dialog)
            session.key("Escape")
    run.wait()


# The caption of a child frame (the window layer's COLOR_ACTIVECAPTION).
CAPTION = (153, 180, 209)


def child_frames(dump):
    """The child frames with a caption of their own: [(frame, caption, close button or None)]."""
    out = []
    for frame in ds.find(dump, lambda n: n.get("handle") and n.get("visible") and n.get("title") and
                         "Pane" not in (n.get("class") or "")):
        for part in frame.get("children", []):
            if part.get("widget") == "QLabel" and part.get("class") is None and part.get("visible") and \
                    part.get("text") == frame["title"]:
                close = ds.find(frame, lambda b: b.get("widget") == "QToolButton" and b.get("visible") and
                                ds.inside(b["rect"], part["rect"]))
                out.append((frame, part, close[0] if close else None))
    return out


def child_frame(dump, title):
    found = [c for c in child_frames(dump) if title in c[0]["title"]]
    return found[0] if found else None


def drag_screen(session, window, start, stop):
    """A drag between two points of the screen."""
    left, top, _, _ = session.geometry(window)
    session.drag(window, (start[0] - left, start[1] - top), (stop[0] - left, stop[1] - top))


def check_child_frames(check, args, session, shots, work):
    run = DesktopRun(session, args.sonvara, work)
    window = run.main_window()
    place(session, window)
    pid = shown_of(session, window)
    title = "Order spectrum"
    try:
        frame, caption, close = session.wait_dump(pid, lambda d: child_frame(d, title), 60,
                                                  "the scope's window \"%s\" has a caption" % title,
                                                  lambda d: [(f["title"], f["rect"]) for f in ds.find(d, lambda n: n.get("class") and n.get("title"))])
    except ds.SessionError as error:
        session.screenshot("no-caption.png")
        check(False, str(error))
        run.wait()
        return
    check(True, "the scope's window \"%s\" has a caption at %s" % (frame["title"], caption["rect"]))
    check(close is not None, "its caption has a close button")
    picture = session.screenshot("framed.png")
    x, y, w, h = caption["rect"]
    painted = ds.count_near(picture, CAPTION, 12, (x, y, x + w, y + h))
    check(painted > w * h // 2, "the caption is drawn in the caption colour (%d of %d px)" % (painted, w * h))
    # Moved by its caption.
    grab = (x + w // 3, y + h // 2)
    drag_screen(session, window, grab, (grab[0] + 60, grab[1] + 40))
    try:
        moved = session.wait_dump(pid, lambda d: child_frame(d, title) and child_frame(d, title)[0]["rect"][:2] ==
                                  [frame["rect"][0] + 60, frame["rect"][1] + 40] and child_frame(d, title)[0], 10,
                                  "the window follows its caption by (60, 40)",
                                  lambda d: child_frame(d, title) and child_frame(d, title)[0]["rect"])
    except ds.SessionError as error:
        moved = None
        print(error)
    session.screenshot("moved.png")
    check(moved, "dragged by its caption, the window moved by (60, 40): from %s to %s" %
          (frame["rect"], moved and moved["rect"]))
    if moved:
        frame = moved
    # Sized by its bottom right corner.
    fx, fy, fw, fh = frame["rect"]
    corner = (fx + fw - 2, fy + fh - 2)
    drag_screen(session, window, corner, (corner[0] - 80, corner[1] - 50))
    try:
        sized = session.wait_dump(pid, lambda d: child_frame(d, title) and child_frame(d, title)[0]["rect"] ==
                                  [fx, fy, fw - 80, fh - 50] and child_frame(d, title)[0], 10,
                                  "the window follows its corner by (-80, -50)",
                                  lambda d: child_frame(d, title) and child_frame(d, title)[0]["rect"])
    except ds.SessionError as error:
        sized = None
        print(error)
    session.screenshot("sized.png")
    check(sized, "dragged by its corner, the window got 80 x 50 px smaller: from %s to %s" %
          (frame["rect"], sized and sized["rect"]))
    # Closed by the caption's button.
    shown = child_frame(session.dump(pid), title)
    if shown and shown[2]:
        click_rect(session, shown[2]["rect"])
        try:
            session.wait_dump(pid, lambda d: not child_frame(d, title), 10, "the window goes on its close button",
                              lambda d: [f["title"] for f, _, _ in child_frames(d)])
            check(True, "the caption's close button closes the window")
        except ds.SessionError as error:
            check(False, str(error))
        session.screenshot("closed.png")
    run.wait()


# The parts of the main window at the size it opens at: the MDI client, the scope's frame, its
# axes' labels and its legend, the measurement control's buttons.
def mdi_client(dump):
    """The main window's MDI client: the window that holds the child frames, or None."""
    for node in ds.find(dump, lambda n: n.get("visible") and n.get("class") == "CWnd"):
        if any(c.get("class") == "CStandaloneFrameWnd" for c in node.get("children", [])):
            return node
    return None


def scope_labels(frame):
    """The scope's visible axis labels (texts and places) in its frame."""
    return [n for n in ds.find(frame, lambda n: n.get("class") == "CStatic" and n.get("visible") and
                               n.get("text", "").strip())]


def legend_of(frame):
    """The scope's shown legend, or None."""
    found = ds.find(frame, lambda n: n.get("title") == "Legende" and n.get("visible"))
    return found[0] if found else None


def ink_box(picture, box, test):
    """The bounding box (left, top, right, bottom) of the pixels of the box that pass test, or None."""
    part = picture.crop(box).convert("RGB")
    xs, ys = [], []
    pixels = part.load()
    for y in range(part.height):
        for x in range(part.width):
            if test(pixels[x, y]):
                xs.append(x)
                ys.append(y)
    if not xs:
        return None
    return box[0] + min(xs), box[1] + min(ys), box[0] + max(xs), box[1] + max(ys)


def dark(colour):
    return max(colour) < 90


# The gap the measurement control's buttons leave around their image and caption.
BUTTON_GAP = 3


def check_opening_layout(check, args, session, shots, work, german=False):
    # Held open after the run: on a slow machine the run may end before the window is judged.
    run = DesktopRun(session, args.sonvara, work, start_german_sea if german else None, hold=True)
    try:
        judge_opening_layout(check, session, run, german)
    finally:
        run.release()


def judge_opening_layout(check, session, run, german):
    window = run.main_window()
    pid = shown_of(session, window)
    name = "%dx%d" % (session.width, session.height)

    def parts(d):
        client = mdi_client(d)
        scope = child_frame(d, "Order spectrum")
        control = panes_of(d)[2]
        legend = scope and legend_of(scope[0])
        # The legend lists both curves once the run's first data named them.
        return client and scope and control and legend and legend["rect"][3] >= 2 * 14 + 4 and \
            len(scope_labels(scope[0])) > 10 and (client, scope[0], control, legend)
    try:
        client, frame, control, legend = session.wait_dump(
            pid, parts, 90, "the scope's window with its axes and both curves in its legend, and the measurement control",
            lambda d: [(f["title"], f["rect"]) for f, _, _ in child_frames(d)])
    except ds.SessionError as error:
        session.screenshot("not-shown.png")
        check(False, str(error))
        return
    settled(session, window)
    time.sleep(1)
    dump = session.dump(pid)
    client, frame, control, legend = parts(dump) or (client, frame, control, legend)
    picture = session.screenshot("opened-%s.png" % name)
    print("%s: the main window at %s, its client area at %s, the scope's window at %s" %
          (name, session.geometry(window), client["rect"], frame["rect"]))
    check(ds.inside(frame["rect"], client["rect"]),
          "%s: the scope's window %s lies within the main window's client area %s" % (name, frame["rect"], client["rect"]))
    labels = scope_labels(frame)
    hidden = [l["text"] for l in labels if not ds.inside(l["rect"], client["rect"])]
    check(not hidden, "%s: every label of the scope's axes shows in the client area (hidden: %s)" % (name, hidden))
    x_labels = [l["text"].strip() for l in labels if l["text"].strip() in ("0", "9")]
    check("0" in x_labels and "9" in x_labels, "%s: the x axis's labels 0 and 9 show (%s)" % (name, x_labels))
    check(ds.inside(legend["rect"], client["rect"]),
          "%s: the legend %s shows in the client area %s" % (name, legend["rect"], client["rect"]))
    # The legend's names whole: their letters end before the legend's right edge.
    x, y, w, h = legend["rect"]
    letters = ink_box(picture, (x + 2, y + 2, x + w - 1, y + h - 2), lambda c: max(c) > 150 and ds.coloured(c))
    check(letters is not None and letters[2] <= x + w - 4,
          "%s: the legend's names end inside it (letters to x %s, its right edge at %d)" %
          (name, letters and letters[2], x + w))
    # The measurement control's captions whole: their letters inside each button's gap.
    buttons = [n for n in ds.find(control, lambda n: n.get("class") == "CMFCButton") if n.get("visible")]
    captions = [b.get("text", "") for b in buttons]
    print("%s: the measurement control's buttons: %s" % (name, captions))
    check(len(buttons) == 9 and all(captions), "%s: nine buttons with captions" % name)
    for key in (GERMAN_KEYS if german else ["(F5)", "(F3)", "(F6)", "(F4)", "(space)", "(F2)", "(F8)", "(F9)"]):
        check(any(key.lower() in c.lower() for c in captions), "%s: a button names its key %s" % (name, key))
    cut = []
    for button in buttons:
        bx, by, bw, bh = button["rect"]
        # Below the 32-pixel image, or beside it: the caption's letters.
        inner = (bx + BUTTON_GAP, by + BUTTON_GAP, bx + bw - BUTTON_GAP, by + bh - BUTTON_GAP)
        text = ink_box(picture, inner, dark)
        if text is None or text[0] <= inner[0] or text[2] >= inner[2] - 1 or text[3] >= inner[3] - 1:
            cut.append((button.get("text"), button["rect"], text))
    check(not cut, "%s: every caption's letters lie inside its button, none cut at an edge (cut: %s)" % (name, cut))
    # Tiled across the client area, the legend takes the room its names need.
    if choose_menu_item(check, session, window, ("Window", "Fenster"), ("Tile", "Nebeneinander")):
        try:
            tiled = session.wait_dump(pid, lambda d: (parts(d) or mdi_client(d)) and child_frame(d, "Order spectrum") and
                                      child_frame(d, "Order spectrum")[0]["rect"][2] >= mdi_client(d)["rect"][2] - 2 and
                                      legend_of(child_frame(d, "Order spectrum")[0]), 20,
                                      "the scope's window tiled across the client area")
        except ds.SessionError as error:
            tiled = None
            check(False, str(error))
        if tiled:
            time.sleep(1)
            tiled = legend_of(child_frame(session.dump(pid), "Order spectrum")[0])
            shot = session.screenshot("tiled-%s.png" % name)
            x, y, w, h = tiled["rect"]
            letters = ink_box(shot, (x + 2, y + 2, x + w - 1, y + h - 2), lambda c: max(c) > 150 and ds.coloured(c))
            check(w > 60, "%s: tiled, the legend is wider than the layout's 55 px for its names (%d px)" % (name, w))
            check(letters is not None and letters[2] <= x + w - 4,
                  "%s: tiled, the legend's names end inside it (letters to x %s, its right edge at %d)" %
                  (name, letters and letters[2], x + w))
    read = " ".join(ocr(picture.crop(tuple(control["rect"][:2]) + (control["rect"][0] + control["rect"][2],
                                                                    control["rect"][1] + control["rect"][3])),
                        "deu" if german else "eng").split())
    print("%s: the text recognition reads in the measurement control: %s" % (name, read))


def check_cascade(check, args, session, shots, work):
    run = DesktopRun(session, args.sonvara, work)
    window = run.main_window()
    pid = shown_of(session, window)
    name = "%dx%d" % (session.width, session.height)
    try:
        session.wait_dump(pid, lambda d: child_frame(d, "Order spectrum"), 60, "the scope's window")
    except ds.SessionError as error:
        check(False, str(error))
        return
    settled(session, window)
    # A second child: the control values' instrument view, from the module tree's context menu.
    values = tree_child(check, session, pid, "Acquisition", "Control values")
    if values is None:
        return
    session.click_screen(*values, button=3)
    try:
        entry = open_popup(session, pid, ("View",))
    except ds.SessionError as error:
        check(False, str(error))
        return
    click_rect(session, entry["rect"])

    def frames(d):
        client = mdi_client(d)
        shown = [c for c in (client or {}).get("children", []) if c.get("class") == "CStandaloneFrameWnd" and
                 c.get("visible")]
        return client and len(shown) >= 2 and (client, shown)
    try:
        session.wait_dump(pid, frames, 20, "two child windows in the client area")
    except ds.SessionError as error:
        check(False, str(error))
        return
    time.sleep(1)
    # Window > Cascade.
    if not choose_menu_item(check, session, window, ("Window",), ("Cascade",)):
        return
    time.sleep(1.5)
    dump = session.dump(pid)
    client, shown = frames(dump)
    picture = session.screenshot("cascaded-%s.png" % name)
    print("%s: cascaded: %s" % (name, [(f["title"], f["rect"]) for f in shown]))
    for frame in shown:
        check(ds.inside(frame["rect"], client["rect"]),
              "%s: \"%s\" at %s within the client area %s" % (name, frame["title"], frame["rect"], client["rect"]))
    # Stacked in the client's order (the last on top): what lies below keeps its caption and
    # the start of its x axis in view.
    for lower, frame in enumerate(shown):
        above = shown[lower + 1:]
        caption = [c for c in child_frames(dump) if c[0]["handle"] == frame["handle"]]
        if caption:
            rect = caption[0][1]["rect"]
            over = [a["title"] for a in above if overlap(a["rect"], rect)]
            check(not over, "%s: the caption of \"%s\" stays in view (covered by %s)" % (name, frame["title"], over))
        for label in [l for l in scope_labels(frame) if l["text"].strip() == "0"][:1]:
            lx, _, lw, _ = label["rect"]
            seen = min([lw] + [max(0, a["rect"][0] - lx) for a in above if overlap(a["rect"], label["rect"])])
            check(seen >= 12, "%s: the x axis of \"%s\" starts in view: %d px of its label 0 at %s" %
                  (name, frame["title"], seen, label["rect"]))
    # The newer window is the active one, above: the scope's caption in the inactive colour.
    scope = child_frame(dump, "Order spectrum")
    if not check(scope is not None, "%s: the scope's caption after the cascade" % name):
        return
    cx, cy, cw, chh = scope[1]["rect"]
    caption_box = (cx, cy, cx + cw // 2, cy + chh)
    inactive = ds.count_near(picture, INACTIVE_CAPTION, 8, caption_box)
    check(inactive > cw * chh // 4, "%s: the inactive scope's caption in the inactive colour (%d px)" % (name, inactive))
    # Chosen by its caption: the active colour.
    session.click_screen(cx + cw // 3, cy + chh // 2)
    time.sleep(1)
    picture = session.screenshot("scope-active-%s.png" % name)
    active = ds.count_near(picture, CAPTION, 8, caption_box)
    check(active > cw * chh // 4, "%s: the active scope's caption in the active colour (%d px)" % (name, active))
    inactive = ds.count_near(picture, INACTIVE_CAPTION, 8, caption_box)
    check(inactive < cw * chh // 10, "%s: and no more in the inactive one (%d px)" % (name, inactive))


def overlap(a, b):
    """Whether two rectangles [x, y, width, height] share a pixel."""
    return a[0] < b[0] + b[2] and b[0] < a[0] + a[2] and a[1] < b[1] + b[3] and b[1] < a[1] + a[3]


# The caption of an inactive child frame (the window layer's COLOR_INACTIVECAPTION).
INACTIVE_CAPTION = (191, 205, 219)


def verdicts_as_expected(check, run, work):
    """summary.py on the run's record against testrun/expected.txt."""
    record = run.wait()
    if not check(record is not None, "the test run ended (%s)" % (run.error or "its record written")):
        return
    with open(work + ".json", "w") as out:
        json.dump(record, out)
    result = subprocess.run(["/usr/bin/python3", os.path.join(TESTRUN, "summary.py"), work, work + ".json",
                             os.path.join(TESTRUN, "expected.txt")], capture_output=True, text=True)
    print(result.stdout)
    check(result.returncode == 0, "the verdicts and archives of the desktop run are the expected ones")


def heights(picture, plot, colour):
    """The heights above the plot's bottom (pixels) of the rows in the plot where the colour is,
    with their pixel counts: {height: count}."""
    left, top, right, bottom = plot
    found = {}
    part = picture.crop(plot).load()
    for y in range(bottom - top):
        count = sum(1 for x in range(right - left) if part[x, y] == colour)
        if count:
            found[bottom - top - 1 - y] = count
    return found


def curve_and_limit(picture, plot):
    """The spectrum's peak and the limit's top and flat part as shares of the plot's height, or
    None for what is not drawn: (peak, limit top, limit flat part)."""
    height = plot[3] - plot[1]
    curve = heights(picture, plot, CURVE)
    limit = heights(picture, plot, LIMIT)
    peak = max(curve) / height if curve else None
    if not limit:
        return peak, None, None
    # The flat part is the row most of the limit's pixels lie on.
    flat = max(limit, key=lambda h: limit[h])
    return peak, max(limit) / height, flat / height


def watch_scope(check, session, run, window, shots, prefix="run"):
    """Screenshots of the main window while the run plays; checks that the scope's plot is drawn
    with grid, the order spectrum instrument's curve and its limit, that its legend names both
    in their colours and that the plot changes between screenshots."""
    seen_curve = seen_limit = legend_curve = legend_limit = 0
    plots, scales = [], []
    index = 0
    while run.running() and index < 200:
        time.sleep(0.7)
        if session.windows(PLAYER):
            run.hide_player()
        try:
            picture = session.grab(window)
        except ds.SessionError:
            break
        box = plot_box(picture)
        if box is None:
            continue
        plots.append(picture.crop(box))
        curve = ds.count_near(picture, CURVE, 0, box)
        limit = ds.count_near(picture, LIMIT, 0, box)
        if curve and not seen_curve or limit and not seen_limit or index % 5 == 0:
            picture.save(os.path.join(shots, "%s-%02d.png" % (prefix, index)))
            print("screenshot: " + os.path.join(shots, "%s-%02d.png" % (prefix, index)))
        seen_curve += curve > 20
        seen_limit += limit > 20
        if curve > 20 and limit > 20:
            scales.append((index,) + curve_and_limit(picture, scope_split(picture, box)[0]))
        # The scope's legend names each curve in its colour.
        _, legend = scope_split(picture, box)
        if legend is not None:
            legend_curve += ds.count_near(picture, CURVE, 60, legend) > 5
            legend_limit += ds.count_near(picture, LIMIT, 60, legend) > 5
        index += 1
    check(plots, "the limit scope's plot area appears in the main window")
    if plots:
        check(ds.count_near(plots[0], GRID, 0) > 200, "the plot area has its grid drawn")
        changed = sum(ds.difference(a, b) > 50 for a, b in zip(plots, plots[1:]))
        check(changed >= 2, "the plot changes while the run plays (%d of %d screenshots changed)" %
              (changed, len(plots) - 1))
    check(seen_curve >= 2, "the spectrum curve's colour in the plot (%d screenshots)" % seen_curve)
    # The limit scope shows a type's limit while its object is inserted.
    check(seen_limit >= 1, "the limit curve's colour in the plot (%d screenshots)" % seen_limit)
    check(legend_curve >= 1 and legend_limit >= 1, "the scope's legend names the spectrum and its limit in their "
          "colours (%d, %d screenshots)" % (legend_curve, legend_limit))
    # Read as a person reads it: the spectrum's peak (about 0.5) well up in the plot; the
    # limit's part around order 4 (0.6 or 0.4) two or three times as high as its flat part (0.2),
    # inside the plot, not on its top edge.
    for index, peak, top, flat in scales:
        print("%s-%02d: the spectrum's peak at %.2f of the plot's height, the limit at %.2f and %.2f" %
              (prefix, index, peak, top, flat))
    readable = [s for s in scales if s[1] > 1 / 3]
    check(readable, "the spectrum's peak above a third of the plot's height (%d of %d screenshots)" %
          (len(readable), len(scales)))
    shaped = [s for s in scales if 0 < s[3] and s[2] < 0.97 and
              min(abs(s[2] / s[3] - 2), abs(s[2] / s[3] - 3)) < 0.3]
    check(shaped, "the limit inside the plot at its heights, its part around order 4 two or three times its "
          "flat part (%d of %d screenshots)" % (len(shaped), len(scales)))


def place(session, window, size=WORK_SIZE):
    session.move(window, 0, 0)
    session.resize(window, *size)
    session.activate(window)
    settled(session, window)


def check_testrun(check, args, session, shots, work):
    run = DesktopRun(session, args.sonvara, work)
    window = run.main_window()
    place(session, window)
    watch_scope(check, session, run, window, shots)
    verdicts_as_expected(check, run, work)


# The test reports in the test-results pane: serial and verdict, as the pane's lines end.
REPORTS = (("SN0001", "Test O.K."), ("SN0002", "n.OK"), ("SN0001", "Test O.K."))


RESULTS_FIRST_LINE = "Test results and evaluation reports."


def results_list(dump):
    """The test-results pane's list: the list whose first line is the pane's, or None."""
    for node in ds.find(dump, lambda n: n.get("class") == "CListBox"):
        lines = ds.row_texts(node)
        if lines and lines[0] == RESULTS_FIRST_LINE:
            return node
    return None


def open_results_tab(check, session, pid):
    """The output pane's tab "Test results" chosen by a click; its list once it shows, or None."""
    bar, index = tab_of(session.dump(pid), lambda text: text == "Test results")
    if not check(bar is not None, "the output pane's tab \"Test results\""):
        return None
    click_rect(session, bar["tabs"][index]["rect"])
    try:
        return session.wait_dump(pid, lambda d: (results_list(d) or {}).get("visible") and results_list(d), 20,
                                 "the test-results pane shows after a click on its tab",
                                 lambda d: tab_of(d, lambda text: text == "Test results")[0])
    except ds.SessionError as error:
        check(False, str(error))
        return None


# A report's first line: its time, the bench, the type, the serial and the verdict.
REPORT_LINE = re.compile(r"^\S+\.(\d\d:\d\d:\d\d) .*\b(SN\d{4}) >> (.+?)\s*$")


def reports_read(lines):
    """The reports of REPORTS that the lines hold, in their order, as far as they go."""
    count = 0
    for line in lines:
        report = REPORT_LINE.match(line)
        if report and count < len(REPORTS) and report.group(2, 3) == REPORTS[count]:
            count += 1
    return count


def check_results(check, args, session, shots, work):
    run = DesktopRun(session, args.sonvara, work, hold=True)
    window = run.main_window()
    place(session, window)
    pid = shown_of(session, window)
    if open_results_tab(check, session, pid) is None:
        run.release()
        run.wait()
        return
    # The pane's lines, from the program, until it shows every report, while the run plays and
    # after it (the program stays up until then, a minute at most).
    lines, shown, deadline = [], 0, None
    while shown < len(REPORTS):
        if run.done.is_set():
            deadline = deadline or time.monotonic() + 60
            if time.monotonic() > deadline or not run.running():
                break
        try:
            pane = results_list(session.dump(pid))
        except ds.SessionError:
            break
        lines = ds.row_texts(pane) if pane and pane.get("visible") else []
        shown = max(shown, reports_read(lines))
        time.sleep(0.3)
    session.screenshot("results.png", window)
    run.release()
    print("the test-results pane showed last:\n  " + "\n  ".join(lines))
    check(shown == len(REPORTS), "the test-results pane shows each object's report with its verdict in order: "
          "SN0001 O.K., SN0002 n.OK, SN0001 O.K. (%d of %d shown)" % (shown, len(REPORTS)))
    verdicts_as_expected(check, run, work)


def last_shown(pane):
    """The index of the pane's lowest line that shows whole inside the list, or -1."""
    view = pane.get("viewport")
    shown = [i for i, row in enumerate(ds.rows(pane)) if row.get("rect") and view and
             row["rect"][1] >= view[1] and row["rect"][1] + row["rect"][3] <= view[1] + view[3]]
    return shown[-1] if shown else -1


def report_end(lines):
    """How the lines end when a report is their last: "<time> Test O.K." for a verdict with its
    line of dashes below, "n.OK" for the line of a value too high; None otherwise."""
    if len(lines) >= 2 and set(lines[-1]) == {"-"}:
        report = REPORT_LINE.match(lines[-2])
        if report and report.group(3) == "Test O.K.":
            return report.group(1) + " " + report.group(3)
    if lines and "too high" in lines[-1]:
        return "n.OK"
    return None


def check_results_newest(check, args, session, shots, work):
    run = DesktopRun(session, args.sonvara, work, hold=True)
    window = run.main_window()
    place(session, window)
    pid = shown_of(session, window)
    # The pane keeps its first size, a few lines high, and nobody scrolls it.
    if open_results_tab(check, session, pid) is None:
        run.release()
        run.wait()
        return
    # Each report comes as one text and ends with a line of dashes below its verdict, SN0002's with
    # the line of its value too high: after each the pane's lowest line in view is its newest,
    # the report's last. The reports' ends in the order the pane showed them.
    ends, bottoms, index, lines = [], [], 0, []
    deadline = None
    while True:
        if run.done.is_set():
            deadline = deadline or time.monotonic() + 20
            if time.monotonic() > deadline or not run.running():
                break
        try:
            pane = results_list(session.dump(pid))
        except ds.SessionError:
            break
        index += 1
        if index % 10 == 0:
            session.screenshot("newest-%02d.png" % index, window)
        time.sleep(0.3)
        lines = ds.row_texts(pane) if pane else []
        end = report_end(lines)
        if end is None:
            continue
        if not ends or ends[-1] != end:
            ends.append(end)
        # The pane may show its newest line a moment after it has it (the next report's, by then):
        # it has two seconds.
        def seen(d):
            pane = results_list(d) or {}
            bottom = last_shown(pane)
            shown = ds.row_texts(pane)
            return "line %d of %d (\"%s\"; the list's inside at %s, its last lines at %s)" % (
                bottom + 1, len(shown), shown[bottom] if bottom >= 0 else "", pane.get("viewport"),
                [r.get("rect") for r in ds.rows(pane)[-3:]])
        try:
            session.wait_dump(pid, lambda d: last_shown(results_list(d) or {}) == len(ds.rows(results_list(d) or {})) - 1,
                              2, "", seen)
            bottoms.append((index, True, end))
        except ds.SessionError as error:
            bottoms.append((index, False, str(error)))
    session.screenshot("newest-last.png", window)
    run.release()
    print("the reports' ends the pane showed, in order: %s" % ends)
    check([e.split()[-1] for e in ends] == ["O.K.", "n.OK", "O.K."] and ends[0] != ends[-1],
          "the test-results pane showed each report's end as it came, without scrolling by hand: SN0001's "
          "O.K., SN0002's value too high, SN0001's O.K. again")
    wrong = [(at, what) for at, ok, what in bottoms if not ok]
    for at, what in wrong[:5]:
        print("look %d: the pane did not show its newest line within two seconds%s" % (at, what))
    check(bottoms and not wrong, "after each report the pane's lowest line in view is its last "
          "(%d of %d looks do not show it)" % (len(wrong), len(bottoms)))
    check(bottoms and bottoms[-1][1] and report_end(lines) and "SN0001" in lines[-2],
          "after the run the pane's lowest lines in view are the last report's verdict (SN0001 O.K.) and its "
          "dashes (%s)" % (lines[-2:],))
    verdicts_as_expected(check, run, work)


def panes_of(dump):
    """The main window's module tree pane, its scope's view and its measurement control pane (None
    for one not shown)."""
    tree = of_class(dump, "CModuleTreePane")
    scope = of_class(dump, "CnScopeView")
    control = [n for n in of_class(dump, "CDockablePane") if ds.find(n, lambda c: c.get("class") == "CMFCButton")]
    return (tree or [None])[0], (scope or [None])[0], (control or [None])[0]


def check_size(check, args, session, shots, work):
    run = DesktopRun(session, args.sonvara, work)
    window = run.main_window()
    pid = shown_of(session, window)
    try:
        tree, scope, control = session.wait_dump(pid, lambda d: all(panes_of(d)) and panes_of(d), 30,
                                                 "the module tree, the scope and the measurement control show",
                                                 lambda d: [p and p["rect"] for p in panes_of(d)])
    except ds.SessionError as error:
        check(False, str(error))
        run.wait()
        return
    _, _, width, height = settled(session, window)
    picture = session.screenshot("opened.png", window)
    # The preference's 1024 x 768 is the frame's; the client area lies within it.
    check(940 <= width <= 1024 and 690 <= height <= 768,
          "the main window opens at the preference's 1024 x 768 (its client area %d x %d)" % (width, height))
    check(plot_box(picture) is not None, "the scope's plot drawn in the main window's centre")
    print("the module tree at %s, the scope at %s, the measurement control at %s" %
          (tree["rect"], scope["rect"], control["rect"]))
    check(tree["rect"][0] + tree["rect"][2] <= scope["rect"][0], "the module tree lies left of the centre's scope")
    check(control["rect"][1] >= scope["rect"][1] + scope["rect"][3], "the measurement control pane lies below the scope")
    run.wait()


def check_drag(check, args, session, shots, work):
    run = DesktopRun(session, args.sonvara, work)
    window = run.main_window()
    place(session, window)
    pid = shown_of(session, window)
    try:
        tree, _, _ = session.wait_dump(pid, lambda d: all(panes_of(d)) and panes_of(d), 30,
                                       "the module tree and the scope show", lambda d: panes_of(d))
    except ds.SessionError as error:
        check(False, str(error))
        run.wait()
        return
    before = session.screenshot("before-drag.png", window)
    box = plot_box(before)
    check(box is not None, "the scope's plot drawn before the drag")
    # The pane's edge: the splitter bar right of it, a window of its own.
    x, y, width, height = tree["rect"]
    bars = [n for n in ds.find(session.dump(pid), lambda n: n.get("visible") and n.get("class") == "CWnd" and
                                                                  n["rect"][2] <= 8 and abs(n["rect"][0] - (x + width)) <= 8)]
    if not check(bars, "the tree pane's edge right of it (the pane at %s)" % tree["rect"]):
        run.wait()
        return
    left, top, _, _ = session.geometry(window)
    grab = ds.centre(bars[0]["rect"])
    start = (grab[0] - left, y + height // 3 - top)
    session.drag(window, start, (start[0] + 200, start[1]))
    try:
        wider = session.wait_dump(pid, lambda d: panes_of(d)[0] and panes_of(d)[0]["rect"][2] >= width + 150 and
                                  panes_of(d)[0], 10, "the tree pane gets wider by the drag",
                                  lambda d: panes_of(d)[0] and panes_of(d)[0]["rect"])
    except ds.SessionError as error:
        wider = None
        print(error)
    after = session.screenshot("after-drag.png", window)
    check(wider, "the tree pane got wider by the drag: %s, before %d px wide" % (wider and wider["rect"], width))
    moved = plot_box(after)
    check(box is not None and moved is not None and moved[0] >= box[0] + 150,
          "the centre's scope moved right with the pane's edge: its plot starts at x %s, before at %s" %
          (moved and moved[0], box and box[0]))
    run.wait()


def start_german_sea(folder):
    """The desktop project's display language German."""
    with open(os.path.join(folder, "TestRunDesktop.sea"), "a", encoding="utf-8") as out:
        out.write("UserInterfaceLanguageId: 0407\n")


def start_german(session, sonvara, work):
    """The desktop run with the display language German (UserInterfaceLanguageId 0407) and its main
    window, placed."""
    run = DesktopRun(session, sonvara, work, start_german_sea)
    window = run.main_window()
    place(session, window)
    return run, window


def main_window_node(session, pid, window):
    title = re.escape(session.title(window))
    return session.wait_dump(pid, lambda d: top_window(d, title), 30, "the main window in the program's dump")


def check_german(check, args, session, shots, work):
    run, window = start_german(session, args.sonvara, work)
    pid = shown_of(session, window)
    try:
        shown = session.wait_dump(pid, lambda d: panes_of(d)[2] and top_window(d, re.escape(session.title(window))),
                                  30, "the measurement control shows")
    except ds.SessionError as error:
        shown = {}
        check(False, str(error))
    session.screenshot("german.png", window)
    watch_scope(check, session, run, window, shots, "german")
    text = "\n".join(ds.texts(shown))
    print("the main window shows: " + " | ".join(ds.texts(shown)[:60]))
    check("Prüfschritt" in text, "German texts in the main window (\"Prüfschritt\")")
    check("Test Run" not in text and "Test run" not in text,
          "no English texts of the measurement control (\"Test Run\")")
    # The log is German, which summary.py does not read: the run's end and its archives.
    record = run.wait()
    if check(record is not None, "the test run ended (%s)" % (run.error or "its record written")):
        check(record["exit"] == 0, "exit code 0 (%s)" % record["exit"])
        check(record["archives"] == ["Archive SN0001.mzq", "Archive SN0002.mzq"],
              "both archives written (%s)" % ", ".join(record["archives"]))


# The main window's German menus: their titles in the menu bar, texts of items each shows whatever
# the run's state and the English texts of the same items, which none may show (lower case).
GERMAN_MENUS = [("Datei", ["standardeinstellungen", "projektverzeichnis", "logbuch", "beenden"],
                 ["standard settings", "project folder", "log file", "quit"]),
                ("Projekt", ["ablaufsteuerung", "parameter-datenbank", "benutzerrechte"],
                 ["test run control", "load parameter", "user rights", "switch project"]),
                ("Ansicht", ["symbolleisten", "anwendungsdarstellung", "anzeigesprache"],
                 ["tool windows", "skinning", "display language"])]


# The measurement control's German captions: the key each button names.
GERMAN_KEYS = ["(F5)", "(F3)", "(F6)", "(F4)", "(Leertaste)", "(F2)", "(F8)", "(F9)"]


def german_panes(check, session, pid, window, name, first_line):
    """The measurement control pane's keys and, with `first_line`, the first line of the output
    pane's tab "Prüfläufe" (its tab is opened first: the first report scrolls the line away)."""
    dump = session.dump(pid)
    if first_line:
        bar, index = tab_of(dump, lambda text: text == "Prüfläufe")
        if check(bar is not None, "%s: the output pane's tab \"Prüfläufe\"" % name):
            click_rect(session, bar["tabs"][index]["rect"])

            def first(d):
                """The first line of the tab's list once the tab is the chosen one."""
                for tabs in ds.find(d, lambda n: n.get("class") == "CTabCtrl" and n.get("visible")):
                    bars = ds.find(tabs, lambda n: n.get("widget") == "QTabBar")
                    if bars and any(t["text"] == "Prüfläufe" for t in bars[0]["tabs"]):
                        if bars[0]["current"] != index:
                            return None
                        lists = [n for n in ds.find(tabs, lambda n: n.get("class") == "CListBox") if n["visible"]]
                        return lists and (ds.row_texts(lists[0]) or [""])[0]
                return None
            try:
                line = session.wait_dump(pid, first, 20, "the tab \"Prüfläufe\" shows", first)
            except ds.SessionError as error:
                line = str(error)
            session.screenshot(name + "-tab.png", window)
            print("%s: the tab's first line: %s" % (name, line))
            check(line == "Protokoll der Prüfläufe und Ergebnisse.",
                  "%s: the tab \"Prüfläufe\" starts with its German line (\"Protokoll der Prüfläufe und "
                  "Ergebnisse.\")" % name)
    picture = session.screenshot(name + ".png", window)
    control = panes_of(dump)[2]
    if not check(control is not None, "%s: the measurement control pane" % name):
        return
    buttons = [n for n in ds.find(control, lambda n: n.get("class") == "CMFCButton") if n.get("visible")]
    captions = [b.get("text", "") for b in buttons]
    print("%s: the measurement control's buttons: %s" % (name, captions))
    for key in GERMAN_KEYS:
        check(any(key.lower() in c.lower() for c in captions),
              "%s: a button of the measurement control names its key %s" % (name, key.upper()))
    # A second look, which tells but does not judge: the keys the text recognition reads.
    left, top, _, _ = session.geometry(window)
    x, y, w, h = control["rect"]
    read = " ".join(ocr(picture.crop((x - left, y - top, x - left + w, y - top + h)), "deu").split())
    print("%s: the text recognition reads the keys %s in the pane (%s)" %
          (name, [k for k in GERMAN_KEYS if k.lower() in read], read))


def check_german_panes(check, args, session, shots, work):
    run = DesktopRun(session, args.sonvara, work, start_german_sea)
    window = run.main_window()
    pid = shown_of(session, window)
    # At the size the program opens at, then at the size of the other checks.
    try:
        session.wait_dump(pid, lambda d: panes_of(d)[2], 30, "the measurement control shows")
    except ds.SessionError as error:
        check(False, str(error))
    settled(session, window)
    german_panes(check, session, pid, window, "opened", True)
    place(session, window)
    settled(session, window)
    german_panes(check, session, pid, window, "placed", False)
    run.wait()


def check_german_menus(check, args, session, shots, work):
    run, window = start_german(session, args.sonvara, work)
    title = session.title(window)
    check(title == "Sonvara Test-run bench", "the main window's title (\"%s\")" % title)
    pid = shown_of(session, window)
    session.activate(window)
    main = main_window_node(session, pid, window)
    bar = [a.get("text") for b in ds.find(main, is_menu_bar) for a in b.get("actions", [])]
    print("the menu bar: %s" % bar)
    for title, shown, english in GERMAN_MENUS:
        entry = menu_bar_entry(main, (title,))
        if not check(entry, "the menu bar's \"%s\"" % title):
            continue
        click_rect(session, entry["rect"])
        try:
            menu = session.wait_dump(pid, lambda d: [m for m in popups(d) if m.get("title") == title], 20,
                                     "the menu \"%s\" opens" % title, lambda d: [m.get("title") for m in popups(d)])[0]
        except ds.SessionError as error:
            check(False, str(error))
            continue
        session.screenshot("menu-%s.png" % title.lower())
        items = [a.get("text", "") for a in menu.get("actions", []) if not a.get("separator")]
        text = "\n".join(items).lower()
        print("the menu \"%s\": %s" % (title, items))
        for word in shown:
            check(word in text, "the menu \"%s\" shows \"%s\"" % (title, word))
        for word in english:
            check(word not in text, "the menu \"%s\" has no \"%s\"" % (title, word))
        session.key("Escape")
        session.wait_dump(pid, lambda d: not popups(d), 10, "the menu \"%s\" closes" % title)
    run.wait()


ARCHIVE_DIALOG = "Archive auswerten|Evaluate archives"


def demo_archives(check, sonvara, work):
    record = run_testrun.run(sonvara, os.path.join(TESTRUN, "project"), work, LIMIT_SECONDS)
    archives = [os.path.join(work, a) for a in record["archives"]]
    check(len(archives) == 2, "the headless test run wrote its two archives (%s)" % ", ".join(record["archives"]))
    return archives


def start_viewer(session, viewer, work, archives, language=None):
    """The viewer on a copy of the demo's viewer project (in the display language `language`,
    a hexadecimal language id, when given) with the archives."""
    project = os.path.join(work, "viewer-project")
    shutil.copytree(os.path.join(SRC, "presentation", "demo"), project)
    if language:
        with open(os.path.join(project, "Application.sea"), "a", encoding="utf-8") as out:
            out.write("\nUserInterfaceLanguageId: %s\n" % language)
    home, registry = os.path.join(work, "home"), os.path.join(work, "registry")
    for folder in (home, registry):
        os.makedirs(folder, exist_ok=True)
    process = session.start([viewer, os.path.join(project, "Revoraraduzo.bse")] + archives,
                            env={"HOME": home, "SONVARA_REGISTRY_DIR": registry}, cwd=work)
    session.wait_window("^Archive Evaluation$", 60, process.pid)
    return process, None


def dialog_rows(dump):
    """The lines the archive dialog's lists show (their cells joined by tabs)."""
    dialog = top_window(dump, ARCHIVE_DIALOG)
    return [line for node in ds.nodes(dialog or {}) for line in ds.row_texts(node) if node.get("visible")]


def viewer_page(session, process):
    """Answers the boxes of the start with their default button and closes the archive dialog, as
    a user does (the archives it lists are taken from it first); the main window at a size with
    room for the page, its screenshot once the page's plot is drawn and the dialog's lines."""
    pid = process.pid
    session.screenshot("start.png")
    listed, closed, answered = [], False, 0
    end = time.monotonic() + 60
    while not closed and time.monotonic() < end:
        boxes = session.windows("^Revoraraduzo$", pid)
        dialogs = session.windows("^(%s)$" % ARCHIVE_DIALOG, pid)
        if not boxes and not dialogs:
            time.sleep(0.3)
            continue
        shown = (boxes or dialogs)[0]
        try:
            session.activate(shown)
            session.screenshot("dialog-%d.png" % answered, shown)
        except ds.SessionError:  # it closed meanwhile
            continue
        answered += 1
        if boxes:
            session.key("Return")
        else:
            listed += dialog_rows(session.dump(pid))
            # The archives are loaded: the dialog's Close (Escape) leaves them so.
            session.key("Escape")
            closed = True
        session.wait_for(lambda: shown not in session.windows(".", pid), 20, "the start's window stays open")
    if not closed:
        print("no archive dialog within a minute")
    window = session.wait_window("^Archive Evaluation$", 30, pid)
    place(session, window, (1200, 950))
    # The button right of the layout choice opens the layout pages; the window menu's second
    # entry tiles them over the main window.
    dump = session.dump(pid)
    choice = [n for n in ds.find(dump, lambda n: n.get("class") == "CComboBox" and n.get("id") == 1000)]
    button = [n for n in ds.find(dump, lambda n: n.get("class") == "CButton" and n.get("id") == 1001)]
    if choice and button:
        print("the layout chosen: \"%s\" (of %s)" % (choice[0].get("current"), choice[0].get("items")))
        click_rect(session, button[0]["rect"])
        session.wait_dump(pid, lambda d: of_class(d, "CLayoutView"), 30, "the layout page opens")
        main = top_window(session.dump(pid), "Archive Evaluation")
        entry = menu_bar_entry(main, ("Fenster", "Window"))
        if entry:
            click_rect(session, entry["rect"])
            menu = session.wait_dump(pid, lambda d: popups(d), 20, "the window menu opens")[0]
            entries = [a for a in menu["actions"] if not a.get("separator")]
            click_rect(session, entries[1]["rect"])
            session.wait_dump(pid, lambda d: not popups(d), 20, "the window menu closes")
    else:
        print("the layout choice or its button not found")
    try:
        session.wait_for(lambda: page_box(session.grab(window)), 30, "the page's plot drawn")
    except ds.SessionError as error:
        print(error)
    return session.screenshot("page.png", window), "\n".join(listed)


# The viewer's page: the plot's frame and grid, the colours of the spectra and of the limits
# (the demo project's "CurveColors" 2 and 3).
PAGE_FRAME = (128, 128, 128)


PAGE_GRID = (180, 180, 180)


# The viewer's demo project gives each test's spectrum the colour of its number (Application.sea:
# blue, green, magenta, orange), its limits red.
PAGE_SPECTRA = ((0, 0, 255), (0, 160, 0), (255, 0, 255), (255, 128, 0))


def count_spectra(picture, box):
    return sum(ds.count_near(picture, colour, 0, box) for colour in PAGE_SPECTRA)


PAGE_LIMIT = (255, 0, 0)


# The limit of the test that has the focus: the demo's curve colour 6 (the highlighted limits').
PAGE_FOCUS_LIMIT = (128, 128, 128)


def page_box(picture):
    """The page's plot: the box of its frame's colour below the bars, when it has a plot's size."""
    box = mask_box(picture, PAGE_FRAME, (0, 60, picture.width, picture.height))
    return box if box is not None and box[2] - box[0] > 300 and box[3] - box[1] > 150 else None


def page_parts(check, picture):
    """The page's plot box and the legend's box below it (with the axis labels left out), or None."""
    box = page_box(picture)
    if not check(box is not None, "the page's plot drawn in the main window (%s)" %
                 (mask_box(picture, PAGE_FRAME, (0, 60, picture.width, picture.height)),)):
        return None, None
    return box, (box[0] - 10, box[3] + 25, box[2], min(picture.height, box[3] + 200))


def legend_read(session, window, legend, test, seconds=15):
    """What the text recognition reads in the page's legend, which the plot draws itself: the
    first read for which test holds within `seconds`, else the last one (each on a fresh
    screenshot: a read gone astray once does not fail a right legend)."""
    end = time.monotonic() + seconds
    while True:
        text = serials(ocr(session.grab(window).crop(legend)))
        if test(text) or time.monotonic() > end:
            return text


def layout_chosen(session, pid):
    choice = [n for n in ds.find(session.dump(pid), lambda n: n.get("class") == "CComboBox" and n.get("id") == 1000)]
    return choice[0].get("current") if choice else None


def check_viewer(check, args, session, shots, work):
    archives = demo_archives(check, args.sonvara, os.path.join(work, "testrun"))
    process, _ = start_viewer(session, args.viewer, work, archives)
    picture, listed = viewer_page(session, process)
    print("the archive dialog lists:\n  " + listed.replace("\n", "\n  "))
    check("SN000" in listed, "the archive dialog lists a test run's archive")
    chosen = layout_chosen(session, process.pid)
    check(chosen == "Order spectrum", "the layout \"Order spectrum\" chosen in the main window (\"%s\")" % chosen)
    plot, legend = page_parts(check, picture)
    if plot is None:
        return
    check(ds.count_near(picture, PAGE_GRID, 0, plot) > 1000, "the plot's grid drawn")
    check(count_spectra(picture, plot) > 200, "an order spectrum drawn in its test's colour")
    check(ds.count_near(picture, PAGE_LIMIT, 0, plot) > 200, "its limit curve drawn in its colour")
    # The plot draws its legend itself: only its pixels show it.
    window = session.wait_window("^Archive Evaluation$", 30, process.pid)
    text = legend_read(session, window, legend, lambda t: "sn000" in t)
    print("the legend reads: " + " ".join(text.split()))
    check("sn000" in text, "a test's serial in the legend")


def archive_dialog(session, pid):
    return session.wait_dump(pid, lambda d: top_window(d, ARCHIVE_DIALOG), 30, "the archive dialog shows")


def choose_tab(session, pid, names):
    """The archive dialog's tab with one of the names chosen by a click; True once it is the
    dialog's current tab."""
    bar, index = tab_of(archive_dialog(session, pid), lambda text: text in names)
    if bar is None:
        return False
    click_rect(session, bar["tabs"][index]["rect"])
    session.wait_dump(pid, lambda d: (tab_of(top_window(d, ARCHIVE_DIALOG) or {}, lambda t: t in names)[0] or {})
                      .get("current") == index, 20, "the tab %s becomes the dialog's page" % names[0])
    return True


def dialog_button(dump, test):
    return [n for n in ds.find(top_window(dump, ARCHIVE_DIALOG) or {}, lambda n: n.get("widget") == "QPushButton" and
                               n.get("visible") and test(n.get("text", "")))]


def add_archive(check, session, process, archive):
    """The archive added on the archive dialog's page as a user adds it: "Hinzufügen...", its
    path typed into the file dialog's name field, Return."""
    pid = process.pid
    dialog = session.wait_window("^(%s)$" % ARCHIVE_DIALOG, 30, pid)
    session.activate(dialog)
    # The button's word starts with a capital, the folder button's "hinzufügen..." does not.
    button = dialog_button(archive_dialog(session, pid), lambda t: t.startswith("Hinzuf"))
    if not button:
        # A loaded archive's refresh shows the list page: the archive page is chosen again.
        choose_tab(session, pid, ("Archive",))
        button = dialog_button(session.dump(pid), lambda t: t.startswith("Hinzuf"))
    session.screenshot("archive-page.png", dialog)
    if not check(button, "the archive page's \"Hinzufügen...\" button"):
        return
    before = set(session.windows(".", pid))
    click_rect(session, button[0]["rect"])
    chooser = session.wait_for(lambda: [w for w in session.windows(".", pid) if w not in before], 30,
                               "no file dialog opened by \"Hinzufügen...\"")[0]
    title = session.title(chooser)
    check(title in ("Archiv-Datei laden", "Load archive file"), "the file dialog to load an archive (\"%s\")" % title)
    session.activate(chooser)
    session.key("ctrl+a")
    session.type(archive)
    session.screenshot("file-dialog.png", chooser)
    session.key("Return")
    session.wait_for(lambda: chooser not in session.windows(".", pid), 30, "the file dialog stays open")


def visit_layouts_page(check, session, process):
    """The archive dialog's "Grafik" page (its layouts) visited and left for the archive page
    again: the dialog's buttons stay inside it."""
    pid = process.pid
    dialog = session.wait_window("^(%s)$" % ARCHIVE_DIALOG, 30, pid)
    session.activate(dialog)
    for index, tab in enumerate(("Grafik", "Archive")):
        if not check(choose_tab(session, pid, (tab,)), "the archive dialog's tab \"%s\"" % tab):
            return
        dump = session.dump(pid)
        session.screenshot("%d-%s-page.png" % (index, tab.lower()), dialog)
        shown = top_window(dump, ARCHIVE_DIALOG)
        buttons = dialog_button(dump, lambda t: t.startswith(("Schlie", "Close", "Übern", "Apply")))
        places = ["%s %s" % (b["text"], b["rect"]) for b in buttons]
        check(len(buttons) >= 2 and all(ds.inside(b["rect"], shown["rect"]) for b in buttons),
              "on the %s page the dialog's buttons Close and Apply lie inside it (%s in %s)" %
              (tab, ", ".join(places), shown["rect"]))


def list_headers(check, session, process):
    """The archive dialog's list page ("Liste"): the column headers of its measurement list
    whole, none cut short."""
    pid = process.pid
    dialog = session.wait_window("^(%s)$" % ARCHIVE_DIALOG, 30, pid)
    session.activate(dialog)
    if not check(choose_tab(session, pid, ("Liste",)), "the archive dialog's tab \"Liste\""):
        return
    session.screenshot("list-page.png", dialog)
    shown = top_window(session.dump(pid), ARCHIVE_DIALOG)
    lists = [n for n in ds.find(shown, lambda n: n.get("visible") and n.get("columns") and n.get("class"))]
    headers = lists[0]["columns"] if lists else []
    cut = [line for line in shown.get("cut", []) if lists and line.startswith("%d " % lists[0]["id"])]
    print("the list's headers: %s; cut: %s" % (headers, cut))
    check("Serial number" in headers and "Base type" in headers and not cut,
          "the list's column headers whole: \"Serial number\", \"Base type\" (%s; cut: %s)" % (headers, cut))


def check_viewer_all(check, args, session, shots, work):
    archives = demo_archives(check, args.sonvara, os.path.join(work, "testrun"))
    # The viewer takes the last archive its command line names; the other is added on its page.
    process, _ = start_viewer(session, args.viewer, work, archives[1:])
    # The start is over once the archive dialog shows; no box may come before it.
    session.wait_window("^(%s)$" % ARCHIVE_DIALOG, 60, process.pid)
    boxes = session.windows("^Revoraraduzo$", process.pid)
    check(not boxes, "no message box at start (%d)" % len(boxes))
    if len(archives) == 2:
        add_archive(check, session, process, archives[0])
    visit_layouts_page(check, session, process)
    list_headers(check, session, process)
    picture, listed = viewer_page(session, process)
    print("the archive dialog lists:\n  " + listed.replace("\n", "\n  "))
    check("SN0001" in listed and "SN0002" in listed, "the archive dialog lists both archives")
    plot, legend = page_parts(check, picture)
    if plot is None:
        return
    # The plot draws its legend itself: only its pixels show it.
    def legend_whole(text):
        times = re.findall(r"\d\d:\d\d:\d\d", text)
        return text.count("sn0001") >= 4 and text.count("sn0002") >= 2 and len(set(times)) >= 3 and \
            all(times.count(t) >= 2 for t in set(times))
    window = session.wait_window("^Archive Evaluation$", 30, process.pid)
    text = legend_read(session, window, legend, legend_whole)
    print("the legend reads: " + " ".join(text.split()))
    # Each test's spectrum and its limit are a legend line each.
    check(text.count("sn0001") >= 4 and text.count("sn0002") >= 2,
          "every test in the legend with its limit: SN0001 twice, SN0002 once (%d, %d lines)" %
          (text.count("sn0001"), text.count("sn0002")))
    check(count_spectra(picture, legend) > 20 and ds.count_near(picture, PAGE_LIMIT, 0, legend) > 20,
          "the legend tells spectra and limits apart by their colours")
    # The limits share one colour: each line names its test's time, a spectrum's and its limit's alike.
    times = re.findall(r"\d\d:\d\d:\d\d", text)
    check(len(set(times)) >= 3 and all(times.count(t) >= 2 for t in set(times)),
          "every test's spectrum and limit in the legend with the test's time (%s)" % ", ".join(times))


def maximised(session, window):
    """Whether the window manager shows the window maximised (_NET_WM_STATE)."""
    return b"_NET_WM_STATE_MAXIMIZED_VERT" in session._run(["xprop", "-id", str(window), "_NET_WM_STATE"])


def on_screen(session, window):
    """Whether the window with its frame (_NET_FRAME_EXTENTS) lies on the screen: its title
    bar's buttons and all its edges."""
    x, y, width, height = session.geometry(window)
    extents = session._run(["xprop", "-id", str(window), "_NET_FRAME_EXTENTS"]).decode()
    numbers = [int(n) for n in re.findall(r"\d+", extents.partition("=")[2])] or [0, 0, 0, 0]
    left, right, top, bottom = numbers[:4]
    return x - left >= 0 and y - top >= 0 and x + width + right <= session.width and \
        y + height + bottom <= session.height


# The place a user gives the window: moved there and sized so.
PLACE = (150, 120, 820, 580)


def check_places(check, session, start, closers, name):
    """The program started (start() -> (process, window)), its window moved, resized and quit;
    started and quit three times more, each time back at that place within a pixel; then
    maximised by a double click on its title bar and quit: started again, maximised, and back at
    the place when restored. `closers` are the ways to quit it (used in turn, each
    close(process, window))."""
    rounds, acted = [], {}

    def once(index, act=None):
        process, window = start()
        place = settled(session, window, steady=1.5)
        state = maximised(session, window)
        session.screenshot("start-%d.png" % index)
        if act:
            act(window)
        closers[index % len(closers)](process, window)
        try:
            process.wait(30)
        except subprocess.TimeoutExpired:
            check(False, "the %s ends when quit" % name)
            return None
        rounds.append((place, state))
        return place, state

    def move(window):
        session.move(window, PLACE[0], PLACE[1])
        session.resize(window, PLACE[2], PLACE[3])
        acted["placed"] = settled(session, window)
        session.screenshot("placed.png")

    def maximise(window):
        session.click(window, session.geometry(window)[2] // 2, -8, repeat=2)
        session.wait_for(lambda: maximised(session, window), 10, "the double click maximises the window")
        settled(session, window)
        session.screenshot("maximised.png")

    if once(0, move) is None:
        return
    wanted = acted["placed"]
    print("the %s placed at %s" % (name, wanted))
    for index in (1, 2, 3):
        got = once(index, maximise if index == 3 else None)
        if got is None:
            return
        print("start %d: at %s" % (index, got[0]))
        check(all(abs(a - b) <= 1 for a, b in zip(got[0], wanted)) and not got[1],
              "start %d: the %s comes back where and as large as it was quit: %s (placed %s)" %
              (index, name, got[0], wanted))

    def restore(window):
        if maximised(session, window):
            session.click(window, session.geometry(window)[2] // 2, -8, repeat=2)
            session.wait_for(lambda: not maximised(session, window), 10, "the double click restores the window")
        acted["restored"] = settled(session, window)
        session.screenshot("restored.png")

    got = once(4, restore)
    if got is None:
        return
    check(got[1], "the %s quit maximised comes back maximised" % name)
    restored = acted["restored"]
    check(all(abs(a - b) <= 1 for a, b in zip(restored, wanted)),
          "restored, it is back at its place: %s (placed %s)" % (restored, wanted))


def back_on_a_smaller_screen(check, session, start_in, name, shots):
    """The window moved so far right and down that a 1024 x 768 screen cannot hold it there and
    quit; started on such a screen (a window session of its own, the same settings), it lies on
    it with its title bar's buttons."""
    process, window = start_in(session)
    session.move(window, 480, 380)
    print("the %s quit at %s" % (name, settled(session, window)))
    session.activate(window)
    session.key("alt+F4")
    try:
        process.wait(30)
    except subprocess.TimeoutExpired:
        check(False, "the %s ends when quit" % name)
        return
    with ds.Session(1024, 768, shots) as small:
        process, window = start_in(small)
        small.screenshot("smaller-screen.png")
        place = small.geometry(window)
        check(on_screen(small, window), "started on a 1024 x 768 screen, the %s lies on it with its title bar's "
              "buttons: %s" % (name, place))
        small.activate(window)
        small.key("alt+F4")
        try:
            process.wait(30)
        except subprocess.TimeoutExpired:
            pass


def places_and_smaller_screen(check, session, shots, start_in, item, name):
    """check_places, quit by the File menu's `item` and the title bar's close in turn, then
    back_on_a_smaller_screen; start_in(session) starts the program on a session."""
    def by_menu(process, window):
        choose_menu_item(check, session, window, ("File",), (item,))

    check_places(check, session, lambda: start_in(session), (by_menu, alt_f4(session)), name)
    back_on_a_smaller_screen(check, session, start_in, name, shots)


def alt_f4(session):
    def close(process, window):
        session.activate(window)
        session.key("alt+F4")
    return close


def open_control_dialog(check, session, pid):
    """The viewer's control dialog opened by View > Control dialog; its node of the dump, or None."""
    window = session.wait_window("^Archive Evaluation$", 30, pid)
    if not choose_menu_item(check, session, window, ("Ansicht", "View"), ("Bedien-Dialog", "Control")):
        return None
    session.wait_window("^(%s)$" % ARCHIVE_DIALOG, 20, pid)
    return archive_dialog(session, pid)


def shown_lists(dialog):
    """The visible lists of the archive dialog's node (class, place and size)."""
    return [(n.get("class"), tuple(n["rect"])) for n in ds.nodes(dialog)
            if n.get("visible") and "List" in (n.get("class") or "") and n.get("rect")]


def check_control_dialog_again(check, session, pid, shots):
    """The control dialog opened and closed four times, its list page and archive page looked at
    each time: their lists are as large as at the first opening, and fill the dialog's width."""
    first = {}
    for index in range(4):
        if open_control_dialog(check, session, pid) is None:
            return
        dialog = session.wait_window("^(%s)$" % ARCHIVE_DIALOG, 20, pid)
        for tab in (("Liste", "List"), ("Archive",)):
            if not check(choose_tab(session, pid, tab), "the control dialog's tab \"%s\"" % tab[0]):
                return
            shown = archive_dialog(session, pid)
            session.screenshot("opened-%d-%s.png" % (index, tab[0].lower()), dialog)
            _, _, width, height = shown["rect"]
            lists = shown_lists(shown)
            print("opening %d, page %s: the dialog %d wide, its lists %s" % (index + 1, tab[0], width, lists))
            if not check(lists, "opening %d: the page %s shows its list" % (index + 1, tab[0])):
                return
            if index == 0:
                first[tab] = lists
                # The list page's list takes the page's width, the archive page's shares it with
                # a column of buttons: both take most of its height.
                widest, tallest = max(r[2] for _, r in lists), max(r[3] for _, r in lists)
                check(tallest >= height // 2 and (tab[0] != "Liste" or widest >= width * 3 // 4),
                      "the page %s's list takes its room: %d x %d of the dialog's %d x %d px" %
                      (tab[0], widest, tallest, width, height))
            else:
                check(lists == first[tab], "opening %d: the page %s's list as at the first opening: %s (first %s)" %
                      (index + 1, tab[0], lists, first[tab]))
        session.activate(dialog)
        session.key("Escape")
        session.wait_for(lambda: dialog not in session.windows(".", pid), 20, "the control dialog stays open")


def check_viewer_dialog(check, args, session, shots, work):
    """English, on a 1600 x 1000 screen: the control dialog opened again keeps its lists' size;
    a test given the focus on the list page draws its limit in the highlighted limits' colour,
    the other tests' limits keep theirs."""
    archives = demo_archives(check, args.sonvara, os.path.join(work, "testrun"))
    process, _ = start_viewer(session, args.viewer, work, archives[1:])
    pid = process.pid
    if len(archives) == 2:
        add_archive(check, session, process, archives[0])
    picture, _ = viewer_page(session, process)
    plot, legend = page_parts(check, picture)
    if plot is None:
        return
    inside = (plot[0] + 3, plot[1] + 3, plot[2] - 3, plot[3] - 3)
    before = ds.count_near(picture, PAGE_FOCUS_LIMIT, 0, inside)
    check_control_dialog_again(check, session, pid, shots)
    # SN0002 given the focus on the list page ("Hervorheben"), as a user does.
    if open_control_dialog(check, session, pid) is None or not choose_tab(session, pid, ("Liste", "List")):
        return
    dialog = session.wait_window("^(%s)$" % ARCHIVE_DIALOG, 20, pid)
    shown = archive_dialog(session, pid)
    rows = [r for n in ds.find(shown, lambda n: n.get("class") == "CXListCtrl")
            for r in ds.rows(n) if any("SN0002" in t for t in r.get("texts", []))]
    focus = [n for n in ds.find(shown, lambda n: n.get("id") == 1062 and n.get("visible"))]
    if not check(rows and focus, "the list page lists SN0002 and has its focus button"):
        return
    click_rect(session, rows[0]["rect"])
    click_rect(session, focus[0]["rect"])
    session.screenshot("focus.png", dialog)
    session.activate(dialog)
    session.key("Escape")
    window = session.wait_window("^Archive Evaluation$", 30, pid)
    picture = session.wait_for(lambda: (lambda p: p if ds.count_near(p, PAGE_FOCUS_LIMIT, 0, inside) > before + 100
                                        else None)(session.grab(window)), 20,
                               "the focused test's limit drawn in the highlighted limits' colour")
    session.screenshot("page-focus.png", window)
    check(ds.count_near(picture, PAGE_LIMIT, 0, inside) > 200, "the other tests' limits keep their colour")
    check(ds.count_near(picture, PAGE_FOCUS_LIMIT, 0, legend) > 20 and ds.count_near(picture, PAGE_LIMIT, 0, legend) > 20,
          "the legend shows the focused test's limit in the highlighted colour, the others in theirs")
    wheel_over_the_plot(check, session, window, plot)


def wheel_over_the_plot(check, session, window, plot):
    """The wheel turned over the page's plot five notches towards the user and five back: each
    notch moves the y range (0 to 1 in steps of 0.2) a step, seen as the axis strip's pixels
    changing; the labels the plot draws (read by tesseract at three times their size, a second
    look that fails only on what it reads) never show "-0.0"."""
    x, y, _, _ = session.geometry(window)
    strip = (plot[0] - 70, plot[1] - 12, plot[0] - 2, plot[3] + 12)

    def pixels():
        return session.grab(window).crop(strip)

    def labels(part):
        return ocr(part.resize((part.width * 3, part.height * 3))).split()
    before = pixels()
    print("the y axis reads %s" % labels(before))
    for index, button in enumerate((5, 5, 5, 5, 5, 4, 4, 4, 4, 4), 1):
        session.click_screen(x + (plot[0] + plot[2]) // 2, y + (plot[1] + plot[3]) // 2, button=button)
        after = session.wait_for(
            lambda: (lambda p: p if p.tobytes() != before.tobytes() or index == 10 else None)(pixels()), 10,
            "the y axis moves with the wheel's notch %d" % index)
        session.screenshot("wheel-%d.png" % index, window)
        read = labels(after)
        print("notch %d %s: the y axis reads %s" % (index, "down" if button == 5 else "up", read))
        check("-0.0" not in read, "notch %d: no axis label reads \"-0.0\" (%s)" % (index, " ".join(read)))
        before = after


def check_viewer_dialog_german(check, args, session, shots, work):
    """German, on a 1024 x 768 screen: the control dialog opened again keeps its lists' size."""
    process, _ = start_viewer(session, args.viewer, work, [], language="0407")
    pid = process.pid
    window = session.wait_window("^Archive Evaluation$", 60, pid)
    settled(session, window)
    for box in session.windows("^Revoraraduzo$", pid):
        session.activate(box)
        session.key("Return")
    shown = open_control_dialog(check, session, pid)
    if shown is None:
        return
    texts = " ".join(ds.texts(shown))
    check("Abbrechen" in texts or "Schließen" in texts, "the control dialog speaks German")
    session.activate(session.wait_window("^(%s)$" % ARCHIVE_DIALOG, 20, pid))
    session.key("Escape")
    check_control_dialog_again(check, session, pid, shots)


def check_viewer_place(check, args, session, shots, work):
    project = os.path.join(work, "viewer-project")
    shutil.copytree(os.path.join(SRC, "presentation", "demo"), project)
    home, registry = os.path.join(work, "home"), os.path.join(work, "registry")
    for folder in (home, registry):
        os.makedirs(folder, exist_ok=True)

    def start_in(on):
        process = on.start([args.viewer, os.path.join(project, "Revoraraduzo.bse")],
                           env={"HOME": home, "SONVARA_REGISTRY_DIR": registry}, cwd=work)
        window = on.wait_window("^Archive Evaluation$", 60, process.pid)
        # Its event loop runs once it answers for its windows.
        on.dump(process.pid)
        settled(on, window, steady=1.5)
        # The start's boxes and the archive dialog answered as a user does.
        for other in on.windows("^Revoraraduzo$", process.pid) + on.windows("^(%s)$" % ARCHIVE_DIALOG, process.pid):
            try:
                on.activate(other)
                on.key("Escape")
            except ds.SessionError:  # it closed meanwhile
                pass
        return process, window

    def exit_by_menu(process, window):
        choose_menu_item(check, session, window, ("Datei", "File"), ("Beenden", "Exit"))

    check_places(check, session, lambda: start_in(session), (alt_f4(session), exit_by_menu), "viewer")
    back_on_a_smaller_screen(check, session, start_in, "viewer", shots)


def kestrim_files(work):
    """The test run's parameter database made in `work`, and a home and a registry folder for
    the limit editor there: (database, home, registry)."""
    database = os.path.join(work, "TestRun.sqlite")
    subprocess.run(["/usr/bin/python3", os.path.join(TESTRUN, "make_param_db.py"), database], check=True)
    home, registry = os.path.join(work, "home"), os.path.join(work, "registry")
    for folder in (home, registry):
        os.makedirs(folder, exist_ok=True)
    return database, home, registry


def start_kestrim(session, kestrim, work):
    database, home, registry = kestrim_files(work)
    process = session.start([kestrim, database], env={"HOME": home, "SONVARA_REGISTRY_DIR": registry}, cwd=work)
    window = session.wait_window("^Kestrim", 120, process.pid)
    # Checked at the size it opens at, once its navigation tree lists the database and its scope
    # is drawn.
    session.activate(window)
    session.wait_dump(process.pid, lambda d: [t for t in of_class(d, "CXTreeCtrl") if t.get("rows")], 60,
                      "the navigation tree lists the database")
    settled(session, window)
    session.wait_for(lambda: plot_box(session.grab(window)), 30, "the limit editor's scope drawn")
    return window, database, process


# The polygon the checks open: GBX-FAIL's order-4 limit, its fourth point (order 4.25, level 0.4).
POLYGON = "GBX-FAIL order spectrum"


POINT = (4.25, 4, 0.4)


EDITED = 0.6


POINTS_TABLE = 1326


def polygon_points(database):
    """The polygon's points (number, x, y) as the database holds them (Python's sqlite3)."""
    with sqlite3.connect(database) as db:
        return db.execute("SELECT v.Nr, v.x, v.y FROM IpPolygonValue v JOIN IpPolygon p ON p.Id = v.Id "
                          "WHERE p.Name = ? ORDER BY v.Nr", (POLYGON,)).fetchall()


def number(text):
    """The number a cell shows, or None."""
    try:
        return float(text)
    except ValueError:
        return None


def tree_row(dump, name):
    """The navigation tree's row of that text (at any depth), or None."""
    for tree in of_class(dump, "CXTreeCtrl"):
        for row in ds.rows(tree):
            if row.get("texts") and row["texts"][0] == name:
                return row
    return None


def points_table(dump):
    found = [n for n in ds.find(dump, lambda n: n.get("id") == POINTS_TABLE and n.get("class") and n.get("visible"))]
    return found[0] if found else None


def open_polygon(check, session, process):
    """GBX-FAIL's polygon opened from the navigation tree (its group unfolded by its arrow, the
    polygon double-clicked); its points table's node once it lists them, or None."""
    pid = process.pid
    group = tree_row(session.dump(pid), "for Order spectrum")
    if not check(group and group.get("rect"), "the navigation tree shows the order spectrum's polygons"):
        return None
    if not group.get("expanded"):
        x, y, _, height = group["rect"]
        session.click_screen(x - 10, y + height // 2)
    try:
        item = session.wait_dump(pid, lambda d: (tree_row(d, POLYGON) or {}).get("rect"), 20,
                                 "the polygon %s under it" % POLYGON, lambda d: tree_row(d, "for Order spectrum"))
    except ds.SessionError as error:
        check(False, str(error))
        return None
    session.screenshot("tree-open.png")
    click_rect(session, item, repeat=2)
    try:
        return session.wait_dump(pid, lambda d: (points_table(d) or {}).get("rows") and points_table(d), 30,
                                 "the polygon's points in the table", points_table)
    except ds.SessionError as error:
        check(False, str(error))
        return None


def edit_and_store(check, session, process, window, table, before):
    """The level of the polygon's point POINT typed over as EDITED in its opened points table
    and the polygon stored (its "Save Changes"); False when a step did not come."""
    pid = process.pid
    session.screenshot("polygon.png", window)
    # The polygon's points in the table; the level of one typed over and the polygon stored
    # ("Save Changes" of the polygon).
    shown = [row["texts"] for row in ds.rows(table)]
    print("the table lists: %s" % shown)

    # The points' rows, the row to add a point below them aside.
    points = [(row, number(row["texts"][0]), number(row["texts"][1])) for row in ds.rows(table)
              if len(row["texts"]) == 2 and None not in (number(row["texts"][0]), number(row["texts"][1]))]
    listed = [(x, y) for _, x, y in points]
    check(len(listed) == len(before) and all(abs(a[0] - b[1]) < 1e-6 and abs(a[1] - b[2]) < 1e-6
                                             for a, b in zip(listed, before)),
          "the table lists the polygon's points as the database holds them (%s)" % (before,))
    row = [r for r, x, _ in points if abs(x - POINT[0]) < 1e-6]
    if not check(row and row[0].get("cells"), "the point at order %g in the table" % POINT[0]):
        return False
    # The level is the row's second cell.
    click_rect(session, row[0]["cells"][1], repeat=2)
    try:
        session.wait_dump(pid, lambda d: ds.find(points_table(d) or {}, lambda n: n.get("widget") == "QLineEdit" and
                                                 n.get("visible")), 10, "the level's cell opens for typing")
    except ds.SessionError as error:
        check(False, str(error))
        return False
    session.key("ctrl+a")
    session.type("%g" % EDITED)
    session.key("Return")
    try:
        session.wait_dump(pid, lambda d: [POINT[0], EDITED] in
                          [[number(t) for t in r["texts"]] for r in ds.rows(points_table(d) or {})],
                          10, "the table shows the typed level", lambda d: ds.row_texts(points_table(d) or {}))
    except ds.SessionError as error:
        check(False, str(error))
    session.screenshot("edited.png", window)
    store = [n for n in ds.find(session.dump(pid), lambda n: n.get("class") == "CButton" and n.get("id") == 32788 and
                                n.get("visible"))]
    if not check(store and store[0].get("text") == "Save Changes", "the polygon's \"Save Changes\""):
        return False
    click_rect(session, store[0]["rect"])
    return True


def check_kestrim(check, args, session, shots, work):
    window, database, process = start_kestrim(session, args.kestrim, work)
    pid = process.pid
    picture = session.screenshot("kestrim.png", window)
    box = plot_box(picture)
    if check(box is not None, "the limit editor's scope has its plot area"):
        check(ds.count_near(picture, GRID, 0, box) > 500, "the scope's grid drawn")
    before = polygon_points(database)
    table = open_polygon(check, session, process)
    if table is None:
        return
    if not edit_and_store(check, session, process, window, table, before):
        return
    # The database saved (Ctrl+S), its commit dialog kept.
    session.activate(window)
    session.key("ctrl+s")
    dialog = session.wait_window("^Commit Changes$", 30, pid)
    session.screenshot("commit.png", dialog)
    session.activate(dialog)
    session.key("Return")
    session.wait_for(lambda: not session.windows("^Commit Changes$", pid), 30, "the commit dialog stays")
    expected = [(n, x, EDITED if n == POINT[1] else y) for n, x, y in before]

    def stored():
        after = polygon_points(database)
        return len(after) == len(before) and all(a[0] == b[0] and abs(a[1] - b[1]) < 1e-6 and
                                                 abs(a[2] - b[2]) < 1e-6 for a, b in zip(after, expected))
    try:
        session.wait_for(stored, 20, "")
    except ds.SessionError:
        pass
    check([n for n, x, y in before if n == POINT[1] and abs(y - POINT[2]) < 1e-6],
          "the database held the point %d at level %g before" % (POINT[1], POINT[2]))
    check(stored(), "the edited point stored, the others as they were: %s" % (polygon_points(database),))


def check_kestrim_exit(check, args, session, shots, work):
    window, database, process = start_kestrim(session, args.kestrim, work)
    pid = process.pid
    with open(database, "rb") as f:
        opened = f.read()
    table = open_polygon(check, session, process)
    if table is None or not edit_and_store(check, session, process, window, table, polygon_points(database)):
        return
    question = "Save changes to %s?" % os.path.basename(database)

    def asked():
        session.activate(window)
        session.key("alt+F4")
        try:
            return session.wait_dump(pid, lambda d: boxes(d), 30, "the save question", boxes)
        except ds.SessionError as error:
            check(False, str(error))
            return None
    # Closed with the change pending: the save question; Cancel keeps the window and the change.
    shown = asked()
    if shown is None:
        return
    session.screenshot("question.png")
    check(any(question in text for text in shown), "the box asks \"%s\" (%s)" % (question, shown))
    session.key("Escape")
    try:
        session.wait_dump(pid, lambda d: not boxes(d), 20, "the question goes at Cancel", boxes)
    except ds.SessionError as error:
        check(False, str(error))
    time.sleep(1)
    check(process.poll() is None and session.windows("^Kestrim", pid), "after Cancel the limit editor stays open")
    levels = [y for n, _, y in polygon_points(database) if n == POINT[1]]
    check(len(levels) == 1 and abs(levels[0] - EDITED) < 1e-6,
          "after Cancel the stored change stays in the database: %s" % (polygon_points(database),))
    # Closed again, "No": the program ends and the database is as it was opened.
    if asked() is None:
        return
    session.key("alt+n")
    try:
        process.wait(30)
    except subprocess.TimeoutExpired:
        pass
    session.screenshot("after-no.png")
    check(process.poll() == 0, "after No the limit editor ends with exit code 0 (%s)" % process.poll())
    with open(database, "rb") as f:
        check(f.read() == opened, "after No the database is byte-identical to the one opened")
    check(not os.path.exists(database + ".kestrim-bak"), "after No no '.kestrim-bak' is left")


def check_kestrim_scope(check, args, session, shots, work):
    window, _, process = start_kestrim(session, args.kestrim, work)
    picture = session.screenshot("kestrim.png", window)
    box = plot_box(picture)
    if check(box is not None, "the limit editor's scope has its plot area"):
        plot, _ = scope_split(picture, box)
        unpainted = ds.count_near(picture, WHITE, 0, plot)
        check(unpainted < 100, "the whole plot painted: %d white pixels inside it %s" % (unpainted, plot))
        check(plot[2] - plot[0] > picture.width * 3 // 5, "the plot takes the scope's width (%d of %d px)" %
              (plot[2] - plot[0], picture.width))
    if open_polygon(check, session, process) is None:
        return

    def drawn_polygon():
        picture = session.grab(window)
        box = plot_box(picture)
        if box is None:
            return None
        plot = scope_split(picture, box)[0]
        return (picture, plot) if ds.distinct_colours(picture, plot, 30) - {PLOT} else None
    try:
        picture, plot = session.wait_for(drawn_polygon, 20, "the polygon drawn in the scope")
    except ds.SessionError as error:
        check(False, str(error))
        return
    session.screenshot("polygon.png", window)
    # The polygon (orders 0 to 4.375, 0.2 with 0.4 from order 3.75 to 4.25) is drawn in a colour
    # of its own: its pixels lie between the axes, its flat part and its top at two heights.
    drawn = sorted(ds.distinct_colours(picture, plot, 30) - {PLOT}, key=lambda c: -ds.count_near(picture, c, 0, plot))
    rows = heights(picture, plot, drawn[0])
    inside = mask_box(picture, drawn[0], plot)
    flat = max(rows, key=lambda h: rows[h])
    top = max(rows)
    print("the polygon in %s: its flat part %d px, its top %d px above the plot's bottom (plot %s)" %
          (drawn[0], flat, top, plot))
    check(inside is not None and plot[0] <= inside[0] and inside[2] <= plot[2] and plot[1] < inside[1] and
          inside[3] <= plot[3], "the polygon's own pixels lie between the axes (%s in %s)" % (inside, plot))
    check(top - flat > (plot[3] - plot[1]) // 4 and top < plot[3] - plot[1] - 2,
          "its top stands above its flat part, below the plot's top edge (%d and %d px of %d)" %
          (top, flat, plot[3] - plot[1]))


# The check boxes of the clavis lists (their frame's colour).
CHECK_BOX = (51, 102, 153)


TYPES_LIST = 3


def check_kestrim_limits(check, args, session, shots, work):
    window, _, process = start_kestrim(session, args.kestrim, work)
    pid = process.pid
    dump = session.dump(pid)
    session.screenshot("kestrim.png", window)
    # The clavis selection pane lists the database's two types, its other lists have one row each.
    clavis = (of_class(dump, "CClavisPane") or [None])[0]
    types = [n for n in ds.find(clavis or {}, lambda n: n.get("id") == TYPES_LIST and n.get("class"))]
    rows = ds.rows(types[0]) if types else []
    names = [r["texts"][0] for r in rows]
    if not check(names == ["GBX-PASS", "GBX-FAIL"], "the clavis selection lists both types (%s)" % names):
        return
    screen = session.grab()
    for row in rows:
        # The row's check box, drawn in its "Show" cell.
        x, y, width, height = row["cells"][1] if row.get("cells") else row["rect"]
        boxes = [bx for bx in range(x, x + width) if screen.getpixel((bx, y + height // 2)) == CHECK_BOX]
        if not check(boxes, "the check box of %s's row" % row["texts"][0]):
            return
        session.click_screen((boxes[0] + boxes[-1]) // 2, y + height // 2)
        # The tick shows in the box's middle.
        session.wait_for(lambda: session.grab().getpixel(((boxes[0] + boxes[-1]) // 2, y + height // 2)) !=
                         screen.getpixel(((boxes[0] + boxes[-1]) // 2, y + height // 2)), 10,
                         "%s's box ticked" % row["texts"][0])
    session.screenshot("types-ticked.png", window)
    bar, index = tab_of(session.dump(pid), lambda text: text == "Limit Table")
    if not check(bar is not None, "the tab of the limit table"):
        return
    click_rect(session, bar["tabs"][index]["rect"])

    def refresh_button(d):
        return [n for n in ds.find(d, lambda n: n.get("class") == "CButton" and n.get("visible") and
                                   n.get("text") == "Refresh")]
    try:
        refresh = session.wait_dump(pid, refresh_button, 20, "the limit table's \"Refresh\" shows")[0]
    except ds.SessionError as error:
        check(False, str(error))
        return
    click_rect(session, refresh["rect"])
    pane = lambda d: (of_class(d, "CLimTablePane") or [{}])[0]  # noqa: E731
    try:
        shown = session.wait_dump(pid, lambda d: "2 entries" in ds.texts(pane(d)) and pane(d), 20,
                                  "the limit table counts its entries", lambda d: ds.texts(pane(d))[:12])
    except ds.SessionError as error:
        shown = pane(session.dump(pid))
        print(error)
    session.screenshot("limit-table.png", window)
    lines = [line for node in ds.nodes(shown) for line in ds.row_texts(node) if node.get("class")]
    print("the limit table shows: %s" % ds.texts(shown)[:20])
    check("2 entries" in ds.texts(shown), "the limit table counts the database's two limit rows")
    check(len(lines) == 2 and any("GBX-PASS" in line for line in lines) and any("GBX-FAIL" in line for line in lines),
          "it lists the entries of both types: %s" % lines)


def limit_table_pane(dump):
    return (of_class(dump, "CLimTablePane") or [{}])[0]


def limit_table_lines(pane):
    """The rows the limit table lists (their cells' texts joined by tabs)."""
    return [line for node in ds.nodes(pane) if node.get("class") for line in ds.row_texts(node)]


def check_kestrim_keys(check, args, session, shots, work):
    window, _, process = start_kestrim(session, args.kestrim, work)
    pid = process.pid
    print("the limit editor on a %d x %d screen at %s" % (session.width, session.height, session.geometry(window)))
    bar, index = tab_of(session.dump(pid), lambda text: text == "Limit Table")
    if not check(bar is not None, "the tab of the limit table"):
        return
    click_rect(session, bar["tabs"][index]["rect"])
    try:
        session.wait_dump(pid, lambda d: "The current clavis selection results in no entries." in
                          ds.texts(limit_table_pane(d)), 20, "the limit table shows no entry before a polygon is open",
                          lambda d: ds.texts(limit_table_pane(d))[:8])
    except ds.SessionError as error:
        check(False, str(error))
    # The polygon opened by a double click in the navigation tree: the limit table, which
    # syncs with the clavis selection, lists the polygon's one limit row without a Refresh.
    if open_polygon(check, session, process) is None:
        return
    try:
        pane = session.wait_dump(pid, lambda d: "1 entry" in ds.texts(limit_table_pane(d)) and limit_table_pane(d), 20,
                                 "the limit table counts the polygon's entry",
                                 lambda d: ds.texts(limit_table_pane(d))[:8])
    except ds.SessionError as error:
        check(False, str(error))
        pane = limit_table_pane(session.dump(pid))
    session.screenshot("polygon-open.png")
    lines = limit_table_lines(pane)
    print("the limit table lists: %s" % lines)
    check(len(lines) == 1 and lines[0].startswith("GBX-FAIL\t") and lines[0].endswith("\t" + POLYGON),
          "with the clavis selection synced, the limit table lists the opened polygon's limit row at once")
    # No click since the double click: the keys go where the user works.
    for keys, menu, item in (("alt+f", "File", "Exit"), ("alt+e", "Edit", "Undo")):
        session.key(keys)
        try:
            # The menu's items, enabled or not.
            session.wait_dump(pid, lambda d: [m for m in popups(d) if item in [(a.get("text") or "").split("\t")[0]
                                                                            for a in m.get("actions", [])]], 10,
                              "no open menu with the entry \"%s\"" % item,
                              lambda d: [[a.get("text") for a in m.get("actions", [])] for m in popups(d)])
            session.screenshot("%s.png" % keys.replace("+", "-"))
            check(True, "%s after the double click opens the %s menu" % (keys, menu))
        except ds.SessionError as error:
            session.screenshot("%s.png" % keys.replace("+", "-"))
            check(False, "%s after the double click opens the %s menu: %s" % (keys, menu, error))
        session.key("Escape")
        session.wait_dump(pid, lambda d: not popups(d), 10, "the menu closes on Escape")


def choose_menu_item(check, session, window, menus, items, language=None):
    """A menu of the window's menu bar opened by a click on its title (one of `menus`) and its
    item (one of whose words is one of `items`) clicked, as a user chooses it; False when either
    is not found."""
    session.activate(window)
    pid = shown_of(session, window)
    title = re.escape(session.title(window))
    try:
        entry = session.wait_dump(pid, lambda d: menu_bar_entry(top_window(d, title) or {}, menus), 20,
                                  "the menu bar's \"%s\"" % menus[0],
                                  lambda d: [a.get("text") for b in ds.find(top_window(d, title) or {},
                                                                            is_menu_bar)
                                             for a in b.get("actions", [])])
    except ds.SessionError as error:
        check(False, str(error))
        return False
    click_rect(session, entry["rect"])
    try:
        item = open_popup(session, pid, items)
    except ds.SessionError as error:
        session.screenshot("menu-open.png")
        check(False, "the menu's \"%s\": %s" % (items[0], error))
        session.key("Escape")
        return False
    session.screenshot("menu-open.png")
    click_rect(session, item["rect"])
    return True


MENU_TITLES = ["File", "Project", "Edit", "View", "Window", "Help"]


def check_menu_bar(check, args, session, shots, work):
    """The main window's menu bar: a bar of its own at the top, above the toolbar; a double click
    on its gripper floats it in a window of its own, whose menus open, and docks it again; dropped
    at the window's left side it docks there, upright."""
    run = DesktopRun(session, args.sonvara, work, hold=True)
    window = run.main_window()
    place(session, window)
    pid = shown_of(session, window)
    title = re.escape(session.title(window))

    def docked(dump):
        """The menu bar in the main window, or None."""
        bars = of_class(top_window(dump, title) or {}, "CMFCMenuBar")
        return bars[0] if bars else None

    def floating(dump):
        """The window of its own the menu bar floats in, or None."""
        for top in dump.get("windows", []):
            if top.get("handle") and top.get("visible") and not re.fullmatch(title, top.get("title", "")) and \
                    of_class(top, "CMFCMenuBar"):
                return top
        return None

    def grip(bar):
        """The middle of the gripper at the bar's start (screen)."""
        x, y, width, height = bar["rect"]
        return (x + 3, y + height // 2) if width >= height else (x + width // 2, y + 3)

    try:
        bar = session.wait_dump(pid, docked, 30, "the menu bar in the main window")
        main = top_window(session.dump(pid), title)
        tool = of_class(main, "CMFCToolBar")
        entries = [a.get("text") for a in bar.get("actions", [])]
        print("the menu bar: %s at %s; the toolbar at %s" % (entries, bar["rect"], tool and tool[0]["rect"]))
        check(entries == MENU_TITLES, "the menu bar shows the menus %s" % entries)
        check(not ds.find(main, lambda n: n.get("widget") == "QMenuBar" and n.get("visible")),
              "the main window shows no menu row of its own")
        check(tool and bar["rect"][1] + bar["rect"][3] <= tool[0]["rect"][1] and bar["rect"][2] > bar["rect"][3],
              "the menu bar lies across the top, above the toolbar")
        session.screenshot("docked.png", window)
        session.click_screen(*grip(bar), repeat=2)
        own = session.wait_dump(pid, floating, 20, "the menu bar floats in a window of its own")
        session.screenshot("floating.png")
        check(own.get("title") == "Menu Bar", "the floating window's title (\"%s\")" % own.get("title"))
        check(docked(session.dump(pid)) is None, "floating, the bar has left the main window")
        floated = of_class(own, "CMFCMenuBar")[0]
        entry = [a for a in floated.get("actions", []) if a.get("text") == "File" and a.get("rect")]
        if check(entry, "the floating bar's \"File\""):
            click_rect(session, entry[0]["rect"])
            item = open_popup(session, pid, ("Quit",))
            check(item, "the floating bar's \"File\" menu opens with \"Quit\"")
            session.key("Escape")
            session.wait_dump(pid, lambda d: not popups(d), 10, "the menu closes")
        session.click_screen(*grip(floated), repeat=2)
        back = session.wait_dump(pid, docked, 20, "a double click on the gripper docks the bar again")
        check(floating(session.dump(pid)) is None, "docked, the floating window has gone")
        check(back["rect"][1] == bar["rect"][1] and back["rect"][2] > back["rect"][3],
              "the bar is back at the top: %s" % back["rect"])
        # Dragged by its gripper to the main window's left side, it docks there.
        left, top, _, height = session.geometry(window)
        start = grip(back)
        session.drag(window, (start[0] - left, start[1] - top), (12, height // 2))
        upright = session.wait_dump(pid, lambda d: (lambda b: b if b and b["rect"][3] > b["rect"][2] else None)(docked(d)),
                                    20, "the bar docks at the left side", lambda d: docked(d) and docked(d)["rect"])
        session.screenshot("docked-left.png", window)
        check(upright["rect"][0] <= left + 12, "docked at the left side: %s" % upright["rect"])
    except ds.SessionError as error:
        session.screenshot("menu-bar-failed.png")
        check(False, str(error))
    run.release()
    run.wait()


def check_quit(check, args, session, shots, work):
    run = DesktopRun(session, args.sonvara, work)
    window = run.main_window()
    place(session, window)
    try:
        picture = session.wait_for(lambda: (lambda p: p if plot_box(p) else None)(session.grab(window)), 30,
                                   "the scope's window drawn in the main window")
    except ds.SessionError as error:
        picture = None
        print(error)
    session.screenshot("scope-open.png", window)
    check(picture is not None, "the scope's window is open in the main window")
    if not choose_menu_item(check, session, window, ("File",), ("Quit",)):
        run.wait()
        return
    chosen = time.monotonic()
    run.done.wait(60)
    session.screenshot("after-quit.png")
    record = run.wait()
    if not check(record is not None, "the run's record (%s)" % (run.error or "written")):
        return
    print("the program ended %s, %.1f s after the start" % (record["ended_by"], record["seconds"]))
    check(record["ended_by"] == "itself" and time.monotonic() - chosen < 60,
          "File > Quit with the scope open ends the program at the first choice (%s)" % record["ended_by"])
    check(record["exit"] == 0, "exit code 0 (%s)" % record["exit"])


def check_viewer_exit(check, args, session, shots, work):
    archives = demo_archives(check, args.sonvara, os.path.join(work, "testrun"))
    process, _ = start_viewer(session, args.viewer, work, archives)
    picture, _ = viewer_page(session, process)
    plot, _ = page_parts(check, picture)
    if plot is None:
        return
    window = session.wait_window("^Archive Evaluation$", 30, process.pid)
    if not choose_menu_item(check, session, window, ("Datei", "File"), ("Beenden", "Exit")):
        return
    try:
        process.wait(30)
    except subprocess.TimeoutExpired:
        pass
    session.screenshot("after-exit.png")
    check(process.poll() is not None, "File > Exit with a page open ends the viewer at the first choice (%s)" %
          ("exit code %s" % process.poll() if process.poll() is not None else "still running"))


def check_kestrim_place(check, args, session, shots, work):
    database, home, registry = kestrim_files(work)

    def start_in(on):
        process = on.start([args.kestrim, database], env={"HOME": home, "SONVARA_REGISTRY_DIR": registry}, cwd=work)
        window = on.wait_window("^Kestrim", 120, process.pid)
        # Started once its navigation tree lists the database.
        on.wait_dump(process.pid, lambda d: [t for t in of_class(d, "CXTreeCtrl") if t.get("rows")], 60,
                     "the navigation tree lists the database")
        settled(on, window, steady=1.5)
        return process, window

    places_and_smaller_screen(check, session, shots, start_in, "Exit", "limit editor")


class Hiccups:
    """A busy machine's window system: the window manager, or now and then the X server, stopped
    for 0.1 to 0.6 s and let run for 0.05 to 0.4 s, again and again while the block runs (the
    same times at every run)."""

    def __init__(self, session):
        self.session, self.done = session, threading.Event()
        self.thread = threading.Thread(target=self.run, daemon=True)
        self.times = random.Random(211)

    def run(self):
        while not self.done.wait(self.times.uniform(0.05, 0.4)):
            held = self.session.wm.pid if self.times.random() < 0.7 else self.session.xvfb.pid
            os.kill(held, signal.SIGSTOP)
            try:
                time.sleep(self.times.uniform(0.1, 0.6))
            finally:
                os.kill(held, signal.SIGCONT)

    def __enter__(self):
        self.thread.start()
        return self

    def __exit__(self, *exc):
        self.done.set()
        self.thread.join()
        return False


def check_kestrim_place_busy(check, args, session, shots, work):
    database = os.path.join(work, "TestRun.sqlite")
    subprocess.run(["/usr/bin/python3", os.path.join(TESTRUN, "make_param_db.py"), database], check=True)
    home, registry = os.path.join(work, "home"), os.path.join(work, "registry")
    for folder in (home, registry):
        os.makedirs(folder, exist_ok=True)

    def start():
        process = session.start([args.kestrim, database], env={"HOME": home, "SONVARA_REGISTRY_DIR": registry},
                                cwd=work)
        window = session.wait_window("^Kestrim", 120, process.pid)
        session.wait_dump(process.pid, lambda d: [t for t in of_class(d, "CXTreeCtrl") if t.get("rows")], 60,
                          "the navigation tree lists the database")
        settled(session, window, steady=1.5)
        return process, window

    def quit(process, window):
        # While the window system is held up a key can reach no window: pressed again, as a user
        # would, until the program has ended (within 30 s).
        end = time.monotonic() + 30
        while True:
            session.activate(window)
            session.key("alt+F4")
            try:
                process.wait(max(0.1, min(5, end - time.monotonic())))
                return
            except subprocess.TimeoutExpired:
                if time.monotonic() >= end:
                    raise ds.SessionError("the limit editor did not end within 30 s of Alt+F4 (pressed again every 5 s)")

    def title_bar_double_click(window, maximise):
        session.click(window, session.geometry(window)[2] // 2, -8, repeat=2)
        session.wait_for(lambda: maximised(session, window) == maximise, 20,
                         "the double click %s the window" % ("maximises" if maximise else "restores"))

    # Placed by the user and quit, started again, maximised and quit, started maximised and
    # restored, while the window system keeps being held up.
    with Hiccups(session):
        process, window = start()
        session.move(window, PLACE[0], PLACE[1])
        session.resize(window, PLACE[2], PLACE[3])
        wanted = settled(session, window, seconds=30, steady=3.0)
        print("the limit editor placed at %s on a %d x %d screen" % (wanted, session.width, session.height))
        quit(process, window)
        process, window = start()
        title_bar_double_click(window, True)
        settled(session, window, seconds=30, steady=3.0)
        quit(process, window)
        process, window = start()
        check(maximised(session, window), "the limit editor quit maximised comes back maximised")
        title_bar_double_click(window, False)
        # As the user sees it once it stands still a second (check_places).
        restored = settled(session, window)
        session.screenshot("restored.png")
        check(all(abs(a - b) <= 1 for a, b in zip(restored, wanted)),
              "restored on a busy machine, it is back at its place: %s (placed %s)" % (restored, wanted))
        quit(process, window)
        # What it kept is that place too.
        process, window = start()
        again = settled(session, window)
        session.screenshot("started-again.png")
        check(all(abs(a - b) <= 1 for a, b in zip(again, wanted)) and not maximised(session, window),
              "started again, it comes back there: %s (placed %s)" % (again, wanted))
        quit(process, window)


def check_kestrim_small(check, args, session, shots, work):
    window, _, _ = start_kestrim(session, args.kestrim, work)
    session.screenshot("screen.png")
    x, y, width, height = session.geometry(window)
    print("the limit editor opens at %s on a %d x %d screen" % ((x, y, width, height), session.width, session.height))
    check(on_screen(session, window), "the limit editor with its title bar's buttons lies on the %d x %d screen" %
          (session.width, session.height))
    check(width >= session.width * 9 // 10 and height >= session.height * 4 // 5,
          "it fills the screen's work area (%d x %d)" % (width, height))
    picture = session.grab(window)
    box = plot_box(picture)
    if check(box is not None, "the limit editor's scope has its plot area"):
        plot, _ = scope_split(picture, box)
        check(plot[3] - plot[1] >= height // 3, "the scope gets the room: its plot %d of %d px high" %
              (plot[3] - plot[1], height))


def idle_sonvara(args, work, prepare=None):
    """start_in(session) -> (process, main window): Sonvara on the desktop base file's project,
    as the test run copies it (prepare(folder) changes the copy), with no PLC driving it."""
    project = os.path.join(work, "project")
    shutil.copytree(os.path.join(TESTRUN, "project"), project)
    for name in os.listdir(run_desktop_testrun.DESKTOP):
        shutil.copy(os.path.join(run_desktop_testrun.DESKTOP, name), os.path.join(project, name))
    if prepare:
        prepare(project)
    subprocess.run(["/usr/bin/python3", os.path.join(TESTRUN, "make_fixture.py"), os.path.join(project, "runup.wav")],
                   check=True)
    base = os.path.join(project, run_desktop_testrun.BASE)
    with socket.socket(socket.AF_INET, socket.SOCK_DGRAM) as peer:
        run_testrun.use_free_ports(os.path.join(project, run_testrun.application_file(base)), peer)
    settings = os.path.join(work, "settings")

    def start_in(on):
        process = on.start([args.sonvara, base], env={"SONVARA_REGISTRY_DIR": settings}, cwd=project,
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        window = on.wait_window("Test-run bench", 60, process.pid)
        try:
            on.minimize(on.wait_window(PLAYER, 10))
        except ds.SessionError:
            pass
        # Started once its module tree lists the configuration.
        on.wait_dump(process.pid, lambda d: (module_tree(d) or {}).get("rows"), 60, "the module tree lists the modules")
        settled(on, window, steady=1.5)
        return process, window
    return start_in


def check_main_place(check, args, session, shots, work):
    places_and_smaller_screen(check, session, shots, idle_sonvara(args, work), "Quit", "main window")


def check_favourites(check, args, session, shots, work, prepare=None, menu=("View",),
                     item=("favorites...",), title="Window Position Favorites"):
    """Sonvara's window position favourites, opened from the View menu with the main window at
    two places: the dialog opens centred on the main window, in the program's language."""
    process, window = idle_sonvara(args, work, prepare)(session)
    pid = process.pid
    for index, (x, y) in enumerate(((0, 0), (session.width // 5, session.height // 6))):
        session.move(window, x, y)
        session.resize(window, session.width * 3 // 4, session.height * 3 // 4)
        frame = settled(session, window)
        if not choose_menu_item(check, session, window, menu, item):
            return
        dialog = session.wait_window("^%s$" % re.escape(title), 20, pid)
        place = settled(session, dialog)
        session.screenshot("favourites-%d.png" % index)
        shown = session.wait_dump(pid, lambda d: top_window(d, re.escape(title)), 20, "the dialog in the dump")
        print("the main window at %s, the dialog at %s; it shows %s" % (frame, place, ds.texts(shown)))
        middle = (frame[0] + frame[2] // 2, frame[1] + frame[3] // 2)
        centre = (place[0] + place[2] // 2, place[1] + place[3] // 2)
        check(all(abs(a - b) <= 15 for a, b in zip(middle, centre)),
              "the dialog opens centred on the main window: its centre %s, the main window's %s" % (centre, middle))
        session.activate(dialog)
        session.key("Escape")
        session.wait_for(lambda: dialog not in session.windows(".", pid), 20, "the dialog stays open")
    session.activate(window)
    session.key("alt+F4")


def check_favourites_german(check, args, session, shots, work):
    check_favourites(check, args, session, shots, work, start_german_sea, ("Ansicht",),
                     ("Fensterpositions-Favoriten...", "Fenster&positions-Favoriten..."),
                     "Fensterpositions-Favoriten")


def check_help(check, args, session, shots, work):
    run = DesktopRun(session, args.sonvara, work)
    window = run.main_window()
    place(session, window)
    pid = shown_of(session, window)
    before = set(session.windows("."))
    if choose_menu_item(check, session, window, ("Help",), ("Topics",)):
        box = new_window(session, before)
        if check(box is not None, "Help > Help Topics opens a window"):
            session.screenshot("help.png", box)
            where = session.geometry(box)
            shown = session.wait_dump(pid, lambda d: [w for w in d["windows"] if tuple(w["rect"]) == where], 20,
                                      "the help's window at %s in the program's dump" % (where,),
                                      lambda d: [(w.get("title"), w["rect"]) for w in d["windows"]])
            text = " ".join(ds.texts(shown)).lower()
            print("it shows: " + text)
            check("help" in text and "readme" in text and "manuals" in text,
                  "it says where help is: the manuals and the README")
            session.activate(box)
            session.key("Return")
    run.wait()


# ---- the viewer's project for every user; boxes and the end of the program ----

def user_env(home):
    """A user of the machine: the home folder and every folder of the user's below it (the
    settings store, the key file of sealed passwords, the data folder)."""
    os.makedirs(home, exist_ok=True)
    return {"HOME": home, "XDG_CONFIG_HOME": os.path.join(home, ".config"),
            "XDG_DATA_HOME": os.path.join(home, ".local", "share"),
            "SONVARA_REGISTRY_DIR": os.path.join(home, ".config", "sonvara"), "SONVARA_SECRET_KEY": ""}


def boxes(dump):
    """The message boxes on the screen: their texts."""
    return [" ".join(ds.texts(w)) for w in dump.get("windows", []) if w.get("widget") == "QMessageBox" and
            w.get("visible")]


def output_lines(dump, words):
    """The rows of the viewer's output window that hold `words`."""
    return [t for node in ds.nodes(dump) if node.get("visible") for t in ds.row_texts(node) if words in t]


def viewer_as(check, session, viewer, project, home, name):
    """The viewer on the project as that user, settled on its main window, with what it shows."""
    process = session.start([viewer, os.path.join(project, "Revoraraduzo.bse")], env=user_env(home), cwd=project)
    window = session.wait_window("^Archive Evaluation$", 60, process.pid)
    settled(session, window, steady=1.5)
    # A box at the start comes with the project's settings: a few seconds more for it.
    time.sleep(2)
    dump = session.dump(process.pid)
    session.screenshot("%s.png" % name)
    shown = boxes(dump)
    check(not shown, "%s: no message box at the start (%s)" % (name, "; ".join(shown) or "none"))
    return process, window, dump


def ended(process, seconds=30):
    try:
        return process.wait(seconds)
    except subprocess.TimeoutExpired:
        return None


def user_values_in(check, text, homes, name):
    for home in homes:
        check(home not in text, "%s: the project's Application.sea names no home folder of a user (%s)" % (name, home))
    check("sealed1:" not in text, "%s: the project's Application.sea holds no password sealed under a user's key" %
          name)


def check_viewer_users(check, args, session, shots, work):
    project = os.path.join(work, "viewer-project")
    shutil.copytree(os.path.join(SRC, "presentation", "demo"), project)
    sea = os.path.join(project, "Application.sea")
    first, second = os.path.join(work, "first-user"), os.path.join(work, "second-user")
    process, window, _ = viewer_as(check, session, args.viewer, project, first, "first-user")
    if choose_menu_item(check, session, window, ("Datei", "File"), ("Beenden", "Exit")):
        check(ended(process) == 0, "the first user's viewer ends by File > Exit (%s)" % process.poll())
    user_values_in(check, open(sea, encoding="utf-8-sig").read(), [first], "the first user quit")
    process, window, dump = viewer_as(check, session, args.viewer, project, second, "second-user")
    said = output_lines(dump, "cannot be read")
    check(not said, "the second user: the output window says nothing unreadable (%s)" % said)
    if choose_menu_item(check, session, window, ("Datei", "File"), ("Beenden", "Exit")):
        check(ended(process) == 0, "the second user's viewer ends by File > Exit (%s)" % process.poll())
    user_values_in(check, open(sea, encoding="utf-8-sig").read(), [first, second], "the second user quit")

    # A project file of an older version: the first user's home folder and two passwords sealed
    # under that user's key.
    older = "".join("%s:\t%s \r\n" % pair for pair in [
        ("SQL-DbConnection_Password", "sealed1:" + base64.b64encode(os.urandom(45)).decode()),
        ("SQL-DbConnectionList_0_Password", "sealed1:" + base64.b64encode(os.urandom(45)).decode())])
    with open(sea, "a", encoding="utf-8", newline="") as target:
        target.write(older)
    kept = [line.strip() for line in older.splitlines()]
    for run in ("first", "second"):
        name = "older-project-%s-start" % run
        process, window, dump = viewer_as(check, session, args.viewer, project, second, name)
        for key in ("SQL-DbConnection_Password", "SQL-DbConnectionList_0_Password"):
            said = output_lines(dump, "'%s' cannot be read" % key)
            check(len(said) == 1, "%s: the output window says once that %s cannot be read (%s)" % (name, key, said))
        process.send_signal(signal.SIGTERM)
        check(ended(process) == 0, "%s: SIGTERM ends the viewer in order (%s)" % (name, process.poll()))
        lines = [line.strip() for line in open(sea, encoding="utf-8-sig").read().splitlines()]
        check(all(line in lines for line in kept), "%s: the older user's sealed passwords stay in the project "
              "file as they were" % name)


def check_viewer_boxes(check, args, session, shots, work):
    # A first start without a project asks whether to choose one: the box closes by the window
    # manager's close (Alt+F4 in openbox) as No, and the viewer ends as after No.
    for name, close in [("signal", "SIGTERM"), ("window-close", "Alt+F4")]:
        home = os.path.join(work, name)
        process = session.start([args.viewer], env=user_env(home), cwd=work)
        try:
            shown = session.wait_dump(process.pid, boxes, 60, "the first start's question")
        except ds.SessionError as error:
            check(False, str(error))
            continue
        session.screenshot("%s-box.png" % name)
        print("the box reads: " + shown[0])
        if close == "SIGTERM":
            process.send_signal(signal.SIGTERM)
        else:
            box = session.wait_window("^Revoraraduzo$", 20, process.pid)
            session.activate(box)
            # Through the X server: the window manager takes Alt+F4 and asks the box to close.
            session.key("alt+F4")
        code = ended(process, 20)
        session.screenshot("%s-after.png" % name)
        check(code is not None, "%s while the first start's question is up ends the viewer (%s)" % (
            close, "exit code %s" % code if code is not None else "still running: " + session.shown(process.pid)))
        if code is None:
            process.kill()
            process.wait()

    # A modal dialog over a running project: SIGTERM closes it and ends the viewer in order.
    project = os.path.join(work, "viewer-project")
    shutil.copytree(os.path.join(SRC, "presentation", "demo"), project)
    sea = os.path.join(project, "Application.sea")
    before = open(sea, "rb").read()
    process, window, dump = viewer_as(check, session, args.viewer, project, os.path.join(work, "dialog"), "project")

    def settings_dialog(d):
        return [w for w in d.get("windows", []) if w.get("visible") and w.get("title") == "Project Settings"]

    for close in ("Alt+F4", "SIGTERM"):
        if not choose_menu_item(check, session, window, ("Projekt", "Project"), ("Einstellungen...", "Settings...")):
            return
        try:
            session.wait_dump(process.pid, settings_dialog, 20, "the project settings dialog opens")
        except ds.SessionError as error:
            check(False, str(error))
        session.screenshot("dialog-%s.png" % close)
        if close == "SIGTERM":
            break
        session.activate(session.wait_window("^Project Settings$", 20, process.pid))
        session.key("alt+F4")
        try:
            session.wait_dump(process.pid, lambda d: not settings_dialog(d), 20, "Alt+F4 closes the dialog")
            check(True, "Alt+F4 closes the project settings dialog")
        except ds.SessionError as error:
            check(False, str(error))
    process.send_signal(signal.SIGTERM)
    code = ended(process, 30)
    check(code == 0, "SIGTERM with the project settings dialog open ends the viewer in order (%s)" % code)
    check(open(sea, "rb").read() != before, "the end wrote the project's application settings")
    if code is None:
        process.kill()
        process.wait()


CHECKS = {"testrun": check_testrun, "windows": check_windows, "child-frames": check_child_frames, "results": check_results, "size": check_size, "drag": check_drag,
          "german": check_german, "german-menus": check_german_menus, "german-panes": check_german_panes,
          "results-newest": check_results_newest,
          "viewer": check_viewer, "viewer-all": check_viewer_all, "viewer-place": check_viewer_place,
          "viewer-dialog": check_viewer_dialog, "viewer-dialog-german": check_viewer_dialog_german,
          "viewer-users": check_viewer_users, "viewer-boxes": check_viewer_boxes,
          "kestrim": check_kestrim, "kestrim-exit": check_kestrim_exit,
          "kestrim-scope": check_kestrim_scope, "kestrim-limits": check_kestrim_limits, "quit": check_quit, "viewer-exit": check_viewer_exit,
          "kestrim-place": check_kestrim_place, "place": check_main_place,
          "favourites": check_favourites, "favourites-german": check_favourites_german, "help": check_help,
          "kestrim-small": check_kestrim_small,
          "kestrim-keys": check_kestrim_keys, "kestrim-keys-small": check_kestrim_keys,
          "layout-small": check_opening_layout, "layout-large": check_opening_layout,
          "layout-small-german": lambda *a: check_opening_layout(*a, german=True),
          "layout-large-german": lambda *a: check_opening_layout(*a, german=True),
          "cascade-small": check_cascade, "cascade-large": check_cascade}
CHECKS["menu-bar"] = check_menu_bar
CHECKS["kestrim-place-busy"] = CHECKS["kestrim-place-busy-small"] = check_kestrim_place_busy
# The screen of the checks that need another than 1280 x 1024.
SMALL, LARGE = (1024, 768), (1600, 1000)
SCREENS = {"kestrim-small": SMALL, "layout-small": SMALL, "layout-small-german": SMALL, "cascade-small": SMALL,
           "layout-large": LARGE, "layout-large-german": LARGE, "cascade-large": LARGE,
           "viewer-place": LARGE, "viewer-dialog": LARGE, "viewer-dialog-german": SMALL,
           "favourites": LARGE, "favourites-german": SMALL, "kestrim-keys": LARGE, "kestrim-keys-small": SMALL,
           "kestrim-place-busy": LARGE, "kestrim-place-busy-small": SMALL}


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("check", choices=sorted(CHECKS))
    parser.add_argument("shots")
    parser.add_argument("--sonvara")
    parser.add_argument("--viewer")
    parser.add_argument("--kestrim")
    args = parser.parse_args(argv[1:])
    # The programs start in work folders of their own.
    for name in ("sonvara", "viewer", "kestrim"):
        if getattr(args, name) is not None:
            setattr(args, name, os.path.abspath(getattr(args, name)))
    for program in (args.sonvara, args.viewer, args.kestrim):
        if program is not None and not os.access(program, os.X_OK):
            print("%s is not built" % program)
            return 77
    missing = ds.missing_tools() + ([] if shutil.which("tesseract") else ["tesseract"])
    if missing:
        print("missing (bash scripts/install-deps.sh installs them): " + ", ".join(missing))
        return 77
    shots = os.path.abspath(os.path.join(args.shots, args.check))
    shutil.rmtree(shots, ignore_errors=True)
    os.makedirs(shots)
    print("screenshots of this check: " + shots)
    check = Checks()
    work = tempfile.mkdtemp(prefix="desktop-%s-" % args.check)
    try:
        with ds.Session(*SCREENS.get(args.check, (1280, 1024)), shots) as session:
            os.makedirs(os.path.join(work, "run"))
            try:
                CHECKS[args.check](check, args, session, shots, os.path.join(work, "run"))
            except ds.SessionError as error:
                check(False, str(error))
                # The screen as the check gave up.
                session.screenshot("given-up.png")
    except ds.SessionError as error:
        check(False, str(error))
    finally:
        shutil.rmtree(work, ignore_errors=True)
    print("screenshots of this check: " + shots)
    if check.failed:
        print("%d checks failed:\n  %s" % (len(check.failed), "\n  ".join(check.failed)))
        return 1
    print("every check holds")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
