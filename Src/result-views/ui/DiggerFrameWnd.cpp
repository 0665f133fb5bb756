/*
 * Builds the split frame from four runtime classes, then looks the panes up again by row and
 * column to connect them with the frame. Pane events come in through plain calls or a callback and
 * go on to the object returned by User(); without a user they are dropped. The pane sizes are read
 * before the split is made and written back while the window is destroyed, both under the key from
 * SplitterKey. The tool pane holds a plain pointer to the frame and ignores its buttons while that
 * is null.
 */
#include "result-views/ui/DiggerFrameWnd.h"

#include "platform/core/LibraryStrings.h"

#include "result-views/ui/MosaicView.h"
#include "result-views/ui/RavelinLibrary.h"
#include "result-views/ui/XListView.h"
#include "result-views/ui/XTreeView.h"

#include "Bellcove/SeaBase.h"
#include "Fundrel/LibMgr.h"

#include "platform/ui/Icons.h"

#include <cwchar>

IMPLEMENT_DYNCREATE(CDiggerFrameWnd, CStandaloneFrameWnd)

BEGIN_MESSAGE_MAP(CDiggerFrameWnd, CStandaloneFrameWnd)
ON_WM_DESTROY()
END_MESSAGE_MAP()

CDiggerFrameWnd::CDiggerFrameWnd() = default;

CDiggerFrameWnd::~CDiggerFrameWnd() = default;

// The suffix has 14 characters, so 65 + 14 + the terminator fill the 80 exactly; a longer suffix
// needs a smaller cut. Names that agree in their first 65 characters share one key.
CString CDiggerFrameWnd::SplitterKey(const CString& name) {
    wchar_t key[80];
    std::swprintf(key, 80, L"%ls-SplitterSizes", static_cast<const wchar_t*>(name.Left(65)));
    return key;
}

bool CDiggerFrameWnd::Erzeugen(const CString& name, int columnWidth, int rowHeight) {
    // Row by row: index 1 is pane (0, 1) and index 2 is pane (1, 0). The getters below rely on
    // this order and return null when a pane has another class.
    CRuntimeClass* classes[4] = {RUNTIME_CLASS(CDiggerToolView), RUNTIME_CLASS(CXListView), RUNTIME_CLASS(CXTreeView),
                                 RUNTIME_CLASS(CMosaicView)};
    int width = 100, height = 100;
    if (CResourceSea* sea = CSeaBase::PreferenceSea())
        if (CResourceEntry* entry = sea->FindEntry(SplitterKey(name))) {
            width = entry->GetIntFb(0, width);
            height = entry->GetIntFb(1, height);
        }
    // Must come before the split is created. With 180 x 120 stored, a call with columnWidth 250
    // and rowHeight 0 starts at 250 x 120; with nothing stored the missing value is 100.
    SetInitialPaneSize(CSize(columnWidth >= 1 ? columnWidth : width, rowHeight >= 1 ? rowHeight : height));
    if (!SplitFrameErzeugen(name, 2, 2, classes))
        return false;
    if (auto* tool = dynamic_cast<CDiggerToolView*>(GetSplitPane(0, 0)))
        tool->m_Frame = this;
    if (CXTreeView* tree = GetTreeView())
        tree->SetFrame(this);
    // A member, because the list is handed its address and not a font of its own. The negative
    // height asks for 18 units of character height without internal leading.
    m_TextFieldFont.CreateFont(-18, 0, 0, 0, 700, TRUE, FALSE, FALSE, 0, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, 5,
                               DEFAULT_PITCH | FF_DONTCARE, L"Times New Roman");
    if (CXListView* list = GetListView()) {
        list->SetTextFieldHeight(20);
        list->SetTextFieldFont(&m_TextFieldFont);
        list->RemoveButton(true);
        list->SetAutosizeColumns(true);
        list->m_OnDoppelklick = [this](int row, int column) { ListViewDblcClickHandler(row, column); };
    }
    return true;
}

CXListView* CDiggerFrameWnd::GetListView() const { return dynamic_cast<CXListView*>(GetSplitPane(0, 1)); }

CXTreeView* CDiggerFrameWnd::GetTreeView() const { return dynamic_cast<CXTreeView*>(GetSplitPane(1, 0)); }

CMosaicView* CDiggerFrameWnd::GetMoasicView() const { return dynamic_cast<CMosaicView*>(GetSplitPane(1, 1)); }

void CDiggerFrameWnd::GetSplitterSize(int& columnWidth, int& rowHeight) const {
    int minimum = 0;
    // The call also delivers the minimum size, which is not wanted here.
    Splitter().GetColumnInfo(0, columnWidth, minimum);
    Splitter().GetRowInfo(0, rowHeight, minimum);
}

