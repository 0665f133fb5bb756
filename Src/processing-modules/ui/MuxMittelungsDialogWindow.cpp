/*
 * Builds and runs the window that edits the averaging settings held in m_state. Values pass in
 * both directions through DoDataExchange: Refresh pushes the state out to the controls, and
 * ReadControls pulls the controls back in. The state also decides which optional fields are
 * visible and which source lines are listed, so the window takes both from it again at opening and
 * at each Refresh. The template must be registered under kTemplateId, the id that the constructor
 * hands to its base.
 */
#include "processing-modules/ui/MuxMittelungsDialogWindow.h"
#include "processing-modules/ui/DialogWindowSupport.h"
#include "processing-modules/ui/TessilUiLibrary.h"

#include "platform/core/Resources.h"
#include "platform/ui/Dialog.h"

namespace {

enum : UINT {
    IdMittelungsParameterGroup = 2124,
    IdMittelungsTimeConstantLabel = 2062,
    IdMittelungsSuppressLabel = 2063,
    IdMittelungsIgnoreLabel = 2064,
    IdMittelungsSourcesGroup = 2125
};

constexpr DWORD kMittelungsEdit = ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP | WS_VISIBLE;

// Label and field share a row, the field starting two units higher, for example label y 20 and
// edit y 18, and rows follow 16 units apart. Labels end at 12 + 150 = 162, eight units before the
// edits at 170.
const DialogTemplate kMittelungsDialogTemplate{
    WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME,
    0,
    0,
    0,
    230,
    232,
    MAKEINTRESOURCEW(56079),
    nullptr,
    0,
    {
        {WC_BUTTON, IdMittelungsParameterGroup, MAKEINTRESOURCEW(56080), BS_GROUPBOX | WS_VISIBLE, 5, 5, 220, 100},
        {WC_STATIC, IdMittelungsTimeConstantLabel, MAKEINTRESOURCEW(56081), WS_VISIBLE, 12, 20, 150, 10},
        {WC_EDIT, CMuxMittelungsDialogWindow::IdTimeConstant, L"", kMittelungsEdit, 170, 18, 48, 12},
        {WC_STATIC, IdMittelungsSuppressLabel, MAKEINTRESOURCEW(56082), WS_VISIBLE, 12, 36, 150, 10},
        {WC_EDIT, CMuxMittelungsDialogWindow::IdSuppress, L"", kMittelungsEdit, 170, 34, 48, 12},
        {WC_STATIC, IdMittelungsIgnoreLabel, MAKEINTRESOURCEW(56083), WS_VISIBLE, 12, 52, 150, 10},
        {WC_EDIT, CMuxMittelungsDialogWindow::IdIgnore, L"", kMittelungsEdit, 170, 50, 48, 12},
        {WC_BUTTON, CMuxMittelungsDialogWindow::IdSyncOnly, MAKEINTRESOURCEW(56084),
         BS_AUTOCHECKBOX | WS_TABSTOP | WS_VISIBLE, 12, 68, 206, 10},
        {WC_STATIC, CMuxMittelungsDialogWindow::IdDiffSuppressLabel, MAKEINTRESOURCEW(56085), WS_VISIBLE, 12, 86, 150,
         10},
        {WC_EDIT, CMuxMittelungsDialogWindow::IdDiffSuppress, L"", kMittelungsEdit, 170, 84, 48, 12},
        {WC_BUTTON, IdMittelungsSourcesGroup, MAKEINTRESOURCEW(56086), BS_GROUPBOX | WS_VISIBLE, 5, 110, 220, 96},
        {WC_LISTBOX, CMuxMittelungsDialogWindow::IdSources, L"",
         WS_BORDER | WS_VSCROLL | WS_HSCROLL | WS_TABSTOP | WS_VISIBLE, 12, 122, 206, 78},
        {WC_BUTTON, IDCANCEL, MAKEINTRESOURCEW(56004), WS_TABSTOP | WS_VISIBLE, 5, 213, 55, 14},
        {WC_BUTTON, CMuxMittelungsDialogWindow::IdApply, MAKEINTRESOURCEW(56005), WS_TABSTOP | WS_VISIBLE, 88, 213, 55,
         14},
        {WC_BUTTON, IDOK, MAKEINTRESOURCEW(56006), BS_DEFPUSHBUTTON | WS_TABSTOP | WS_VISIBLE, 170, 213, 55, 14},
    }};
// Must stay below the template: objects at namespace scope are constructed in the order they
// appear in the source file.
const platform::ui::DialogTemplateRegistration g_mittelungsDialogTemplate(CMuxMittelungsDialogWindow::kTemplateId,
                                                                          kMittelungsDialogTemplate);

}  // namespace

