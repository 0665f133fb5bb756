/*
 * Keeps a history of rated test objects, fed by three dispatcher commands per object. Insert
 * clears the current results and, on a new type, puts in a type tile; refresh reads the result
 * shop and rates each group; remove writes the rating into tile 0. Tiles and group histories are
 * parallel arrays: index i means the same tile in both, so they must move together. The window
 * side is reached only through a registered pointer, which may be null, and the course is kept
 * without it. Lookup carries the settings and groups to and from the application's resource file.
 */
#include "display-modules/course/TestVerlaufsModul.h"

#include "display-modules/PanoretStrings.h"

#include "evaluation/QEvStoreServer.h"

#include "module-framework/CommandNames.h"
#include "module-framework/TestRunState.h"

#include "Bellcove/PrWin.h"
#include "Bellcove/ResourceList.h"
#include "Bellcove/SeaBase.h"

#include "platform/core/Time.h"

#include <algorithm>
#include <atomic>
#include <cwchar>
#include <utility>

IMPLEMENT_DYNCREATE(CTestVerlaufsModul, CSpecialModeClient)

namespace {

// Held but not owned: nothing here deletes it. Null until a window side registers, so each user
// fetches it and tests it before the call.
std::atomic<panoret::CourseWindows*> g_courseWindows{nullptr};

constexpr int kMinFontSize = 6;
constexpr int kMaxFontSize = 24;

// The text goes in as an argument, not as the format, so a percent sign in a module name prints as
// it stands.
void WarnCourseSetting(CString const& text) {
    PrWin::Output(PrWin::CatInternal, PrWin::StyleWarning, L"%s\n", static_cast<wchar_t const*>(text));
}

// Cuts the text at 119 characters. wcsncpy writes no terminator when the source fills the whole
// count, hence the explicit one in the last place. A null text gives an empty tile text.
void CopyTileText(STestVerlaufsFeld& tile, wchar_t const* text) {
    std::wcsncpy(tile.text, text != nullptr ? text : L"", STestVerlaufsFeld::kTextCapacity - 1);
    tile.text[STestVerlaufsFeld::kTextCapacity - 1] = L'\0';
}

}  // namespace

namespace panoret {

CourseView::~CourseView() = default;
CourseWindows::~CourseWindows() = default;

void RegisterCourseWindows(CourseWindows* windows) { g_courseWindows = windows; }

CourseWindows* GetCourseWindows() { return g_courseWindows.load(); }

// Only these three fields change; the severity and the rest keep their old values. OnRefreshReport
// therefore goes by its own found flag, not by the entry, to tell whether an error was met.
void ResetEntry(CResultShop::error_entry_t& entry) {
    entry.clavis.part[0] = -1;
    entry.error.Code = 0;
    entry.code.Priority = 0;
}

}  // namespace panoret

CTestVerlaufsGruppe::CTestVerlaufsGruppe() {
    resultHistory.fill(QuarnDefs::result_not_evaluated);
    colourHistory.fill(QuarnDefs::color_grey);
    panoret::ResetEntry(currentWorst);
    for (Entry& entry : entryHistory)
        panoret::ResetEntry(entry);
}

void CTestVerlaufsGruppe::Reset() {
    name = L"-?-";
    others = false;
    codes.clear();
    currentResult = QuarnDefs::result_not_evaluated;
    currentColour = QuarnDefs::color_grey;
    resultHistory.fill(QuarnDefs::result_not_evaluated);
}

// All 15 group objects are made here and no slot is null between calls afterwards. Adding and
// removing groups only moves the count and the order of the pointers, which is why loops over
// m_groups may dereference without a test.
CTestVerlaufsModul::CTestVerlaufsModul() : m_othersName(PanoretLoadString(panoret_text::OtherErrors)) {
    for (auto& group : m_groups)
        group = std::make_unique<CTestVerlaufsGruppe>();
    panoret::ResetEntry(m_currentWorst);
}

// The windows read the module's tiles and groups in place, so they must let go of it before its
// members are destroyed. Forget does not call back into the module, unlike Close.
CTestVerlaufsModul::~CTestVerlaufsModul() {
    if (panoret::CourseWindows* windows = panoret::GetCourseWindows())
        windows->Forget(*this);
    m_view = nullptr;
    m_frameOpen = false;
}

