/*
 * Draws an area of points over an array visualizer, lets the mouse and the menu edit it, and has a
 * result computed from the visualizer's data. The area lies in two lists sorted by x, m_points
 * with y and m_halfWidths with the half width; one index has to mean the same point in both. After
 * an edit, ErgebnisBerechnen and Invalidate renew result and picture. Mouse positions count in
 * thousandths of the module's size, drawing uses pixels. Work on the sections file takes the lock,
 * opens the sea and closes it again, which writes it if modified.
 */
#include "spectrogram-3d/ui/GCoverSpektro.h"

#include "platform/core/LibraryStrings.h"

#include "spectrogram-3d/ui/GArrayVisualizer.h"
#include "spectrogram-3d/ui/TrivoltLibrary.h"
#include "spectrogram-3d/ui/WCoverWindow.h"

#include "graphic-modules/SettingsLookup.h"

#include "Bellcove/ResourceList.h"
#include "Bellcove/ResourceSea.h"
#include "Bellcove/SeaBase.h"
#include "Sibrant/SigCurveArray.h"

#include "platform/core/FileLock.h"
#include "platform/core/FileSystem.h"
#include "platform/core/MessageBox.h"
#include "platform/core/Resources.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Dc.h"
#include "platform/ui/GdiClasses.h"
#include "platform/ui/Icons.h"
#include "platform/ui/Menu.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

IMPLEMENT_DYNCREATE(CGCoverSpektro, CGCoverWindow)

namespace {

// The first two texts are keys inside the sections files: an area is listed under the first, and
// its points lie under its name plus the second. Existing files are found by exactly these
// spellings.
wchar_t const kAllAreasCover[] = L"AlleFl\u00e4chen";
wchar_t const kPointsSuffixCover[] = L"-Punkte";
wchar_t const kLoadedFilesCover[] = L"CoverSpektroLoadedFiles";

// The context menu; its texts by string id, German with an English translation.
wchar_t const* CoverMenuText(UINT id) { return MAKEINTRESOURCEW(id); }

std::vector<MenuTemplateItem> const kContextItemsCover = {
    {MF_POPUP,
     0,
     L"",
     {{MF_STRING, CWCoverWindow::CmdProperties, CoverMenuText(170), {}},
      {MF_STRING, CWCoverWindow::CmdMirage, CoverMenuText(171), {}},
      {MF_SEPARATOR, 0, nullptr, {}},
      {MF_STRING, CWCoverWindow::CmdSpectrogram, CoverMenuText(172), {}},
      {MF_STRING, CWCoverWindow::CmdSections, CoverMenuText(173), {}},
      {MF_SEPARATOR, 0, nullptr, {}},
      {MF_STRING, CWCoverWindow::CmdNewPoint, CoverMenuText(174), {}},
      {MF_STRING, CWCoverWindow::CmdDeletePoint, CoverMenuText(175), {}},
      {MF_STRING, CWCoverWindow::CmdEditPoint, CoverMenuText(176), {}}}}};
platform::ui::MenuTemplateRegistration const g_contextMenuCover(CGCoverSpektro::kContextMenu, kContextItemsCover);

// Held around an operation's reading, changing and writing of a sections file, so that a
// module of another process cannot save between them. The sea takes the file's own lock while
// it writes; this one lies beside it ("<file>.areas.lock").
class SectionsLock {
public:
    // The lock lasts as long as this object. Methods declare it before the sea, so on each way out
    // the sea is gone before the lock is released. None of the methods here that hold it calls
    // another that takes it.
    explicit SectionsLock(CString const& path) : m_lock(platform::NativePath(path) + ".areas") {}

private:
    platform::FileLock m_lock;
};

int PixelRound(double value) { return static_cast<int>(std::lround(value)); }

// A pixel inside the rectangle: span / range of the offset, or the offset itself for an empty
// range (the bounds are finite, so no division by 0 and no NaN).
int PixelScale(float value, float low, float high, int span) {
    double const range = static_cast<double>(high) - low;
    double const offset = static_cast<double>(value) - low;
    // Value 15 in a range of 10 to 20 over 200 pixels gives 200 * 5 / 10 = 100. The clamp below
    // keeps a point far outside the range within what the rounding can return.
    double const pixel = range != 0.0 ? span * offset / range : offset;
    return PixelRound(std::clamp(pixel, -1.0e6, 1.0e6));
}

bool AllFinite(float a, float b, float c) { return std::isfinite(a) && std::isfinite(b) && std::isfinite(c); }

// The loaded-files list of the messages sea: a path added once per opening, removed once.
void NoteLoaded(CString const& path, bool open) {
    CResourceSea* messages = CSeaBase::MessagesSea();
    if (messages == nullptr)
        return;
    CResourceList list(messages, kLoadedFilesCover);
    if (open) {
        if (CResourceEntry* line = list.AddLineTail())
            line->SetText(path, 0);
        return;
    }
    for (bool more = list.GotoHead(); more; more = list.GotoNext())
        if (CResourceEntry* line = list.GetCurrentLine(); line != nullptr && line->GetString(0) == path) {
            // One line per call: a path opened twice stands here twice, and the second line
            // belongs to the opening that is still active.
            list.RemoveCurrent();
            return;
        }
}

}  // namespace

