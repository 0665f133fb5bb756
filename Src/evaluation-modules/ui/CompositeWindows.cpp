/*
 * Runs the scope frame of a composite test and two modeless dialogs that edit its state, each
 * built from a template written out here. The scope window creates its frame in Open, keeps plain
 * pointers to it and its view, and forwards calls for as long as they live; BeiFrameAbleben tells
 * the owner and drops the pointers. The dialogs copy their state object into the controls in
 * Refresh and write it back on reading. In the module dialog the number field must first pass the
 * data exchange, while list clicks and edits go to the state at once.
 */
#include "evaluation-modules/ui/CompositeWindows.h"

#include "evaluation-modules/ui/OstrelUiLibrary.h"
#include "evaluation-modules/OstrelUiTextIds.h"

#include "evaluation-modules/OstrelStrings.h"

#include "plot/ui/Scope.h"

#include "Bellcove/SeaBase.h"

#include "platform/core/Resources.h"
#include "platform/ui/Button.h"
#include "platform/ui/Dialog.h"

namespace {

// Texts made with MAKEINTRESOURCEW are resource numbers inside a pointer and must not be read as
// strings. Fields with an empty text get their content from Refresh.
DialogTemplate const kModuleTemplate{
    WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME,
    0,
    0,
    0,
    360,
    200,
    MAKEINTRESOURCEW(ostrelui_text::CompositeCaption),
    nullptr,
    0,
    {
        {WC_BUTTON, CCompositeActionTestModuleDlgWindow::IdGroup, MAKEINTRESOURCEW(120), BS_GROUPBOX | WS_VISIBLE, 5, 3,
         230, 42},
        {WC_STATIC, CCompositeActionTestModuleDlgWindow::IdRevolutionsLabel, MAKEINTRESOURCEW(121), WS_VISIBLE, 12, 16,
         50, 10},
        {WC_EDIT, CCompositeActionTestModuleDlgWindow::IdRevolutions, L"",
         ES_NUMBER | WS_BORDER | WS_TABSTOP | WS_VISIBLE, 65, 14, 40, 12},
        {WC_BUTTON, CCompositeActionTestModuleDlgWindow::IdStopStreaming, MAKEINTRESOURCEW(122),
         BS_AUTOCHECKBOX | WS_TABSTOP | WS_VISIBLE, 112, 15, 118, 10},
        {WC_STATIC, CCompositeActionTestModuleDlgWindow::IdModeLabel, MAKEINTRESOURCEW(123), WS_VISIBLE, 12, 30, 50,
         10},
        {WC_EDIT, CCompositeActionTestModuleDlgWindow::IdMode, L"", ES_READONLY | WS_BORDER | WS_VISIBLE, 65, 28, 165,
         12},
        {WC_BUTTON, CCompositeActionTestModuleDlgWindow::IdReverse, MAKEINTRESOURCEW(124),
         BS_AUTOCHECKBOX | WS_TABSTOP | WS_VISIBLE, 245, 15, 100, 10},
        {WC_LISTVIEW, CCompositeActionTestModuleDlgWindow::IdList, L"",
         LVS_REPORT | WS_BORDER | WS_TABSTOP | WS_VISIBLE, 5, 50, 350, 125},
        {WC_BUTTON, IDCANCEL, MAKEINTRESOURCEW(ostrelui_text::Cancel), WS_TABSTOP | WS_VISIBLE, 195, 181, 50, 14},
        {WC_BUTTON, CProcModuleDialogWindow::IdApply, MAKEINTRESOURCEW(ostrelui_text::Apply), WS_TABSTOP | WS_VISIBLE,
         250, 181, 50, 14},
        {WC_BUTTON, IDOK, MAKEINTRESOURCEW(ostrelui_text::Ok), BS_DEFPUSHBUTTON | WS_TABSTOP | WS_VISIBLE, 305, 181, 50,
         14},
    }};
platform::ui::DialogTemplateRegistration const g_moduleTemplate(CCompositeActionTestModuleDlgWindow::kTemplateId,
                                                                kModuleTemplate);

// The six box ids are repeated in kBoxes, and the sixth, 1060, does not follow on from 1073.
// Change both places together, or Refresh and ReadControls miss a box.
DialogTemplate const kScopeTemplate{
    WS_POPUP | WS_CAPTION | WS_SYSMENU,
    0,
    0,
    0,
    170,
    110,
    MAKEINTRESOURCEW(ostrelui_text::CatScopeCaption),
    nullptr,
    0,
    {
        {WC_BUTTON, 1069, MAKEINTRESOURCEW(125), BS_AUTOCHECKBOX | WS_TABSTOP | WS_VISIBLE, 8, 8, 150, 10},
        {WC_BUTTON, 1070, MAKEINTRESOURCEW(126), BS_AUTOCHECKBOX | WS_TABSTOP | WS_VISIBLE, 8, 21, 150, 10},
        {WC_BUTTON, 1071, MAKEINTRESOURCEW(127), BS_AUTOCHECKBOX | WS_TABSTOP | WS_VISIBLE, 8, 34, 150, 10},
        {WC_BUTTON, 1072, MAKEINTRESOURCEW(128), BS_AUTOCHECKBOX | WS_TABSTOP | WS_VISIBLE, 8, 47, 150, 10},
        {WC_BUTTON, 1073, MAKEINTRESOURCEW(129), BS_AUTOCHECKBOX | WS_TABSTOP | WS_VISIBLE, 8, 60, 150, 10},
        {WC_BUTTON, 1060, MAKEINTRESOURCEW(130), BS_AUTOCHECKBOX | WS_TABSTOP | WS_VISIBLE, 8, 73, 150, 10},
        {WC_BUTTON, IDCANCEL, MAKEINTRESOURCEW(ostrelui_text::Cancel), WS_TABSTOP | WS_VISIBLE, 5, 91, 50, 14},
        {WC_BUTTON, CProcModuleDialogWindow::IdApply, MAKEINTRESOURCEW(ostrelui_text::Apply), WS_TABSTOP | WS_VISIBLE,
         60, 91, 50, 14},
        {WC_BUTTON, IDOK, MAKEINTRESOURCEW(ostrelui_text::Ok), BS_DEFPUSHBUTTON | WS_TABSTOP | WS_VISIBLE, 115, 91, 50,
         14},
    }};
platform::ui::DialogTemplateRegistration const g_scopeTemplate(CCompositeActionTestScopeDlgWindow::kTemplateId,
                                                               kScopeTemplate);

}  // namespace

