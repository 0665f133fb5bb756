#!/usr/bin/python3
"""The demo's view: renders the layout "Order spectrum" of the viewer project with the archives of
a test run (Revoraraduzo -render, headless), prints the paths of the picture and the printed page,
and checks both against the archives and the project's files, read here on their own terms:

- pdfinfo: one page of the layout's paper (its PageFormat);
- a model of the plot's mapping (the plot module the association file assigns the order
  spectrum's box to, its rectangle, frame and fixed axes from the layout file) places every
  test's spectrum and limit curve at order 4 (and the limits at orders 2 and 6), their values as
  the archives hold them (read_archive.py over archive_tool.py); the picture's extent is that of
  the layout's elements, its scale found from the two corner marks of the layout;
- in the PNG the curve colours (the box's colour indexes of the association file into the
  project's "CurveColors") lie within 2 px of those places, and no limit colour near a
  spectrum's place at order 4;
- the PDF through pdftoppm at the PNG's resolution likewise;
- pdftotext finds each serial in the legend, as the label of a spectrum and of a limit and at
  most twice per test, and the plot's title naming the spectrum's key texts;
- the archives named relative to the folder the viewer starts in give the same picture;
- a render of an unknown layout ends with exit code 1 naming the layout and writes no picture;
- the legend box shows a colour of its own for each test's spectrum and the limit colour, and
  nothing of these colours runs past it;
- the viewer project's files are byte-identical before and after;
- no message box comes up while the view is made.
The viewer runs with a fresh registry and home folder in the output folder's "run" folder.

  check_view.py VIEWER PROJECT OUTPUT_FOLDER ARCHIVE...
  check_view.py VIEWER PROJECT WORK_FOLDER --testrun SONVARA TESTRUN_PROJECT
                the archives of a fresh test run in WORK_FOLDER/testrun (run_testrun.py)
Exits 0 when every check holds, 1 with the failed checks listed, 77 when a program is not built.
"""
import hashlib
import os
import re
import shutil
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
SRC = os.path.normpath(os.path.join(HERE, "..", ".."))
TESTRUN = os.path.join(SRC, "main-application", "testrun")
sys.path.insert(0, os.path.join(SRC, "graphic-modules", "testdata"))
sys.path.insert(0, os.path.join(SRC, "platform", "ui", "tests"))
sys.path.insert(0, TESTRUN)
import layout_sea  # noqa: E402
import png_pixels  # noqa: E402
import read_archive  # noqa: E402

LAYOUT = "Order spectrum"
TOLERANCE_PX = 2
SECONDS = 60
ORDER = 4.0
# How the viewer without a display writes a message box to its error output.
MESSAGE_BOX = re.compile(r"\[type 0x[0-9a-f]+, answer -?[0-9]+\]$", re.M)


class Checks:
    def __init__(self):
        self.failed = []

    def __call__(self, condition, text):
        if not condition:
            self.failed.append(text)
            print("FAILED: " + text)
        return condition


def tree_hashes(folder):
    seen = {}
    for root, _, files in os.walk(folder):
        for name in files:
            path = os.path.join(root, name)
            seen[os.path.relpath(path, folder)] = hashlib.sha256(open(path, "rb").read()).hexdigest()
    return seen


def number_list(values):
    return [float(v) for v in values]


