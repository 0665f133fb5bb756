// The program's rendering run end to end: a project with one layout page and two archives of the
// archive library's tool; the page comes out as a PNG and a one-page PDF of the layout's paper
// with its frame where the layout puts it, the archives' project information is not followed,
// and the run writes nothing of the project or the registry. Failures end with exit code 1,
// name their cause and leave the two files as they were; missing words are a usage error.

#include "platform/testing/Processes.h"
#include "platform/testing/TempFolder.h"
#include "platform/testing/BuildPaths.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The script takes four words, the program, a fresh folder, the archive tool and the folder of
// png_pixels, and builds its whole fixture below that folder. It is a raw string, so escapes such
// as \r\n and \xef reach Python unread by C++. The `before` snapshot of SHA-256 sums has to follow
// the last fixture write and precede the first run, because the successful run and the failing
// ones are both measured against it. The program gets an environment built from nothing, with its
// own HOME and registry folder, so settings of the machine's user stay out of the result.
constexpr char kRenderScript[] = R"PY(
import hashlib, os, subprocess, sys, time
program, folder, make, pixels = sys.argv[1:5]
sys.path.insert(0, os.path.normpath(pixels))
import png_pixels

project = os.path.join(folder, 'project')
registry = os.path.join(folder, 'registry')
home = os.path.join(folder, 'home')
for d in (project, registry, home):
    os.makedirs(d)

def sea(name, lines):
    with open(os.path.join(project, name), 'wb') as f:
        f.write(b'\xef\xbb\xbf' + ''.join(l + '\r\n' for l in lines).encode('utf-8'))

sea('Revoraraduzo.bse', ['ApplicationFile: Application.sea', 'ConfigurationFile: Config.sea'])
sea('Application.sea', ['PreferenceFile: Preferences.sea', 'ArchivPresent-LayoutListe: {', '\tSpektrum.sea', '}'])
sea('Preferences.sea', ['X: 1'])
sea('Config.sea', ['C: 1'])
# (The data page makes its assignment file when it is missing.)
sea('Associate.sea', [])
# A landscape A4 page with a blue frame from 1 to 3 cm and a red one from 9 to 11 cm.
sea('Spektrum.sea', ['PageFormat: 29.7 21.0 0 0 100', 'Page.Modules: {', '\tCGFrame G G 12', '\tCGFrame F F 12',
                     '}', 'G_CGRectangle: 1 1 2 2 0', 'G_CGRectangle_RGB: 0 0 255', 'G_CGRectangle_Transparent: 0',
                     'F_CGRectangle: 9 1 2 2 0', 'F_CGRectangle_RGB: 255 0 0', 'F_CGRectangle_Transparent: 0',
                     'LayoutName: Spektrum'])
base = os.path.join(project, 'Revoraraduzo.bse')
# The first archive names another project, which a rendering run does not take.
other = os.path.join(folder, 'other')
os.makedirs(other)
open(os.path.join(other, 'Other.bse'), 'wb').write(b'\xef\xbb\xbfApplicationFile: A.sea\r\n')
subprocess.run([sys.executable, make, folder, 'a.mzq', 'PresentationPath=' + os.path.join(other, 'Other.bse'),
                'Rapport=R1'], check=True)
# The second holds another test (one already loaded adds nothing).
sys.path.insert(0, os.path.join(os.path.dirname(make), '..', '..', 'archive', 'testdata'))
import archive_tool
open(os.path.join(folder, 'b.mzq'), 'wb').write(
    archive_tool.test_chunk('Getriebe B', 'SN-2', 0, 'Linie 1', 1700000002, 'zweiter'))
a, b = os.path.join(folder, 'a.mzq'), os.path.join(folder, 'b.mzq')

env = {'QT_QPA_PLATFORM': 'offscreen', 'SONVARA_REGISTRY_DIR': registry, 'HOME': home,
       'PATH': os.environ.get('PATH', '')}
env.update({k: v for k, v in os.environ.items() if k.endswith('SAN_OPTIONS')})

def snapshot(*roots):
    seen = {}
    for root in roots:
        for dirpath, _, files in os.walk(root):
            for name in files:
                path = os.path.join(dirpath, name)
                seen[path] = hashlib.sha256(open(path, 'rb').read()).hexdigest()
    return seen

def run(words):
    start = time.time()
    r = subprocess.run([program] + words, env=env, capture_output=True, timeout=120)
    return r.returncode, r.stderr.decode('utf-8', 'replace'), time.time() - start

before = snapshot(project, registry, other)
png, pdf = os.path.join(folder, 'out', 'view.png'), os.path.join(folder, 'out', 'view.pdf')
os.makedirs(os.path.dirname(png))
code, err, seconds = run(['-render', 'Spektrum', png, pdf, a, base, b])
assert code == 0, (code, err)
assert seconds < 60, seconds
after = snapshot(project, registry, other)
assert after == before, ('the run wrote into the project or the registry',
                         sorted(k for k in set(after) | set(before) if after.get(k) != before.get(k)))
assert sorted(os.listdir(os.path.dirname(png))) == ['view.pdf', 'view.png'], os.listdir(os.path.dirname(png))

def red_columns(path):
    width, height, channels, rows = png_pixels.read_png(path)
    xs = [x for y in range(height) for x in range(width)
          if rows[y][x * channels] > 200 and rows[y][x * channels + 1] < 80 and rows[y][x * channels + 2] < 80]
    return width, height, xs