CGCoverSpektro::CGCoverSpektro() : m_points(20), m_halfWidths(20), m_sectionsFile(DefaultSectionsFile()) {}

CGCoverSpektro::~CGCoverSpektro() = default;

CString CGCoverSpektro::DefaultSectionsFile() {
    // A separator is added only where it is missing: "data" gives "data/SpectroSection.sea",
    // "data/" the same, and an empty folder leaves the bare file name.
    CString folder = CSeaBase::DefaultPath();
    if (!folder.IsEmpty() && folder[folder.GetLength() - 1] != L'/' && folder[folder.GetLength() - 1] != L'\\')
        folder += L"/";
    return folder + L"SpectroSection.sea";
}

CResourceSea* CGCoverSpektro::ApplicationSea() const {
    CResourceSea* application = CSeaBase::ApplicationSea();
    return application != nullptr ? application : TheSea();
}

void CGCoverSpektro::Create(CString const& name, CModule* parent) {
    CGCoverWindow::Create(name, parent);
    // First the settings, because the file and the area name used below come from them.
    Informieren(lookup::read);
    // The name is passed as a copy because TypDatenLaden assigns m_currentName while it holds its
    // argument by reference. Without a usable file the cover starts with an empty area.
    if (KurvenSeeWechseln(m_sectionsFile))
        TypDatenLaden(CString(m_currentName), false);
    else
        EmptyArea();
}

void CGCoverSpektro::PostCreate() {
    CGCoverWindow::PostCreate();
    m_visualizer = dynamic_cast<CGArrayVisualizer*>(ContainerModule());
}

void CGCoverSpektro::Save() {
    CGCoverWindow::Save();
    Informieren(lookup::write);
    TypDatenSpeichern();
}

void CGCoverSpektro::LoadSettings(CResourceSea* sea) {
    Informieren(lookup::read);
    CGCoverWindow::LoadSettings(sea);
}

void CGCoverSpektro::RemoveParams() {
    CGCoverWindow::RemoveParams();
    if (CResourceSea* sea = TheSea()) {
        sea->Delete(Key(L"_Linienfarbe_RGB"));
        sea->Delete(Key(L"_Flaechenfarbe_RGB"));
    }
    if (CResourceSea* application = ApplicationSea()) {
        application->Delete(Key(L"-KurvenSeeName"));
        application->Delete(Key(L"-AktuellerTyp"));
    }
}

// One path serves reading and writing. The locals start with the current values, which a write
// stores; in the other modes the lookups may replace them, and the setters at the end check what
// came back.
void CGCoverSpektro::Informieren(int mode) {
    if (mode == lookup::remove) {
        RemoveParams();
        return;
    }
    if (CResourceSea* application = ApplicationSea()) {
        CString path = m_sectionsFile;
        CString name = m_currentName;
        application->LookupString(mode, Key(L"-KurvenSeeName"), path);
        application->LookupString(mode, Key(L"-AktuellerTyp"), name);
        // A path that is empty or too long leaves the old one in place, whereas such a name, or
        // one with a line feed, falls back to "0", the area without stored points.
        if (mode != lookup::write) {
            if (!path.IsEmpty() && path.GetLength() < kPathField)
                m_sectionsFile = path;
            m_currentName =
                !name.IsEmpty() && name.GetLength() < kNameField && name.Find(L'\n') < 0 ? name : CString(L"0");
        }
    }
    CResourceSea* sea = TheSea();
    if (sea == nullptr)
        return;
    // int because the %d formats below take the address of an int; the bools go through ints for
    // the same reason. Number and types of the arguments have to match each format.
    int line[3] = {GetRValue(m_lineColour), GetGValue(m_lineColour), GetBValue(m_lineColour)};
    int fill[3] = {GetRValue(m_fillColour), GetGValue(m_fillColour), GetBValue(m_fillColour)};
    float size = m_pointSize, width = m_lineWidth;
    int hatch = m_fillHatch ? 1 : 0, shape = m_pointShape;
    Range range = m_range;
    int dB = m_dB ? 1 : 0;
    orbelle::LookupSettings(sea, mode, Key(L"_Linienfarbe_RGB"), L"%d %d %d", &line[0], &line[1], &line[2]);
    orbelle::LookupSettings(sea, mode, Key(L"_Flaechenfarbe_RGB"), L"%d %d %d", &fill[0], &fill[1], &fill[2]);
    orbelle::LookupSettings(sea, mode, Key(L"_PunktdUndLinien"), L"%f %f %d %d", &size, &width, &hatch, &shape);
    orbelle::LookupSettings(sea, mode, Key(L"-Wertebereich"), L"%f %f %f %f %d", &range.xMin, &range.xMax, &range.yMin,
                            &range.yMax, &dB);
    if (mode == lookup::write)
        return;
    // The mask keeps a component within a byte: 300 becomes 44.
    auto rgb = [](int const* c) { return RGB(c[0] & 0xFF, c[1] & 0xFF, c[2] & 0xFF); };
    SetColours(rgb(line), rgb(fill));
    SetLook(size, width, hatch != 0, shape);
    SetRanges(range);
    m_dB = dB != 0;
}

