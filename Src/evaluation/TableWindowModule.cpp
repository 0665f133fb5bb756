/*
 * Shows the configured measurement keys with their stored values, limits and errors as a table,
 * and exports them as HTML. Settings and selections decide which columns and keys appear.
 * SpaltenAnlegen lays out the columns and must run before TabelleFuellen, which sizes its rows by
 * them, joins the parameter keys with the value store, marks the errors of the result shop and
 * hands the rows to the window. The window itself is reached through a registered TableWindows
 * pointer that can be null. The export reads the stores directly and does not depend on the rows
 * or on an open window.
 */
#include "evaluation/TableWindowModule.h"

#include "platform/core/LibraryStrings.h"

#include "evaluation/QEvStoreServer.h"
#include "evaluation/QEvValueStore.h"
#include "evaluation/ResultShop.h"
#include "evaluation/VerdanStrings.h"
#include "evaluation/VerdanWindows.h"
#include "evaluation/internal/ViewTexts.h"

#include "module-framework/CommandNames.h"
#include "module-framework/ModuleMaker.h"
#include "module-framework/TestRunState.h"
#include "module-framework/WindowSlots.h"

#include "Bellcove/PrWin.h"
#include "Bellcove/SeaBase.h"
#include "Fundrel/Formatting.h"
#include "Sibrant/Clavis.h"
#include "file-services/ExcelFileHelper.h"
#include "file-services/FileErrors.h"
#include "file-services/FileNames.h"
#include "file-services/UnicodeFile.h"

#include "platform/core/MessageBox.h"
#include "platform/core/UserFolders.h"

#include <atomic>
#include <cmath>
#include <tuple>

IMPLEMENT_DYNCREATE(CTableWindowModule, CSpecialModeClient)

namespace {

using view_texts::OrEmpty;
using view_texts::Warn;
using view_texts::WindowsOrWarn;

CModuleRegister g_tableWindowModuleRegister(RUNTIME_CLASS(CTableWindowModule), L"CTableWindowModule");

// Null until RegisterTableWindows is called and not owned here, so users of the pointer test it
// first.
std::atomic<verdan::TableWindows*> g_tableWindows{nullptr};

using namespace verdan::table_column;

// The key columns and the value columns in the order the list shows them.
constexpr int kDisplayOrder[] = {kTestStep, kInstrument, kLocationChannel, kParameter,  kSensor,
                                 kValue,    kLimit,      kPosition,        kLearnedMean};

// The value -1 in a selection admits everything: {-1, 5} lets every id through, {5} only 5, and an
// empty set none.
bool Admits(std::set<int> const& selection, int value) {
    return selection.count(-1) != 0 || selection.count(value) != 0;
}

// At least five characters wide, padded on the left: 3.14159 becomes " 3.14" and 123.456 becomes
// "123.46".
CString Float(float value) {
    CString text;
    text.Format(L"%5.2f", value);
    return text;
}

CString Html(CString const& text) { return CExcelFileHelper::HtmlText(text); }

}  // namespace

namespace verdan {

void RegisterTableWindows(TableWindows* windows) { g_tableWindows = windows; }

TableWindows* GetTableWindows() { return g_tableWindows.load(); }

// The tests run in order, so 1001 gets its own colour before the range up to 1049 is tried.
// Numbers in no range, such as 1050 to 2000 or those above 3500, take the last colour.
unsigned long TableInstrumentColour(int instrument) {
    if (instrument == 1001)
        return 0xDCFFC8;
    if (instrument <= 1049)
        return 0xFFD2D2;
    if (instrument >= 2001 && instrument <= 2499)
        return 0xFFFFC8;
    if (instrument >= 2500 && instrument <= 3499)
        return 0xC8FFDC;
    if (instrument == 3500)
        return 0xC8FFFF;
    return 0xFFC8FF;
}

// Only one of the two sets, instruments (1) or parameters (4), is to restrict the table. The other
// gets -1 and so admits everything. In the listed set -1 would cancel the specific choices, so
// {-1, 7} becomes {7}; standing alone it stays, since an empty set would admit nothing.
void TableSwitchInstrumentList(bool parameters, TableSelections& selections) {
    std::set<int>& all = selections[parameters ? 1 : 4];
    std::set<int>& listed = selections[parameters ? 4 : 1];
    all.insert(-1);
    if (listed.count(-1) != 0 && listed.size() > 1)
        listed.erase(-1);
}

// The loop relies on the key columns having consecutive numbers from kTestStep to kSensor.
void TableKeepAKeyColumn(TableSettings& settings) {
    for (int column = kTestStep; column <= kSensor; ++column)
        if (settings.columns[static_cast<size_t>(column)] != 0)
            return;
    settings.columns[kInstrument] = 1;
}

// The last separator of either kind counts: "C:\a/b.htm" gives "C:\a". A bare file name returns
// false and leaves the folder untouched.
bool TableFolderOf(CString const& path, CString& folder) {
    int const slash = std::max(path.ReverseFind(L'\\'), path.ReverseFind(L'/'));
    if (slash < 0)
        return false;
    folder = path.Left(slash);
    return true;
}

}  // namespace verdan

