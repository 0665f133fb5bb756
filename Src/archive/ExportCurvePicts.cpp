/*
 * Exports the curves and values of a test for a chosen list of keys, either as one PNG picture per
 * key or as one HTML report. The insert command trims the export folder to its size limit; the
 * end-of-test command creates the folder and starts the export. Both kinds of export ready the
 * plot, fetch the value store, build the file name and only then go through the items, drawing
 * each with ShowCurve into the same curve objects and the same plot. The windows are reached
 * through a registered interface that may be absent. One lookup routine both reads and writes the
 * settings.
 */
#include "archive/ExportCurvePicts.h"

#include "archive/CairnelStrings.h"
#include "archive/CurveExportWindows.h"
#include "archive/GtrFiler.h"
#include "archive/StorageModule.h"

#include "evaluation/QEvStoreServer.h"
#include "evaluation/QEvValueStore.h"
#include "evaluation/ResultShop.h"

#include "file-services/ExcelFileHelper.h"
#include "file-services/FileNames.h"
#include "file-services/FileOperations.h"
#include "file-services/UnicodeFile.h"

#include "module-framework/CommandNames.h"
#include "module-framework/ModuleMaker.h"
#include "module-framework/TestRunState.h"

#include "Bellcove/PrWin.h"
#include "Bellcove/ResourceList.h"
#include "Bellcove/SeaBase.h"

#include "platform/core/MessageBox.h"

#include <algorithm>
#include <utility>

// Objects are created through the runtime class by the default constructor, which gets neither
// name nor parent; set-up that needs them is therefore done in Create.
IMPLEMENT_DYNCREATE(CExportCurvePicts, CSpecialModeClient)

namespace {

// Exists for its constructor, which runs during static initialisation and passes on the runtime
// class together with its name.
CModuleRegister g_exportCurvePicts(RUNTIME_CLASS(CExportCurvePicts), L"CExportCurvePicts");

// Saved settings are found under these names, so renaming one would leave the values stored under
// it unread.
wchar_t const kOptionsKey[] = L"ExportCurvePict-Options";
wchar_t const kPathKey[] = L"ExportCurvePict-Path";
wchar_t const kNamesKey[] = L"ExportCurvePict-Names";
wchar_t const kItemsKey[] = L"ExportCurvePict-Items";

// Palette colours of the plot.
constexpr unsigned kMeasuredColour = 3;
constexpr unsigned kLimitColour = 2;

// Holds the one pointer that registering sets and the getter reads; it is returned by reference so
// that it can be assigned. It is null until a window side registers, which is why the users below
// test it.
cairnel::CurveExportWindows*& CurveExportWindowsSlot() {
    static cairnel::CurveExportWindows* windows = nullptr;
    return windows;
}

// Appends a part, one blank before it when the name is not empty, cut at the name's limit.
void AppendNamePart(CString& name, CString const& part) {
    CString piece = name.IsEmpty() ? part : L" " + part;
    // The blank counts towards the limit as well: with three characters of room, the part "NOK" is
    // added as a blank followed by "NO".
    const int room = CExportCurvePicts::kMaxNameChars - name.GetLength();
    if (room <= 0)
        return;
    name += piece.Left(room);
}

CString Html(CString const& text) { return CExcelFileHelper::HtmlText(text.GetString()); }

// The items hold their keys as CClavis while the value stores are searched with QClavis, so a key
// passes through here before a lookup or a match.
QClavis AsQClavis(CClavis const& key) { return QClavis(key.Field()); }

// One line of the report; the texts in it are already HTML. A line is written whole, never cut,
// so that no tag is left open.
template <typename... Args>
void WriteFormatted(CExcelFileHelper& writer, wchar_t const* format, Args&&... args) {
    CString line;
    line.Format(format, std::forward<Args>(args)...);
    writer.WriteLine(line.GetString());
}

}  // namespace

namespace cairnel {

void RegisterCurveExportWindows(CurveExportWindows* windows) { CurveExportWindowsSlot() = windows; }
CurveExportWindows* GetCurveExportWindows() { return CurveExportWindowsSlot(); }

}  // namespace cairnel

// Reserves room for pointers only; no item exists yet, and 16 is no upper limit. As the items are
// allocated singly, their addresses survive a growth of the vector.
CExportCurvePicts::CExportCurvePicts() { m_items.reserve(16); }

// The windows are told first, while this object is still whole. The plot is then destroyed by hand
// because it was given the addresses of curve members; in the destructor body these are all still
// alive, whatever the order of declaration.
CExportCurvePicts::~CExportCurvePicts() {
    if (cairnel::CurveExportWindows* windows = cairnel::GetCurveExportWindows())
        windows->ForgetModule(*this);
    m_plot.reset();
}