// ---- the scope window ----

CCompositeScopeWindow::~CCompositeScopeWindow() {
    // The frame is told to forget this object before it is destroyed, so BeiFrameAbleben does not
    // run on an object half torn down. The owner's closing callback is therefore not called on
    // this path.
    if (IsOpen()) {
        CStandaloneFrameWnd* frame = m_frame;
        frame->BitteUmNachricht(nullptr);
        m_frame = nullptr;
        m_view = nullptr;
        frame->DestroyWindow();
    }
}

// Returns true when a scope is ready. If the window is already open, the title and callback of the
// second call are ignored and the first callback stays in force.
bool CCompositeScopeWindow::Open(CString const& title, std::function<void(bool)> closing) {
    if (IsOpen())
        return true;
    auto* frame = new CStandaloneFrameWnd;  // deletes itself with its window
    frame->BitteUmNachricht(this);
    if (!frame->Erzeugen(title, RUNTIME_CLASS(CnScopeView), kStyle))
        return false;
    // dynamic_cast gives null for a missing view as well as for a view of another class. In either
    // case the frame is detached and destroyed, and the members stay unset, so the callback is
    // neither stored nor called.
    auto* view = dynamic_cast<CnScopeView*>(frame->GetActiveView());
    if (view == nullptr || view->DasScope() == nullptr) {
        frame->BitteUmNachricht(nullptr);
        frame->DestroyWindow();
        return false;
    }
    m_frame = frame;
    m_view = view;
    m_closing = std::move(closing);
    return true;
}