class Project:
    """What the model takes from the viewer project: the layout, its plot and marks, the curve
    colours and the order spectrum's box with its colours."""

    def __init__(self, folder):
        base = layout_sea.read(os.path.join(folder, "Revoraraduzo.bse"))
        application = layout_sea.read(os.path.join(folder, base["ApplicationFile"][0]))
        self.colours = [tuple(int(v) for v in line[:3]) for line in application["CurveColors"]]
        layouts = [line[0] for line in application["ArchivPresent-LayoutListe"]]
        association = layout_sea.read(os.path.join(folder, application.get("GraphAssociateSeaFile",
                                                                           ["Associate.sea"])[0]))
        # The order spectrum's box: the leaf of spectra (type 4, subtype 7).
        key = next(k[:-len("-GraphZuordnungen")] for k in association
                   if k.startswith("4-7_") and k.endswith("-GraphZuordnungen"))
        code = association[key + "-GraphZuordnungen"][0][0]
        self.spectrum_colour, self.limit_colour = (int(v) for v in association[key + "-GraphOptionen"])
        # A position code: the layout page's letter, then the module's among the page's modules.
        self.layout = layout_sea.read(os.path.join(folder, layouts[ord(code[0]) - ord("A")]))
        modules = self.layout["Page.Modules"]
        self.plot = modules[ord(code[1]) - ord("A")][1]
        self.layout_name = self.layout["LayoutName"][0]
        self.paper = number_list(self.layout["PageFormat"][:2])

        def rect(name):
            x, y, height, width = number_list(self.layout[name + "_CGRectangle"][:4])
            return x, y, width, height

        # The plot's legend box (its legend switch, the title box, the legend box).
        self.legend = rect(self.layout[self.plot + "_CGSigCurvePlot_Legende"][3])
        x, y, w, h = rect(self.plot)
        frame = number_list(self.layout.get(self.plot + "_CGFrame_Frame", ["0", "0"]))
        inset = frame[0] + frame[1] if frame[0] > 0 and frame[1] >= 0 else 0.0
        self.area = (x + inset, y + inset, w - 2 * inset, h - 2 * inset)
        xs = number_list(self.layout[self.plot + "_CGScaleGrid_XScale"])
        ys = number_list(self.layout[self.plot + "_CGScaleGrid_YScale"])
        self.fixed = xs[3] == 0 and ys[3] == 0
        self.x_range, self.y_range = (xs[0], xs[1]), (ys[0], ys[1])
        # The marks: the plain rectangles of the page, the picture's corners.
        marks = [m[1] for m in modules if m[0] == "CGRectangle"]
        self.marks = sorted(rect(m) for m in marks)
        self.mark_colour = tuple(int(v) for v in self.layout[marks[0] + "_CGRectangle_RGB"])

    def spectrum_colours(self, tests):
        """The spectrum colour of each test: the box's colour, or with a negative one the colour of
        the test's number (1, 2, ... in the order of their times)."""
        if self.spectrum_colour >= 0:
            return [self.colours[self.spectrum_colour % len(self.colours)] for _ in tests]
        order = sorted(range(len(tests)), key=lambda i: tests[i]["at"])
        number = {i: n + 1 for n, i in enumerate(order)}
        return [self.colours[number[i] % len(self.colours)] for i in range(len(tests))]

    def page_place(self, x, v):
        """Where a curve's point (x, v) falls on the page, in cm."""
        ax, ay, aw, ah = self.area
        (x0, x1), (y0, y1) = self.x_range, self.y_range
        return ax + aw * (x - x0) / (x1 - x0), ay + ah * (1 - (v - y0) / (y1 - y0))


class Picture:
    def __init__(self, path):
        self.width, self.height, self.channels, self.rows = png_pixels.read_png(path)

    def at(self, x, y):
        i = x * self.channels
        return tuple(self.rows[y][i:i + 3])

    def pixels_of(self, colour):
        return [(x, y) for y in range(self.height) for x in range(self.width) if self.at(x, y) == colour]

    def near(self, x, y, colour):
        cx, cy = int(round(x)), int(round(y))
        return any(self.at(px, py) == colour
                   for py in range(max(0, cy - TOLERANCE_PX), min(self.height, cy + TOLERANCE_PX + 1))
                   for px in range(max(0, cx - TOLERANCE_PX), min(self.width, cx + TOLERANCE_PX + 1)))