void CDiggerFrameWnd::OnToolPaneButton(int button) {
    if (CStandaloneFrameUser* user = User())
        user->MenueKommando(button);
}

void CDiggerFrameWnd::OnTreeItemChanged(HTREEITEM item) {
    if (CStandaloneFrameUser* user = User())
        user->FrameEreignis(0, 0, item, nullptr);
}

void CDiggerFrameWnd::ListViewDblcClickHandler(int row, int column) {
    CStandaloneFrameUser* user = User();
    if (!user)
        return;
    // Column is x and row is y. The point lives on this stack frame, so a user that needs the cell
    // after the call has to copy it.
    CPoint cell(column, row);
    user->FrameEreignis(1, static_cast<unsigned long>(row), &cell, nullptr);
}

void CDiggerFrameWnd::OnDestroy() {
    int width = 100, height = 100;
    // Measured before the base class handles the message, while the splitter window still exists.
    if (Splitter().GetSafeHwnd())
        GetSplitterSize(width, height);
    CStandaloneFrameWnd::OnDestroy();
    if (CResourceSea* sea = CSeaBase::PreferenceSea()) {
        // The sizes are found again only if WhoAmI gives the name that was passed to Erzeugen.
        // Index 0 is the width and index 1 the height, as read there.
        const CString key = SplitterKey(FensterManager().WhoAmI());
        sea->LookupSetInt(key, width, 0);
        sea->LookupSetInt(key, height, 1);
    }
}

// ---- Tool pane ----

IMPLEMENT_DYNCREATE(CDiggerToolView, CView)

BEGIN_MESSAGE_MAP(CDiggerToolView, CView)
ON_WM_CREATE()
ON_WM_SIZE()
ON_BN_CLICKED(CDiggerToolView::kHomeId, OnHomeKnopf)
ON_BN_CLICKED(CDiggerToolView::kSettingsId, OnSettingsKnopf)
END_MESSAGE_MAP()

CDiggerToolView::CDiggerToolView() = default;

CDiggerToolView::~CDiggerToolView() = default;

int CDiggerToolView::OnCreate(LPCREATESTRUCT lpcs) {
    if (CView::OnCreate(lpcs) == -1)
        return -1;
    CSwitchResourceDefault resources(RavelinInstance());
    CRect client;
    GetClientRect(&client);
    // A provisional place; ArrangeButtons sets the real one.
    CRect r(client.left, client.top, client.left + 80, client.top + ::GetSystemMetrics(SM_CYSIZE));
    constexpr DWORD kStyle = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
    m_HomeKnopf.Create(L"", kStyle, r, this, kHomeId);
    m_HomeKnopf.SetImage(::LoadIconW(RavelinInstance(), MAKEINTRESOURCE(157)));
    m_HomeKnopf.SetTooltip(L"Home View");
    r.OffsetRect(5, 5);
    m_SettingsKnopf.Create(L"", kStyle, r, this, kSettingsId);
    m_SettingsKnopf.SetImage(::LoadIconW(RavelinInstance(), MAKEINTRESOURCE(156)));
    m_SettingsKnopf.SetTooltip(platform::LoadLibraryOwnString(1032));
    // A pane made at its final size gets no size message: lay the buttons out for it now.
    if (!client.IsRectEmpty())
        ArrangeButtons();
    return 0;
}

void CDiggerToolView::OnSize(UINT nType, int cx, int cy) {
    CView::OnSize(nType, cx, cy);
    ArrangeButtons();
}

void CDiggerToolView::ArrangeButtons() {
    CRect client;
    GetClientRect(&client);
    const float half = static_cast<float>(client.Width()) * 0.5f;
    // Buttons are square unless the pane is lower than half its width. A pane of 200 x 60 gives
    // half 100 and side 60: Home covers 1 to 99 across and Settings 101 to 199, both 1 to 59 down.
    const float side = std::min(static_cast<float>(client.Height()), half);
    CRect r(client.left, client.top, client.left + static_cast<int>(half), client.top + static_cast<int>(side));
    r.DeflateRect(1, 1);
    // A size message can arrive before the buttons have windows.
    if (!m_HomeKnopf.GetSafeHwnd())
        return;
    m_HomeKnopf.MoveWindow(r, TRUE);
    r.OffsetRect(static_cast<int>(half), 0);
    m_SettingsKnopf.MoveWindow(r, TRUE);
}

void CDiggerToolView::OnDraw(CDC* pDC) {
    CRect client;
    GetClientRect(&client);
    pDC->FillSolidRect(client, ::GetSysColor(COLOR_BTNFACE));
}

void CDiggerToolView::OnHomeKnopf() {
    if (m_Frame)
        m_Frame->OnToolPaneButton(0);
}

void CDiggerToolView::OnSettingsKnopf() {
    if (m_Frame)
        m_Frame->OnToolPaneButton(1);
}