void CExportCurvePicts::Create(CString const& name, CModule* parent) {
    CSpecialModeClient::Create(name, parent);
    // Without a dispatcher the module still comes up, but neither of the two commands reaches it
    // and no export starts by itself.
    if (CCommandDispatcher* dispatcher = CommandDispatcher()) {
        dispatcher->AddClient(mcInsertCandidate, this, AsCommandHandler(&CExportCurvePicts::OnInsertCandidate),
                              UserIfName(), nullptr);
        dispatcher->AddClient(mcEndOfTest, this, AsCommandHandler(&CExportCurvePicts::OnEndOfTest), UserIfName(),
                              nullptr);
    }
    const CString measurement = CairnelLoadString(cairnel_text::Measurement);
    const CString limit = CairnelLoadString(cairnel_text::LimitCurve);
    m_curve.SetName(measurement);
    m_polygon.SetName(measurement);
    m_array.SetName(measurement);
    m_grid.SetName(measurement);
    m_limitCurve.SetName(limit);
    m_limitPolygon.SetName(limit);
}

// Limits the folder path before the dialog shows it. With no window side registered, nothing
// opens.
void CExportCurvePicts::OnPopupDialog() {
    FileIO::ensureLimitedPath(m_settings.folder);
    if (cairnel::CurveExportWindows* windows = cairnel::GetCurveExportWindows())
        windows->OpenSettings(*this);
}

int CExportCurvePicts::BuildContextMenu(CMenu* menu) {
    cairnel::CurveExportWindows* windows = cairnel::GetCurveExportWindows();
    if (windows == nullptr || menu == nullptr)
        return 0;
    // The entries get the numbers base + 1 to base + 3, and ProcessContextMenu handles them as 1
    // to 3; a new entry needs its number in both places. The last argument carries the present
    // state of the two switches.
    const unsigned base = windows->MenuBase(menu);
    windows->SetMenuEntry(menu, 0, base + 1, CairnelLoadString(cairnel_text::SettingsEntry), false);
    windows->SetMenuEntry(menu, -1, base + 2, CairnelLoadString(cairnel_text::RecordInOutput), m_verbose);
    windows->SetMenuEntry(menu, -1, base + 3, L"Debug mode", m_debug);
    return 1;
}

// The two switches change in memory only. Lookup saves m_verbose along with the options at its
// next write, while m_debug is not among the values it handles.
void CExportCurvePicts::ProcessContextMenu(int entry) {
    switch (entry) {
    case 1: OnPopupDialog(); break;
    case 2: m_verbose = !m_verbose; break;
    case 3: m_debug = !m_debug; break;
    default: break;
    }
}

// Neither argument is looked at, so each notification limits the folder path and saves the whole
// set of settings and items.
void CExportCurvePicts::OnDialogNotify(CDialog*, int) {
    FileIO::ensureLimitedPath(m_settings.folder);
    Lookup(lookup::write);
}

CString CExportCurvePicts::Folder() {
    FileIO::ensureLimitedPath(m_settings.folder);
    // A relative folder lies in the project folder; the setting keeps it as it was typed.
    CString folder(m_settings.folder);
    if (!folder.IsEmpty())
        FileIO::makePathAbsolute(folder, CSeaBase::DefaultPath());
    return folder;
}

// ---- settings ----------------------------------------------------------------------------

void CExportCurvePicts::Lookup(lookup::mode mode) {
    CResourceSea* sea = CSeaBase::ApplicationSea();
    if (sea == nullptr)
        return;
    Settings& s = m_settings;
    sea->LookupInt(mode, kOptionsKey, s.active, 0);
    sea->LookupInt(mode, kOptionsKey, s.maxSizeMiB, 1);
    sea->LookupBool(mode, kOptionsKey, m_verbose, 2);
    sea->LookupInt(mode, kOptionsKey, s.sizeStep, 3);
    sea->LookupInt(mode, kOptionsKey, s.format, 4);
    sea->LookupInt(mode, kOptionsKey, s.properties, 5);
    sea->LookupInt(mode, kOptionsKey, s.defects, 6);
    // Comes after the lookup so that a stored value out of range is caught: 0 becomes 1 and 50
    // becomes 20. The picture export multiplies the step by 10 and so works with 10 to 200.
    s.sizeStep = std::clamp(s.sizeStep, 1, 20);
    sea->LookupString(mode, kPathKey, s.folder);
    sea->LookupIntSet(mode, kNamesKey, s.names);
    LookupItems(mode);
}