def mark_mapping(check, project, picture, what):
    """cm to pixels (scale, offset x, offset y) from the two corner marks' centres in the picture,
    or None."""
    found = picture.pixels_of(project.mark_colour)
    middle = picture.width / 2
    clusters = [[p for p in found if p[0] < middle], [p for p in found if p[0] >= middle]]
    if not check(len(project.marks) == 2 and all(clusters), "%s: both corner marks drawn" % what):
        return None
    centres = [((min(p[0] for p in c) + max(p[0] for p in c) + 1) / 2,
                (min(p[1] for p in c) + max(p[1] for p in c) + 1) / 2) for c in clusters]
    marks = [(r[0] + r[2] / 2, r[1] + r[3] / 2) for r in project.marks]
    sx = (centres[1][0] - centres[0][0]) / (marks[1][0] - marks[0][0])
    sy = (centres[1][1] - centres[0][1]) / (marks[1][1] - marks[0][1])
    check(abs(sx - sy) <= 0.01 * sx, "%s: the same scale across and down (%.3f, %.3f px/cm)" % (what, sx, sy))
    return sx, centres[0][0] - sx * marks[0][0], centres[0][1] - sx * marks[0][1], clusters


def sample(curve, order):
    """The curve's point nearest to the order: its x and value."""
    step = (curve["xmax"] - curve["xmin"]) / len(curve["values"])
    i = int(round((order - curve["xmin"]) / step))
    return curve["xmin"] + i * step, curve["values"][i]


def curve_checks(check, project, picture, mapping, tests, what):
    scale, ox, oy = mapping[:3]
    spectra = project.spectrum_colours(tests)
    limit = project.colours[project.limit_colour % len(project.colours)]

    def place(curve, order):
        x, value = sample(curve, order)
        cx, cy = project.page_place(x, value)
        return ox + scale * cx, oy + scale * cy, value

    for test in tests:
        who = "%s: %s (test at %d)" % (what, test["serial"], test["at"])
        x, y, value = place(test["curve"], ORDER)
        # Equal spectra lie on each other: one of the tests' colours shows.
        check(any(picture.near(x, y, c) for c in set(spectra)), "%s: a spectrum colour %s within %d px of "
              "(%.1f, %.1f), %.3f at order 4" % (who, sorted(set(spectra)), TOLERANCE_PX, x, y, value))
        check(not picture.near(x, y, limit), "%s: no limit colour at the spectrum's place" % who)
        for order in (2.0, ORDER, 6.0):
            x, y, value = place(test["limit"], order)
            check(picture.near(x, y, limit), "%s: the limit's colour %s within %d px of (%.1f, %.1f), %.3f at "
                  "order %g" % (who, limit, TOLERANCE_PX, x, y, value, order))


def legend_checks(check, project, picture, mapping, tests, what):
    """The legend box shows each test's spectrum colour and the limit colour, and what it draws in
    these colours below the plot stays inside it."""
    scale, ox, oy = mapping[:3]
    spectra = project.spectrum_colours(tests)
    limit = project.colours[project.limit_colour % len(project.colours)]
    check(len(set(spectra)) == len(tests),
          "%s: a colour of its own for each test's spectrum (%s)" % (what, spectra))
    lx, ly, lw, lh = project.legend
    left, top = ox + scale * lx, oy + scale * ly
    right, bottom = left + scale * lw, top + scale * lh
    below_plot = oy + scale * (project.area[1] + project.area[3]) + TOLERANCE_PX
    for colour in sorted(set(spectra) | {limit}):
        drawn = [(x, y) for x, y in picture.pixels_of(colour) if y > below_plot]
        inside = [(x, y) for x, y in drawn if left - 1 <= x <= right + 1 and top - 1 <= y <= bottom + 1]
        check(inside, "%s: the legend shows the colour %s" % (what, colour))
        check(len(inside) == len(drawn), "%s: the legend's colour %s stays in its box (%d of %d pixels outside)" %
              (what, colour, len(drawn) - len(inside), len(drawn)))


def archive_tests(check, archives):
    tests = []
    for path in archives:
        for test in read_archive.read(path):
            spectra = [s for s in test["spectra"] if "curve" in s and "limit" in s]
            if check(len(spectra) == 1, "%s: one order spectrum with its limit curve" % path):
                tests.append({"serial": test["serial"], "at": test["at"], "key": spectra[0]["key"],
                              "curve": spectra[0]["curve"], "limit": spectra[0]["limit"]})
    return tests