// A size or width outside 0 to 100 is ignored and the old one stays; a shape outside 0 to 3
// becomes 1, the cross. So a size of 150 changes nothing, while a shape of 7 selects the cross.
void CGCoverSpektro::SetLook(float pointSize, float lineWidth, bool hatch, int shape) {
    if (std::isfinite(pointSize) && pointSize >= 0.0F && pointSize <= 100.0F)
        m_pointSize = pointSize;
    if (std::isfinite(lineWidth) && lineWidth >= 0.0F && lineWidth <= 100.0F)
        m_lineWidth = lineWidth;
    m_fillHatch = hatch;
    m_pointShape = shape >= 0 && shape <= 3 ? shape : 1;
}

// Nothing is stored unless all four bounds pass. Equal bounds are refused as well, so an accepted
// range has a width above 0 in both directions.
bool CGCoverSpektro::SetRanges(Range const& range) {
    if (!std::isfinite(range.xMin) || !std::isfinite(range.xMax) || !std::isfinite(range.yMin) ||
        !std::isfinite(range.yMax) || !(range.xMin < range.xMax) || !(range.yMin < range.yMax))
        return false;
    m_range = range;
    return true;
}

// Changes the name and nothing else: the points in memory stay and go under the new name with the
// next TypDatenSpeichern.
bool CGCoverSpektro::SetCurrentName(CString const& name) {
    if (name.IsEmpty() || name.GetLength() >= kNameField || name.Find(L'\n') >= 0 || name.Find(L'\r') >= 0) {
        AfxMessageBox(platform::LoadLibraryString(trivolt_text::AreaNameRefused), MB_ICONEXCLAMATION);
        return false;
    }
    m_currentName = name;
    return true;
}

void CGCoverSpektro::EmptyArea() {
    m_points.Neustart();
    m_halfWidths.Neustart();
    m_result = 0.0;
}

// ---- Result and scaling ----

void CGCoverSpektro::ErgebnisBerechnen() {
    m_result = 0.0;
    if (m_visualizer != nullptr && m_visualizer->HatDaten()) {
        if (CSigCurveArray const* data = m_visualizer->DieDaten()) {
            CSigPairs curve;
            float total = 0.0F;
            data->FlaechenKurveBilden(&curve, m_points, m_halfWidths, m_dB, 0, total);
            m_result = std::isfinite(total) ? total : 0.0;
        }
    }
    SetDialogData();
}

void CGCoverSpektro::SkalierungUebernehmen() {
    if (!m_takeRanges || m_visualizer == nullptr)
        return;
    double x1 = 0, x2 = 0, xStep = 0, y1 = 0, y2 = 0, yStep = 0;
    m_visualizer->GetXYScaling(&x1, &x2, &xStep, &y1, &y2, &yStep);
    Range range;
    // The scaling may run downwards: 100 to 0 becomes a range of 0 to 100. If both ends are equal,
    // SetRanges refuses and the former range stays.
    range.xMin = static_cast<float>(std::min(x1, x2));
    range.xMax = static_cast<float>(std::max(x1, x2));
    range.yMin = static_cast<float>(std::min(y1, y2));
    range.yMax = static_cast<float>(std::max(y1, y2));
    SetRanges(range);
    SetDialogData();
}

// ---- Points ----