using verdan::TableCell;
using verdan::TableRow;

CTableWindowModule::CTableWindowModule() {
    // Each selection starts out admitting everything, so a module without stored settings does not
    // filter by selection.
    for (std::set<int>& selection : m_selections)
        selection = {-1};
    m_settings.exportFolder = platform::UserFolderOf(L"C:\\Brenlo");
}

CTableWindowModule::~CTableWindowModule() {
    // The window must let go of the module here, before its reference dangles.
    if (verdan::TableWindows* windows = verdan::GetTableWindows())
        windows->Forget(*this);
}

void CTableWindowModule::Create(CString const& name, CModule* parent) {
    CSpecialModeClient::Create(name, parent);
    if (CCommandDispatcher* dispatcher = CommandDispatcher()) {
        dispatcher->AddClient(mcInsertCandidate, this, AsCommandHandler(&CTableWindowModule::OnInsertCandidate),
                              UserIfName(), nullptr);
        dispatcher->AddClient(mcRefreshReport, this, AsCommandHandler(&CTableWindowModule::OnRefreshReport),
                              UserIfName(), nullptr);
        dispatcher->AddClient(mcPreferencesChanging, this, AsCommandHandler(&CTableWindowModule::OnPreferencesChanging),
                              UserIfName(), nullptr);
    }
}

void CTableWindowModule::PostCreate() {
    CSpecialModeClient::PostCreate();
    auto& values = CEvStoreServer<CQEvValueStore>::Object();
    auto& shops = CEvStoreServer<CResultShop>::Object();
    // A server without stores leaves the pointer null. A missing value store is reported because
    // the table cannot be filled; a missing shop only means that no errors are marked.
    m_values = values.MaxIndex() > 0 ? values.Store(-1) : nullptr;
    m_shop = shops.MaxIndex() > 0 ? shops.Store(-1) : nullptr;
    if (m_values == nullptr)
        Warn(Name() + L": no value store; the table stays empty.");
}

// The stores stay the caller's and must outlive their use here. The table is not refilled; the
// next fill reads the new ones.
void CTableWindowModule::SetStores(CQEvValueStore* values, CResultShop* shop) {
    m_values = values;
    m_shop = shop;
}

long CTableWindowModule::OnSpecialCreate() {
    CSpecialModeClient::OnSpecialCreate();
    if (nodara::OpensAtStart(OpenAtStartKey()))
        TabellenfensterOeffnen();
    return 0;
}

long CTableWindowModule::OnSpecialFileSave() {
    // Runs before the base class saves, so that what the handler changes is already in place.
    OnPreferencesChanging(0, nullptr, nullptr, nullptr);
    return CSpecialModeClient::OnSpecialFileSave();
}

void CTableWindowModule::Lookup(lookup::mode mode) { EinstellungenLesen(Name(), mode); }

// A folder of exactly the permitted length is accepted; a longer one leaves the previous folder in
// force.
bool CTableWindowModule::SetExportFolder(CString const& folder) {
    if (folder.GetLength() > verdan::kTableFolderCapacity) {
        Warn(Name() + L": an export folder may have at most 259 characters; it stays as it was.");
        return false;
    }
    m_settings.exportFolder = folder;
    return true;
}