void CCompositeScopeWindow::Close() {
    // The pointers are left alone here: destroying the window leads to BeiFrameAbleben, which
    // clears them after the owner's callback has run.
    if (IsOpen())
        m_frame->DestroyWindow();
}

void CCompositeScopeWindow::BringToFront() {
    if (IsOpen())
        m_frame->BringWindowToTop();
}

// The gate for the calls that reach the scope: null once the frame is gone, so a late call from
// the owner does nothing instead of touching a dead window.
CnScope* CCompositeScopeWindow::Scope() const { return IsOpen() && m_view != nullptr ? m_view->DasScope() : nullptr; }

void CCompositeScopeWindow::LoadSettings(CString const& key) {
    if (CnScope* scope = Scope())
        scope->EinstellungenLaden(CSeaBase::PreferenceSea(), key);
}

void CCompositeScopeWindow::SaveSettings(CString const& key) {
    if (CnScope* scope = Scope())
        scope->EinstellungenSpeichern(CSeaBase::PreferenceSea(), key);
}

void CCompositeScopeWindow::LoadPosition() {
    if (IsOpen())
        m_frame->FensterpositionLaden();
}

void CCompositeScopeWindow::SavePosition() {
    if (IsOpen())
        m_frame->FensterpositionSpeichern();
}

void CCompositeScopeWindow::SetPrintTexts(CString const& first, CString const& second, CString const& third) {
    if (IsOpen() && m_view != nullptr)
        m_view->DruckTexteSetzen(first, second, third);
}

void CCompositeScopeWindow::SetOwnerMenu(CString const& text, std::function<void()> chosen) {
    if (CnScope* scope = Scope()) {
        scope->BesitzerMenuepunktSetzen(std::move(chosen), text);
        scope->BesitzerAbsXAchseMoeglich(false);
    }
}

void CCompositeScopeWindow::PrepareTracks(uint32_t background) {
    if (!IsOpen() || m_view == nullptr)
        return;
    m_view->VorbereitenFuerTracks();
    if (CnScope* scope = Scope())
        scope->HintergrundfarbeSetzen(background);
    CDialog3d::PumpPaintMessages(true);
}

// Gives the scope's curve number, or -1 without a scope. Callers may keep the -1, since the other
// curve methods treat a negative number as no curve.
int CCompositeScopeWindow::RegisterCurve(CVisDataItem& item, unsigned colour, unsigned pane) {
    CnScope* scope = Scope();
    return scope != nullptr ? scope->NeueKurveAnmelden(&item, true, colour, pane, -1) : -1;
}

void CCompositeScopeWindow::HideCurve(int curve, bool hide) {
    if (CnScope* scope = Scope(); scope != nullptr && curve >= 0)
        scope->KurveAusblenden(static_cast<unsigned>(curve), hide);
}

void CCompositeScopeWindow::RedrawCurves() {
    if (CnScope* scope = Scope())
        scope->KurvenNeuMalen();
}

void CCompositeScopeWindow::NewData(int curve, CVisDataItem& item, bool compare) {
    if (CnScope* scope = Scope(); scope != nullptr && curve >= 0)
        scope->NeueDaten(curve, &item, compare);
}

void CCompositeScopeWindow::UnregisterCurve(int curve) {
    if (CnScope* scope = Scope(); scope != nullptr && curve >= 0)
        scope->KurveAbmelden(curve);
}

void CCompositeScopeWindow::UnregisterAll() {
    if (CnScope* scope = Scope())
        scope->AlleKurvenAbmelden();
}

// Negative answers become 0 before the cast, because a -1 would otherwise turn into 4294967295.
// Without a scope or with a negative curve the answer is 0 too.
unsigned CCompositeScopeWindow::CurvePane(int curve) const {
    CnScope* scope = Scope();
    int const pane = scope != nullptr && curve >= 0 ? scope->KurvenPane(static_cast<unsigned>(curve)) : 0;
    return pane > 0 ? static_cast<unsigned>(pane) : 0u;
}