void CTestVerlaufsModul::Create(CString const& name, CModule* parent) {
    CSpecialModeClient::Create(name, parent);
    m_options = std::make_unique<panoret::CourseOptions>(*this);
    CString title;
    PanoretFormatStringInto(title, panoret_text::SettingsTitle, UserIfName());
    m_options->SetTitle(title);
    // Without a dispatcher no command arrives and the course stays empty, but the options object
    // already exists, so Options() can be used.
    CCommandDispatcher* dispatcher = CommandDispatcher();
    if (dispatcher == nullptr)
        return;
    CString const client = UserIfName();
    dispatcher->AddClient(mcInsertCandidate, this, AsCommandHandler(&CTestVerlaufsModul::OnInsertCandidate), client,
                          nullptr);
    dispatcher->AddClient(mcRemoveCandidate, this, AsCommandHandler(&CTestVerlaufsModul::OnRemoveCandidate), client,
                          nullptr);
    dispatcher->AddClient(mcRefreshReport, this, AsCommandHandler(&CTestVerlaufsModul::OnRefreshReport), client,
                          nullptr);
    dispatcher->AddClient(mcPreferencesChanging, this, AsCommandHandler(&CTestVerlaufsModul::OnPreferencesChanging),
                          client, nullptr);
}

void CTestVerlaufsModul::PostCreate() {
    CSpecialModeClient::PostCreate();
    // Without a registered shop (no sequencer in the tree) the course stays empty.
    CEvStoreServer<CResultShop> const& shops = CEvStoreServer<CResultShop>::Object();
    m_shop = shops.MaxIndex() > 0 ? shops.Store(-1) : nullptr;
}

long CTestVerlaufsModul::OnSpecialCreate() {
    CSpecialModeClient::OnSpecialCreate();
    // With no group present, one others group is made. Its codes are still empty here;
    // OnInsertCandidate computes them at the first type change.
    if (m_groupCount == 0) {
        CTestVerlaufsGruppe* group = AddGroup();
        group->name = m_othersName;
        group->others = true;
    }
    // The flag was left by OnPreferencesChanging or BeiFrameAbleben. Opening comes after the group
    // step, so the view finds at least one group.
    CResourceSea* preferences = CSeaBase::PreferenceSea();
    if (preferences != nullptr && preferences->LookupGetBool(Key(L"-BeimStartOffen"), 0, false))
        ViewZeigen();
    return 0;
}

// Number 0 stores the open flag and the frame's position first, so that they are in place when the
// base class saves.
long CTestVerlaufsModul::OnSpecialFileSave() {
    OnPreferencesChanging(0, nullptr, nullptr, nullptr);
    return CSpecialModeClient::OnSpecialFileSave();
}

void CTestVerlaufsModul::SetTilesPerRow(unsigned tiles) { m_tilesPerRow = std::min(tiles, kMaxTilesPerRow); }

// For example, 4 becomes 6 and 30 becomes 24; 12 stays.
void CTestVerlaufsModul::SetFontSize(int size) { m_fontSize = std::clamp(size, kMinFontSize, kMaxFontSize); }