// Serves reading, writing and removing alike: the mode is passed to each lookup. The selections
// are looked up directly in the members, while the other settings go through a local copy that is
// checked before it is taken over.
void CTableWindowModule::EinstellungenLesen(CString const& name, lookup::mode mode) {
    CResourceSea* application = CSeaBase::ApplicationSea();
    if (application == nullptr)
        return;
    static wchar_t const* const sets[] = {L"-ModeAuswahl",     L"-InstrumentAuswahl", L"-ParameterAuswahl",
                                          L"-LocationAuswahl", L"-ChannelAuswahl",    L"-SensorAuswahl"};
    // The sets in the order of the keys: test step, instrument, parameter, location, channel, sensor.
    static int const parts[] = {0, 1, 4, 3, 2, 5};
    // Names and key parts are ordered differently: "-ParameterAuswahl" is the third name but
    // belongs to part 4, and "-ChannelAuswahl" is the fifth and belongs to part 2.
    for (size_t i = 0; i < 6; ++i)
        application->LookupIntSet(mode, name + sets[i], m_selections[static_cast<size_t>(parts[i])]);
    verdan::TableSettings settings = m_settings;
    // The columns share one entry and are told apart by index, so the column numbers are part of
    // the stored format. Renumbering them would assign saved settings to the wrong columns. The
    // same holds for the option indices below.
    for (unsigned i = 0; i < verdan::table_column::kCount; ++i)
        application->LookupInt(mode, name + L"-Spalten", settings.columns[i], i);
    CString const options = name + L"-Optionen";
    application->LookupInt(mode, options, settings.onlyMeasured, 0);
    application->LookupInt(mode, options, settings.colourByType, 1);
    application->LookupInt(mode, options, settings.currentStepOnly, 2);
    application->LookupInt(mode, options, settings.instrumentsAndParameters, 3);
    application->LookupString(mode, name + L"-ExportOrdner", settings.exportFolder, 0);
    // Writing and removing end here; the checks below concern values that were read.
    if (mode == lookup::write || mode == lookup::remove)
        return;
    // The folder read is set aside and the old one put back, so that the assignment of the whole
    // settings cannot bypass the length check in SetExportFolder.
    CString const folder = settings.exportFolder;
    settings.exportFolder = m_settings.exportFolder;
    verdan::TableSettings const before = settings;
    verdan::TableKeepAKeyColumn(settings);
    // A difference means that TableKeepAKeyColumn had to step in.
    if (settings.columns != before.columns)
        Warn(name + L": the table shows no key column; the instrument column is shown.");
    m_settings = settings;
    SetExportFolder(folder);
}

bool CTableWindowModule::WindowOpen() const { return nodara::IsWindowOpen(verdan::GetTableWindows(), *this); }

bool CTableWindowModule::TabellenfensterOeffnen() {
    return nodara::OpenOrRaiseWindow(WindowsOrWarn(verdan::GetTableWindows(), Name()), *this, [this] {
        // Columns first: ZeileAnlegen sizes the cells of a row by m_columns.
        SpaltenAnlegen();
        TabelleFuellen();
    });
}

void CTableWindowModule::OnPopupDialog() { TabellenfensterOeffnen(); }

void CTableWindowModule::OnUserIfCommand(int) {
    nodara::ToggleWindow(verdan::GetTableWindows(), *this, WindowOpen(), [this] { TabellenfensterOeffnen(); });
}

void CTableWindowModule::OnUpdateUserIfCommand(int, CCmdUI* command) {
    nodara::CheckWindow(verdan::GetTableWindows(), command, WindowOpen());
}

// Returns 0 when the user level is below 1 or no entries were inserted, otherwise 3, in step with
// the three commands that ProcessContextMenu handles.
int CTableWindowModule::BuildContextMenu(CMenu* menu) {
    if (CModule::CurrentUserLevel() < 1)
        return 0;
    unsigned int base = 0;
    verdan::VerdanWindows* windows = verdan::InsertWindowMenuEntries(
        menu, L"CTableWindowModule menu", platform::LoadLibraryString(verdan_text::TableWindow), &base);
    if (windows == nullptr)
        return 0;
    windows->InsertMenuEntry(menu, -1, base + menuCopy, platform::LoadLibraryString(verdan_text::CopyTable), false);
    // Copying needs rows on display, so the entry is grey while the window is closed;
    // ProcessContextMenu tests this again.
    windows->EnableMenuEntry(menu, base + menuCopy, WindowOpen());
    return 3;
}