// Uses the sea without testing it, relying on Lookup, which returns early when there is none.
// Writing replaces the whole list; reading rebuilds the items from it; other modes change nothing.
void CExportCurvePicts::LookupItems(lookup::mode mode) {
    CResourceSea* sea = CSeaBase::ApplicationSea();
    if (mode == lookup::write) {
        CResourceList list(sea, kItemsKey);
        // A list that does not exist yet is only created when there are items. The line "-1"
        // merely brings it into being and is removed again by RemoveAll, as are the old lines of
        // an existing list.
        if (list.Status() != 1) {
            if (m_count == 0)
                return;
            sea->AddListLine(kItemsKey, L"-1");
            list = CResourceList(sea, kItemsKey);
        }
        list.RemoveAll();
        for (int i = 0; i < m_count; ++i) {
            CExportItem_t const& item = *m_items[size_t(i)];
            CResourceEntry* line = list.AddLineTail();
            // Layout of a line: the key parts first, then 6 for active, 7 for autoscale and 8 to
            // 13 for the ranges. The key must not grow beyond six parts, or it would run into
            // position 6. The reading loop below depends on the same numbers.
            for (unsigned part = 0; part < CClavis::elements; ++part)
                line->SetInt(item.key[part], part);
            line->SetBool(item.active, 6);
            line->SetBool(item.autoscale, 7);
            const double ranges[] = {item.xMin, item.xMax, item.yMin, item.yMax, item.zMin, item.zMax};
            for (unsigned r = 0; r < 6; ++r)
                line->SetDouble(ranges[r], 8 + r);
        }
        return;
    }
    if (mode != lookup::read && mode != lookup::readonly)
        return;
    // Only the count is reset; the objects stay in m_items and are filled again through
    // AppendItem. If the list is missing, the module is left with no items.
    m_count = 0;
    CResourceList list(sea, kItemsKey);
    if (list.Status() != 1)
        return;
    for (list.GotoHead(); list.IsValid(); list.GotoNext()) {
        CResourceEntry* line = list.GetCurrentLine();
        CExportItem_t& item = *AppendItem();
        for (unsigned part = 0; part < CClavis::elements; ++part)
            item.key[part] = line->GetIntFb(part, -1);
        item.active = line->GetBoolFb(6, true);
        item.autoscale = line->GetBoolFb(7, true);
        double* ranges[] = {&item.xMin, &item.xMax, &item.yMin, &item.yMax, &item.zMin, &item.zMax};
        // Even places in the array are lower ends and odd ones upper ends, so a missing number
        // becomes 0 or 100: r = 2 reads yMin from position 10 with 0 as fallback, r = 3 reads yMax
        // from position 11 with 100.
        for (unsigned r = 0; r < 6; ++r)
            *ranges[r] = line->GetDoubleFb(8 + r, r % 2 == 0 ? 0.0 : 100.0);
    }
}

// ---- the item list -----------------------------------------------------------------------

CExportCurvePicts::CExportItem_t* CExportCurvePicts::Item(int position) const {
    // Tests against m_count and not the vector's size, since objects behind the count are spare
    // and no longer part of the list. Any other position gives null.
    return position >= 0 && position < m_count ? m_items[size_t(position)].get() : nullptr;
}

// Takes a spare object behind the count before allocating a new one. A reused object still holds
// its former contents, so the caller has to set its fields.
CExportCurvePicts::CExportItem_t* CExportCurvePicts::AppendItem() {
    if (size_t(m_count) == m_items.size())
        m_items.push_back(std::make_unique<CExportItem_t>());
    return m_items[size_t(m_count++)].get();
}

// Fills the gap with the last item, which changes the order: removing B from A, B, C, D leaves A,
// D, C. The removed object stays allocated behind the count, where AppendItem picks it up again. A
// pointer that is not in the list changes nothing.
void CExportCurvePicts::RemoveItem(CExportItem_t const* item) {
    for (int i = 0; i < m_count; ++i) {
        if (m_items[size_t(i)].get() == item) {
            std::swap(m_items[size_t(i)], m_items[size_t(m_count - 1)]);
            --m_count;
            return;
        }
    }
}

// Exchanges an item with the one after it; for the last item or a position outside the list
// nothing happens.
void CExportCurvePicts::SwapItems(int position) {
    if (position >= 0 && position + 1 < m_count)
        std::swap(m_items[size_t(position)], m_items[size_t(position + 1)]);
}

// ---- commands ----------------------------------------------------------------------------

long CExportCurvePicts::OnInsertCandidate(unsigned long, void const*, wchar_t const*, void const*) {
    TrimFolder();
    return 0;
}

// Does nothing while the export is switched off or the list is empty, so no folder is created then
// either. Both exports are called with false, which keeps their message boxes from stopping the
// test run.
long CExportCurvePicts::OnEndOfTest(unsigned long, void const*, wchar_t const*, void const*) {
    if (m_settings.active == 0 || m_count == 0)
        return 0;
    const CString folder = Folder();
    if (!FileIO::CreateFolder(folder)) {
        PrWin::Output(PrWin::CatInternal, PrWin::StyleWarning,
                      L"%s: could not create export folder '%s'. Export suspended.\n", UserIfName(), folder);
        // Switches off further exports, so that the warning does not come back with each test.
        // Only the value in memory changes; nothing is saved here.
        m_settings.active = 0;
        return 0;
    }
    if (m_settings.format == FormatHtml)
        WriteHtmlReport(false);
    else
        SavePictures(false);
    return 0;
}

