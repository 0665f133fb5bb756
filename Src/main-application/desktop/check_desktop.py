#!/usr/bin/python3
"""The desktop tests: the three programs started as users start them, each on a window session of
its own (Xvfb and openbox, desktop_session.py), driven by the X server's input events (xdotool)
and checked on screenshots (pixels, and the texts tesseract reads in them). The screenshots stay
in SHOTS/<check>/.

    check_desktop.py CHECK SHOTS [--sonvara PROGRAM] [--viewer PROGRAM] [--kestrim PROGRAM]
      testrun        Sonvara on the desktop base file while the test run plays: the limit scope
                     in the main window's centre draws its grid, the order spectrum instrument's
                     curve and its limit, its legend names both in their colours, the plot
                     changes between screenshots; the verdicts and archives are the expected ones
      windows        the same run: the control values' instrument view, opened from the module
                     tree's context menu, shows the speed in lit segments that change while the
                     run plays; a double click on the evaluation sequencer in the module tree
                     opens its settings; "Window > Windows..." lists the scope's window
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
                     after each report its bottom line is the report's last (SN0001's dashes
                     below its verdict, SN0002's value too high), in the reports' order, and
                     after the run the last report's verdict and dashes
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
      viewer-place   the viewer on the demo's viewer project, its main window moved and sized,
                     quit (by the title bar's close and File > Exit in turn) and started again
                     three times: it comes back at that place and size within a pixel each time;
                     quit maximised, it comes back in normal state at that place
      viewer-exit    the viewer with a layout page open: File > Exit ends it at the first choice
      kestrim        the limit editor on the test run's parameter database: its scope's plot and
                     grid; GBX-FAIL's polygon opened from the navigation tree, its points in the
                     table, the level of one typed over, the polygon stored and the database
                     saved: the database (sqlite3) holds the new level, the other points as before
      kestrim-scope  the same: the whole scope painted, the opened polygon drawn inside the axes
      kestrim-limits the same: both types ticked in the clavis selection (its other lists have one
                     row each, its sensor is not resampled), the limit table refreshed lists the
                     database's two limit rows, one of each type
      kestrim-place  the limit editor moved, sized and quit three times as viewer-place; quit
                     maximised, it comes back maximised and, restored, at that place; quit where
                     a 1024 x 768 screen cannot hold it, it comes back on such a screen whole
      kestrim-small  the limit editor on a 1024 x 768 screen: it opens on the work area with its
                     title bar's buttons on the screen, its scope with room
      place          Sonvara on the desktop base file (no PLC drives it) moved, sized and quit
                     (File > Quit and the title bar's close in turn) three times as viewer-place;
                     quit maximised, it comes back maximised and, restored, at that place;
                     quit where a 1024 x 768 screen cannot hold it, it comes back on it whole
      help           the same run: Help > Help Topics opens the help or a box that says where
                     help is (the manuals, the README)
      quit           Sonvara on the desktop base file with the scope open in the main window:
                     File > Quit ends the program at the first choice, with exit code 0
Exits 0 when every check holds, 1 with the failed checks listed, 77 when a program or a tool of
the window session is missing.
"""
import argparse
import json
import os
import re
import shutil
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


def words_at(picture, language="eng"):
    """Each word tesseract reads with the centre of its box in the picture: [(word, x, y)]."""
    out = []
    for line in tesseract(picture, language, "tsv").splitlines()[1:]:
        cells = line.split("\t")
        if len(cells) == 12 and cells[11].strip():
            left, top, width, height = (int(v) for v in cells[6:10])
            out.append((cells[11].strip(), (left + width / 2) / 2, (top + height / 2) / 2))
    return out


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
            player = self.session.wait_window("Wave|Wav", 20)
            self.session.minimize(player)
        except ds.SessionError:
            pass
        return window

    def wait(self):
        self.thread.join(LIMIT_SECONDS + 90)
        return self.record


# The module tree's rows: each module's icon. In the desktop configuration's tree the
# acquisition is the eighth module of the root, its control values the third under it; the
# evaluation the ninth, its evaluation sequencer the second under it.
TREE_ICON = (47, 109, 181)
ACQUISITION_ROW, VALUES_ROW = 7, 3
EVALUATION_ROW, SEQUENCER_ROW = 8, 2
# The instrument view's lit segments.
SEGMENT = (0, 255, 0)