void CTableWindowModule::ProcessContextMenu(int command) {
    verdan::TableWindows* windows = verdan::GetTableWindows();
    // Opening needs no null test here because TabellenfensterOeffnen goes through WindowsOrWarn.
    // The copy branch relies on WindowOpen being false when no windows are registered.
    if (command == menuWindow)
        TabellenfensterOeffnen();
    else if (command == menuSettings && windows != nullptr)
        windows->ShowSettings(*this);
    else if (command == menuCopy && WindowOpen())
        windows->CopyToClipboard(*this);
}

void CTableWindowModule::BeiFrameAbleben() { nodara::StoreOpenAtExit(verdan::GetTableWindows(), OpenAtStartKey()); }

void CTableWindowModule::MenueKommando(int number) {
    // Only a negative number opens the settings, and only from user level 1 on.
    if (CModule::CurrentUserLevel() >= 1 && number < 0)
        if (verdan::TableWindows* windows = verdan::GetTableWindows())
            windows->ShowSettings(*this);
}

// The settings are written even when the window is closed; it picks them up when it next builds
// its table. The rows are refilled even if the columns are the same, since selections and options
// also decide what they contain.
void CTableWindowModule::EinstellungenUebernehmen(bool columnsChanged) {
    Lookup(lookup::write);
    if (!WindowOpen())
        return;
    if (columnsChanged)
        SpaltenAnlegen();
    TabelleFuellen();
}

long CTableWindowModule::OnInsertCandidate(unsigned long, void const*, wchar_t const*, void const*) {
    // A new candidate has no current step yet; -1 also keeps the info text empty.
    m_currentStep = -1;
    if (WindowOpen())
        TabelleFuellen();
    return 0;
}

long CTableWindowModule::OnRefreshReport(unsigned long number, void const*, wchar_t const*, void const*) {
    // The number of the command is the step. An unsigned 0xFFFFFFFF becomes -1, which is stored
    // but does not refill the table, so the rows of the last step stay visible.
    m_currentStep = static_cast<int>(number);
    if (WindowOpen() && m_currentStep != -1)
        TabelleFuellen();
    return 0;
}

long CTableWindowModule::OnPreferencesChanging(unsigned long number, void const*, wchar_t const*, void const*) {
    nodara::SwitchWindowPreferences(number, verdan::GetTableWindows(), *this, WindowOpen(), OpenAtStartKey(),
                                    [this] { TabellenfensterOeffnen(); });
    return 0;
}

// Builds two parallel lists, the captions with widths and the column numbers, and notes where the
// columns that are filled or coloured later have landed.
void CTableWindowModule::SpaltenAnlegen() {
    m_columns.clear();
    m_shownColumns.clear();
    // A column that is not shown keeps -1, which later code takes as "no such cell". With only
    // test step and value shown, m_valueColumn becomes 1 and m_limitColumn stays -1.
    m_instrumentColumn = m_valueColumn = m_limitColumn = m_positionColumn = m_meanColumn = -1;
    // kEvaluation is not in this order: it appears as the image of a row and not as a column with
    // cells.
    for (int column : kDisplayOrder) {
        if (m_settings.columns[static_cast<size_t>(column)] == 0)
            continue;
        verdan::TableColumn shown;
        int const position = static_cast<int>(m_columns.size());
        switch (column) {
        case kTestStep: shown = {Clavis::ModeName(), 70}; break;
        case kInstrument:
            shown = {Clavis::InstrumentName(), 100};
            m_instrumentColumn = position;
            break;
        case kLocationChannel:
            shown.caption.Format(L"%s / %s", static_cast<wchar_t const*>(Clavis::LocationName()),
                                 static_cast<wchar_t const*>(Clavis::ChannelName()));
            shown.width = 100;
            break;
        case kParameter: shown = {Clavis::ParameterName(), 70}; break;
        case kSensor: shown = {Clavis::SensorName(), 70}; break;
        case kValue:
            shown = {platform::LoadLibraryString(verdan_text::Value), 70};
            m_valueColumn = position;
            break;
        case kLimit:
            shown = {platform::LoadLibraryString(verdan_text::Limit), 70};
            m_limitColumn = position;
            break;
        case kPosition:
            shown = {platform::LoadLibraryString(verdan_text::Position), 70};
            m_positionColumn = position;
            break;
        case kLearnedMean:
            shown = {platform::LoadLibraryString(verdan_text::LearnedMean), 70};
            m_meanColumn = position;
            break;
        default: break;
        }
        // Both lists must grow together, because ZeileAnlegen uses one index for the cell and for
        // the column number.
        m_columns.push_back(shown);
        m_shownColumns.push_back(column);
    }
    if (WindowOpen())
        verdan::GetTableWindows()->ShowColumns(*this);
}