void CGCoverSpektro::NeuerPunkt(float x, float y, float w) {
    if (!AllFinite(x, y, w) || m_points.NPaare() >= kMaxPoints)
        return;
    // Keeps a new point off the x of its neighbour. With a point at 2.0, a new one at 2.004 is
    // closer than 0.01 and goes in at 2.054.
    if (m_points.NPaare() > 0) {
        int const nearest = m_points.IndexZu(x, 2);
        if (std::fabs(m_points.Punkt(static_cast<unsigned>(nearest)) - x) < 0.01F)
            x += 0.05F;
    }
    // Both lists get the same x, moved or not, so that they sort the new point to the same index.
    m_points.NeuesPaarEinsortieren(x, y);
    m_halfWidths.NeuesPaarEinsortieren(x, w);
}

// The checks come before the removal, so a refused change leaves the lists whole. The point is
// taken out and sorted in again because a new x can change its place; i may name another point
// afterwards.
bool CGCoverSpektro::PunktAendern(int i, float x, float y, float w) {
    if (i < 0 || static_cast<unsigned>(i) >= m_points.NPaare() || !AllFinite(x, y, w))
        return false;
    m_points.PunktEntfernen(static_cast<unsigned>(i));
    m_halfWidths.PunktEntfernen(static_cast<unsigned>(i));
    m_points.NeuesPaarEinsortieren(x, y);
    m_halfWidths.NeuesPaarEinsortieren(x, w);
    return true;
}

bool CGCoverSpektro::PunktLoeschen(int i) {
    if (i < 0 || static_cast<unsigned>(i) >= m_points.NPaare())
        return false;
    m_points.PunktEntfernen(static_cast<unsigned>(i));
    m_halfWidths.PunktEntfernen(static_cast<unsigned>(i));
    return true;
}

// Compares in value units, so the point size is turned into a tolerance: size 2 on a width of 100
// with a range of 0 to 50 gives dx = 1. Where points overlap, the one with the lowest index wins.
int CGCoverSpektro::IndexZuPunkt(CPoint perMille) const {
    if (!(Width() > 0.0F) || !(Height() > 0.0F))
        return -1;
    float const x = PunktXRueckrechnen(perMille);
    float const y = PunktYRueckrechnen(perMille);
    float const dx = m_pointSize / Width() * (m_range.xMax - m_range.xMin);
    float const dy = m_pointSize / Height() * (m_range.yMax - m_range.yMin);
    for (unsigned i = 0; i < m_points.NPaare(); ++i)
        if (std::fabs(x - m_points.Punkt(i)) <= dx && std::fabs(y - m_points.Wert(i)) <= dy)
            return static_cast<int>(i);
    return -1;
}

// ---- Coordinates ----

int CGCoverSpektro::WertUmrechnen(float y) const {
    // Pixels grow downwards and values upwards: 2.5 in a range of 0 to 10 on a height of 200 gives
    // 200 - 50 = 150.
    int const height = P(Height());
    return height - PixelScale(y, m_range.yMin, m_range.yMax, height);
}

CPoint CGCoverSpektro::PunktUmrechnen(float x, float y) const {
    return CPoint(PixelScale(x, m_range.xMin, m_range.xMax, P(Width())), WertUmrechnen(y));
}

// Turns thousandths of the module's width into a value: 250 with a range of 0 to 40 gives 10.
// There is no clamp, so a position beyond the edge, say 1200, gives 48.
float CGCoverSpektro::PunktXRueckrechnen(CPoint perMille) const {
    return m_range.xMin + static_cast<float>(perMille.x) * (m_range.xMax - m_range.xMin) / 1000.0F;
}

float CGCoverSpektro::PunktYRueckrechnen(CPoint perMille) const {
    return m_range.yMin + static_cast<float>(1000 - perMille.y) * (m_range.yMax - m_range.yMin) / 1000.0F;
}

// Shapes 0 and 2 borrow the empty brush and give the old one back, so that the caller's fill brush
// is in place for shape 3. Shape 1 takes the default branch.
void CGCoverSpektro::PunktMalenBei(CDC* dc, CPoint point, int radius) const {
    CRect const box(point.x - radius, point.y - radius, point.x + radius, point.y + radius);
    switch (m_pointShape) {
    case 0: {
        CGdiObject* old = dc->SelectStockObject(NULL_BRUSH);
        dc->Ellipse(&box);
        dc->SelectObject(old);
        break;
    }
    case 2: {
        CGdiObject* old = dc->SelectStockObject(NULL_BRUSH);
        dc->Rectangle(&box);
        dc->SelectObject(old);
        break;
    }
    case 3: dc->Ellipse(&box); break;
    default:
        dc->MoveTo(box.left, box.top);
        dc->LineTo(box.right, box.bottom);
        dc->MoveTo(box.right, box.top);
        dc->LineTo(box.left, box.bottom);
        break;
    }
}

