/*
 * Shows the wizard's candidates in a list with check boxes and passes options and choices back to
 * it. The wizard holds the options, rows and results; the dialog's members only carry values to
 * and from the controls. Saving the controls through DoDataExchange updates the wizard, and
 * FillList then has it build the rows again. OnOK hands over the check marks before Confirm, and
 * the dialog closes only if that succeeds.
 */
#include "limit-editor/ui/IndividPolyWizardDlg.h"

#include "limit-editor/KestrimDoc.h"
#include "limit-editor/ui/ViewList.h"

#include "result-views/FortschrittAnzeiger.h"

#include "platform/core/LibraryStrings.h"
#include "platform/core/Resources.h"
#include "platform/ui/Button.h"
#include "platform/ui/Controls.h"
#include "platform/ui/FlatScrollBar.h"

#include <initializer_list>
#include <memory>

namespace {

const wchar_t* WizardDlgText(UINT id) { return MAKEINTRESOURCEW(id); }

constexpr DWORD kWizardChild = WS_VISIBLE;
// Index into the dialog's image list for rows that have a reference; the other rows use image 0.
constexpr int kImageWithReference = 7;

using D = CCreateIndividPolyDialog;

// ES_NUMBER lets only digits be typed as the limit. Its range is left to the wizard, whose value
// FillList writes back.
const DialogTemplate kWizardTemplate{
    WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | DS_CENTER,
    0,
    0,
    0,
    300,
    290,
    WizardDlgText(890),
    L"MS Shell Dlg",
    8,
    {
        {WC_EDIT, D::IdHeader, L"", ES_READONLY | ES_MULTILINE | kWizardChild, 7, 7, 286, 18},
        {WC_LISTVIEW, D::IdList, L"", LVS_REPORT | LVS_NOSORTHEADER | WS_BORDER | WS_TABSTOP | kWizardChild, 7, 28, 286,
         100},
        {WC_EDIT, D::IdStatus, L"", ES_READONLY | kWizardChild, 7, 131, 286, 12},
        {WC_STATIC, D::IdContentLabel, WizardDlgText(891), SS_LEFT | kWizardChild, 7, 146, 286, 18},
        {WC_STATIC, D::IdLimitLabel, WizardDlgText(892), SS_LEFT | kWizardChild, 7, 164, 150, 18},
        {WC_EDIT, D::IdLimit, L"", ES_NUMBER | ES_RIGHT | WS_BORDER | WS_TABSTOP | kWizardChild, 160, 166, 34, 12},
        {WC_STATIC, D::IdLimitUnit, WizardDlgText(893), SS_LEFT | kWizardChild, 198, 164, 38, 18},
        {WC_BUTTON, D::IdUpdate, WizardDlgText(894), BS_PUSHBUTTON | WS_TABSTOP | kWizardChild, 239, 165, 54, 14},
        {WC_STATIC, D::IdBasedOnLabel, WizardDlgText(895), SS_LEFT | kWizardChild, 7, 184, 286, 26},
        {WC_BUTTON, D::IdReferences, WizardDlgText(896), BS_AUTOCHECKBOX | BS_MULTILINE | WS_TABSTOP | kWizardChild, 7,
         212, 226, 18},
        {WC_BUTTON, D::IdSettings, WizardDlgText(897), BS_PUSHBUTTON | WS_TABSTOP | kWizardChild, 239, 214, 54, 14},
        {WC_BUTTON, D::IdOnlyWithReferences, WizardDlgText(898),
         BS_AUTOCHECKBOX | BS_MULTILINE | WS_TABSTOP | kWizardChild, 7, 232, 196, 18},
        {WC_BUTTON, D::IdShowOnlyThese, WizardDlgText(899), BS_AUTOCHECKBOX | WS_TABSTOP | kWizardChild, 209, 235, 84,
         12},
        {WC_BUTTON, IDCANCEL, WizardDlgText(874), BS_PUSHBUTTON | WS_TABSTOP | kWizardChild, 7, 269, 54, 14},
        {WC_BUTTON, IDOK, MAKEINTRESOURCEW(52000), BS_DEFPUSHBUTTON | WS_TABSTOP | kWizardChild, 239, 269, 54, 14},
    }};

// The engine's progress through a progress window of its own thread, made when shown.
class WindowProgress : public CIndividPolyWizard::Progress {
public:
    WindowProgress(void (*observer)(CFortschrittAnzeiger2&, void*), void* context)
        : m_observer(observer), m_context(context) {}
    void Start(unsigned captionId, int range, bool show) override {
        // The former window is destroyed before a new one is made, so there is at most one. If
        // show is false there is none, and then Step does nothing and Cancelled answers false.
        m_window.reset();
        if (!show)
            return;
        m_window = std::make_unique<CFortschrittAnzeiger2>();
        m_window->BereichIst(range);
        m_window->Beschriftung(platform::LoadLibraryString(captionId));
        m_window->AufDenSchirm();
        // The observer gets the window after it has been shown. The reference holds only until the
        // next Start or the end of this object.
        if (m_observer)
            m_observer(*m_window, m_context);
    }
    void Step() override {
        if (m_window)
            (*m_window)++;
    }
    bool Cancelled() const override { return m_window && m_window->AbbruchGewuenscht(); }

private:
    std::unique_ptr<CFortschrittAnzeiger2> m_window;
    void (*m_observer)(CFortschrittAnzeiger2&, void*);
    void* m_context;
};

}  // namespace