width, height, xs = red_columns(png)
assert xs, 'no red frame in the picture'
# The picture spans the page's elements, 1 to 11 cm across and 1 to 3 cm down: the red frame
# takes its last fifth.
assert abs(width / height - 5.0) < 0.3, (width, height)
assert abs(min(xs) / width - 0.8) < 0.02 and abs((max(xs) + 1) / width - 1) < 0.03, (min(xs), max(xs), width)

info = subprocess.run(['pdfinfo', pdf], capture_output=True, text=True, check=True).stdout
fields = dict(line.split(':', 1) for line in info.splitlines() if ':' in line)
assert fields['Pages'].strip() == '1', info
w, h = [float(v) for v in fields['Page size'].split('pts')[0].split('x')]
assert abs(w - 841.89) < 1 and abs(h - 595.28) < 1, info
stem = os.path.join(folder, 'page')
subprocess.run(['pdftoppm', '-r', '20', '-png', pdf, stem], check=True)
pw, ph, pxs = red_columns(stem + '-1.png')
# On the printed page the frames stand where the layout puts them (the print margin shifts them
# by about 1 % of the width).
assert pxs and abs(min(pxs) / pw - (9 / 29.7 + 0.011)) < 0.012, (min(pxs) if pxs else None, pw)

# The file type is told by its letters as written: an archive named in capitals is none.
upper = os.path.join(folder, 'UPPER.MZQ')
open(upper, 'wb').write(open(a, 'rb').read())

# Failures: exit 1, the cause named, the two files as they were.
notes = os.path.join(folder, 'notes.txt')
open(notes, 'wb').write(open(a, 'rb').read())
open(png, 'wb').write(b'old picture')
os.remove(pdf)
for words, named in [(['-render', 'Nirgends', png, pdf, a, base], 'Nirgends'),
                     (['-render', 'Spektrum', png, pdf, os.path.join(folder, 'missing.mzq'), base], 'missing.mzq'),
                     (['-render', 'Spektrum', png, pdf, a], 'base file'),
                     # Words that name no archive: a folder, a missing one, a file of another type.
                     (['-render', 'Spektrum', png, pdf, folder, base], 'no archive was loaded'),
                     (['-render', 'Spektrum', png, pdf, os.path.join(folder, 'nowhere'), base], 'nowhere'),
                     (['-render', 'Spektrum', png, pdf, notes, base], 'notes.txt'),
                     (['-render', 'Spektrum', png, pdf, upper, base], 'UPPER.MZQ')]:
    code, err, _ = run(words)
    assert code == 1, (words, code, err)
    assert named in err, (named, err)
    assert open(png, 'rb').read() == b'old picture', words
    assert not os.path.exists(pdf), words
assert snapshot(project, registry, other) == before, 'a failed run wrote into the project or the registry'
code, err, _ = run(['-render', 'Spektrum', png])
assert code == 2 and '-render needs' in err, (code, err)
print('ok')
)PY";

// The expected places follow from the layout in centimetres. The picture covers 1 to 11 cm across
// and 1 to 3 cm down, so its ratio is 10 / 2 = 5 and the red frame starts at (9 - 1) / 10 = 0.8 of
// the width. The PDF keeps the whole sheet: 29.7 cm are 841.89 points, and red starts near 9 /
// 29.7 + 0.011 = 0.314. At 20 dpi the page is about 234 pixels wide, so the tolerance of 0.012 is
// just under three pixels. Changing a frame in Spektrum.sea means working these numbers out again.
TEST(RevoraraduzoRender, ThePageComesOutAsPictureAndPrintedPageAndNothingIsSaved) {
    // The script creates project, registry, home, other and out with os.makedirs, which raises
    // when a directory already exists, so the folder has to be new for each run. The failing runs
    // reuse it: the PNG is overwritten with the words "old picture" and the PDF removed first,
    // which checks both that an existing file is kept and that an absent one is not created.
    platform::testing::TempFolder folder;
    // This folder goes to the front of Python's module path for png_pixels. Its read_png hands
    // back width, height, channels and rows, and red_columns steps through a row by the channel
    // count, so pictures with and without an alpha channel are read alike. The blue frame never
    // counts, as a pixel needs red above 200 and green and blue below 80.
    std::string const pixels = platform::testing::TreePath("Src/platform/ui/tests");
    // Filled by the run and used twice: as the failure text when the exit code is wrong, and for
    // the comparison with the script's last word.
    std::string output;
    // The order of the words has to match sys.argv[1:5] in the script. The archive tool's path
    // serves a second purpose there: the folder of archive_tool is found relative to it, so moving
    // the tool breaks that import as well. A failed Python assert ends the script with a nonzero
    // code, and so does a missing pdfinfo or pdftoppm, which makes both tools a requirement of
    // this test. Each program run is stopped after 120 seconds, and the successful one has to
    // finish within 60.
    ASSERT_EQ(
        platform::testing::RunPythonScript(kRenderScript,
                                           {platform::testing::BinPath(REVORARADUZO_PROGRAM), folder.Path().string(),
                                            platform::testing::TreePath(MAKE_ARCHIVES), pixels},
                                           output),
        0)
        << output;
    // The script prints ok after its last assertion, so the exact comparison shows that it ran to
    // the end and printed nothing else.
    EXPECT_EQ(output, "ok\n");
}

}  // namespace