void CGCoverSpektro::DrawMe(CDC* dc) {
    if (dc == nullptr || Mirage() || RedrawNeeded(dc) == 0)
        return;
    CGCoverWindow::DrawMe(dc);
    unsigned const n = m_points.NPaare();
    if (n == 0)
        return;
    int const saved = dc->SaveDC();
    CRect module(0, 0, P(Width()), P(Height()));
    module.OffsetRect(P(XPos()), P(YPos()));
    // With the origin at -left and -top, the logical point 0, 0 lands on the module's corner,
    // where PunktUmrechnen starts counting.
    dc->SetWindowOrg(-module.left, -module.top);
    dc->IntersectClipRect(0, 0, module.Width(), module.Height());
    CPen pen(PS_INSIDEFRAME, std::max(P(m_lineWidth), 1), m_lineColour);
    CBrush solid(m_fillColour);
    CPen* oldPen = dc->SelectObject(&pen);
    CBrush* oldBrush = dc->SelectObject(&solid);
    dc->SetBkMode(TRANSPARENT);
    int const radius = P(m_pointSize);
    for (unsigned i = 0; i < n; ++i)
        PunktMalenBei(dc, PunktUmrechnen(m_points.Punkt(i), m_points.Wert(i)), radius);
    // The outline: the upper edge forwards, the lower edge back, the first corner again.
    std::vector<POINT> outline;
    outline.reserve(2 * n + 1);
    // A point's upper corner has index i and its lower corner 2n - 1 - i. For three points the
    // upper edge is 0, 1, 2, the lower edge 3, 4, 5 running back, and 6 closes the line.
    for (unsigned i = 0; i < n; ++i)
        outline.push_back(PunktUmrechnen(m_points.Punkt(i), m_points.Wert(i) + m_halfWidths.Wert(i)));
    for (unsigned i = n; i-- > 0;)
        outline.push_back(PunktUmrechnen(m_points.Punkt(i), m_points.Wert(i) - m_halfWidths.Wert(i)));
    outline.push_back(outline.front());
    dc->Polyline(outline.data(), static_cast<int>(outline.size()));
    // The hatch: each segment's quadrilateral filled as a polygon, so a band thinner than the pen
    // or one that crosses itself cannot let the fill escape.
    if (m_fillHatch && n >= 2) {
        CBrush hatch(HS_DIAGCROSS, m_fillColour);
        dc->SelectObject(&hatch);
        CGdiObject* noPen = dc->SelectStockObject(NULL_PEN);
        for (unsigned i = 0; i + 1 < n; ++i) {
            // For three points and i = 0 these are 0, 1, 4 and 5, in order around the
            // quadrilateral.
            POINT const corners[4] = {outline[i], outline[i + 1], outline[2 * n - 2 - i], outline[2 * n - 1 - i]};
            dc->Polygon(corners, 4);
        }
        dc->SelectObject(noPen);
        // hatch is destroyed at the end of this block and must not be selected then; pen and solid
        // are taken out below for the same reason.
        dc->SelectObject(&solid);
    }
    dc->SelectObject(oldBrush);
    dc->SelectObject(oldPen);
    dc->RestoreDC(saved);
}

// ---- Commands ----

long CGCoverSpektro::ProcessGMCommand(CGraphModCommand* command, wchar_t const* text) {
    // Answers 1 for a command carried out and 0 for one refused; commands not handled here go to
    // the base class.
    if (command == nullptr)
        return 0;
    if (command->Is(L"ArrayVisualizer:NeueSkalierung")) {
        SkalierungUebernehmen();
        return 1;
    }
    if (command->Is(L"ArrayManager:NeueArrayDaten")) {
        ErgebnisBerechnen();
        return 1;
    }
    if (command->Is(L"CoverSpektro:DatenLaden")) {
        if (command->intArgument == 0) {
            TypDatenLaden(L"0", false);
        } else {
            // The text has the form file|name, split at the first bar: "a.sea|Area1" gives "a.sea"
            // and "Area1".
            CString const both = text != nullptr ? CString(text) : CString();
            int const bar = both.Find(L'|');
            if (bar < 0)
                return 0;
            CString const file = both.Left(bar);
            CString const name = both.Mid(bar + 1);
            if (name.IsEmpty() || name.GetLength() >= kNameField)
                return 0;
            if (file != m_sectionsFile && !KurvenSeeWechseln(file))
                return 0;
            TypDatenLaden(name, false);
        }
        ErgebnisBerechnen();
        Invalidate(1);
        SetDialogData();
        return 1;
    }
    if (command->Is(L"CoverSpektro:DatenSindLog")) {
        m_dB = command->intArgument == 1;
        SetDialogData();
        return 1;
    }
    if (command->Is(L"CoverSpektro:Sperren")) {
        m_locked = command->intArgument == 1;
        SetDialogData();
        return 1;
    }
    return CGCoverWindow::ProcessGMCommand(command, text);
}