void CExportCurvePicts::TrimFolder() {
    // A folder that cannot be created switches the export off, after which OnEndOfTest returns at
    // its first test.
    if (m_settings.active != 0 && !FileIO::CreateFolder(Folder()))
        m_settings.active = 0;
    // A size limit of 0 means that nothing is deleted.
    if (m_settings.active == 0 || m_settings.maxSizeMiB == 0)
        return;
    // The pattern follows the present format, so files left from the other format are neither
    // counted nor deleted.
    const CString pattern = (Folder() + (m_settings.format == FormatHtml ? L"*.htm" : L"*.png")).Left(258);
    FileIO::DeleteOldFilesSize(pattern, m_settings.maxSizeMiB, nullptr, nullptr, nullptr);
}

// ---- names -------------------------------------------------------------------------------

CString CExportCurvePicts::ModesPart() const {
    // The set drops duplicates and sorts by mode number, so many curves of one mode give its name
    // once. One to four modes are listed by name, five or more give "(multiple)". A missing value
    // store looks the same as one without curves. The callers must have set m_values for the
    // present test.
    std::set<int> modes;
    if (m_values != nullptr)
        for (auto const& entry : m_values->SigCurveLimitMap())
            modes.insert(entry.first.part[0]);
    if (modes.empty())
        return L"(no test steps)";
    if (modes.size() > 4)
        return L"(multiple)";
    CString part;
    for (int mode : modes)
        AppendNamePart(part, m_instance.ModeName(mode));
    return part;
}

CString CExportCurvePicts::MakeBaseName(CString const& serial, CString const& time) const {
    // This array fixes the order of the parts; the set in the settings only says which of them
    // appear. With serial and verdict chosen, serial "A17" and result 1 give "A17 OK".
    static const int order[] = {NameBench, NameBaseType, NameType, NameSerial, NameTime, NameModes, NameVerdict};
    CString name;
    for (int code : order) {
        if (m_settings.names.count(code) == 0)
            continue;
        switch (code) {
        case NameBench: AppendNamePart(name, McGetPlatformName()); break;
        case NameBaseType: AppendNamePart(name, McGetBaseType()); break;
        case NameType: AppendNamePart(name, McGetType()); break;
        case NameSerial: AppendNamePart(name, serial); break;
        case NameTime: AppendNamePart(name, time); break;
        case NameModes: AppendNamePart(name, ModesPart()); break;
        case NameVerdict: {
            // Indexed by the global result, in the same order as the verdict table of the HTML
            // report. A result outside 0 to 3 adds nothing to the name.
            static wchar_t const* const verdicts[] = {L"NOK", L"OK", L"NEV", L"SYE"};
            const int result = McGetGlobalResult();
            if (result >= 0 && result <= 3)
                AppendNamePart(name, verdicts[result]);
            break;
        }
        default: break;
        }
    }
    // Reached when no part was chosen or the chosen ones were all empty; serial and time then
    // still tell the files apart.
    if (name.IsEmpty()) {
        AppendNamePart(name, serial);
        AppendNamePart(name, time);
    }
    // The name comes from outside (serial, type, bench): it must never leave the folder.
    return CGtrFiler::NamensTeil(name);
}

CString CExportCurvePicts::KeyText(CClavis const& key, wchar_t const* separator) const {
    return m_instance.FormatClavisTextNice(key, separator);
}

// Splits the key over two lines: mode, instrument and parameter in the first, location, channel
// and sensor in the second.
void CExportCurvePicts::PrintTexts(CClavis const& key, CString& text1, CString& text2) const {
    CString instrument;
    CString location;
    m_instance.FormatInstrParamText(instrument, key.Instrument(), key.Parameter());
    m_instance.FormatLocaChanText(location, key.Location(), key.Channel());
    text1.Format(L"%s %s", m_instance.ModeName(key.Mode()), instrument.GetString());
    text2.Format(L"%s %s", location.GetString(), m_instance.ApplicationSignalName(key.Sensor()));
}

// ---- drawing -----------------------------------------------------------------------------

bool CExportCurvePicts::PlotReady(bool show) {
    if (!m_plot)
        if (cairnel::CurveExportWindows* windows = cairnel::GetCurveExportWindows())
            m_plot = windows->MakePlot(*this);
    if (m_plot && m_plot->ShowFrame(show))
        return true;
    PrWin::Output(PrWin::CatInternal, PrWin::StyleWarning, L"%s: no plot window, no curves exported.\n", UserIfName());
    return false;
}

void CExportCurvePicts::HidePlotUnlessDebug() {
    if (m_plot && !m_debug)
        m_plot->HideFrame();
}

// Waits for the user, so callers reach it only when they were told to ask and debug mode is on.
// Only Cancel counts as no.
bool CExportCurvePicts::AskContinue(CString const& saved) const {
    CString question;
    question.Format(L"%s saved.\r\nContinue?", saved.GetString());
    return AfxMessageBox(question.GetString(), MB_OKCANCEL | MB_ICONINFORMATION) != IDCANCEL;
}