// Falls back to 3 where CurvePane falls back to 0, so 0 stays a real colour: an answer of 0 is
// returned as 0, an answer of -1 as 3.
unsigned CCompositeScopeWindow::CurveColour(int curve) const {
    CnScope* scope = Scope();
    int const colour = scope != nullptr && curve >= 0 ? scope->KurvenFarbe(static_cast<unsigned>(curve)) : 3;
    return colour >= 0 ? static_cast<unsigned>(colour) : 3u;
}

// The callback is moved into a local, so it survives its own call whatever happens to m_closing
// meanwhile. The base call and the clearing of the pointers come after it, because the owner
// reaches the scope through m_frame and m_view inside the callback, for instance with CurvePane or
// SaveSettings.
void CCompositeScopeWindow::BeiFrameAbleben() {
    // The scope still holds its curves while the owner reads them back.
    std::function<void(bool)> closing = std::move(m_closing);
    if (closing)
        closing(CFensterManager::NowExit());
    CStandaloneFrameUser::BeiFrameAbleben();
    m_frame = nullptr;
    m_view = nullptr;
}

// ---- dialog 1005 ----

CCompositeActionTestModuleDlgWindow::CCompositeActionTestModuleDlgWindow(CCompositeActionTestModuleDlg& state)
    : CheckedDialogWindow(OstrelUiDLL, kTemplateId, state.DialogTitle()), m_state(state) {}

// The map names CProcModuleDialogWindow as its base because CheckedDialogWindow in between
// declares no message map of its own.
BEGIN_MESSAGE_MAP(CCompositeActionTestModuleDlgWindow, CProcModuleDialogWindow)
ON_WM_SIZE()
END_MESSAGE_MAP()

void CCompositeActionTestModuleDlgWindow::OnSize(UINT type, int cx, int cy) {
    CDialog3d::OnSize(type, cx, cy);
    SizeColumns();
}

// WM_SIZE can arrive before the list is attached, hence the check of the handle.
// LVSCW_AUTOSIZE_USEHEADER fits a column to the wider of heading and cells and stretches the last
// one over the space left, so it is redone after each resize and each refill.
void CCompositeActionTestModuleDlgWindow::SizeColumns() {
    if (m_list.GetSafeHwnd() == nullptr)
        return;
    for (int c = 0; c < CCompositeActionTestModuleDlg::kColumns; ++c)
        m_list.SetColumnWidth(c, LVSCW_AUTOSIZE_USEHEADER);
}

// The base call comes first because its data exchange attaches m_list. Columns must exist before
// Refresh fills the rows, and the layout is completed only after the children have been given
// their edges.
BOOL CCompositeActionTestModuleDlgWindow::OnInitDialog() {
    CDialog3d::OnInitDialog();
    m_list.SetExtendedStyle(m_list.GetExtendedStyle() | LVS_EX_FULLROWSELECT);
    auto const titles = CCompositeActionTestModuleDlg::ColumnTitles();
    for (int c = 0; c < CCompositeActionTestModuleDlg::kColumns; ++c)
        m_list.InsertColumn(c, titles[static_cast<size_t>(c)], LVCFMT_LEFT, 48);
    m_list.m_StateCallback = [this](int row, int column) { CellChanged(row, column); };
    Refresh();
    for (int id : {IdRevolutionsLabel, IdRevolutions, IdModeLabel, IdMode})
        D3dLayoutChild(id, CEdges::TOP_LEFT());
    D3dLayoutChild(IdGroup, CEdges::TOP_LEFT_RIGHT());
    D3dLayoutChild(IdReverse, CEdges::TOP_RIGHT());
    D3dLayoutChild(IdStopStreaming, CEdges::TOP_RIGHT());
    for (int id : {IDCANCEL, static_cast<int>(IdApply), IDOK})
        D3dLayoutChild(id, CEdges::BOTTOM_RIGHT());
    D3dLayoutChild(IdList, CEdges::TOP_LEFT_BOTTOM_RIGHT());
    D3dLayoutComplete(CDialogResizer::RESIZE_BOTH);
    return TRUE;
}