// ---- The sections file ----

std::unique_ptr<CResourceSea> CGCoverSpektro::KurvenSeeOeffnen() {
    // The caller holds the SectionsLock and hands the sea to KurvenSeeSchliessen on each path,
    // which takes back the entry that NoteLoaded makes here. A failed opening leaves no entry.
    auto sea = std::make_unique<CResourceSea>();
    bool const fits = !m_sectionsFile.IsEmpty() && m_sectionsFile.GetLength() < kPathField;
    if (!fits || !sea->Create(m_sectionsFile)) {
        AfxMessageBox(TrivoltFormatString(trivolt_text::SeaOpenFailed, m_sectionsFile), MB_ICONEXCLAMATION);
        return nullptr;
    }
    NoteLoaded(m_sectionsFile, true);
    return sea;
}

bool CGCoverSpektro::KurvenSeeSchliessen(std::unique_ptr<CResourceSea> sea) {
    if (sea == nullptr)
        return false;
    CString const path = sea->Filename();
    bool const written = !sea->Modified() || sea->UpdateFile();
    sea.reset();
    // Under the same text that KurvenSeeOeffnen noted, otherwise the line would not be found.
    NoteLoaded(m_sectionsFile, false);
    if (!written) {
        AfxMessageBox(TrivoltFormatString(trivolt_text::SeaWriteFailed, path), MB_ICONEXCLAMATION);
    }
    return written;
}

bool CGCoverSpektro::KurvenSeeWechseln(CString const& path) {
    if (path.IsEmpty() || path.GetLength() >= kPathField) {
        AfxMessageBox(TrivoltFormatString(trivolt_text::SeaOpenFailed, path), MB_ICONEXCLAMATION);
        return false;
    }
    m_sectionsFile = path;
    SectionsLock const lock(m_sectionsFile);
    std::unique_ptr<CResourceSea> sea = KurvenSeeOeffnen();
    if (sea == nullptr)
        return false;
    // A new file gets written once, so that it exists.
    if (sea->FindEntry(kAllAreasCover) == nullptr)
        CResourceList const names(sea.get(), kAllAreasCover);
    return KurvenSeeSchliessen(std::move(sea));
}

bool CGCoverSpektro::TypDatenSpeichern() {
    // Area "0" has no place in the file: saving it clears the two lists and writes nothing.
    if (m_currentName == L"0") {
        m_points.Neustart();
        m_halfWidths.Neustart();
        return true;
    }
    SectionsLock const lock(m_sectionsFile);
    std::unique_ptr<CResourceSea> sea = KurvenSeeOeffnen();
    if (sea == nullptr)
        return false;
    {
        // The two resource lists live in a block of their own, so they are gone before the sea is
        // closed.
        CResourceList points(sea.get(), m_currentName + kPointsSuffixCover);
        // Old rows go first, otherwise a shorter area would keep leftovers. A row holds x, y and
        // half width, which is the order TypDatenLaden reads.
        points.RemoveAll();
        for (unsigned i = 0; i < m_points.NPaare(); ++i)
            if (CResourceEntry* line = points.AddLineTail()) {
                line->SetFloat(m_points.Punkt(i), 0);
                line->SetFloat(m_points.Wert(i), 1);
                line->SetFloat(m_halfWidths.Wert(i), 2);
            }
        CResourceList names(sea.get(), kAllAreasCover);
        bool listed = false;
        for (bool more = names.GotoHead(); more && !listed; more = names.GotoNext())
            listed = names.GetCurrentLine() != nullptr && names.GetCurrentLine()->GetString(0) == m_currentName;
        if (!listed)
            if (CResourceEntry* line = names.AddLineTail())
                line->SetText(m_currentName, 0);
    }
    return KurvenSeeSchliessen(std::move(sea));
}