// Adds the data of one key to the plot and returns false if there is none. It does not clear the
// plot, so callers remove the old curves first. The result type of the instrument decides which
// store is read; type 1, the single values, ends in the default branch because WriteSingleValues
// puts those into a table.
bool CExportCurvePicts::ShowCurve(CClavis const& key) {
    if (!m_plot || m_values == nullptr)
        return false;
    const QClavis qkey = AsQClavis(key);
    bool drawn = false;
    switch (CQtParamInstance::ResultType(key.Instrument())) {
    case 2: {
        CQEvTrackScalarStore const& tracks = m_values->TrackScalarStore();
        const int length = tracks.GetTrackLength(qkey);
        // Both -1 and 0 mean that there is nothing to draw for this key.
        if (length == -1 || length == 0)
            return false;
        // One-dimensional tracks give two polygons, selected by 0 for the values and 1 for the
        // limits. Others are drawn as a grid, without a limit.
        if (tracks.GetTrackDimension(qkey) == 1) {
            tracks.GeneratePolygonData(qkey, 0, m_polygon);
            m_plot->AddCurve(&m_polygon, kMeasuredColour);
            tracks.GeneratePolygonData(qkey, 1, m_limitPolygon);
            m_plot->AddCurve(&m_limitPolygon, kLimitColour);
        } else {
            tracks.GenerateArrayData(qkey, 0, m_grid);
            m_plot->AddCurve(&m_grid, kMeasuredColour);
        }
        drawn = true;
        break;
    }
    case 3:
    case 4:
    case 6: {
        auto const& curves = m_values->SigCurveLimitMap();
        // The key must match exactly here; an item that leaves the mode open is resolved to single
        // modes by WriteCurveSections before it gets this far.
        const auto found = curves.find(qkey);
        if (found == curves.end() || found->second.size() == 0)
            return false;
        QEvSigLimitCurve const& curve = found->second;
        if (curve.description().XDims() == 1) {
            curve.CopyToCurve(&m_curve);
            m_plot->AddCurve(&m_curve, kMeasuredColour);
            // The limit curve keeps the data of the last key that had one, so it is added only
            // when this curve has a limit of its own.
            if (curve.LimitState() != 0) {
                curve.CopyLimitToCurve(&m_limitCurve);
                m_plot->AddCurve(&m_limitCurve, kLimitColour);
            }
        } else {
            curve.CopyToGrid(&m_grid);
            m_plot->AddCurve(&m_grid, kMeasuredColour);
        }
        drawn = true;
        break;
    }
    case 5: {
        CQEvTrackCurveStore const& tracks = m_values->TrackCurveStore();
        const int length = tracks.GetTrackLength(qkey);
        if (length == -1 || length == 0)
            return false;
        tracks.GenerateCurveArray(qkey, m_array, nullptr);
        m_plot->AddCurve(&m_array, kMeasuredColour);
        drawn = true;
        break;
    }
    default: return false;
    }
    // Lets the plot paint the new curve before the caller goes on to scale or export it.
    m_plot->PumpPaint();
    return drawn;
}

// ---- pictures ----------------------------------------------------------------------------

void CExportCurvePicts::SavePictures(bool ask) {
    if (!PlotReady(m_verbose || m_debug))
        return;
    const CString serial = McGetSerial();
    const CString time = McGetInsertCandidateTime();
    // Has to come before MakeBaseName, which reads the modes from m_values; otherwise the name
    // would list the modes of the store used last.
    m_values = CEvStoreServer<CQEvValueStore>::Object().Store(-1);
    const CString base = MakeBaseName(serial, time);
    const CString folder = Folder();
    for (int i = 0; i < m_count; ++i) {
        CExportItem_t const& item = *m_items[size_t(i)];
        if (!item.active)
            continue;
        m_plot->RemoveAllCurves();
        const CString keyText = KeyText(item.key, L",");
        // Skipped items are mentioned only in verbose mode here, while the HTML report names them
        // in any case.
        if (!ShowCurve(item.key)) {
            if (m_verbose)
                PrWin::Output(PrWin::CatInternal, PrWin::StyleLine, L"Save curves as pictures: %s has no curve data.\n",
                              keyText);
            continue;
        }
        if (item.autoscale) {
            // The axes are numbered as bits, 1 for x, 2 for y and 4 for z as in the calls below,
            // so 7 = 1 + 2 + 4 scales all three.
            m_plot->Autoscale(7);
        } else {
            m_plot->SetScaling(1, item.xMin, item.xMax);
            m_plot->SetScaling(2, item.yMin, item.yMax);
            m_plot->SetScaling(4, item.zMin, item.zMax);
        }
        // Paints once more, as the scaling was changed after ShowCurve had painted.
        m_plot->PumpPaint();
        CString text1;
        CString text2;
        PrintTexts(item.key, text1, text2);
        m_plot->SetPrintTexts(serial, text1, text2);
        m_plot->SetPrintTimestamp(time);
        CString name;
        // The base name is common to all items, so the key text in brackets is what keeps one
        // picture from overwriting the next.
        name.Format(L"%s (%s)", base.GetString(), keyText.GetString());
        // A name too long for the file system is cut before its extension.
        const CString path = folder + CStorageModule::LimitedFileName(CGtrFiler::NamensTeil(name), L".png");
        CString error;
        if (!m_plot->ExportPicture(path, error, 10 * m_settings.sizeStep))
            PrWin::Output(PrWin::CatInternal, PrWin::StyleAlarm, L"%s\n", error);
        if (m_verbose)
            PrWin::Output(PrWin::CatInternal, PrWin::StyleLine, L"Save curves as pictures: %s saved.\n", path);
        if (ask && m_debug && !AskContinue(text1 + L" " + text2))
            break;
    }
    HidePlotUnlessDebug();
}