// Decides whether a key is listed, for the window or for the export. Keys carry base steps, so a
// virtual current step is mapped first: if its base is 3, the keys of step 3 pass. With the
// current-step option on, the window disregards the test-step selection.
bool CTableWindowModule::Passes(QClavis const& key, bool forExport) const {
    int const step = key.part[0];
    if (m_settings.currentStepOnly != 0) {
        if (step != CQtParamInstance::VirtMode2BaseMode(m_currentStep))
            return false;
        // The export keeps to the test-step selection also here.
        if (forExport && !Admits(m_selections[0], step))
            return false;
    } else {
        // The export keeps the hidden steps.
        if ((!forExport && m_instance.ModeIsHidden(step)) || !Admits(m_selections[0], step))
            return false;
    }
    // Starts at 1, since the step in part 0 has been judged above.
    for (size_t part = 1; part < 6; ++part)
        if (!Admits(m_selections[part], key.part[part]))
            return false;
    return true;
}

CString CTableWindowModule::Named(wchar_t const* name, int id) const {
    if (!m_showIds)
        return OrEmpty(name);
    CString text;
    text.Format(L"%s [%d]", OrEmpty(name), id);
    return text;
}

// Appends a row with its key texts and leaves the value cells empty for TabelleFuellen. It returns
// an index because a reference into m_rows can become invalid when the next row is added.
int CTableWindowModule::ZeileAnlegen(QClavis const& key) {
    TableRow& row = m_rows.emplace_back();
    row.key = key;
    row.cells.resize(m_columns.size());
    for (size_t i = 0; i < m_shownColumns.size(); ++i) {
        CString& text = row.cells[i].text;
        switch (m_shownColumns[i]) {
        case kTestStep: text = Named(m_instance.ModeName(key.part[0]), key.part[0]); break;
        case kInstrument: text = Named(m_instance.InstrumentName(key.part[1]), key.part[1]); break;
        // The location is written before the channel, although it is the later part of the key.
        case kLocationChannel:
            if (m_showIds)
                text.Format(L"%s [%d] %s [%d]", OrEmpty(m_instance.LocationName(key.part[3])), key.part[3],
                            OrEmpty(m_instance.ChannelName(key.part[2])), key.part[2]);
            else
                text.Format(L"%s  %s", OrEmpty(m_instance.LocationName(key.part[3])),
                            OrEmpty(m_instance.ChannelName(key.part[2])));
            break;
        case kParameter: text = Named(m_instance.InstrumentParamName(key.part[4]), key.part[4]); break;
        case kSensor: text = Named(m_instance.ApplicationSignalName(key.part[5]), key.part[5]); break;
        default: break;
        }
    }
    // Without an instrument column the colour goes to the first cell. A row without cells is left
    // alone.
    if (m_settings.colourByType != 0 && !row.cells.empty())
        row.cells[static_cast<size_t>(std::max(m_instrumentColumn, 0))].background =
            static_cast<long>(verdan::TableInstrumentColour(key.part[1]));
    return static_cast<int>(m_rows.size()) - 1;
}