bool CGCoverSpektro::TypDatenLaden(CString const& name, bool create) {
    m_currentName = name.IsEmpty() || name.GetLength() >= kNameField ? CString(L"0") : name;
    // Emptied at once, so that each failure below leaves an empty area and not the points of the
    // previous one.
    EmptyArea();
    if (m_currentName == L"0")
        return true;
    SectionsLock const lock(m_sectionsFile);
    std::unique_ptr<CResourceSea> sea = KurvenSeeOeffnen();
    if (sea == nullptr)
        return false;
    CString const key = m_currentName + kPointsSuffixCover;
    if (!sea->IsListEntry(key)) {
        KurvenSeeSchliessen(std::move(sea));
        // create says whether an area without stored points counts as success, as it would for a
        // new one.
        return create;
    }
    struct Row {
        float x, y, w;
    };
    std::vector<Row> rows;
    bool faulty = false;
    {
        CResourceList points(static_cast<CResourceSea const*>(sea.get()), key);
        for (bool more = points.GotoHead(); more; more = points.GotoNext()) {
            CResourceEntry* line = points.GetCurrentLine();
            if (line == nullptr)
                continue;
            Row const row{line->GetFloat(0), line->GetFloat(1), line->GetFloat(2)};
            // One bad row rejects the whole area, and so does a row beyond kMaxPoints. The rows
            // are therefore collected first and reach the lists only after the last has passed.
            if (line->NValues() < 3 || !AllFinite(row.x, row.y, row.w) || rows.size() >= kMaxPoints) {
                faulty = true;
                break;
            }
            rows.push_back(row);
        }
    }
    KurvenSeeSchliessen(std::move(sea));
    if (faulty) {
        CString limit;
        limit.Format(L"%u", kMaxPoints);
        AfxMessageBox(platform::FormatLibraryString(trivolt_text::AreaFaulty, {m_currentName, m_sectionsFile, limit}),
                      MB_ICONEXCLAMATION);
        return false;
    }
    for (Row const& row : rows)
        NeuerPunkt(row.x, row.y, row.w);
    return true;
}

bool CGCoverSpektro::TypDatenLoeschen(CString const& name) {
    if (name == L"0")
        return true;
    // The deleted area is also dropped from memory; otherwise the next Save would write it back.
    if (name == m_currentName) {
        EmptyArea();
        m_currentName = L"0";
    }
    SectionsLock const lock(m_sectionsFile);
    std::unique_ptr<CResourceSea> sea = KurvenSeeOeffnen();
    if (sea == nullptr)
        return false;
    sea->Delete(name + kPointsSuffixCover);
    // Tested first because opening a list on a sea that may be changed can create it, as
    // KurvenSeeWechseln does.
    if (sea->IsListEntry(kAllAreasCover)) {
        CResourceList names(sea.get(), kAllAreasCover);
        for (bool more = names.GotoHead(); more;) {
            if (names.GetCurrentLine() != nullptr && names.GetCurrentLine()->GetString(0) == name) {
                names.RemoveCurrent();
                // After a removal the current position is looked at again without stepping on, so
                // that two matching lines in a row are both dealt with.
                more = names.IsValid();
            } else {
                more = names.GotoNext();
            }
        }
    }
    return KurvenSeeSchliessen(std::move(sea));
}

// Reads the file anew with each call, because another module may have changed it. The names are
// copied out before the sea is closed, and a failed opening gives an empty list.
std::vector<CString> CGCoverSpektro::Flaechen() {
    std::vector<CString> names;
    SectionsLock const lock(m_sectionsFile);
    std::unique_ptr<CResourceSea> sea = KurvenSeeOeffnen();
    if (sea == nullptr)
        return names;
    {
        CResourceList list(static_cast<CResourceSea const*>(sea.get()), kAllAreasCover);
        for (bool more = list.GotoHead(); more; more = list.GotoNext())
            if (CResourceEntry* line = list.GetCurrentLine(); line != nullptr && line->NValues() > 0)
                names.push_back(line->GetString(0));
    }
    KurvenSeeSchliessen(std::move(sea));
    return names;
}

int CGCoverSpektro::ComboBoxFuellen(CComboBox* combo) {
    if (combo == nullptr)
        return 0;
    combo->ResetContent();
    for (CString const& name : Flaechen())
        combo->AddString(name);
    return combo->GetCount();
}

// ---- Mouse ----

void CGCoverSpektro::OnDlbClick(UINT, CPoint point) {
    // The point comes in client pixels here and is converted; the press, move and release handlers
    // use theirs as thousandths directly.
    CWCoverWindow* window = CoverWindow();
    ShowProperties(IndexZuPunkt(window != nullptr ? window->PerMille(point) : point));
}

void CGCoverSpektro::ShowProperties(int point) {
    m_pointToShow = point;
    OnPopupDialog();
    // The open sheet's refresh turns to the points page.
    if (point >= 0)
        SetDialogData();
}

// Stores what is dragged and how; Shift counts at the moment of the press. An index of -1 makes
// the move handler idle.
void CGCoverSpektro::OnBtnDown(UINT flags, CPoint point) {
    m_dragIndex = IndexZuPunkt(point);
    if (m_dragIndex < 0)
        return;
    m_dragWidth = (flags & MK_SHIFT) != 0;
    if (CWCoverWindow* window = CoverWindow())
        window->SetCursorMode(m_dragWidth ? CWCoverWindow::SizeNS : CWCoverWindow::Move);
}