// ---- the HTML report ---------------------------------------------------------------------

void CExportCurvePicts::WriteHtmlReport(bool ask) {
    if (m_count == 0)
        return;
    const bool plot = PlotReady(m_verbose || m_debug);
    const CString serial = McGetSerial();
    const CString time = McGetInsertCandidateTime();
    // Fetched before the path is built, since the name may contain the modes found in this store.
    m_values = CEvStoreServer<CQEvValueStore>::Object().Store(-1);
    const CString path = Folder() + CStorageModule::LimitedFileName(MakeBaseName(serial, time), L".htm");
    // Serves both a failed open and a failure while writing. It refers to path, which outlives it
    // within this method.
    auto cannotOpen = [&path] {
        CString text = CairnelLoadString(cairnel_text::CannotOpenFile);
        text.Replace(L"%1", path);
        PrWin::Output(PrWin::CatInternal, PrWin::StyleAlarm, L"%s\n", text);
    };
    CUnicodeFile file(CUnicodeFile::CodingUtf16);
    if (!file.CreateForWrite(path, false)) {
        cannotOpen();
        return;
    }
    if (m_verbose)
        PrWin::Output(PrWin::CatInternal, PrWin::StyleLine, L"Save curves as html: writing %s.\n", path);
    try {
        CExcelFileHelper writer(file);
        CString heading;
        heading.Format(L"%s %s", serial.GetString(), time.GetString());
        writer.WriteStandardHeader(heading, heading);
        if (m_settings.properties != 0)
            WriteTestProperties(writer);
        WriteSingleValues(writer);
        if (plot)
            WriteCurveSections(file, ask);
        writer.WriteStandardFooter();
        // Inside the try block, so that a CFileException raised on closing is handled like one
        // raised on writing. MFC throws these as pointers, which is why the handler frees it with
        // Delete.
        file.Close();
    } catch (CFileException* error) {
        error->Delete();
        file.Abort();
        cannotOpen();
    }
    HidePlotUnlessDebug();
}