// The update button and the show-only box share a handler, since both need the options saved and
// the list filled again.
BEGIN_MESSAGE_MAP(CCreateIndividPolyDialog, CDialog3d)
ON_BN_CLICKED(IdReferences, OnReferences)
ON_BN_CLICKED(IdOnlyWithReferences, OnOnlyWithReferences)
ON_BN_CLICKED(IdShowOnlyThese, OnShowOnlyThese)
ON_BN_CLICKED(IdUpdate, OnShowOnlyThese)
ON_BN_CLICKED(IdSettings, OnSettings)
END_MESSAGE_MAP()

CCreateIndividPolyDialog::CCreateIndividPolyDialog(CIndividPolyWizard& wizard, CWnd* parent)
    : CDialog3d(CDialog3d::NO_DLL, IDD, parent), m_wizard(wizard) {}

CCreateIndividPolyDialog::~CCreateIndividPolyDialog() = default;

INT_PTR CCreateIndividPolyDialog::DoModal() {
    // The template has to be set before the base class runs the dialog.
    InitModalIndirect(&kWizardTemplate, m_pParentWnd);
    return CDialog3d::DoModal();
}

BOOL CCreateIndividPolyDialog::CreateModeless(CWnd* parent) { return CreateIndirect(kWizardTemplate, parent); }

BOOL CCreateIndividPolyDialog::OnInitDialog() {
    CDialog3d::OnInitDialog();
    // The list takes up the extra height, and the controls below it move with the bottom edge.
    D3dLayoutChild(IdHeader, CEdges::TOP_LEFT_RIGHT());
    D3dLayoutChild(IdList, CEdges::TOP_LEFT_BOTTOM_RIGHT());
    for (UINT id : {IdStatus, IdContentLabel, IdBasedOnLabel, IdReferences, IdOnlyWithReferences})
        D3dLayoutChild(id, CEdges::BOTTOM_LEFT_RIGHT());
    // The list type is spelled out because IDCANCEL is a plain int constant and the other ids are
    // enumerators; a mixed list has no type the compiler could deduce.
    for (UINT id : std::initializer_list<UINT>{IdLimitLabel, IdLimit, IdLimitUnit, IDCANCEL})
        D3dLayoutChild(id, CEdges::BOTTOM_LEFT());
    for (UINT id : std::initializer_list<UINT>{IdUpdate, IdSettings, IdShowOnlyThese, IDOK})
        D3dLayoutChild(id, CEdges::BOTTOM_RIGHT());
    D3dLayoutComplete(CDialogResizer::RESIZE_BOTH);
    // The wizard's options are read before UpdateData(FALSE), which then shows them in the
    // controls.
    m_limit = m_wizard.ListLimit();
    m_useReferences = m_wizard.UseReferences() ? 1 : 0;
    m_onlyWithReferences = m_wizard.OnlyWithReferences() ? 1 : 0;
    m_showOnlyThese = m_wizard.ShowOnlyThese() ? 1 : 0;
    m_list.SubclassDlgItem(IdList, this);
    // Adding to the present style keeps what is already set. The check boxes are needed by
    // SetCheck and GetCheck.
    m_list.SetExtendedStyle(m_list.GetExtendedStyle() | LVS_EX_CHECKBOXES | LVS_EX_ONECLICKACTIVATE | LVS_EX_FLATSB);
    m_list.InsertColumn(0, L"QIdx8", LVCFMT_LEFT, 400);
    // If the images cannot be loaded, the list simply goes without them.
    if (LoadPaneImages(m_images, ImagesBitmap, RGB(255, 0, 0)))
        m_list.SetImageList(&m_images, LVSIL_SMALL);
    UpdateData(FALSE);
    FillList();
    GetDlgItem(IdSettings)->EnableWindow(m_useReferences != 0);
    // In remove mode the reference options are hidden but still exist, so the data exchange goes
    // on reading them and returns the wizard's own values.
    const int show = m_wizard.RemoveMode() ? SW_HIDE : SW_SHOW;
    for (UINT id : {IdBasedOnLabel, IdReferences, IdOnlyWithReferences, IdShowOnlyThese, IdSettings})
        GetDlgItem(id)->ShowWindow(show);
    return TRUE;
}