// Shows a width drag live. Moving a point waits for the release, because PunktAendern sorts again
// and m_dragIndex could then name another point.
void CGCoverSpektro::OnMouseMove(UINT, CPoint point) {
    if (m_dragIndex < 0 || !m_dragWidth || static_cast<unsigned>(m_dragIndex) >= m_points.NPaare())
        return;
    auto const i = static_cast<unsigned>(m_dragIndex);
    // The distance from the point in either direction: with the point at 5, the mouse at 7 or at 3
    // gives a half width of 2.
    m_halfWidths.Setzen(i, m_halfWidths.Punkt(i), std::fabs(PunktYRueckrechnen(point) - m_points.Wert(i)));
    Invalidate(1);
}

void CGCoverSpektro::OnBtnUp(UINT, CPoint point) {
    if (CWCoverWindow* window = CoverWindow())
        window->SetCursorMode(CWCoverWindow::Normal);
    if (m_dragIndex < 0)
        return;
    if (!m_dragWidth && static_cast<unsigned>(m_dragIndex) < m_points.NPaare())
        PunktAendern(m_dragIndex, PunktXRueckrechnen(point), PunktYRueckrechnen(point),
                     m_halfWidths.Wert(static_cast<unsigned>(m_dragIndex)));
    ErgebnisBerechnen();
    Invalidate(1);
    m_dragIndex = -1;
    m_dragWidth = false;
}

CGCoverSpektro::MenuStates CGCoverSpektro::ContextMenuStates(CPoint perMille) const {
    MenuStates states;
    states.spectrogram = states.sections = m_visualizer != nullptr;
    bool const onPoint = IndexZuPunkt(perMille) >= 0;
    states.newPoint = !onPoint;
    states.deletePoint = states.editPoint = onPoint;
    return states;
}

void CGCoverSpektro::KontextAufruf(UINT, CPoint screen) {
    CWCoverWindow* window = CoverWindow();
    if (window == nullptr || window->GetSafeHwnd() == nullptr)
        return;
    CPoint client = screen;
    window->ScreenToClient(&client);
    // Kept for MenueAufruf, which has to act where the menu was opened and not where the mouse is
    // by then.
    m_contextPoint = window->PerMille(client);
    CMenu menu;
    if (!menu.Attach(::LoadMenuW(TrivoltDLL.hResource, MAKEINTRESOURCE(kContextMenu))))
        return;
    if (CMenu* popup = menu.GetSubMenu(0)) {
        MenuStates const states = ContextMenuStates(m_contextPoint);
        auto enable = [popup](UINT command, bool on) {
            popup->EnableMenuItem(command, MF_BYCOMMAND | (on ? MF_ENABLED : MF_GRAYED));
        };
        enable(CWCoverWindow::CmdSpectrogram, states.spectrogram);
        enable(CWCoverWindow::CmdSections, states.sections);
        enable(CWCoverWindow::CmdNewPoint, states.newPoint);
        enable(CWCoverWindow::CmdDeletePoint, states.deletePoint);
        enable(CWCoverWindow::CmdEditPoint, states.editPoint);
        popup->TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, screen.x, screen.y, window);
    }
    menu.DestroyMenu();
}

// Codes 0 to 3 concern the area; -1 and -2 go to the visualizer and do nothing without one. Other
// codes are ignored.
void CGCoverSpektro::MenueAufruf(int code) {
    switch (code) {
    case 0: ShowProperties(-1); break;
    case 1: {
        // A half-width is a distance: below 0 the value's hundredth counts by its size.
        float const y = PunktYRueckrechnen(m_contextPoint);
        NeuerPunkt(PunktXRueckrechnen(m_contextPoint), y, std::fabs(y) / 100.0F);
        ErgebnisBerechnen();
        Invalidate(1);
        break;
    }
    case 2:
        if (PunktLoeschen(IndexZuPunkt(m_contextPoint))) {
            ErgebnisBerechnen();
            Invalidate(1);
        }
        break;
    case 3: ShowProperties(IndexZuPunkt(m_contextPoint)); break;
    case -1:
        if (m_visualizer != nullptr)
            m_visualizer->OnPopupDialog();
        break;
    case -2:
        if (m_visualizer != nullptr)
            m_visualizer->OnSpecial(m_contextPoint);
        break;
    default: break;
    }
}

void CGCoverSpektro::OnSpecial(CPoint) {
    // Has to come before the redraw, as DrawMe draws nothing while Mirage is set.
    DoMirage(false);
    Invalidate(1);
}