CMuxMittelungsDialogWindow::CMuxMittelungsDialogWindow(CMuxMittelungsDialog& state)
    : StateDialogWindow(kTemplateId, state) {}

// Layout entries are made for the optional fields even when ShowByModule has hidden them, so they
// are in place if a later Refresh shows them.
BOOL CMuxMittelungsDialogWindow::OnInitDialog() {
    CDialog3d::OnInitDialog();
    DurchsichtigkeitBeiInaktiv(220);
    ShowByModule();
    FillSources();
    D3dLayoutChild(IdMittelungsParameterGroup, CEdges::TOP_LEFT_RIGHT());
    D3dLayoutChild(IdSyncOnly, CEdges::TOP_LEFT_RIGHT());
    // The ids come from two different enums, and a braced list in a range loop needs one common
    // type, hence the casts to int.
    for (int id : {static_cast<int>(IdMittelungsTimeConstantLabel), static_cast<int>(IdMittelungsSuppressLabel),
                   static_cast<int>(IdMittelungsIgnoreLabel), static_cast<int>(IdDiffSuppressLabel)})
        D3dLayoutChild(id, CEdges::TOP_LEFT());
    for (int id : {static_cast<int>(IdTimeConstant), static_cast<int>(IdSuppress), static_cast<int>(IdIgnore),
                   static_cast<int>(IdDiffSuppress)})
        D3dLayoutChild(id, CEdges::TOP_RIGHT());
    D3dLayoutChild(IdMittelungsSourcesGroup, CEdges::TOP_LEFT_BOTTOM_RIGHT());
    D3dLayoutChild(IdSources, CEdges::TOP_LEFT_BOTTOM_RIGHT());
    // Comes last because it also completes the layout. Passing true puts Cancel left and OK right,
    // as in the template (x 5 and x 170).
    CompleteLayoutWithButtonsBelow(true);
    return TRUE;
}

// m_syncOnly stands between the bool in the state and DDX_Check, which works on an int. It is
// filled before the exchange when loading and copied back after it when saving.
void CMuxMittelungsDialogWindow::DoDataExchange(CDataExchange* pDX) {
    CDialog3d::DoDataExchange(pDX);
    if (!pDX->m_bSaveAndValidate)
        m_syncOnly = m_state.values.sync_only ? 1 : 0;
    DDX_Text(pDX, IdTimeConstant, m_state.values.time_constant);
    DDX_Text(pDX, IdSuppress, m_state.values.suppress);
    DDX_Text(pDX, IdIgnore, m_state.values.ignore);
    DDX_Check(pDX, IdSyncOnly, m_syncOnly);
    DDX_Text(pDX, IdDiffSuppress, m_state.values.diff_suppress);
    // Only the value 1, a ticked box, counts as true.
    if (pDX->m_bSaveAndValidate)
        m_state.values.sync_only = m_syncOnly == 1;
}

// Overwrites whatever was typed but not yet applied, since the state is written over the controls.
void CMuxMittelungsDialogWindow::Refresh() {
    UpdateData(FALSE);
    ShowByModule();
    FillSources();
}

// Hiding moves nothing, so a hidden row leaves its gap. Hidden fields still take part in
// DoDataExchange and carry their values back and forth unchanged.
void CMuxMittelungsDialogWindow::ShowByModule() {
    auto show = [this](int id, bool shown) {
        if (CWnd* control = GetDlgItem(id))
            control->ShowWindow(shown ? SW_SHOW : SW_HIDE);
    };
    show(IdSyncOnly, m_state.SyncBoxShown());
    // Asked once, so the label and its field cannot end up with different visibility.
    bool const diff = m_state.DiffFieldsShown();
    show(IdDiffSuppressLabel, diff);
    show(IdDiffSuppress, diff);
}

void CMuxMittelungsDialogWindow::FillSources() { tessilui::FillListBox(*this, IdSources, m_state.SourceLines()); }