void CExportCurvePicts::WriteTestProperties(CExcelFileHelper& writer) {
    writer.WriteChapterHeader(CairnelLoadString(cairnel_text::TestProperties), 2);
    writer.WriteTableStart();
    // Resource texts, like the serial, type and comment below, go through Html before they enter a
    // row, so that a character such as an opening angle bracket is not taken for markup.
    auto label = [](unsigned id) { return Html(CairnelLoadString(id)); };
    WriteFormatted(writer,
                   L"<tr name=\"Serial\"><td width=\"150\" bgcolor=\"#e8f0f0\">%s</td><td width=\"250\">%s</td></tr>",
                   label(cairnel_text::SerialNumber), Html(McGetSerial()));
    WriteFormatted(writer, L"<tr name=\"Timestamp\"><td bgcolor=\"#e8f0f0\">%s</td><td>%s</td></tr>",
                   label(cairnel_text::TimeText), Html(McGetInsertCandidateTime()));
    WriteFormatted(writer, L"<tr name=\"Type\"><td bgcolor=\"#e8f0f0\">%s</td><td>%s</td></tr>",
                   label(cairnel_text::TypeText), Html(McGetType()));
    WriteFormatted(writer, L"<tr name=\"Basetype\"><td bgcolor=\"#e8f0f0\">%s</td><td>%s</td></tr>",
                   label(cairnel_text::BaseTypeText), Html(McGetBaseType()));
    WriteFormatted(writer, L"<tr name=\"Teststand\"><td bgcolor=\"#e8f0f0\">%s</td><td>%s</td></tr>",
                   label(cairnel_text::TestBench), Html(McGetPlatformName()));
    struct Verdict {
        unsigned text;
        wchar_t const* colour;
    };
    // Indexed by the global result: 1 gives the text for OK on #40ff40. Each colour starts with a
    // blank because the format puts it directly behind the cell's tag name.
    static const Verdict verdicts[] = {{cairnel_text::VerdictNotOk, L" bgcolor=\"#ff4040\""},
                                       {cairnel_text::VerdictOk, L" bgcolor=\"#40ff40\""},
                                       {cairnel_text::VerdictNotEvaluated, L" bgcolor=\"#ffff40\""},
                                       {cairnel_text::VerdictSysErr, L" bgcolor=\"#40ffff\""}};
    const int result = McGetGlobalResult();
    // A result outside 0 to 3 is shown as not set, and its empty colour leaves the cell without an
    // attribute.
    const Verdict verdict = result >= 0 && result <= 3 ? verdicts[result] : Verdict{cairnel_text::NotSet, L""};
    WriteFormatted(writer, L"<tr name=\"Result\"><td bgcolor=\"#e8f0f0\">%s</td><td%s>%s</td></tr>",
                   label(cairnel_text::TestResult), verdict.colour, label(verdict.text));
    CResourceSea* messages = CSeaBase::MessagesSea();
    // Without a messages sea only the comment and the additional lines are left out; the table is
    // still closed properly.
    if (messages != nullptr) {
        const CString comment = messages->LookupGetString(L"ArchiveInfosComment", 0, CString());
        if (!comment.IsEmpty())
            WriteFormatted(
                writer,
                L"<tr name=\"Comment\"><td width=\"150\" bgcolor=\"#e8f0f0\">%s</td><td width=\"250\">%s</td></tr>",
                label(cairnel_text::Comment), Html(comment));
        CResourceList infos(messages, L"CollectedAdditionalArchiveInfos");
        if (infos.Status() == 1) {
            for (infos.GotoHead(); infos.IsValid(); infos.GotoNext()) {
                CResourceEntry* line = infos.GetCurrentLine();
                const CString name = line->GetStringFb(0, L"");
                // Entries whose name begins with a brace are left out of the report.
                if (name.Left(1) == L"{")
                    continue;
                const CString value = line->GetStringFb(1, L"");
                WriteFormatted(writer, L"<tr name=\"%s\"><td bgcolor=\"#e8f0f0\">%s</td><td>%s</td></tr>", Html(name),
                               Html(name), Html(value));
            }
        }
    }
    writer.WriteTableEnd();
    writer.WriteText(L"<hr/><br/>\r\n");
    // Defect reports follow the properties from within this method, so they appear only when both
    // settings are switched on.
    if (m_settings.defects == 0)
        return;
    CResultShop* shop = CEvStoreServer<CResultShop>::Object().Store(-1);
    if (shop != nullptr && shop->HasErrors(-1))
        WriteDefectReports(writer, *shop);
}

// Adds one row per error, sorted by key. The row is opened with code and text, takes its three
// numbers through WriteTableCell and is closed by the line with the key, so these calls belong
// together.
void CExportCurvePicts::WriteDefectReports(CExcelFileHelper& writer, CResultShop& shop) {
    writer.WriteChapterHeader(CairnelLoadString(cairnel_text::DefectReports), 2);
    writer.WriteTableStart();
    auto label = [](unsigned id) { return Html(CairnelLoadString(id)); };
    WriteFormatted(writer,
                   L"<tr bgcolor=\"#c0c0FF\"> <td width=\"70\">Code</td> <td width=\"200\">%s</td> <td width=\"100\" "
                   L"align=\"right\">%s</td> <td width=\"100\" align=\"right\">%s</td> <td width=\"100\" "
                   L"align=\"right\">%s</td> <td width=\"300\">%s</td> </tr>",
                   label(cairnel_text::ReportTexts), label(cairnel_text::ValueText), label(cairnel_text::LimitText),
                   label(cairnel_text::PositionText), label(cairnel_text::MeasurementItem));
    std::vector<CResultShop::error_entry_t> entries;
    shop.GetErrors(entries, CResultShop::sort_by_key, -1);
    for (CResultShop::error_entry_t const& entry : entries) {
        // An ExternCode of -1 marks an error without a defined text, so a fixed note takes the
        // place of ErrorText.
        const CString text =
            entry.code.ExternCode != -1 ? CString(entry.code.ErrorText) : CString(L"(Defect code undefined)");
        WriteFormatted(writer, L"<tr> <td>%d</td> <td>%s</td>", entry.error.Code, Html(text));
        writer.WriteTableCell(entry.error.Value);
        writer.WriteTableCell(entry.error.Limit);
        writer.WriteTableCell(entry.error.Position);
        WriteFormatted(writer, L" <td>%s</td> </tr>\r\n", Html(m_instance.FormatClavisTextNice(entry.clavis, L"/")));
    }
    writer.WriteTableEnd();
    writer.WriteText(L"<hr/><br/>\r\n");
}