void CCreateIndividPolyDialog::DoDataExchange(CDataExchange* pDX) {
    CDialog3d::DoDataExchange(pDX);
    DDX_Text(pDX, IdLimit, m_limit);
    DDX_Check(pDX, IdReferences, m_useReferences);
    DDX_Check(pDX, IdOnlyWithReferences, m_onlyWithReferences);
    DDX_Check(pDX, IdShowOnlyThese, m_showOnlyThese);
    // Runs only when saving, so showing values never changes the wizard. Any UpdateData(TRUE) that
    // succeeds leaves it with all four options up to date.
    if (pDX->m_bSaveAndValidate) {
        m_wizard.SetListLimit(m_limit);
        m_wizard.SetUseReferences(m_useReferences != 0);
        m_wizard.SetOnlyWithReferences(m_onlyWithReferences != 0);
        m_wizard.SetShowOnlyThese(m_showOnlyThese != 0);
    }
}

void CCreateIndividPolyDialog::ShowHeader(size_t count) { SetDlgItemText(IdHeader, m_wizard.HeaderText(count)); }

void CCreateIndividPolyDialog::FillList() {
    m_list.DeleteAllItems();
    // Lives until the end of this method, so a progress window opened by the wizard also covers
    // the insertion of the rows.
    WindowProgress progress(m_progressObserver, m_progressContext);
    // Hidden while it is filled, so that it does not repaint for each row.
    m_list.ShowWindow(SW_HIDE);
    m_wizard.FillList(&progress);
    // The limit the wizard took (at least 10).
    m_limit = m_wizard.ListLimit();
    // Written back so that the field shows the limit in force if the wizard changed the typed one.
    SetDlgItemInt(IdLimit, static_cast<UINT>(m_limit), FALSE);
    int index = 0;
    for (const CIndividPolyWizard::Row& row : m_wizard.Rows()) {
        const int item = m_list.InsertItem(index, row.text, row.hasReference ? kImageWithReference : 0);
        // The item remembers its index in the wizard's rows, which is how TakeChecks finds its way
        // back. It holds only until the rows are built again.
        m_list.SetItemData(item, static_cast<DWORD_PTR>(index));
        m_list.SetCheck(item, row.checked ? TRUE : FALSE);
        ++index;
    }
    m_list.ShowWindow(SW_SHOW);
    SetDlgItemText(IdStatus, m_wizard.StatusText());
    // The header counts all candidates, which need not equal the number of rows listed.
    ShowHeader(m_wizard.Candidates().size());
}

void CCreateIndividPolyDialog::TakeChecks() {
    // The marks live in the list control until this copies them into the wizard's rows, so it must
    // run before those rows are rebuilt or used.
    auto& rows = m_wizard.Rows();
    for (int item = 0; item < m_list.GetItemCount(); ++item) {
        const auto index = static_cast<size_t>(m_list.GetItemData(item));
        if (index < rows.size())
            rows[index].checked = m_list.GetCheck(item) != FALSE;
    }
}

void CCreateIndividPolyDialog::OnReferences() {
    UpdateData(TRUE);
    // The settings button follows the references box, as in OnInitDialog. The list is not filled
    // again here.
    GetDlgItem(IdSettings)->EnableWindow(m_useReferences != 0);
}

void CCreateIndividPolyDialog::OnOnlyWithReferences() {
    UpdateData(TRUE);
    // The marks are taken first, because CollectChosen needs the current ones and FillList deletes
    // the items that hold them.
    TakeChecks();
    m_wizard.CollectChosen();
    // This count is visible only while the list is being refilled; FillList ends by showing the
    // number of candidates.
    ShowHeader(m_wizard.Chosen().size());
    FillList();
}

void CCreateIndividPolyDialog::OnShowOnlyThese() {
    UpdateData(TRUE);
    FillList();
}

void CCreateIndividPolyDialog::OnSettings() {
    // The generator's settings are edited in the polygon wizard, run modally by the frame.
    m_wizard.Document().EditGeneratorSettings();
}

void CCreateIndividPolyDialog::OnOK() {
    // Input that cannot be read, such as an empty limit, keeps the dialog open before the wizard
    // is asked to confirm.
    if (!UpdateData(TRUE))
        return;
    TakeChecks();
    WindowProgress progress(m_progressObserver, m_progressContext);
    // If Confirm returns false the dialog stays open with its rows and marks, so the user can
    // change them and try again.
    if (!m_wizard.Confirm(&progress))
        return;
    ShowHeader(m_wizard.Chosen().size());
    CDialog3d::OnOK();
}

void InstallIndividPolyWizardDialog() {
    CIndividPolyWizard::InstallDialog([](CIndividPolyWizard& wizard) {
        CCreateIndividPolyDialog dialog(wizard, AfxGetMainWnd());
        // Any result other than IDOK, including a dialog that could not be opened, reaches the
        // wizard as false.
        return dialog.DoModal() == IDOK;
    });
}
