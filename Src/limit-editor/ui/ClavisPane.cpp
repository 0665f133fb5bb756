/*
 * Fills six check-box lists from key sets and turns their checked rows back into a key set. A fill
 * runs BeginFill, adds the rows, then calls EndFill, which decides which lists show and lays them
 * out. The ids stored as item data on the rows tie the steps together: MarkKeys compares them with
 * a key set and CollectSelection reads them back. Switching show-all starts a timer that calls
 * LayoutLists with a rising or falling percentage until the final layout is reached.
 */
#include "limit-editor/ui/ClavisPane.h"

#include "limit-editor/KestrimDoc.h"
#include "archive/ArchivIdNameService.h"
#include "limit-editor/ui/KestrimUiStrings.h"

#include "Sibrant/Clavis.h"

#include "platform/core/LibraryStrings.h"
#include "platform/ui/Dc.h"

#include <string>

namespace {

CString LocationChannelTitle() {
    CString title;
    title.Format(L"%s / %s", Clavis::LocationName().GetString(), Clavis::ChannelName().GetString());
    return title;
}

// The location/channel title is put together on each call, so it is stored in the caller's scratch
// string, which must outlive the returned reference.
const CString& ListTitle(int list, CString& scratch) {
    switch (list) {
    case CClavisPaneBase::ListBench: return Clavis::BenchName();
    case CClavisPaneBase::ListType: return Clavis::TypeName();
    case CClavisPaneBase::ListMode: return Clavis::ModeName();
    case CClavisPaneBase::ListLocationChannel: return scratch = LocationChannelTitle();
    case CClavisPaneBase::ListInstrumentParameter: return Clavis::InstrumentName();
    default: return Clavis::SensorName();
    }
}

// The text of a pair row whose names cannot be built: its two ids.
CString PairIds(std::pair<int, int> pair) {
    // The pair (4, 17) becomes "[4] / [17]", so the row can still be told apart and checked.
    CString text;
    text.Format(L"[%d] / [%d]", pair.first, pair.second);
    return text;
}

}  // namespace

IMPLEMENT_DYNAMIC(CClavisPaneBase, CDockablePane)
IMPLEMENT_DYNAMIC(CClavisPane, CClavisPaneBase)
IMPLEMENT_DYNAMIC(CArchivContentPane, CClavisPaneBase)

BEGIN_MESSAGE_MAP(CClavisPaneBase, CDockablePane)
ON_WM_CREATE()
ON_WM_SIZE()
ON_WM_PAINT()
ON_WM_TIMER()
END_MESSAGE_MAP()

CClavisPaneBase::CClavisPaneBase() = default;

CClavisPaneBase::~CClavisPaneBase() = default;

int CClavisPaneBase::OnCreate(LPCREATESTRUCT lpCreateStruct) {
    if (CDockablePane::OnCreate(lpCreateStruct) == -1)
        return -1;
    constexpr DWORD kStyle =
        WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_VSCROLL | LVS_REPORT | LVS_SINGLESEL | LVS_NOSORTHEADER;
    for (int list = 0; list < kLists; ++list) {
        CViewList& view = ListAt(list);
        // The child ids run from 2 to 7 in list order. The empty rectangle is enough here because
        // LayoutLists places the lists later.
        if (!view.Create(kStyle, CRect(0, 0, 0, 0), this, static_cast<UINT>(2 + list))) {
            TRACE(L"Failed to create List View\n");
            return -1;
        }
        view.SetFullRowSelect();
        CString scratch;
        view.AddColumn(ListTitle(list, scratch), LVCFMT_LEFT, 80);
        view.AddColumn(platform::LoadLibraryString(kestrimui::kShowColumn), LVCFMT_CENTER, 20);
        view.SetHeaderAutoCheckbox(true);
        view.SetHeaderCheckedState(1, 3);
        view.SetHeaderDirectColumnClick();
    }
    if (LoadPaneImages(m_images, kImagesBitmap, RGB(255, 0, 255)))
        for (CViewList& view : m_lists)
            view.SetImageList(&m_images, LVSIL_SMALL);
    return 0;
}