def run_viewer(viewer, project, words, run_folder, cwd=None):
    registry, home = os.path.join(run_folder, "registry"), os.path.join(run_folder, "home")
    for folder in (registry, home):
        os.makedirs(folder, exist_ok=True)
    env = {"QT_QPA_PLATFORM": "offscreen", "SONVARA_REGISTRY_DIR": registry, "HOME": home,
           "PATH": os.environ.get("PATH", "")}
    env.update({k: v for k, v in os.environ.items() if k.endswith("SAN_OPTIONS")})
    start = time.time()
    result = subprocess.run([viewer] + words[:4] + [os.path.join(project, "Revoraraduzo.bse")] + words[4:], env=env,
                            capture_output=True, timeout=10 * SECONDS, cwd=cwd)
    return result.returncode, result.stderr.decode("utf-8", "replace"), time.time() - start


def check_view(viewer, project, output, archives):
    check = Checks()
    archives = [os.path.abspath(a) for a in archives]
    before = tree_hashes(project)
    model = Project(project)
    check(model.layout_name == LAYOUT and model.fixed, "the layout \"%s\" with a plot on fixed axes" % LAYOUT)
    tests = archive_tests(check, archives)
    check(archives and len(tests) >= len(archives), "archives with tests to show (%d archives, %d tests)" %
          (len(archives), len(tests)))
    # The limits the plot must show are the archives' own (0.6 for both types once the edit is kept).
    print("limits at order %g from the archives: %s" % (ORDER, ", ".join(
        "%s %.3f" % (t["serial"], sample(t["limit"], ORDER)[1]) for t in tests)))
    os.makedirs(output, exist_ok=True)
    run_folder = os.path.join(output, "run")
    shutil.rmtree(run_folder, ignore_errors=True)
    png, pdf = os.path.join(output, "view.png"), os.path.join(output, "view.pdf")
    for path in (png, pdf):
        if os.path.exists(path):
            os.remove(path)
    code, err, seconds = run_viewer(viewer, project, ["-render", LAYOUT, png, pdf] + archives, run_folder)
    print("view: %.1f s, exit code %d" % (seconds, code))
    print(png)
    print(pdf)
    if not check(code == 0 and os.path.exists(png) and os.path.exists(pdf), "the render ends with exit code 0 and "
                 "writes both files (%d: %s)" % (code, err.strip())):
        return check
    check(seconds <= SECONDS, "the view within %d s (%.1f s)" % (SECONDS, seconds))
    # A message box (answered by itself without a display) is a message the user would have had
    # to read: the demo's project and archives give none.
    check(not MESSAGE_BOX.search(err), "no message box while the view is made (%s)" % err.strip())

    info = subprocess.run(["pdfinfo", pdf], capture_output=True, text=True).stdout
    fields = dict(line.split(":", 1) for line in info.splitlines() if ":" in line)
    size = [float(v) for v in fields.get("Page size", "0 x 0").split("pts")[0].split("x")]
    paper = [v / 2.54 * 72 for v in model.paper]
    check(fields.get("Pages", "").strip() == "1" and all(abs(a - b) < 1 for a, b in zip(size, paper)),
          "pdfinfo: one page of %g x %g cm (%s)" % (model.paper[0], model.paper[1], info.replace("\n", "; ")))

    picture = Picture(png)
    mapping = mark_mapping(check, model, picture, "PNG")
    if mapping is None:
        return check
    scale, ox, oy, clusters = mapping
    # The picture spans the layout's elements: the marks at its corners.
    left = min(p[0] for p in clusters[0])
    right = max(p[0] for p in clusters[1])
    top = min(p[1] for p in clusters[0])
    bottom = max(p[1] for p in clusters[1])
    # (Drawn content may reach a little beyond its element: 1 % of the picture.)
    check(left <= TOLERANCE_PX and top <= TOLERANCE_PX and right >= 0.99 * picture.width - 1 and
          bottom >= 0.99 * picture.height - 1,
          "PNG: the corner marks at the picture's corners (%d..%d of %d, %d..%d of %d)" %
          (left, right, picture.width, top, bottom, picture.height))
    curve_checks(check, model, picture, mapping, tests, "PNG")
    legend_checks(check, model, picture, mapping, tests, "PNG")

    stem = os.path.join(output, "run", "printed")
    dpi = scale * 2.54
    subprocess.run(["pdftoppm", "-r", "%.4f" % dpi, "-aa", "no", "-aaVector", "no", "-png", "-singlefile", pdf, stem],
                   check=True)
    printed = Picture(stem + ".png")
    mapping = mark_mapping(check, model, printed, "PDF")
    if mapping is not None:
        check(abs(mapping[0] - scale) <= 0.01 * scale, "PDF: the PNG's scale (%.3f px/cm, %.3f)" % (mapping[0], scale))
        curve_checks(check, model, printed, mapping, tests, "PDF")

    text = subprocess.run(["pdftotext", "-layout", pdf, "-"], capture_output=True, text=True).stdout
    # The legend: a line per curve, the spectra first, then the limits, in another colour; of
    # consecutive lines of equal text and colour only the first.
    for serial in sorted({t["serial"] for t in tests}):
        count = 2 * sum(1 for t in tests if t["serial"] == serial)
        check(2 <= text.count(serial) <= count, "pdftotext: %s 2 to %d times in the legend (%d)" %
              (serial, count, text.count(serial)))
    if tests:
        names = [n for n in tests[0]["key"].split("|") if n]
        check(any(all(n in line for n in names) for line in text.splitlines()),
              "pdftotext: the title names the spectrum's key texts %s" % names)

    # The archives named relative to the folder the viewer starts in: the same picture.
    folders = {os.path.dirname(a) for a in archives}
    if len(folders) == 1:
        relative = os.path.join(output, "run", "relative")
        os.makedirs(relative)
        words = ["-render", LAYOUT, os.path.join(relative, "view.png"), os.path.join(relative, "view.pdf")]
        code, err, _ = run_viewer(viewer, project, words + [os.path.basename(a) for a in archives], run_folder,
                                  cwd=folders.pop())
        check(code == 0 and open(os.path.join(relative, "view.png"), "rb").read() == open(png, "rb").read(),
              "the archives named relative to the current folder: the same picture (%d: %s)" % (code, err.strip()))

    # Bad input: an unknown layout.
    bad = os.path.join(output, "run", "bad")
    os.makedirs(bad)
    words = ["-render", "No such layout", os.path.join(bad, "view.png"), os.path.join(bad, "view.pdf")]
    code, err, _ = run_viewer(viewer, project, words + archives, run_folder)
    check(code == 1 and "No such layout" in err and not os.listdir(bad),
          "an unknown layout: exit code 1 naming it, no picture (%d: %s; %s)" % (code, err.strip(), os.listdir(bad)))
    after = tree_hashes(project)
    check(after == before, "the viewer project unchanged (%s)" %
          sorted(k for k in set(after) | set(before) if after.get(k) != before.get(k)))
    return check


def main(argv):
    viewer, project, output = os.path.abspath(argv[1]), os.path.abspath(argv[2]), os.path.abspath(argv[3])
    if not os.path.exists(viewer):
        print("viewer not built: " + viewer)
        return 77
    if "--testrun" in argv:
        import run_testrun
        program, source = argv[argv.index("--testrun") + 1], argv[argv.index("--testrun") + 2]
        if not os.path.exists(program):
            print("program not built: " + program)
            return 77
        record = run_testrun.run(program, source, os.path.join(output, "testrun"))
        archives = [os.path.join(output, "testrun", name) for name in record["archives"]]
        print("test run: %.1f s, archives %s" % (record["seconds"], record["archives"]))
        if record["archives"] != ["Archive SN0001.mzq", "Archive SN0002.mzq"]:
            print("the test run wrote not the archives of SN0001 and SN0002: %s" % record["archives"])
            return 1
    else:
        archives = argv[4:]
    check = check_view(viewer, project, output, archives)
    if check.failed:
        print("%d checks failed" % len(check.failed))
    return 1 if check.failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