void CExportCurvePicts::WriteSingleValues(CExcelFileHelper& writer) {
    // Looks first for an active item with result type 1, and stops at the first one, so that a
    // report about curves alone gets no heading and no empty table.
    bool any = false;
    for (int i = 0; i < m_count && !any; ++i)
        any = m_items[size_t(i)]->active && CQtParamInstance::ResultType(m_items[size_t(i)]->key.Instrument()) == 1;
    if (!any || m_values == nullptr)
        return;
    writer.WriteChapterHeader(CairnelLoadString(cairnel_text::SingleValues), 2);
    writer.WriteTableStart();
    WriteFormatted(writer,
                   L"<tr bgcolor=\"#c0c0FF\"> <td width=\"100\">%s</td> <td width=\"100\">%s</td> <td "
                   L"width=\"70\">%s</td> <td width=\"100\">%s</td> <td width=\"130\">%s</td> <td "
                   L"width=\"100\">%s</td> <td width=\"100\" align=\"right\">%s</td> <td width=\"100\" "
                   L"align=\"right\">%s</td> <td width=\"100\" align=\"right\">%s</td> </tr>",
                   Html(Clavis::ModeName()), Html(Clavis::InstrumentName()), Html(Clavis::ChannelName()),
                   Html(Clavis::LocationName()), Html(Clavis::ParameterName()), Html(Clavis::SensorName()),
                   Html(CairnelLoadString(cairnel_text::ValueText)), Html(CairnelLoadString(cairnel_text::LimitText)),
                   Html(CairnelLoadString(cairnel_text::PositionText)));
    // The rows come in the order of the value map, not in that of the item list.
    for (auto const& [key, value] : m_values->SingleValueMap()) {
        for (int i = 0; i < m_count; ++i) {
            CExportItem_t const& item = *m_items[size_t(i)];
            if (!item.active || !(AsQClavis(item.key) & key))
                continue;
            // A name lookup may give a null pointer; the cell is then left empty and the columns
            // stay in line.
            auto name = [](wchar_t const* text) { return Html(text != nullptr ? text : L""); };
            WriteFormatted(writer,
                           L"<tr> <td bgcolor=\"#e8f0f0\">%s</td> <td bgcolor=\"#e8f0f0\">%s</td> <td "
                           L"bgcolor=\"#e8f0f0\">%s</td> <td bgcolor=\"#e8f0f0\">%s</td> <td "
                           L"bgcolor=\"#e8f0f0\">%s</td> <td bgcolor=\"#e8f0f0\">%s</td> ",
                           name(m_instance.ModeName(key.part[0])), name(m_instance.InstrumentName(key.part[1])),
                           name(m_instance.ChannelName(key.part[2])), name(m_instance.LocationName(key.part[3])),
                           name(m_instance.InstrumentParamName(key.part[4])),
                           name(m_instance.ApplicationSignalName(key.part[5])));
            writer.WriteTableCell(value.Value);
            writer.WriteTableCell(value.Limit);
            writer.WriteTableCell(value.Position);
            writer.WriteLine(L" </tr>");
        }
    }
    writer.WriteTableEnd();
    writer.WriteText(L"<hr/><br/>\r\n");
}

// Needs an existing plot, which holds because it is reached only after PlotReady succeeded.
// Returns false without writing anything when the key has no curve.
bool CExportCurvePicts::WriteCurveSection(CUnicodeFile& file, CClavis const& key) {
    m_plot->RemoveAllCurves();
    if (!ShowCurve(key))
        return false;
    CString text1;
    CString text2;
    const CString title = KeyText(key, L",");
    PrintTexts(key, text1, text2);
    m_plot->SetPrintTexts(title, text1, text2);
    m_plot->ExportHtml(file);
    if (m_verbose)
        PrWin::Output(PrWin::CatInternal, PrWin::StyleLine, L"Save curves as html: %s %s saved.\n", text1, text2);
    return true;
}

// Writes a section for each active item, or one per mode with data if the item's mode is -1.
// Message boxes need both ask and debug mode.
void CExportCurvePicts::WriteCurveSections(CUnicodeFile& file, bool ask) {
    const bool debugBoxes = ask && m_debug;
    for (int i = 0; i < m_count; ++i) {
        CExportItem_t& item = *m_items[size_t(i)];
        if (!item.active)
            continue;
        if (item.key.Mode() != -1) {
            const CString keyText = KeyText(item.key, L",");
            if (!WriteCurveSection(file, item.key))
                PrWin::Output(PrWin::CatInternal, PrWin::StyleLine, L"Save curves as html: %s has no curve data.\n",
                              keyText);
            if (debugBoxes && !AskContinue(keyText))
                return;
            continue;
        }
        // Works on a copy, so the item keeps its -1 and stands for all modes again in the next
        // report.
        CClavis key = item.key;
        bool drawn = false;
        for (auto const& mode : m_instance.Mode()) {
            key.Mode(mode.first.part[0]);
            // The call stands to the left of || so that it runs for each mode; the other way
            // round, the first curve drawn would keep all later modes out of the report.
            drawn = WriteCurveSection(file, key) || drawn;
            if (debugBoxes && !AskContinue(KeyText(key, L",")))
                break;
        }
        // Says that data is missing only if none of the modes tried had a curve, as a single mode
        // without data is normal here.
        if (!drawn)
            PrWin::Output(PrWin::CatInternal, PrWin::StyleLine, L"Save curves as html: %s has no curve data.\n",
                          KeyText(item.key, L","));
    }
}