// Without a value store the present rows stay. Otherwise the rows are rebuilt from the parameter
// keys and not from the stored values, so a parameter that was not measured can appear as well.
void CTableWindowModule::TabelleFuellen() {
    if (m_values == nullptr)
        return;
    m_rows.clear();
    m_showIds = CQtParamInstance::ShowIdsInDialogs();
    auto const& singles = m_values->SingleValueMap();
    auto const& curves = m_values->SigCurveLimitMap();
    // Gives null for a column that is not shown, so each write below can be skipped by a simple
    // test.
    auto cell = [](TableRow& row, int column) -> CString* {
        return column >= 0 && static_cast<size_t>(column) < row.cells.size()
                   ? &row.cells[static_cast<size_t>(column)].text
                   : nullptr;
    };
    for (auto const& entry : m_instance.IpParamAndStore()) {
        QClavis key = entry.first;
        if (!Passes(key, false))
            continue;
        // Must follow Passes, which expects the base step. From here on the key carries the
        // current step, under which the values are looked up and FehlerMarkieren finds the row.
        if (m_settings.currentStepOnly != 0)
            key.part[0] = m_currentStep;
        auto const single = singles.find(key);
        int const instrument = key.part[1];
        // Only single-value instruments are dropped for lack of a single value; curves and tracks
        // have their data in other stores.
        if (m_settings.onlyMeasured != 0 && m_instance.IsSingleValueInstrument(instrument) && single == singles.end())
            continue;
        // The reference is good for this pass only, as the next ZeileAnlegen may move the rows.
        TableRow& row = m_rows[static_cast<size_t>(ZeileAnlegen(key))];
        if (single != singles.end()) {
            // The magnitude picks the format, so negative values are treated like positive ones. A
            // value of 3.2 takes the middle form, while a limit of 3.2 already goes through Float
            // and reads " 3.20".
            float const value = single->second.Value;
            float const limit = single->second.Limit;
            if (CString* text = cell(row, m_valueColumn))
                *text = std::fabs(value) < 1.0f   ? Formatting::format(value, 3, 6)
                        : std::fabs(value) < 5.0f ? Formatting::format(value, 4, 6)
                                                  : Float(value);
            if (CString* text = cell(row, m_limitColumn))
                *text = std::fabs(limit) < 1.0f ? Formatting::format(limit, 3, 6) : Float(limit);
            if (CString* text = cell(row, m_positionColumn))
                *text = Float(single->second.Position);
            if (CString* text = cell(row, m_meanColumn))
                *text = Float(single->second.Reference);
        } else if (CString* text = cell(row, m_valueColumn)) {
            *text = L"(n/a)";
        }
        // For the instruments below, this replaces the text written so far, including "(n/a)".
        CString* value = cell(row, m_valueColumn);
        if ((instrument == 2500 || instrument == 2700) && value != nullptr) {
            auto const curve = curves.find(key);
            // Without a curve the earlier text stays; a curve without a valid distance shows
            // "---".
            if (curve != curves.end()) {
                auto const [distance, index, valid] = curve->second.MinLimDist();
                *value = valid ? Float(distance) : CString(L"---");
            }
        }
        bool const scalarTrack = (instrument >= 2001 && instrument <= 2499) || instrument == 5000;
        if ((scalarTrack || instrument == 3500) && value != nullptr) {
            // The cell shows the length of the track in place of a value: 12 reads "[12]", 0 reads
            // "--" and a negative length reads "?".
            int const length = scalarTrack ? m_values->TrackScalarStore().GetTrackLength(key)
                                           : m_values->TrackCurveStore().GetTrackLength(key);
            if (length >= 1)
                value->Format(L"[%d]", length);
            else
                *value = length < 0 ? L"?" : L"--";
        }
        // Each row starts with the empty image, and FehlerMarkieren replaces it where an error
        // belongs to the row.
        if (m_settings.columns[kEvaluation] != 0)
            row.image = verdan::kTableEmptyImage;
    }
    // Runs after the loop because it searches the finished rows. The stripes below set the
    // background of the row and errors that of single cells, so neither overwrites the other.
    FehlerMarkieren();
    InfoTextSetzen();
    for (size_t i = 1; i < m_rows.size(); i += 2)
        m_rows[i].background = static_cast<long>(verdan::kTableOddRowColour);
    if (WindowOpen())
        verdan::GetTableWindows()->ShowRows(*this);
}