// Empties the lists and flags them visible even without a document, so no rows of an earlier
// document stay behind. Only a true result has switched batch mode on, and it must be followed by
// EndFill on every path.
bool CClavisPaneBase::BeginFill() {
    for (int list = 0; list < kLists; ++list) {
        ListAt(list).DeleteAllItems();
        SetListVisible(list, true);
    }
    if (m_document == nullptr)
        return false;
    for (CViewList& view : m_lists)
        view.SetBatchInsertMode(true);
    return true;
}

void CClavisPaneBase::EndFill() {
    for (int list = 0; list < kLists; ++list) {
        ListAt(list).SetBatchInsertMode(false);
        // The row count alone decides here and overrides flags set during the fill: a list of 0 or
        // 1 rows is hidden, one of 2 rows is shown.
        SetListVisible(list, ListAt(list).GetItemCount() > 1);
    }
    KeepOneListVisible();
    LayoutLists(0);
}

// LayoutLists divides by the number of visible lists, so at least one flag has to be set before it
// runs.
void CClavisPaneBase::KeepOneListVisible() {
    for (bool visible : m_visible)
        if (visible)
            return;
    SetListVisible(ListInstrumentParameter, true);
}

// The ids in the item data identify the key; the text is only for display. The two pair lists
// store both ids, the others ignore the second one. A new pair list must be added to this
// condition and to the switches in MarkKeys and CollectSelection.
int CClavisPaneBase::AddRow(int list, const CString& text, int first, int second) {
    CViewList& view = ListAt(list);
    const int row = view.AddItem(text);
    if (list == ListLocationChannel || list == ListInstrumentParameter)
        view.SetItemData(row, first, second);
    else
        view.SetItemData(row, first);
    view.SetItemImage(row, 0, 0);
    view.SetCheckbox(row, 1, 0);
    return row;
}

// Places the lists in a row when the pane is wider than high, otherwise in a column. A percent of
// 0 is the settled state; other values are animation steps, in which the lists not flagged visible
// take that share of their full width.
void CClavisPaneBase::LayoutLists(int percent) {
    if (GetSafeHwnd() == nullptr)
        return;
    CRect client;
    GetClientRect(&client);
    CRect area = client;
    area.left += 3;
    area.top += 3;
    // While the animation runs this stays false even with show-all on, so the lists that are being
    // opened grow step by step. The closing call with 0 then gives all six the same size.
    const bool allMode = m_showAll && percent == 0;
    int shown = 0;
    for (bool visible : m_visible)
        shown += visible ? 1 : 0;
    if (allMode)
        shown = kLists;
    constexpr UINT kFlags = SWP_NOZORDER | SWP_NOACTIVATE;
    if (client.Width() > client.Height()) {
        const int width = area.Width();
        const int base = width / 6 - 3;
        // With a width of 603 and four visible lists, base is 603 / 6 - 3 = 97. At 48 percent
        // shrink is 46 and each visible list gets (603 - 2 * 46) / 4 = 127; at 0 percent it gets
        // 603 / 4 - 3 = 147. In a narrow pane shrink can round down to 0, and the other lists are
        // then hidden for that step.
        const int shrink = base * percent / 100;
        const int height = area.Height() - 5;
        int listWidth = base;
        if (shown < kLists)
            listWidth = shrink > 0 ? (width - (kLists - shown) * shrink) / shown : width / shown - 3;
        int left = area.left;
        for (int list = 0; list < kLists; ++list) {
            CViewList& view = ListAt(list);
            if (allMode || ListVisible(list)) {
                view.SetWindowPos(nullptr, left, area.top, listWidth, height, kFlags);
                view.AutosizeColumnWidth(-1);
                view.ShowWindow(SW_SHOW);
                left += listWidth + 3;
            } else if (shrink == 0) {
                view.ShowWindow(SW_HIDE);
            } else {
                view.SetWindowPos(nullptr, left, area.top, shrink, height, kFlags);
                view.ShowWindow(SW_SHOW);
                left += shrink + 3;
            }
        }
        return;
    }
    // The 18 pixels are six gaps of 3. The column layout has no intermediate sizes: lists not
    // flagged visible stay hidden until show-all is on and percent is 0.
    const int height = (area.Height() - 18) / shown;
    int top = area.top;
    for (int list = 0; list < kLists; ++list) {
        CViewList& view = ListAt(list);
        if (allMode || ListVisible(list)) {
            view.SetWindowPos(nullptr, area.left, top, area.Width() - 2, height, kFlags);
            view.AutosizeColumnWidth(-1);
            view.ShowWindow(SW_SHOW);
            top += height + 3;
        } else {
            view.ShowWindow(SW_HIDE);
        }
    }
}