// One routine for both directions: the mode decides whether the settings are read or written, and
// the column numbers 0 to 5 are the stored layout. Changing their order would misread settings
// already saved. In any mode but write, the groups in use are replaced by the stored ones.
void CTestVerlaufsModul::Lookup(lookup::mode mode) {
    CResourceSea* application = CSeaBase::ApplicationSea();
    if (application == nullptr)
        return;
    CString const settings = Key(L"-Einstellungen");
    application->LookupInt(mode, settings, m_okAggregation, 0);
    application->LookupInt(mode, settings, m_tilesPerRow, 1);
    application->LookupBool(mode, settings, m_colourByGroup, 2);
    application->LookupString(mode, settings, m_fontName, 3);
    application->LookupInt(mode, settings, m_fontSize, 4);
    application->LookupString(mode, settings, m_othersName, 5);
    // The view lays out and reads at most 120 tiles a row, and makes fonts of the dialog's sizes.
    if (m_tilesPerRow > kMaxTilesPerRow) {
        WarnCourseSetting(Key(L"-Einstellungen") + L": tiles per row brought to at most 120");
        SetTilesPerRow(m_tilesPerRow);
    }
    if (m_fontSize < kMinFontSize || m_fontSize > kMaxFontSize) {
        WarnCourseSetting(Key(L"-Einstellungen") + L": font size brought into 6 to 24");
        SetFontSize(m_fontSize);
    }

    CString const groupsKey = Key(L"-Gruppen");
    if (mode == lookup::write) {
        CResourceList list(application, groupsKey);
        // When the list cannot be had, a placeholder line creates it and it is opened again.
        // RemoveAll below then clears the placeholder along with any old lines.
        if (list.Status() != 1) {
            application->AddListLine(groupsKey, L"x");
            list = CResourceList(application, groupsKey);
        }
        list.RemoveAll();
        // Each group takes two lines: name and others flag, then the codes. A group with codes 12
        // and 40 stores that set in its second line; an empty group stores 0. An others group also
        // stores 0, because its codes are computed from the error table and not kept.
        for (unsigned i = 0; i < m_groupCount; ++i) {
            CTestVerlaufsGruppe const& group = *m_groups[i];
            if (CResourceEntry* first = list.AddLineTail()) {
                first->SetText(group.name, 0);
                first->SetBool(group.others, 1);
            }
            if (CResourceEntry* second = list.AddLineTail()) {
                if (group.codes.empty() || group.others)
                    second->SetInt(0, 0);
                else
                    second->SetIntSet(group.codes);
            }
        }
        return;
    }
    // The count starts again at zero while the 15 objects stay. An empty list leaves no group in
    // use.
    m_groupCount = 0;
    CResourceList list(static_cast<CResourceSea const*>(application), groupsKey);
    for (list.GotoHead(); list.IsValid();) {
        if (m_groupCount == kMaxGroups) {
            WarnCourseSetting(groupsKey + L": more than 15 groups, the first 15 are read");
            break;
        }
        CTestVerlaufsGruppe& group = *m_groups[m_groupCount];
        CResourceEntry* first = list.GetCurrentLine();
        CString const name = first->GetString(0);
        bool const others = first->GetBool(1);
        // A name line without its code line ends the reading before the group is reset or counted,
        // so a half pair never becomes a group.
        if (!list.GotoNext())
            break;
        group.Reset();
        group.name = name;
        group.others = others;
        list.GetCurrentLine()->GetIntSet(group.codes);
        // Code 0 is the mark the write branch puts down for no codes, so a set that holds it is
        // read as empty.
        if (group.codes.count(0) != 0)
            group.codes.clear();
        ++m_groupCount;
        list.GotoNext();
    }
}

// ---- Window ---------------------------------------------------------------------------------------

void CTestVerlaufsModul::OnPopupDialog() {
    if (m_frameOpen)
        ShowOptions();
    else
        ViewZeigen();
}

// Works as a toggle. Closing does not clear m_frameOpen here: Close destroys the frame, which
// calls BeiFrameAbleben, and that clears it.
void CTestVerlaufsModul::OnUserIfCommand(int) {
    if (!m_frameOpen) {
        ViewZeigen();
        return;
    }
    if (panoret::CourseWindows* windows = panoret::GetCourseWindows())
        windows->Close(*this);
}

void CTestVerlaufsModul::OnUpdateUserIfCommand(int, CCmdUI* ui) {
    if (panoret::CourseWindows* windows = panoret::GetCourseWindows())
        windows->SetCheck(ui, m_frameOpen);
}

// AddMenuItems gives the two items the first id plus 1 and plus 2, matching menuDisplay and
// menuSettings in ProcessContextMenu. Without a window side nothing is added and the result is 0.
int CTestVerlaufsModul::BuildContextMenu(CMenu* menu) {
    panoret::CourseWindows* windows = panoret::GetCourseWindows();
    if (menu == nullptr || windows == nullptr)
        return 0;
    windows->AddMenuItems(menu, PanoretLoadString(panoret_text::Display),
                          PanoretLoadString(panoret_text::SettingsMenu));
    return 1;
}

void CTestVerlaufsModul::ProcessContextMenu(int offset) {
    if (offset == menuDisplay)
        ViewZeigen();
    else if (offset == menuSettings)
        ShowOptions();
}