// Compares whole keys in row order and returns the first match, or -1. The search is linear and
// runs once for each error entry.
int CTableWindowModule::ZeileSuchen(QClavis const& key) const {
    for (size_t i = 0; i < m_rows.size(); ++i)
        if (m_rows[i].key == key)
            return static_cast<int>(i);
    return -1;
}

void CTableWindowModule::FehlerMarkieren() {
    if (m_shop == nullptr)
        return;
    std::vector<CResultShop::error_entry_t> entries;
    m_shop->GetErrors(entries, CResultShop::sort_by_key, -1);
    for (auto const& entry : entries) {
        int const found = ZeileSuchen(entry.clavis);
        // An error whose key was filtered out has no row and is passed over.
        if (found < 0)
            continue;
        TableRow& row = m_rows[static_cast<size_t>(found)];
        for (int column : {m_valueColumn, m_limitColumn})
            if (column > 0 && static_cast<size_t>(column) < row.cells.size())
                row.cells[static_cast<size_t>(column)].background = static_cast<long>(verdan::kTableErrorColour);
        if (m_settings.columns[kEvaluation] != 0)
            row.image = verdan::kTableErrorImage;
    }
}

// Emptied first, so that a step name does not linger when the option is off or no step is current.
void CTableWindowModule::InfoTextSetzen() {
    m_info.Empty();
    if (m_settings.currentStepOnly != 0 && m_currentStep != -1)
        m_info.Format(L"%s: %s", static_cast<wchar_t const*>(Clavis::ModeName()),
                      OrEmpty(m_instance.ModeName(m_currentStep)));
}

CString CTableWindowModule::ExportFileName() const {
    CString name;
    name.Format(L"%s %s.htm", static_cast<wchar_t const*>(UserIfName()), static_cast<wchar_t const*>(McGetSerial()));
    // The serial number and the name go into the file name, so characters that a file name cannot
    // hold are dealt with here.
    FileIO::sanitizeFileName(name);
    return name;
}