void CClavisPaneBase::SetShowAll(bool on) {
    if (on == m_showAll)
        return;
    m_showAll = on;
    // Without a window or a document only the flag is kept; the next layout reads it.
    if (GetSafeHwnd() == nullptr || m_document == nullptr)
        return;
    // The hook may refill a list and change visibility flags, so it has to run before the first
    // animated layout.
    OnShowAllChanged();
    m_animationDirection = on ? 1 : -1;
    // With a step of 4 and a duration of 400, opening runs 4, 8, up to 96 and closing runs 96, 92,
    // down to 4, with one tick every 400 * 4 / 100 = 16 ms.
    m_animationPercent = on ? m_animationStep : 100 - m_animationStep;
    LayoutLists(m_animationPercent);
    SetTimer(kAnimationTimer, static_cast<UINT>(m_animationDuration * m_animationStep / 100), nullptr);
}

void CClavisPaneBase::StopAnimation() {
    m_animationDirection = 0;
    if (GetSafeHwnd() != nullptr)
        KillTimer(kAnimationTimer);
}

void CClavisPaneBase::OnTimer(UINT_PTR id) {
    if (id != kAnimationTimer) {
        CDockablePane::OnTimer(id);
        return;
    }
    // KillTimer does not remove a timer message that is already queued, so a late tick can arrive
    // after StopAnimation and must not move the lists.
    if (m_animationDirection == 0) {
        KillTimer(kAnimationTimer);
        return;
    }
    m_animationPercent += m_animationDirection * m_animationStep;
    // From 96 the next step up gives 100, from 4 the next step down gives 0. Both end the
    // animation, and the layout with 0 sets the final sizes.
    if (m_animationPercent < 1 || m_animationPercent > 99) {
        StopAnimation();
        LayoutLists(0);
    } else {
        LayoutLists(m_animationPercent);
    }
}

void CClavisPaneBase::OnSize(UINT nType, int cx, int cy) {
    // A resize cuts the animation short and goes straight to its end state, because the layout
    // below uses 0 percent.
    if (m_animationDirection != 0)
        StopAnimation();
    CDockablePane::OnSize(nType, cx, cy);
    LayoutLists(0);
}

void CClavisPaneBase::OnPaint() {
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    dc.FillSolidRect(&client, RGB(220, 220, 220));
    CBrush shadow;
    shadow.CreateSysColorBrush(COLOR_BTNSHADOW);
    for (CViewList& view : m_lists) {
        // This asks the window and not the visibility flag, so lists that are only partly open
        // during the animation get a frame too.
        if (view.GetSafeHwnd() == nullptr || !view.IsWindowVisible())
            continue;
        CRect frame;
        view.GetWindowRect(&frame);
        ScreenToClient(&frame);
        frame.InflateRect(1, 1);
        dc.FrameRect(&frame, &shadow);
    }
}

// Sets the mark on rows whose key is in the set and clears it on the others. The numbers 7, 6, 0
// and 5 select the key level and must match those used in the fill functions; pair rows match only
// if both ids belong to one pair.
void CClavisPaneBase::MarkKeys(const CQIdx8Set& keys) {
    for (int list = 0; list < kLists; ++list) {
        CViewList& view = ListAt(list);
        for (int row = 0; row < view.GetItemCount(); ++row) {
            const int first = view.GetItemData(row);
            bool contained = false;
            switch (list) {
            case ListBench: contained = keys.contains(7, first); break;
            case ListType: contained = keys.contains(6, first); break;
            case ListMode: contained = keys.contains(0, first); break;
            case ListSensor: contained = keys.contains(5, first); break;
            case ListLocationChannel: contained = keys.containsLocaChan(first, view.GetItemData2(row)); break;
            default: contained = keys.containsInstrPar(first, view.GetItemData2(row)); break;
            }
            view.SetItemImage(row, 0, contained ? kMarkImage : 0);
            // A hidden list's rows keep their check boxes: nobody can check them again.
            if (m_autoSync && (m_showAll || ListVisible(list)))
                view.SetCheckbox(row, 1, contained ? 1 : 0);
        }
    }
}