void CTestVerlaufsModul::OnDialogNotify(CDialog*, int) { ApplyViewSettings(true); }

void CTestVerlaufsModul::MenueKommando(int number) {
    if (number == 1)
        ShowOptions();
}

void CTestVerlaufsModul::ShowOptions() {
    if (panoret::CourseWindows* windows = panoret::GetCourseWindows())
        windows->ShowOptions(*this);
}

void CTestVerlaufsModul::BeiFrameAbleben() {
    panoret::CourseWindows* windows = panoret::GetCourseWindows();
    // A frame that dies because the program exits is noted as open and comes back at the next
    // start; one closed by the user during the run is noted as closed.
    if (CResourceSea* preferences = CSeaBase::PreferenceSea())
        preferences->LookupSetBool(Key(L"-BeimStartOffen"), windows != nullptr && windows->NowExit(), 0);
    // The view goes with the frame, so the pointer must be dropped here. ApplyViewSettings and
    // OnRefreshReport test both members before they touch the view.
    m_view = nullptr;
    m_frameOpen = false;
}

void CTestVerlaufsModul::ViewZeigen() {
    panoret::CourseWindows* windows = panoret::GetCourseWindows();
    if (windows == nullptr)
        return;
    if (m_frameOpen) {
        windows->BringToFront(*this);
        return;
    }
    // m_frameOpen follows the returned view, so a frame that could not be made leaves the module
    // closed and a later call tries again. A new view has no colour or font settings yet and gets
    // them at once.
    m_view = windows->Open(*this, UserIfName());
    m_frameOpen = m_view != nullptr;
    if (m_frameOpen)
        ApplyViewSettings(true);
}

void CTestVerlaufsModul::ApplyViewSettings(bool apply) {
    if (!m_frameOpen || m_view == nullptr)
        return;
    // TakeSettings makes the view build its fonts anew at the next paint, so callers that only
    // changed tiles pass false and get just the repaint.
    if (apply)
        m_view->TakeSettings(m_colourByGroup, m_fontName, m_fontSize);
    m_view->Invalidate();
}

// Number 0 stores the present window state, number 1 brings the window in line with the stored
// one: reposition, open or close. Other numbers do nothing.
long CTestVerlaufsModul::OnPreferencesChanging(unsigned long number, void const*, wchar_t const*, void const*) {
    CResourceSea* preferences = CSeaBase::PreferenceSea();
    panoret::CourseWindows* windows = panoret::GetCourseWindows();
    if (number == 0) {
        if (preferences != nullptr)
            preferences->LookupSetBool(Key(L"-BeimStartOffen"), m_frameOpen, 0);
        if (m_frameOpen && windows != nullptr)
            windows->SavePosition(*this);
    } else if (number == 1) {
        bool const open = preferences != nullptr && preferences->LookupGetBool(Key(L"-BeimStartOffen"), 0, false);
        if (open && m_frameOpen) {
            if (windows != nullptr)
                windows->LoadPosition(*this);
        } else if (open) {
            ViewZeigen();
        } else if (m_frameOpen && windows != nullptr) {
            windows->Close(*this);
        }
    }
    return 0;
}

// ---- Groups ---------------------------------------------------------------------------------------

CTestVerlaufsGruppe* CTestVerlaufsModul::AddGroup() {
    if (m_groupCount < kMaxGroups)
        ++m_groupCount;
    CTestVerlaufsGruppe* group = m_groups[m_groupCount - 1].get();
    group->Reset();
    return group;
}

// The removed object is parked behind the groups in use instead of being deleted, which keeps
// every slot filled. With groups A B C D and index 1 the slots become A C D B and the count 3; the
// next AddGroup resets B and hands it out again.
void CTestVerlaufsModul::RemoveGroup(unsigned index) {
    if (index >= m_groupCount)
        return;
    std::unique_ptr<CTestVerlaufsGruppe> removed = std::move(m_groups[index]);
    for (unsigned i = index; i + 1 < m_groupCount; ++i)
        m_groups[i] = std::move(m_groups[i + 1]);
    m_groups[m_groupCount - 1] = std::move(removed);
    --m_groupCount;
}