// Writes nine columns in a fixed order, whatever columns the window shows. The header cells and
// the cells of each row must therefore be kept in the same order.
void CTableWindowModule::HtmlExportieren(CUnicodeFile& file) const {
    CExcelFileHelper writer(file);
    CString title;
    title.Format(L"%s %s (%s @ %s)", static_cast<wchar_t const*>(McGetSerial()),
                 static_cast<wchar_t const*>(McGetInsertCandidateTime()), static_cast<wchar_t const*>(McGetType()),
                 static_cast<wchar_t const*>(McGetPlatformName()));
    writer.WriteStandardHeader(title, UserIfName());
    writer.WriteTableStart();
    CString line;
    line.Format(L"<tr bgcolor=\"#c0c0c0\">\n <td width=90>%s</td>",
                static_cast<wchar_t const*>(Html(Clavis::ModeName())));
    file.WriteLine(line);
    writer.WriteTableCell(Clavis::InstrumentName(), L"width=120");
    line.Format(L" <td width=120>%s / %s</td>", static_cast<wchar_t const*>(Html(Clavis::LocationName())),
                static_cast<wchar_t const*>(Html(Clavis::ChannelName())));
    file.WriteLine(line);
    writer.WriteTableCell(Clavis::ParameterName(), L"width=80");
    writer.WriteTableCell(Clavis::SensorName(), L"width=80");
    for (UINT id : {verdan_text::Value, verdan_text::Limit, verdan_text::Position, verdan_text::LearnedMean})
        writer.WriteTableCell(platform::LoadLibraryString(id), L"width=100");
    file.WriteLine(L"</tr>\n");
    // Without a value store the file still gets its header, an empty table and the footer.
    if (m_values != nullptr) {
        auto const& singles = m_values->SingleValueMap();
        for (auto const& entry : m_instance.IpParamAndStore()) {
            QClavis key = entry.first;
            if (!Passes(key, true))
                continue;
            // As in the window: a virtual current step lists its base step's keys under itself.
            if (m_settings.currentStepOnly != 0)
                key.part[0] = m_currentStep;
            auto const single = singles.find(key);
            // Here the instrument number decides: without a stored value 1500 is left out, while
            // 2100 keeps its row.
            if (m_settings.onlyMeasured != 0 && key.part[1] < 2001 && single == singles.end())
                continue;
            // The key cells go out as one piece: the file writes through at every call.
            CString row;
            row.Format(L"<tr>\n <td>%s</td>\r\n",
                       static_cast<wchar_t const*>(Html(Named(m_instance.ModeName(key.part[0]), key.part[0]))));
            CString location;
            if (m_showIds)
                location.Format(L"%s [%d] %s [%d]", OrEmpty(m_instance.LocationName(key.part[3])), key.part[3],
                                OrEmpty(m_instance.ChannelName(key.part[2])), key.part[2]);
            else
                location.Format(L"%s  %s", OrEmpty(m_instance.LocationName(key.part[3])),
                                OrEmpty(m_instance.ChannelName(key.part[2])));
            // Instrument, location with channel, parameter and sensor, in the order of the header;
            // the test step is already in the row.
            CString const texts[] = {Named(m_instance.InstrumentName(key.part[1]), key.part[1]), location,
                                     Named(m_instance.InstrumentParamName(key.part[4]), key.part[4]),
                                     Named(m_instance.ApplicationSignalName(key.part[5]), key.part[5])};
            for (CString const& text : texts)
                row.AppendFormat(L" <td>%s</td>\r\n", static_cast<wchar_t const*>(Html(text)));
            file.WriteText(row);
            // A key without a single value ends after its five key cells.
            if (single != singles.end()) {
                writer.WriteTableCell(single->second.Value);
                writer.WriteTableCell(single->second.Limit);
                writer.WriteTableCell(single->second.Position);
                writer.WriteTableCell(single->second.Reference);
            }
            file.WriteLine(L"</tr>");
        }
    }
    writer.WriteTableEnd();
    writer.WriteStandardFooter();
}

// False means that the user cancelled or that ExportTo failed. OFN_NOCHANGEDIR keeps the dialog
// from changing the current directory of the process, and OFN_OVERWRITEPROMPT asks before an
// existing file is replaced.
bool CTableWindowModule::ExportAusfuehren() {
    platform::SaveFileRequest request;
    request.fileName = ExportFileName();
    request.filter = platform::LoadLibraryString(verdan_text::ExportFilter);
    request.title = platform::LoadLibraryString(verdan_text::ExportTitle);
    request.initialFolder = m_settings.exportFolder;
    request.defaultExtension = L".htm";
    request.flags = OFN_EXPLORER | OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY | OFN_NOCHANGEDIR | OFN_NOREADONLYRETURN;
    CString path;
    if (!platform::AskSaveFileName(request, path))
        return false;
    return ExportTo(path);
}

// Returns true once the file has been written and closed. A failure to create or close it shows a
// message and returns false, with the export folder unchanged.
bool CTableWindowModule::ExportTo(CString const& path) {
    CUnicodeFile file(CUnicodeFile::CodingUtf8);
    auto refuse = [&path](FileIO::CFileErrorText::FileErrorId id) {
        AfxMessageBox(FileIO::FormatFileErrorMessage(id, path, true), MB_ICONERROR);
        return false;
    };
    if (!file.CreateForWrite(path, false))
        return refuse(FileIO::CFileErrorText::CreateError);
    HtmlExportieren(file);
    try {
        // Closed explicitly inside the try block, so that an error on closing is reported and not
        // taken for a finished export.
        file.Close();
    } catch (CFileException* error) {
        // MFC throws this exception by pointer, so the handler has to release it.
        error->Delete();
        return refuse(FileIO::CFileErrorText::WriteError);
    }
    CString folder;
    // The folder becomes the start of the next dialog only after a successful export. One that is
    // too long brings a warning and keeps the old folder, but the export still counts as done.
    if (verdan::TableFolderOf(path, folder))
        SetExportFolder(folder);
    return true;
}