// Replaces the contents of keys with the checked rows. Hidden lists are read as well, so a single
// row that was checked and hidden still adds its key.
void CClavisPaneBase::CollectSelection(CQIdx8Set& keys) const {
    keys.clear();
    for (int list = 0; list < kLists; ++list) {
        const CViewList& view = m_lists[static_cast<size_t>(list)];
        for (int row = 0; row < view.GetItemCount(); ++row) {
            if (view.GetCheckbox(row, 1) != 1)
                continue;
            const int first = view.GetItemData(row);
            switch (list) {
            case ListBench: keys.BenchSet().insert(first); break;
            case ListType: keys.TypeSet().insert(first); break;
            case ListMode: keys.ElementSet(0).insert(first); break;
            case ListSensor: keys.ElementSet(5).insert(first); break;
            case ListLocationChannel: keys.insertLocaChan(first, view.GetItemData2(row), false); break;
            default: keys.insertInstrPar(first, view.GetItemData2(row), false); break;
            }
        }
    }
}

void CClavisPaneBase::UpdateColumnTitles() {
    for (int list = 0; list < kLists; ++list) {
        CString scratch;
        LVCOLUMNW column{};
        column.mask = LVCF_TEXT;
        // LVCOLUMNW takes a writable text pointer, so the title is copied and its buffer lent out.
        // The buffer must stay untouched until SetColumn returns, and ReleaseBuffer then hands it
        // back to the string.
        CString title = ListTitle(list, scratch);
        column.pszText = title.GetBuffer();
        ListAt(list).SetColumn(0, &column);
        title.ReleaseBuffer();
        CString show = platform::LoadLibraryString(kestrimui::kShowColumn);
        column.pszText = show.GetBuffer();
        ListAt(list).SetColumn(1, &column);
        show.ReleaseBuffer();
    }
}

// A single row leaves nothing to choose, so it is checked for CollectSelection and its list gives
// up its space. Lists with no rows or several are left as they are.
void CClavisPane::HideSingleRow(int list) {
    if (ListAt(list).GetItemCount() != 1)
        return;
    ListAt(list).SetCheckbox(0, 1, 1);
    SetListVisible(list, false);
}

void CClavisPane::Fill(CKestrimDoc* document) {
    SetDocument(document);
    if (!BeginFill())
        return;
    const CQIdx8Set& keys = m_document->AllLimitKeys();
    const CVyrDbIdNameService& names = m_document->IdNameService();
    // Ties a list to its id set and to the table number that GetName expects. The ids are
    // references into the document's key set, which must not change during the loop.
    struct Level {
        int list;
        const std::set<int>& ids;
        unsigned table;
    };
    for (const Level& level : {Level{ListBench, keys.BenchSet(), 7}, Level{ListType, keys.TypeSet(), 6},
                               Level{ListMode, keys.ElementSet(0), 0}}) {
        for (const int id : level.ids)
            AddRow(level.list, names.GetName(level.table, id), id);
        HideSingleRow(level.list);
    }
    FillSensors(false);
    for (const auto& pair : keys.LocaChanSet()) {
        CString text;
        if (!names.BuildLocaChanName(pair, text))
            text = PairIds(pair);
        AddRow(ListLocationChannel, text, pair.first, pair.second);
    }
    HideSingleRow(ListLocationChannel);
    for (const auto& pair : keys.InstrParamSet()) {
        CString text;
        if (!names.BuildInstrParName(pair, text))
            text = PairIds(pair);
        AddRow(ListInstrumentParameter, text, pair.first, pair.second);
    }
    HideSingleRow(ListInstrumentParameter);
    EndFill();
}