// Only the pointers change places, so each group takes its codes and its whole history along.
void CTestVerlaufsModul::SwapGroups(unsigned i, unsigned j) {
    if (i < kMaxGroups && j < kMaxGroups)
        std::swap(m_groups[i], m_groups[j]);
}

unsigned CTestVerlaufsModul::OthersGroupIndex() const {
    for (unsigned i = 0; i < m_groupCount; ++i)
        if (m_groups[i]->others)
            return i;
    return kNoOthersGroup;
}

// ---- The course -----------------------------------------------------------------------------------

void CTestVerlaufsModul::ShiftCourse() {
    for (unsigned g = 0; g < m_groupCount; ++g) {
        CTestVerlaufsGruppe& group = *m_groups[g];
        for (unsigned i = kTiles - 1; i >= 1; --i) {
            group.resultHistory[i] = group.resultHistory[i - 1];
            group.colourHistory[i] = group.colourHistory[i - 1];
            group.entryHistory[i] = group.entryHistory[i - 1];
        }
        group.resultHistory[0] = QuarnDefs::result_not_evaluated;
        group.colourHistory[0] = QuarnDefs::color_grey;
        panoret::ResetEntry(group.entryHistory[0]);
    }
    for (unsigned i = kTiles - 1; i >= 1; --i)
        m_tiles[i] = m_tiles[i - 1];
    m_tiles[0].Reset();
}

void CTestVerlaufsModul::InsertTypeTile(wchar_t const* text) {
    ShiftCourse();
    for (auto const& group : m_groups) {
        group->resultHistory[0] = kTypeChangeResult;
        group->colourHistory[0] = kTypeChangeColour;
        panoret::ResetEntry(group->entryHistory[0]);
    }
    STestVerlaufsFeld& tile = m_tiles[0];
    CopyTileText(tile, text);
    tile.time = McGetInsertCandidateTimeX();
    tile.state = kTypeChangeResult;
    tile.typeChange = true;
}

void CTestVerlaufsModul::ResetCurrentResults() {
    m_currentResult = QuarnDefs::result_not_evaluated;
    m_currentColour = QuarnDefs::color_grey;
    m_currentWorst.code.Priority = 0;
    for (auto const& group : m_groups) {
        group->currentResult = QuarnDefs::result_not_evaluated;
        group->currentColour = QuarnDefs::color_grey;
        panoret::ResetEntry(group->currentWorst);
    }
}

long CTestVerlaufsModul::OnInsertCandidate(unsigned long number, void const*, wchar_t const* text, void const*) {
    int const type = static_cast<int>(number);
    // m_lastTypeId starts at -1, so the first test object of any other type already counts as a
    // type change and puts in a type tile.
    if (type != m_lastTypeId) {
        if (m_options)
            m_options->FillErrorCodeMap();
        InsertTypeTile(text);
        unsigned const others = OthersGroupIndex();
        // kNoOthersGroup is 16 and fails this test, so m_groups is not indexed past its end when
        // there is no others group.
        if (others < kMaxGroups && m_options)
            m_options->ComputeOthersCodes(m_groups[others]->codes);
    }
    m_lastTypeId = type;
    ResetCurrentResults();
    ApplyViewSettings(false);
    return 0;
}