// The revolutions are exchanged on saving only; Refresh writes the field from the state, so the
// initial 0 of m_revolutions is never shown. An empty or unreadable number makes DDX_Text fail,
// UpdateData returns FALSE, and the state keeps its values.
void CCompositeActionTestModuleDlgWindow::DoDataExchange(CDataExchange* pDX) {
    CDialog3d::DoDataExchange(pDX);
    DDX_Control(pDX, IdList, m_list);
    if (pDX->m_bSaveAndValidate)
        DDX_Text(pDX, IdRevolutions, m_revolutions);
}

void CCompositeActionTestModuleDlgWindow::Refresh() {
    CString revolutions;
    revolutions.Format(L"%d", m_state.revolutions);
    SetDlgItemText(IdRevolutions, revolutions);
    CheckDlgButton(IdReverse, m_state.sensorReverse ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(IdStopStreaming, m_state.stopStreaming ? BST_CHECKED : BST_UNCHECKED);
    SetDlgItemText(IdMode, m_state.modeName);
    FillRows();
}

void CCompositeActionTestModuleDlgWindow::FillRows() {
    m_list.DeleteAllItems();
    int row = 0;
    for (CCompositeActionTestModuleDlg::Row const& entry : m_state.rows) {
        m_list.InsertItem(row, entry.texts[0]);
        for (int column = 1; column < CCompositeActionTestModuleDlg::kColumns; ++column)
            m_list.SetItemText(row, column, entry.texts[column]);
        m_list.SetHyperlink(row, CCompositeActionTestModuleDlg::kAdjustColumn, true, true);
        m_list.SetEdit(row, CCompositeActionTestModuleDlg::kCorrectionColumn, true);
        ++row;
    }
    SizeColumns();
}

// Passes a link click or a finished edit to the state without waiting for Apply, then shows what
// the state made of it. Other columns are ignored.
void CCompositeActionTestModuleDlgWindow::CellChanged(int row, int column) {
    if (column == CCompositeActionTestModuleDlg::kAdjustColumn)
        m_state.OnLinkClicked(row, column);
    else if (column == CCompositeActionTestModuleDlg::kCorrectionColumn)
        m_state.OnEditEnded(row, column, m_list.GetItemText(row, column));
    else
        return;
    // Checked against the rows as they stand after the handler. Column 1 and the correction are
    // read back, since the state may hold something other than the typed text.
    if (row >= 0 && static_cast<size_t>(row) < m_state.rows.size())
        for (int c : {1, CCompositeActionTestModuleDlg::kCorrectionColumn})
            m_list.SetItemText(row, c, m_state.rows[static_cast<size_t>(row)].texts[c]);
}

void CCompositeActionTestModuleDlgWindow::TakeControls() {
    m_state.revolutions = m_revolutions;
    m_state.sensorReverse = IsDlgButtonChecked(IdReverse) == BST_CHECKED;
    m_state.stopStreaming = IsDlgButtonChecked(IdStopStreaming) == BST_CHECKED;
}

// ---- dialog 1006 ----

CCompositeActionTestScopeDlgWindow::CCompositeActionTestScopeDlgWindow(CCompositeActionTestScopeDlg& state)
    : CProcModuleDialogWindow(OstrelUiDLL, kTemplateId, state.DialogTitle()), m_state(state) {}

BOOL CCompositeActionTestScopeDlgWindow::OnInitDialog() {
    CDialog3d::OnInitDialog();
    Refresh();
    return TRUE;
}

void CCompositeActionTestScopeDlgWindow::Refresh() {
    for (int i = 0; i < CCompositeActionTestScopeDlg::kItems; ++i)
        CheckDlgButton(kBoxes[i], m_state.show[static_cast<size_t>(i)] ? BST_CHECKED : BST_UNCHECKED);
}

// kItems must not exceed the 6 entries of kBoxes, as this loop and the one in Refresh index the
// ids with it.
void CCompositeActionTestScopeDlgWindow::ReadControls() {
    for (int i = 0; i < CCompositeActionTestScopeDlg::kItems; ++i)
        m_state.show[static_cast<size_t>(i)] = IsDlgButtonChecked(kBoxes[i]) == BST_CHECKED;
}