// Adds the sensor rows and records the ones left out. The caller must have emptied the list first,
// since rows are only appended. With marks, the document's selected keys restore the icons, and
// the check boxes too if auto-sync is on, because the refill has discarded the old rows.
void CClavisPane::FillSensors(bool marks) {
    const CQIdx8Set& keys = m_document->AllLimitKeys();
    const CVyrDbIdNameService& names = m_document->IdNameService();
    const std::set<int>& selected = m_document->SelectedKeys().ElementSet(5);
    m_unlistedSensors.clear();
    for (const int id : keys.ElementSet(5)) {
        if (!m_showAllSensors && !names.SensorIsResamp(id)) {
            m_unlistedSensors.insert(id);
            continue;
        }
        const int row = AddRow(ListSensor, names.GetName(5, id), id);
        if (!marks)
            continue;
        const bool marked = selected.count(id) > 0;
        ListAt(ListSensor).SetItemImage(row, 0, marked ? kMarkImage : 0);
        ListAt(ListSensor).SetCheckbox(row, 1, m_autoSync && marked ? 1 : 0);
    }
    HideSingleRow(ListSensor);
}

// If sensors 3 and 8 are both left out and none is listed, the result contains 3 and 8. As soon as
// one sensor is listed, only checked rows count. The function is not virtual, so a call through a
// base class reference runs the base version without this step.
void CClavisPane::CollectSelection(CQIdx8Set& keys) const {
    CClavisPaneBase::CollectSelection(keys);
    // With no sensor listed the sensors left out stand for the level.
    if (m_lists[static_cast<size_t>(ListSensor)].GetItemCount() == 0)
        keys.ElementSet(5).insert(m_unlistedSensors.begin(), m_unlistedSensors.end());
}

void CClavisPane::OnShowAllChanged() {
    if (m_showAllSensors == m_showAll)
        return;
    m_showAllSensors = m_showAll;
    ListAt(ListSensor).DeleteAllItems();
    // FillSensors can only clear this flag, so a list hidden earlier for its single row has to be
    // flagged visible again before the refill.
    SetListVisible(ListSensor, true);
    if (m_document != nullptr)
        FillSensors(true);
    // The sensor list may have been the only one shown.
    KeepOneListVisible();
}

void CArchivContentPane::Refill() {
    if (!BeginFill())
        return;
    CArchivInhaltsManager& manager = m_document->ArchiveContents();
    const CArchivIdNameService& names = manager.ReferenzIdNameService();
    const CQIdx8Set keys = manager.GeladeneReferenzIds();
    if (m_document->References().Anzahl() == 0) {
        // The notice goes into the instrument/parameter list because that is the one
        // KeepOneListVisible brings back: EndFill first hides all lists, as none has more than one
        // row. EndFill is also needed here to switch batch mode off before the return.
        CViewList& list = ListAt(ListInstrumentParameter);
        const int row = list.AddItem(platform::LoadLibraryString(kestrimui::kNoArchiveEntries));
        list.SetItemData(row, -1);
        EndFill();
        return;
    }
    // Bench and type are not split up here. Each gets one checked row with the id -1, which
    // CollectSelection passes on as the key of that level.
    for (int list : {ListBench, ListType}) {
        const int row = AddRow(list, Clavis::AllName(), -1);
        ListAt(list).SetCheckbox(row, 1, 1);
    }
    // A list of a single row has it checked and stays hidden.
    const auto single = [this](int list) {
        if (ListAt(list).GetItemCount() != 1)
            return;
        ListAt(list).SetCheckbox(0, 1, 1);
        SetListVisible(list, false);
    };
    for (const auto& [list, element] : {std::pair{int(ListMode), 0}, std::pair{int(ListSensor), 5}}) {
        for (const int id : keys.ElementSet(static_cast<unsigned>(element)))
            AddRow(list, names.GetName(element, id), id);
        single(list);
    }
    for (const auto& pair : keys.LocaChanSet()) {
        CString text;
        if (!names.BuildLocaChanName(pair, text))
            text = PairIds(pair);
        AddRow(ListLocationChannel, text, pair.first, pair.second);
    }
    single(ListLocationChannel);
    for (const auto& pair : keys.InstrParamSet()) {
        CString text;
        if (!names.BuildInstrParName(pair, text))
            text = PairIds(pair);
        AddRow(ListInstrumentParameter, text, pair.first, pair.second);
    }
    single(ListInstrumentParameter);
    // The wildcard levels, like every list of one row, stay hidden.
    EndFill();
}