long CTestVerlaufsModul::OnRefreshReport(unsigned long, void const*, wchar_t const*, void const*) {
    if (m_shop == nullptr)
        return 0;
    m_shop->GetResultForMode(-1, &m_currentResult, &m_currentColour, nullptr);
    // Each refresh rates the errors the shop holds now: an error gone since the last refresh
    // leaves no worst entry behind.
    for (auto const& group : m_groups)
        panoret::ResetEntry(group->currentWorst);
    panoret::ResetEntry(m_currentWorst);
    if (m_currentResult == QuarnDefs::result_not_evaluated) {
        for (auto const& group : m_groups) {
            group->currentResult = m_currentResult;
            group->currentColour = m_currentColour;
        }
    } else {
        // The test object was rated, so every group starts as good and stays so unless one of its
        // codes is in the list, even when the object as a whole failed. A code held by several
        // groups counts in each of them.
        std::vector<CResultShop::error_entry_t> list;
        m_shop->GetErrors(list, CResultShop::sort_by_key, -1);
        auto const& severities = m_instance.SeverityProperty();
        for (auto const& group : m_groups) {
            group->currentResult = QuarnDefs::result_good;
            group->currentColour = QuarnDefs::color_green;
            // The first entry of the group counts whatever its priority; a later one only with
            // a greater priority.
            bool found = false;
            for (CResultShop::error_entry_t const& entry : list) {
                if (group->codes.count(entry.error.Code) == 0)
                    continue;
                // The comparison is strict, so of equal priorities the earlier entry in key order
                // wins: with priorities 0, 5 and 5 the second entry is kept.
                if (!found || entry.code.Priority > group->currentWorst.code.Priority)
                    group->currentWorst = entry;
                found = true;
            }
            if (!found)
                continue;
            // The group's result and colour come from the severity record of its worst error. A
            // severity without a record counts as bad and red.
            auto const severity = severities.find(QIdx1(group->currentWorst.code.Severity));
            if (severity != severities.end()) {
                group->currentResult = static_cast<QuarnDefs::result_t>(severity->second.Result);
                group->currentColour = static_cast<QuarnDefs::result_color_t>(severity->second.DisplayState);
            } else {
                group->currentResult = QuarnDefs::result_bad;
                group->currentColour = QuarnDefs::color_red;
            }
        }
        // The same choice over all errors, including those that belong to no group.
        bool found = false;
        for (CResultShop::error_entry_t const& entry : list) {
            if (!found || entry.code.Priority > m_currentWorst.code.Priority)
                m_currentWorst = entry;
            found = true;
        }
    }
    if (m_frameOpen && m_view != nullptr)
        m_view->Update();
    return 0;
}

long CTestVerlaufsModul::OnRemoveCandidate(unsigned long, void const*, wchar_t const*, void const*) {
    // An object that was never rated leaves no tile.
    if (m_currentResult == QuarnDefs::result_not_evaluated)
        return 0;
    // Both flags must be set for the object to be left out; playback alone is still recorded.
    if (CResourceSea* messages = CSeaBase::MessagesSea())
        if (messages->LookupGetBool(wpWavPlaybackRunning, 0, false) &&
            messages->LookupGetBool(wpWavPlaybackNoArchive, 0, false))
            return 0;
    // The pointer stays on slot 0. ShiftCourse moves the contents, so after a shift it points to
    // the fresh, empty tile.
    STestVerlaufsFeld* tile = &m_tiles[0];
    if (m_currentResult == QuarnDefs::result_good) {
        // With an aggregation of 20, objects 1 to 20 of a passed run share a tile and the 21st
        // shifts to a new one. A value of 0 or 1 gives every passed object its own tile.
        if (tile->count >= m_okAggregation || tile->state != QuarnDefs::result_good || tile->typeChange)
            ShiftCourse();
        // The count is 0 only on a fresh tile, so the first passed object of a run sets the group
        // results and the later ones leave them.
        if (tile->count == 0)
            for (unsigned g = 0; g < m_groupCount; ++g) {
                CTestVerlaufsGruppe& group = *m_groups[g];
                group.resultHistory[0] = group.currentResult;
                group.colourHistory[0] = group.currentColour;
                panoret::ResetEntry(group.entryHistory[0]);
            }
        tile->state = QuarnDefs::result_good;
        ++tile->count;
    } else {
        ShiftCourse();
        tile->state = m_currentResult;
        tile->count = 1;
        for (unsigned g = 0; g < m_groupCount; ++g) {
            CTestVerlaufsGruppe& group = *m_groups[g];
            group.resultHistory[0] = group.currentResult;
            group.colourHistory[0] = group.currentColour;
            group.entryHistory[0] = group.currentWorst;
        }
    }
    // Overwritten for every object that joins the tile, so a shared tile carries the time of its
    // latest one, in local time, for example 9:05:07.
    tile->time = McGetInsertCandidateTimeX();
    CTime const local(static_cast<time_t>(tile->time));
    std::swprintf(tile->text, STestVerlaufsFeld::kTextCapacity, L"%d:%02d:%02d", local.GetHour(), local.GetMinute(),
                  local.GetSecond());
    ApplyViewSettings(false);
    return 0;
}