def icon_rows(picture, x):
    """The centres (y) of the tree's icons in column x, top to bottom."""
    rows, run = [], []
    for y in range(picture.height):
        if picture.getpixel((x, y)) == TREE_ICON:
            run.append(y)
        elif run:
            if len(run) >= 8:
                rows.append((run[0] + run[-1]) // 2)
            run = []
    return rows


def icon_column(picture, left=120):
    """The x of the top-level icons in the tree pane: the first column from the left with three
    icons or more, or None."""
    for x in range(left):
        if len(icon_rows(picture, x)) >= 3:
            return x + 4
    return None


def new_window(session, before, seconds=20):
    """The first visible window that was not among `before` within `seconds`, or None."""
    try:
        return session.wait_for(lambda: [w for w in session.windows(".") if w not in before], seconds, "")[0]
    except ds.SessionError:
        return None


def tree_child(check, session, window, row, child, what):
    """Unfolds the module tree's root module `row` by its arrow; the window position (x, y) of
    its module `child` (counted from 1), or None."""
    picture = session.screenshot("tree.png", window)
    x = icon_column(picture)
    rows = icon_rows(picture, x) if x is not None else []
    if not check(len(rows) > row, "the module tree lists the root's modules (%d rows)" % len(rows)):
        return None
    y = rows[row]
    session.click(window, max(2, x - 24), y)
    time.sleep(1)
    picture = session.screenshot("tree-open.png", window)
    children = [r for r in icon_rows(picture, x + 20) if r > y]
    if not check(len(children) >= child, "the %s's modules under it (%d rows)" % (what, len(children))):
        return None
    return x + 40, children[child - 1]


def check_windows(check, args, session, shots, work):
    run = DesktopRun(session, args.sonvara, work)
    window = run.main_window()
    place(session, window)
    time.sleep(1)
    # The control values' instrument view: "View" in the context menu of the control values.
    place_values = tree_child(check, session, window, ACQUISITION_ROW, VALUES_ROW, "acquisition")
    if place_values is not None:
        session.click(window, *place_values, button=3)
        time.sleep(1)
        picture = session.screenshot("context-menu.png")
        left, top, _, _ = session.geometry(window)
        # The menu bar has a "View" too; the context menu's lies below it.
        entry = [(mx, my) for w, mx, my in words_at(picture.crop((0, 0, 700, picture.height)))
                 if w == "View" and my > top + 40]
        if check(entry, "the control values' context menu has \"View\""):
            session.click(window, int(entry[0][0]) - left, int(entry[0][1]) - top)
            time.sleep(1)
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
    place_sequencer = tree_child(check, session, window, EVALUATION_ROW, SEQUENCER_ROW, "evaluation")
    if place_sequencer is not None:
        before = set(session.windows("."))
        session.click(window, *place_sequencer, repeat=2)
        settings = new_window(session, before)
        if check(settings is not None, "a double click on the evaluation sequencer opens a window"):
            title = session.title(settings)
            session.screenshot("sequencer-settings.png", settings)
            check("sequencer" in title.lower(), "the sequencer's settings (\"%s\")" % title)
            session.activate(settings)
            session.key("Escape")
            time.sleep(1)
    # "Window > Windows..." lists the scope's window.
    session.activate(window)
    words = words_at(session.grab(window).crop((0, 0, 400, 20)))
    menu = [(mx, my) for w, mx, my in words if w == "Window"]
    if check(menu, "the main window's menu \"Window\""):
        before = set(session.windows("."))
        session.click(window, int(menu[0][0]), int(menu[0][1]))
        time.sleep(1)
        picture = session.screenshot("window-menu.png")
        entry = [(mx, my) for w, mx, my in words_at(picture.crop((0, 0, 500, 400))) if w.startswith("Windows")]
        if check(entry, "the menu's \"Windows...\""):
            left, top, _, _ = session.geometry(window)
            session.click(window, int(entry[0][0]) - left, int(entry[0][1]) - top)
            dialog = new_window(session, before)
            if check(dialog is not None, "\"Windows...\" opens its dialog"):
                text = ocr(session.screenshot("windows-dialog.png", dialog))
                print("the dialog reads: " + " ".join(text.split()))
                check("order spectrum" in text, "the dialog lists the scope's window \"Order spectrum\"")
                session.activate(dialog)
                session.key("Escape")
        else:
            session.key("Escape")
    run.wait()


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
    time.sleep(0.5)


def check_testrun(check, args, session, shots, work):
    run = DesktopRun(session, args.sonvara, work)
    window = run.main_window()
    place(session, window)
    watch_scope(check, session, run, window, shots)
    verdicts_as_expected(check, run, work)


# The test reports in the test-results pane: serial and verdict (read by tesseract: "o.k.", "n.ok").
REPORTS = (("sn0001", "o.k"), ("sn0002", "n.ok"), ("sn0001", "o.k"))


def reports_read(text):
    """The reports of REPORTS that the text holds, in their order, as far as they go."""
    found = re.findall(r"(sn\d{4})\s*>+\s*\S*\s*(o\.k|n\.ok)", text)
    count = 0
    for report in found:
        if count < len(REPORTS) and report == REPORTS[count]:
            count += 1
    return count


def check_results(check, args, session, shots, work):
    run = DesktopRun(session, args.sonvara, work, hold=True)
    window = run.main_window()
    place(session, window)
    picture = session.screenshot("start.png", window)
    # The reader may join the tab's two words ("Testresults").
    tab = [(w, x, y) for w, x, y in words_at(picture) if w.lower().endswith("results")]
    if not check(tab, "the output pane's tab \"Test results\""):
        run.release()
        run.wait()
        return
    session.click(window, int(tab[0][1]), int(tab[0][2]))
    # The output pane shows four lines at its first size: its upper edge is dragged up, as a user
    # makes room for the results.
    caption = [(x, y) for w, x, y in words_at(picture) if w == "Output"]
    if caption:
        x, y = int(caption[0][0]), int(caption[0][1])
        session.drag(window, (x + 200, y - 9), (x + 200, y - 320))
        time.sleep(1)
    # The pane's text, from its first line ("Test results and evaluation reports.") down to the
    # status bar: the reader goes astray on the panes around it.
    picture = session.screenshot("pane.png", window)
    half = picture.height // 2
    words = [(w, x, y + half) for w, x, y in words_at(picture.crop((0, half, picture.width, picture.height)))]
    first = [(x, y) for w, x, y in words if w == "evaluation"]
    starts = [x for w, x, y in words if first and w == "Test" and abs(y - first[0][1]) < 5 and x < first[0][0]]
    if not check(first and starts, "the test-results pane's first line"):
        run.release()
        run.wait()
        return
    text_box = (max(0, int(starts[0]) - 30), int(first[0][1]) - 10, picture.width, picture.height - 30)
    # The pane is read until it shows every report, while the run plays and after it (the
    # program stays up until then, a minute at most); its end is brought into view (a click
    # into its text, Ctrl+End) before each screenshot.
    text, shown, index = "", 0, 0
    deadline = None
    while shown < len(REPORTS):
        if run.done.is_set():
            deadline = deadline or time.monotonic() + 60
            if time.monotonic() > deadline or not run.running():
                break
        try:
            session.click(window, picture.width // 2, picture.height - 60)
            session.key("ctrl+End")
            time.sleep(0.2)
            picture = session.screenshot("results-%02d.png" % index, window)
        except ds.SessionError:
            break
        index += 1
        # Read as one block of text: its lines of dashes split the page's columns otherwise.
        text = serials(tesseract(picture.crop(text_box), "eng", "--psm", "6").lower())
        shown = max(shown, reports_read(text))
    run.release()
    print("the test-results pane showed last: " + " ".join(text.split()))
    check(shown == len(REPORTS), "the test-results pane shows each object's report with its verdict in order: "
          "SN0001 O.K., SN0002 n.OK, SN0001 O.K. (%d of %d read)" % (shown, len(REPORTS)))
    verdicts_as_expected(check, run, work)


def text_rows(picture, box, dark=128):
    """The rows of text in the box, top to bottom: (top, bottom) of each run of rows that hold dark
    pixels."""
    part = picture.crop(box).convert("L")
    pixels = part.load()
    rows, start = [], None
    for y in range(part.height + 1):
        inked = y < part.height and any(pixels[x, y] < dark for x in range(part.width))
        if inked and start is None:
            start = y
        elif not inked and start is not None:
            rows.append((start + box[1], y - 1 + box[1]))
            start = None
    return rows


# A report's line: its time, the serial and the verdict.
REPORT_LINE = re.compile(r"(\d\d:\d\d:\d\d)[^\n]*?(sn\d{4})\s*>+\s*\S*\s*(o\.k|n\.ok)")


def check_results_newest(check, args, session, shots, work):
    run = DesktopRun(session, args.sonvara, work, hold=True)
    window = run.main_window()
    place(session, window)
    picture = session.screenshot("start.png", window)
    words = words_at(picture)
    tab = [(x, y) for w, x, y in words if w.lower().endswith("results")]
    first_tab = [(x, y) for w, x, y in words if w.lower().startswith("communication")]
    caption = [y for w, x, y in words if w == "Output"]
    if not check(tab and first_tab and caption,
                 "the output pane's caption \"Output\" and its tabs \"Communication\" and \"Test results\""):
        run.release()
        run.wait()
        return
    session.click(window, int(tab[0][0]), int(tab[0][1]))
    time.sleep(1)
    # The pane keeps its first size, four lines high, and nobody scrolls it: its text, inside the
    # list's frame and left of its scroll bar, from below the pane's caption down to the tabs
    # below the lists.
    box = (max(0, int(first_tab[0][0]) - 50), int(caption[0]) + 10, picture.width - 20, int(tab[0][1]) - 12)
    # Each report comes as one text and ends with a line of dashes below its verdict, SN0002's with
    # the line of its value too high: after each the pane's bottom line is that last line. The
    # reports' ends in the order the pane showed them: "o.k" with the verdict's time, or "n.ok".
    ends, bottoms, index, above = [], [], 0, ""
    deadline = None
    while True:
        if run.done.is_set():
            deadline = deadline or time.monotonic() + 20
            if time.monotonic() > deadline or not run.running():
                break
        try:
            picture = session.screenshot("newest-%02d.png" % index, window)
        except ds.SessionError:
            break
        time.sleep(0.3)
        name = "newest-%02d.png" % index
        index += 1
        rows = text_rows(picture, box)
        if len(rows) < 2:
            continue
        top, bottom = rows[-1]
        if bottom >= box[3] - 1:
            if ends:
                bottoms.append((name, False, "a line cut by the pane's lower edge"))
            continue
        dashes = bottom - top <= 2
        line = " ".join(ocr(picture.crop((box[0], top - 4, box[2], bottom + 4))).split()) if not dashes else ""
        above = " ".join(serials(ocr(picture.crop((box[0], rows[-2][0] - 4, box[2], rows[-2][1] + 4)))).split())
        report = REPORT_LINE.search(above) if dashes else None
        if report is None and "too high" not in line:
            if ends:
                bottoms.append((name, False, '"%s"' % line if line else "a line of dashes below \"%s\"" % above))
            continue
        end = report.group(1) + " " + report.group(3) if report else "n.ok"
        if not ends or ends[-1] != end:
            ends.append(end)
        bottoms.append((name, True, end))
    run.release()
    print("the reports' ends the pane showed, in order: %s" % ends)
    check([e.split()[-1] for e in ends] == ["o.k", "n.ok", "o.k"] and ends[0] != ends[-1],
          "the test-results pane showed each report's end as it came, without scrolling by hand: SN0001's "
          "O.K., SN0002's value too high, SN0001's O.K. again")
    wrong = [(name, what) for name, ok, what in bottoms if not ok]
    for name, what in wrong[:5]:
        print("%s: the pane's bottom line is %s" % (name, what))
    check(bottoms and not wrong, "after each report the pane's bottom line is its last "
          "(%d of %d screenshots do not show it)" % (len(wrong), len(bottoms)))
    check(bottoms and bottoms[-1][1] and "sn0001" in above and "o.k" in above,
          "after the run the pane's bottom lines are the last report's verdict (SN0001 O.K.) and its dashes "
          "(above them: \"%s\")" % above)
    verdicts_as_expected(check, run, work)


def check_size(check, args, session, shots, work):
    run = DesktopRun(session, args.sonvara, work)
    window = run.main_window()
    time.sleep(3)
    picture = session.screenshot("opened.png", window)
    _, _, width, height = session.geometry(window)
    # The preference's 1024 x 768 is the frame's; the client area lies within it.
    check(940 <= width <= 1024 and 690 <= height <= 768,
          "the main window opens at the preference's 1024 x 768 (its client area %d x %d)" % (width, height))
    box = plot_box(picture)
    if check(box is not None, "the scope's plot in the main window's centre"):
        words = words_at(picture)
        tree = [x for w, x, y in words if w.lower().startswith("type")]
        check(tree and max(tree) < box[0], "the module tree lies left of the centre's scope")
        control = [y for w, x, y in words if w.lower() == "measurement"]
        check(control and min(control) > box[3], "the measurement control pane lies below the scope")
    run.wait()


def check_drag(check, args, session, shots, work):
    run = DesktopRun(session, args.sonvara, work)
    window = run.main_window()
    place(session, window)
    time.sleep(2)
    before = session.screenshot("before-drag.png", window)
    words = words_at(before)
    tree = [(x, y) for w, x, y in words if w.lower().startswith("type")]
    box = plot_box(before)
    if not check(tree and box, "the module tree and the scope before the drag"):
        run.wait()
        return
    # The pane's splitter lies between the tree's texts and the centre's scope.
    y = int(tree[0][1])
    x0 = box[0]
    start = None
    for x in range(int(tree[0][0]) + 20, x0):
        if before.getpixel((x, y)) != WHITE and before.getpixel((x + 1, y)) == WHITE:
            start = x
    if not check(start is not None, "the tree pane's edge found"):
        run.wait()
        return
    session.drag(window, (start, y), (start + 200, y))
    time.sleep(1)
    after = session.screenshot("after-drag.png", window)
    moved = plot_box(after)
    check(moved is not None and moved[0] >= x0 + 150,
          "the tree pane got wider by the drag: the centre starts at x %s, before at %d" %
          (moved and moved[0], x0))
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
    time.sleep(2)
    return run, window


def check_german(check, args, session, shots, work):
    run, window = start_german(session, args.sonvara, work)
    picture = session.screenshot("german.png", window)
    watch_scope(check, session, run, window, shots, "german")
    text = ocr(picture, "deu")
    print("the main window reads: " + " ".join(text.split()))
    check("prüfschritt" in text, "German texts in the main window (\"Prüfschritt\")")
    check("test run" not in text, "no English texts of the measurement control (\"Test Run\")")
    # The log is German, which summary.py does not read: the run's end and its archives.
    record = run.wait()
    if check(record is not None, "the test run ended (%s)" % (run.error or "its record written")):
        check(record["exit"] == 0, "exit code 0 (%s)" % record["exit"])
        check(record["archives"] == ["Archive SN0001.mzq", "Archive SN0002.mzq"],
              "both archives written (%s)" % ", ".join(record["archives"]))


# The main window's German menus: their titles in the menu bar, texts of items that each shows
# enabled whatever the run's state (the reader skips greyed ones) and the English texts of the same
# items, which none may show (tesseract's words, lower case).
GERMAN_MENUS = [("Datei", ["standardeinstellungen", "projektverzeichnis", "logbuch", "beenden"],
                 ["standard settings", "project folder", "log file", "quit"]),
                ("Projekt", ["ablaufsteuerung", "parameter-datenbank", "benutzerrechte"],
                 ["test run control", "load parameter", "user rights", "switch project"]),
                ("Ansicht", ["symbolleisten", "anwendungsdarstellung", "anzeigesprache"],
                 ["tool windows", "skinning", "display language"])]


# The measurement control's German captions: the key each button names.
GERMAN_KEYS = ["(f5)", "(f3)", "(f6)", "(f4)", "(leertaste)", "(f2)", "(f8)", "(f9)"]


def german_panes(check, session, window, name, first_line):
    """The measurement control pane's keys and, with `first_line`, the first line of the output
    pane's tab "Prüfläufe" (its tab is opened first: the first report scrolls the line away)."""
    picture = session.screenshot(name + ".png", window)
    words = words_at(picture, "deu")
    # Not the buttons' "Prüflauf": the tab's word, the lowest.
    tab = sorted([(y, x) for w, x, y in words if w.startswith("Prüfläu")], reverse=True)
    tab = [(x, y) for y, x in tab]
    output = [y for w, x, y in words if w == "Ausgabe"]
    if first_line and check(tab and output, "%s.png: the output pane \"Ausgabe\" and its tab \"Prüfläufe\"" % name):
        session.activate(window)
        time.sleep(0.5)
        session.click(window, int(tab[0][0]), int(tab[0][1]))
        time.sleep(1)
        shown = session.screenshot(name + "-tab.png", window)
        # The tabs lie below the lists: the first line is the one below the pane's caption.
        line = " ".join(ocr(shown.crop((0, int(output[0]) + 8, shown.width, int(output[0]) + 28)), "deu").split())
        print("%s-tab.png: the tab's first line reads: %s" % (name, line))
        check("protokoll der prüfläufe" in line and "test results" not in line,
              "%s-tab.png: the tab \"Prüfläufe\" starts with its German line (\"Protokoll der Prüfläufe und "
              "Ergebnisse.\")" % name)
    # The reader takes the title's "f" for a "t" at times.
    control = [y for w, x, y in words if w.startswith("Messabla")]
    if not check(control and output, "%s.png: the measurement control pane and the output pane" % name):
        return
    pane = picture.crop((0, int(control[0]) + 8, picture.width, int(output[0]) - 6))
    # Read as a block and as columns: the reader skips a word beside a dark icon at times.
    text = " ".join((ocr(pane, "deu") + " " + tesseract(pane, "deu", "--psm", "6").lower()).split())
    print("%s.png: the measurement control reads: %s" % (name, text))
    for key in GERMAN_KEYS:
        check(key in text, "%s.png: a button of the measurement control names its key %s" % (name, key.upper()))


def check_german_panes(check, args, session, shots, work):
    run = DesktopRun(session, args.sonvara, work, start_german_sea)
    window = run.main_window()
    # At the size the program opens at, then at the size of the other checks.
    time.sleep(2)
    german_panes(check, session, window, "opened", True)
    place(session, window)
    time.sleep(2)
    german_panes(check, session, window, "placed", False)
    run.wait()


def check_german_menus(check, args, session, shots, work):
    run, window = start_german(session, args.sonvara, work)
    title = session.title(window)
    check(title == "Sonvara Test-run bench", "the main window's title (\"%s\")" % title)
    session.activate(window)
    bar = words_at(session.grab(window).crop((0, 0, 500, 20)), "deu")
    print("the menu bar reads: " + " ".join(w for w, _, _ in bar))
    for title, shown, english in GERMAN_MENUS:
        at = [(x, y) for w, x, y in bar if w == title]
        if not check(at, "the menu bar's \"%s\"" % title):
            continue
        session.click(window, int(at[0][0]), int(at[0][1]))
        time.sleep(1)
        picture = session.screenshot("menu-%s.png" % title.lower())
        left, top, _, _ = session.geometry(window)
        text = " ".join(ocr(picture.crop((left, top + 10, left + 600, top + 600)), "deu").split())
        print("the menu \"%s\" reads: %s" % (title, text))
        for word in shown:
            check(word in text, "the menu \"%s\" shows \"%s\"" % (title, word))
        for word in english:
            check(word not in text, "the menu \"%s\" has no \"%s\"" % (title, word))
        session.key("Escape")
        time.sleep(0.5)
    run.wait()


def demo_archives(check, sonvara, work):
    record = run_testrun.run(sonvara, os.path.join(TESTRUN, "project"), work, LIMIT_SECONDS)
    archives = [os.path.join(work, a) for a in record["archives"]]
    check(len(archives) == 2, "the headless test run wrote its two archives (%s)" % ", ".join(record["archives"]))
    return archives


def start_viewer(session, viewer, work, archives):
    project = os.path.join(work, "viewer-project")
    shutil.copytree(os.path.join(SRC, "presentation", "demo"), project)
    home, registry = os.path.join(work, "home"), os.path.join(work, "registry")
    for folder in (home, registry):
        os.makedirs(folder, exist_ok=True)
    process = session.start([viewer, os.path.join(project, "Revoraraduzo.bse")] + archives,
                            env={"HOME": home, "SONVARA_REGISTRY_DIR": registry}, cwd=work)
    session.wait_window("^Archive Evaluation$", 60, process.pid)
    return process, None


def viewer_page(session, process):
    """Answers the boxes of the start with their default button and closes the archive dialog, as
    a user does (the archives it lists are read from its screenshot first); the main
    window at a size with room for the page, its screenshot and the dialog's text."""
    session.screenshot("start.png")
    listed = ""
    for answered in range(6):
        boxes = session.windows("^Revoraraduzo$", process.pid)
        dialogs = session.windows("^(Archive auswerten|Evaluate archives)$", process.pid)
        if not boxes and not dialogs:
            break
        try:
            session.activate((boxes or dialogs)[0])
            time.sleep(0.5)
            picture = session.screenshot("dialog-%d.png" % answered, (boxes or dialogs)[0])
        except ds.SessionError:  # it closed meanwhile
            continue
        if boxes:
            session.key("Return")
        else:
            listed += serials(ocr(picture))
            # The archives are loaded: the dialog's Close (Escape) leaves them so.
            session.key("Escape")
        time.sleep(1)
    window = session.wait_window("^Archive Evaluation$", 30, process.pid)
    place(session, window, (1200, 950))
    time.sleep(2)
    # The button right of the layout choice opens the layout pages; the window menu's second
    # entry tiles them over the main window.
    words = words_at(session.screenshot("main.png", window).crop((0, 0, 1200, 60)))
    choice = [(x, y) for w, x, y in words if w.startswith("Layouts")]
    reports = [(x, y) for w, x, y in words if w.lower().endswith("ports:")]
    menu = [(x, y) for w, x, y in words if w in ("Fenster", "Window")]
    if choice and reports and menu:
        session.click(window, int(reports[0][0]) - 50, int(reports[0][1]))
        time.sleep(2)
        session.click(window, int(menu[0][0]), int(menu[0][1]))
        time.sleep(0.5)
        session.key("Down", "Down", "Return")
        time.sleep(2)
    else:
        print("the layout button or the window menu not found: %s" % words)
    return session.screenshot("page.png", window), listed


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


def page_parts(check, picture):
    """The page's plot box and the legend's box below it (with the axis labels left out), or None."""
    box = mask_box(picture, PAGE_FRAME, (0, 60, picture.width, picture.height))
    if not check(box is not None and box[2] - box[0] > 300 and box[3] - box[1] > 150,
                 "the page's plot drawn in the main window (%s)" % (box,)):
        return None, None
    return box, (box[0] - 10, box[3] + 25, box[2], min(picture.height, box[3] + 200))


def check_viewer(check, args, session, shots, work):
    archives = demo_archives(check, args.sonvara, os.path.join(work, "testrun"))
    process, _ = start_viewer(session, args.viewer, work, archives)
    time.sleep(5)
    picture, listed = viewer_page(session, process)
    print("the archive dialog reads: " + " ".join(listed.split()))
    check("sn000" in listed, "the archive dialog lists a test run's archive")
    text = ocr(picture.crop((0, 0, picture.width, 60)))
    check("order spectrum" in text, "the layout \"Order spectrum\" chosen in the main window")
    plot, legend = page_parts(check, picture)
    if plot is None:
        return
    check(ds.count_near(picture, PAGE_GRID, 0, plot) > 1000, "the plot's grid drawn")
    check(count_spectra(picture, plot) > 200, "an order spectrum drawn in its test's colour")
    check(ds.count_near(picture, PAGE_LIMIT, 0, plot) > 200, "its limit curve drawn in its colour")
    text = serials(ocr(picture.crop(legend)))
    print("the legend reads: " + " ".join(text.split()))
    check("sn000" in text, "a test's serial in the legend")


def add_archive(check, session, process, archive):
    """The archive added on the archive dialog's page as a user adds it: "Hinzufügen...", its
    path typed into the file dialog's name field, Return."""
    dialog = session.wait_window("^(Archive auswerten|Evaluate archives)$", 30, process.pid)
    session.activate(dialog)
    time.sleep(0.5)
    picture = session.screenshot("archive-page.png", dialog)
    # The button's word starts with a capital, the folder button's "hinzufügen..." does not.
    button = [(x, y) for w, x, y in words_at(picture) if w.startswith("Hinzuf")]
    if not button:
        # A loaded archive's refresh shows the list page: the archive page is chosen again.
        tabs = {w: (x, y) for w, x, y in words_at(picture) if y < 35}
        if "Archive" in tabs:
            session.click(dialog, int(tabs["Archive"][0]), int(tabs["Archive"][1]))
            time.sleep(1.5)
            picture = session.screenshot("archive-page-again.png", dialog)
            button = [(x, y) for w, x, y in words_at(picture) if w.startswith("Hinzuf")]
    if not check(button, "the archive page's \"Hinzufügen...\" button"):
        return
    before = set(session.windows(".", process.pid))
    session.click(dialog, int(button[0][0]), int(button[0][1]))
    chooser = session.wait_for(lambda: [w for w in session.windows(".", process.pid) if w not in before], 30,
                               "no file dialog opened by \"Hinzufügen...\"")[0]
    title = session.title(chooser)
    check(title in ("Archiv-Datei laden", "Load archive file"), "the file dialog to load an archive (\"%s\")" % title)
    session.activate(chooser)
    time.sleep(0.5)
    session.key("ctrl+a")
    session.type(archive)
    session.screenshot("file-dialog.png", chooser)
    session.key("Return")
    session.wait_for(lambda: chooser not in session.windows(".", process.pid), 30, "the file dialog stays open")
    time.sleep(1)


def visit_layouts_page(check, session, process):
    """The archive dialog's "Grafik" page (its layouts) visited and left for the archive page
    again: the dialog's buttons stay inside it."""
    dialog = session.wait_window("^(Archive auswerten|Evaluate archives)$", 30, process.pid)
    session.activate(dialog)
    words = words_at(session.grab(dialog))
    tabs = {w: (x, y) for w, x, y in words if y < 35}
    if not check("Grafik" in tabs and "Archive" in tabs, "the archive dialog's tabs \"Grafik\" and \"Archive\""):
        return
    for index, tab in enumerate(("Grafik", "Archive")):
        session.click(dialog, int(tabs[tab][0]), int(tabs[tab][1]))
        time.sleep(1.5)
        picture = session.screenshot("%d-%s-page.png" % (index, tab.lower()), dialog)
        bottom = [w for w, x, y in words_at(picture.crop((0, picture.height - 45, picture.width, picture.height)))]
        # Their captions, in either language ("OK" itself is read unreliably).
        check(any(w.startswith(("Schlie", "Close")) for w in bottom) and
              any(w.startswith(("Übern", "Apply")) for w in bottom),
              "on the %s page the dialog's buttons Close and Apply lie inside it (%s)" % (tab, " ".join(bottom)))


def list_headers(check, session, process):
    """The archive dialog's list page ("Liste"): the column headers of its measurement list read
    whole, none cut short."""
    dialog = session.wait_window("^(Archive auswerten|Evaluate archives)$", 30, process.pid)
    session.activate(dialog)
    tabs = {w: (x, y) for w, x, y in words_at(session.grab(dialog)) if y < 35}
    if not check("Liste" in tabs, "the archive dialog's tab \"Liste\""):
        return
    session.click(dialog, int(tabs["Liste"][0]), int(tabs["Liste"][1]))
    time.sleep(1.5)
    picture = session.screenshot("list-page.png", dialog)
    # The headers' row: below the count and the buttons, above the first measurement (whose top
    # lies a little above the middle of its date or serial number).
    rows = [y for w, x, y in words_at(picture) if (w.startswith("SN") or w[:4].isdigit()) and y > 65]
    bottom = int(min(rows)) - 7 if rows else 95
    headers = " ".join(w for w, x, y in words_at(picture.crop((0, 65, picture.width, bottom))))
    print("the list's headers read: " + headers)
    check("Serial number" in headers and "Base type" in headers and "..." not in headers and "…" not in headers,
          "the list's column headers whole: \"Serial number\", \"Base type\" (%s)" % headers)


def check_viewer_all(check, args, session, shots, work):
    archives = demo_archives(check, args.sonvara, os.path.join(work, "testrun"))
    # The viewer takes the last archive its command line names; the other is added on its page.
    process, _ = start_viewer(session, args.viewer, work, archives[1:])
    time.sleep(5)
    boxes = session.windows("^Revoraraduzo$", process.pid)
    check(not boxes, "no message box at start (%d)" % len(boxes))
    if len(archives) == 2:
        add_archive(check, session, process, archives[0])
    visit_layouts_page(check, session, process)
    list_headers(check, session, process)
    picture, listed = viewer_page(session, process)
    print("the archive dialog reads: " + " ".join(listed.split()))
    check("sn0001" in listed and "sn0002" in listed, "the archive dialog lists both archives")
    plot, legend = page_parts(check, picture)
    if plot is None:
        return
    text = serials(ocr(picture.crop(legend)))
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


def check_places(check, session, start, closers, name, keeps_maximised=True):
    """The program started (start() -> (process, window)), its window moved, resized and quit;
    started and quit three times more, each time back at that place within a pixel; then
    maximised by a double click on its title bar and quit: started again, maximised (or, without
    `keeps_maximised`, normal at the place), and back at the place when restored. `closers` are
    the ways to quit it (used in turn, each close(process, window))."""
    rounds, acted = [], {}

    def once(index, act=None):
        process, window = start()
        time.sleep(1)
        place = session.geometry(window)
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
        time.sleep(1)
        acted["placed"] = session.geometry(window)
        session.screenshot("placed.png")

    def maximise(window):
        session.click(window, session.geometry(window)[2] // 2, -8, repeat=2)
        session.wait_for(lambda: maximised(session, window), 10, "the double click maximises the window")
        time.sleep(1)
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
            time.sleep(1)
        acted["restored"] = session.geometry(window)
        session.screenshot("restored.png")

    got = once(4, restore)
    if got is None:
        return
    if keeps_maximised:
        check(got[1], "the %s quit maximised comes back maximised" % name)
    else:
        # The window manager's place of the viewer's windows comes back in normal state.
        check(not got[1], "the %s quit maximised comes back in normal state" % name)
    restored = acted["restored"]
    check(all(abs(a - b) <= 1 for a, b in zip(restored, wanted)),
          "restored, it is back at its place: %s (placed %s)" % (restored, wanted))


def back_on_a_smaller_screen(check, session, start_in, name, shots):
    """The window moved so far right and down that a 1024 x 768 screen cannot hold it there and
    quit; started on such a screen (a window session of its own, the same settings), it lies on
    it with its title bar's buttons."""
    process, window = start_in(session)
    session.move(window, 480, 380)
    time.sleep(1)
    print("the %s quit at %s" % (name, session.geometry(window)))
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


def check_viewer_place(check, args, session, shots, work):
    project = os.path.join(work, "viewer-project")
    shutil.copytree(os.path.join(SRC, "presentation", "demo"), project)
    home, registry = os.path.join(work, "home"), os.path.join(work, "registry")
    for folder in (home, registry):
        os.makedirs(folder, exist_ok=True)

    def start():
        process = session.start([args.viewer, os.path.join(project, "Revoraraduzo.bse")],
                                env={"HOME": home, "SONVARA_REGISTRY_DIR": registry}, cwd=work)
        window = session.wait_window("^Archive Evaluation$", 60, process.pid)
        time.sleep(3)
        # The start's boxes and the archive dialog answered as a user does.
        for other in session.windows("^Revoraraduzo$", process.pid) + session.windows("^(Archive auswerten|Evaluate archives)$", process.pid):
            try:
                session.activate(other)
                session.key("Escape")
            except ds.SessionError:  # it closed meanwhile
                pass
        return process, window

    def exit_by_menu(process, window):
        choose_menu_item(check, session, window, ("Datei", "File"), ("Beenden", "Exit"))

    check_places(check, session, start, (alt_f4(session), exit_by_menu), "viewer", keeps_maximised=False)


def start_kestrim(session, kestrim, work):
    database = os.path.join(work, "TestRun.sqlite")
    subprocess.run(["/usr/bin/python3", os.path.join(TESTRUN, "make_param_db.py"), database], check=True)
    home, registry = os.path.join(work, "home"), os.path.join(work, "registry")
    for folder in (home, registry):
        os.makedirs(folder, exist_ok=True)
    process = session.start([kestrim, database], env={"HOME": home, "SONVARA_REGISTRY_DIR": registry}, cwd=work)
    window = session.wait_window("^Kestrim", 120, process.pid)
    # Checked at the size it opens at.
    session.activate(window)
    time.sleep(3)
    return window, database, process


# The polygon the checks open: GBX-FAIL's order-4 limit, its fourth point (order 4.25, level 0.4).
POLYGON = "GBX-FAIL order spectrum"
POINT = ("4.25", 4, 0.4)
EDITED = 0.6


def polygon_points(database):
    """The polygon's points (number, x, y) as the database holds them (Python's sqlite3)."""
    with sqlite3.connect(database) as db:
        return db.execute("SELECT v.Nr, v.x, v.y FROM IpPolygonValue v JOIN IpPolygon p ON p.Id = v.Id "
                          "WHERE p.Name = ? ORDER BY v.Nr", (POLYGON,)).fetchall()


def open_polygon(check, session, window):
    """GBX-FAIL's polygon opened from the navigation tree (its group unfolded by its arrow, the
    polygon double-clicked); the picture of the main window then, or None."""
    picture = session.grab(window)
    words = words_at(picture.crop((0, 170, 200, 400)))
    group = [(x, y + 170) for w, x, y in words if w == "Order"]
    if not check(group, "the navigation tree shows the order spectrum's polygons"):
        return None
    session.click(window, int(group[0][0]) - 73, int(group[0][1]))
    time.sleep(1)
    picture = session.screenshot("tree-open.png", window)
    words = words_at(picture.crop((0, 170, 200, 400)))
    item = [(x, y + 170) for w, x, y in words if w.startswith("GBX-FAIL")]
    if not check(item, "the polygon GBX-FAIL under it"):
        return None
    session.click(window, int(item[0][0]), int(item[0][1]), repeat=2)
    time.sleep(2)
    return session.screenshot("polygon.png", window)


def check_kestrim(check, args, session, shots, work):
    window, database, process = start_kestrim(session, args.kestrim, work)
    picture = session.screenshot("kestrim.png", window)
    box = plot_box(picture)
    if check(box is not None, "the limit editor's scope has its plot area"):
        check(ds.count_near(picture, GRID, 0, box) > 500, "the scope's grid drawn")
    before = polygon_points(database)
    picture = open_polygon(check, session, window)
    if picture is None:
        return
    # The polygon's points in the table; the level of one typed over and the polygon stored
    # ("Save Changes" of the polygon), then the database saved (Ctrl+S, its commit dialog kept).
    # The table's place below the ribbon, whose height follows its fonts.
    top = 140
    words = words_at(picture.crop((200, top, 350, 320)))
    row = [(x, y + top) for w, x, y in words if w == POINT[0]]
    table = " ".join(w for w, _, _ in words)
    # The table's small digits are read unreliably ("0" as "C)"): most of its orders must be read.
    check(sum("%g" % p[1] in table for p in before) >= len(before) - 2,
          "the table lists the polygon's orders (%s)" % table)
    if not check(row, "the point at order %s in the table" % POINT[0]):
        return
    # The level is the word right of the order in its row (the columns fit their texts).
    level = [x + 200 for w, x, y in words if abs(y + top - row[0][1]) < 4 and x > row[0][0]]
    session.click(window, int(min(level)) if level else 300, int(row[0][1]), repeat=2)
    time.sleep(1)
    session.key("ctrl+a")
    session.type("%g" % EDITED)
    session.key("Return")
    time.sleep(1)
    picture = session.screenshot("edited.png", window)
    words = words_at(picture.crop((660, 50, 1010, 120)))
    store = [(x + 660, y + 50) for w, x, y in words if w == "Save"]
    if not check(store, "the polygon's \"Save Changes\""):
        return
    session.click(window, int(store[0][0]), int(store[0][1]))
    time.sleep(1)
    session.key("ctrl+s")
    dialog = session.wait_window("^Commit Changes$", 30, process.pid)
    session.screenshot("commit.png", dialog)
    session.activate(dialog)
    session.key("Return")
    session.wait_for(lambda: not session.windows("^Commit Changes$", process.pid), 30, "the commit dialog stays")
    time.sleep(1)
    after = polygon_points(database)
    expected = [(n, x, EDITED if n == POINT[1] else y) for n, x, y in before]
    check([n for n, x, y in before if n == POINT[1] and abs(y - POINT[2]) < 1e-6],
          "the database held the point %d at level %g before" % (POINT[1], POINT[2]))
    check(len(after) == len(before) and all(a[0] == b[0] and abs(a[1] - b[1]) < 1e-6 and abs(a[2] - b[2]) < 1e-6
                                            for a, b in zip(after, expected)),
          "the edited point stored, the others as they were: %s" % (after,))


def check_kestrim_scope(check, args, session, shots, work):
    window, _, _ = start_kestrim(session, args.kestrim, work)
    picture = session.screenshot("kestrim.png", window)
    box = plot_box(picture)
    if check(box is not None, "the limit editor's scope has its plot area"):
        plot, _ = scope_split(picture, box)
        unpainted = ds.count_near(picture, WHITE, 0, plot)
        check(unpainted < 100, "the whole plot painted: %d white pixels inside it %s" % (unpainted, plot))
        check(plot[2] - plot[0] > picture.width * 3 // 5, "the plot takes the scope's width (%d of %d px)" %
              (plot[2] - plot[0], picture.width))
    picture = open_polygon(check, session, window)
    if picture is None:
        return
    box = plot_box(picture)
    if not check(box is not None, "the scope's plot area with the polygon"):
        return
    # The polygon (orders 0 to 4.375, 0.2 with 0.4 from order 3.75 to 4.25) is drawn in a colour
    # of its own: its pixels lie between the axes, its flat part and its top at two heights.
    plot = scope_split(picture, box)[0]
    drawn = sorted(ds.distinct_colours(picture, plot, 30) - {PLOT}, key=lambda c: -ds.count_near(picture, c, 0, plot))
    if not check(drawn, "the polygon drawn inside the axes (colours %s)" % drawn):
        return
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


def check_kestrim_limits(check, args, session, shots, work):
    window, _, _ = start_kestrim(session, args.kestrim, work)
    picture = session.screenshot("kestrim.png", window)
    # The clavis selection pane lists the database's two types, its other lists have one row each.
    types = [(w, x, y) for w, x, y in words_at(picture.crop((0, 700, picture.width, 900))) if w.startswith("GBX-")]
    if not check(len(types) == 2, "the clavis selection lists both types (%s)" % [w for w, _, _ in types]):
        return
    for word, x, y in types:
        row = int(y) + 700
        boxes = [bx for bx in range(int(x), picture.width) if picture.getpixel((bx, row)) == CHECK_BOX]
        if not check(boxes, "the check box of %s's row" % word):
            return
        session.click(window, (boxes[0] + boxes[-1]) // 2, row)
        time.sleep(1)
    session.screenshot("types-ticked.png", window)
    tabs = [(x, y) for w, x, y in words_at(picture.crop((0, picture.height - 80, picture.width, picture.height)))
            if w == "Limit"]
    if not check(tabs, "the tab of the limit table"):
        return
    session.click(window, int(tabs[0][0]), int(tabs[0][1]) + picture.height - 80)
    time.sleep(2)
    picture = session.grab(window)
    refresh = [(x, y + 600) for w, x, y in words_at(picture.crop((0, 600, picture.width, 900))) if w == "Refresh"]
    if not check(refresh, "the limit table's \"Refresh\""):
        return
    session.click(window, int(refresh[0][0]), int(refresh[0][1]))
    time.sleep(2)
    picture = session.screenshot("limit-table.png", window)
    text = ocr(picture.crop((190, int(refresh[0][1]) - 15, picture.width, picture.height - 60)))
    print("the limit table reads: " + " ".join(text.split()))
    check("2 entries" in text, "the limit table counts the database's two limit rows")
    check("gbx-pass" in text and "gbx-fail" in text, "it lists the entries of both types")


def choose_menu_item(check, session, window, menus, items, language="eng"):
    """A menu of the window's menu bar opened by a click on its title (one of `menus`) and its
    item (the first word of one of `items`) clicked, as a user chooses it; False when either is
    not found."""
    session.activate(window)
    time.sleep(0.5)
    bar = words_at(session.grab(window).crop((0, 0, 500, 20)), language)
    at = [(x, y) for w, x, y in bar if w in menus]
    # The file menu is the bar's first, whatever its small letters are read as.
    if not at and menus[0] in ("Datei", "File") and bar:
        at = [min((x, y) for _, x, y in bar)]
    if not check(at, "the menu bar's \"%s\" (%s)" % (menus[0], " ".join(w for w, _, _ in bar))):
        return False
    session.click(window, int(at[0][0]), int(at[0][1]))
    time.sleep(1)
    picture = session.screenshot("menu-open.png")
    left, top, _, _ = session.geometry(window)
    found = [(x, y) for w, x, y in words_at(picture.crop((left, top + 10, left + 500, top + 500)), language)
             if w in items]
    if not check(found, "the menu's \"%s\"" % items[0]):
        session.key("Escape")
        return False
    session.click(window, int(found[0][0]), int(found[0][1]) + 10)
    return True


def check_quit(check, args, session, shots, work):
    run = DesktopRun(session, args.sonvara, work)
    window = run.main_window()
    place(session, window)
    time.sleep(3)
    picture = session.screenshot("scope-open.png", window)
    check(plot_box(picture) is not None, "the scope's window is open in the main window")
    if not choose_menu_item(check, session, window, ("File",), ("Quit",)):
        run.wait()
        return
    chosen = time.monotonic()
    time.sleep(2)
    session.screenshot("after-quit.png")
    run.done.wait(60)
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
    time.sleep(5)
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
    database = os.path.join(work, "TestRun.sqlite")
    subprocess.run(["/usr/bin/python3", os.path.join(TESTRUN, "make_param_db.py"), database], check=True)
    home, registry = os.path.join(work, "home"), os.path.join(work, "registry")
    for folder in (home, registry):
        os.makedirs(folder, exist_ok=True)

    def start_in(on):
        process = on.start([args.kestrim, database], env={"HOME": home, "SONVARA_REGISTRY_DIR": registry}, cwd=work)
        window = on.wait_window("^Kestrim", 120, process.pid)
        time.sleep(2)
        return process, window

    places_and_smaller_screen(check, session, shots, start_in, "Exit", "limit editor")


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


def check_main_place(check, args, session, shots, work):
    # The desktop base file's project, as the test run copies it; no PLC drives it here.
    project = os.path.join(work, "project")
    shutil.copytree(os.path.join(TESTRUN, "project"), project)
    for name in os.listdir(run_desktop_testrun.DESKTOP):
        shutil.copy(os.path.join(run_desktop_testrun.DESKTOP, name), os.path.join(project, name))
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
            on.minimize(on.wait_window("Wave|Wav", 10))
        except ds.SessionError:
            pass
        time.sleep(2)
        return process, window

    places_and_smaller_screen(check, session, shots, start_in, "Quit", "main window")


def check_help(check, args, session, shots, work):
    run = DesktopRun(session, args.sonvara, work)
    window = run.main_window()
    place(session, window)
    time.sleep(2)
    before = set(session.windows("."))
    if choose_menu_item(check, session, window, ("Help",), ("Topics",)):
        box = new_window(session, before)
        if check(box is not None, "Help > Help Topics opens a window"):
            text = " ".join(ocr(session.screenshot("help.png", box)).split())
            print("it reads: " + text)
            check("help" in text and "readme" in text and "manuals" in text,
                  "it says where help is: the manuals and the README")
            session.activate(box)
            session.key("Return")
    run.wait()


CHECKS = {"testrun": check_testrun, "windows": check_windows, "results": check_results, "size": check_size, "drag": check_drag,
          "german": check_german, "german-menus": check_german_menus, "german-panes": check_german_panes,
          "results-newest": check_results_newest,
          "viewer": check_viewer, "viewer-all": check_viewer_all, "viewer-place": check_viewer_place,
          "kestrim": check_kestrim,
          "kestrim-scope": check_kestrim_scope, "kestrim-limits": check_kestrim_limits, "quit": check_quit, "viewer-exit": check_viewer_exit,
          "kestrim-place": check_kestrim_place, "place": check_main_place, "help": check_help, "kestrim-small": check_kestrim_small}
# The screen of the checks that need another than 1280 x 1024.
SCREENS = {"kestrim-small": (1024, 768)}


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
            CHECKS[args.check](check, args, session, shots, os.path.join(work, "run"))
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
