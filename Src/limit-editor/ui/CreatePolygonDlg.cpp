/*
 * Collects the name and instrument for a new or copied polygon and keeps the dialog open while the
 * polygon rules refuse them. The installed callback copies the request into the public members,
 * runs the dialog and copies the results back after OK. The members must be set before the dialog
 * is shown, because OnInitDialog moves them into the controls. The two texts travel through
 * DoDataExchange, while the combo boxes are filled and read by hand.
 */
#include "limit-editor/ui/CreatePolygonDlg.h"

#include "limit-editor/CreatePolygonRules.h"
#include "limit-editor/IpPolygonContainer.h"
#include "limit-editor/KestrimDoc.h"
#include "limit-editor/KestrimStrings.h"

#include "platform/core/LibraryStrings.h"
#include "platform/core/MessageBox.h"
#include "platform/core/Resources.h"
#include "platform/ui/Controls.h"

namespace {

const wchar_t* CreateText(UINT id) { return MAKEINTRESOURCEW(id); }

constexpr DWORD kCreateChild = WS_VISIBLE;

// Both combo boxes start disabled, and OnInitDialog decides whether the instrument one opens.
// Their heights of 120 and 60 cover the dropped-down list, not just the closed field. The labels
// share the id 0xFFFF because no code here looks them up.
const DialogTemplate kCreateTemplate{
    WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_CENTER,
    0,
    0,
    0,
    230,
    118,
    CreateText(880),
    L"MS Shell Dlg",
    8,
    {
        {WC_STATIC, 0xFFFF, CreateText(881), SS_LEFT | kCreateChild, 7, 9, 80, 10},
        {WC_EDIT, CCreatePolygonDlg::IdName, L"", ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP | kCreateChild, 90, 7, 133,
         12},
        {WC_STATIC, 0xFFFF, CreateText(882), SS_LEFT | kCreateChild, 7, 29, 80, 10},
        {WC_COMBOBOX, CCreatePolygonDlg::IdInstrument, L"",
         CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP | WS_DISABLED | kCreateChild, 90, 27, 133, 120},
        {WC_STATIC, 0xFFFF, CreateText(883), SS_LEFT | kCreateChild, 7, 49, 80, 10},
        {WC_COMBOBOX, CCreatePolygonDlg::IdUsage, L"",
         CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP | WS_DISABLED | kCreateChild, 90, 47, 133, 60},
        {WC_STATIC, 0xFFFF, CreateText(884), SS_LEFT | kCreateChild, 7, 69, 80, 10},
        {WC_EDIT, CCreatePolygonDlg::IdCopyOf, L"", ES_READONLY | ES_AUTOHSCROLL | WS_BORDER | kCreateChild, 90, 67,
         133, 12},
        {WC_BUTTON, IDCANCEL, CreateText(874), BS_PUSHBUTTON | WS_TABSTOP | kCreateChild, 109, 96, 54, 14},
        {WC_BUTTON, IDOK, MAKEINTRESOURCEW(52000), BS_DEFPUSHBUTTON | WS_TABSTOP | kCreateChild, 169, 96, 54, 14},
    }};

}  // namespace

CCreatePolygonDlg::CCreatePolygonDlg(const CIpPolygonContainer& polygons, const CVyrDbIdNameService* names,
                                     CWnd* parent)
    : CDialogEx(IDD, parent), m_polygons(polygons), m_names(names) {
    // This placeholder stands unless the caller names a source; the installed callback replaces it
    // only for a copyOf that is not empty.
    m_copyOf = platform::LoadLibraryString(kestrim::kNoneText);
}

INT_PTR CCreatePolygonDlg::DoModal() {
    InitModalIndirect(&kCreateTemplate, m_pParentWnd);
    return CDialogEx::DoModal();
}

BOOL CCreatePolygonDlg::CreateModeless(CWnd* parent) { return CreateIndirect(kCreateTemplate, parent); }

BOOL CCreatePolygonDlg::OnInitDialog() {
    CDialogEx::OnInitDialog();
    // The combo members have no window until they are attached, so this comes before filling or
    // enabling them.
    m_instrumentCombo.SubclassDlgItem(IdInstrument, this);
    m_usageCombo.SubclassDlgItem(IdUsage, this);
    // Without a name service the list stays empty, and OnOK then passes -1 as the instrument.
    if (m_names != nullptr)
        m_names->FillComboBox(m_instrumentCombo, 1, m_instrument);
    // -1 means no preset, so the user may choose. Any other value, such as 5, locks the box.
    m_instrumentCombo.EnableWindow(m_instrument == -1 ? TRUE : FALSE);
    for (int usage = 0; usage < 3; ++usage) {
        // The usage number is kept as item data, so OnOK does not depend on an item's position.
        const int item = m_usageCombo.AddString(m_polygons.UsageName(usage));
        m_usageCombo.SetItemData(item, static_cast<DWORD_PTR>(usage));
        // An m_usage outside 0 to 2 selects nothing, and OnOK then leaves it as it was.
        if (usage == m_usage)
            m_usageCombo.SetCurSel(item);
    }
    m_usageCombo.EnableWindow(FALSE);
    UpdateData(FALSE);
    return TRUE;
}

void CCreatePolygonDlg::DoDataExchange(CDataExchange* pDX) {
    CDialogEx::DoDataExchange(pDX);
    DDX_Text(pDX, IdName, m_name);
    DDX_Text(pDX, IdCopyOf, m_copyOf);
}

void CCreatePolygonDlg::OnOK() {
    if (!UpdateData(TRUE))
        return;
    const int selected = m_instrumentCombo.GetCurSel();
    const int instrument = selected < 0 ? -1 : static_cast<int>(m_instrumentCombo.GetItemData(selected));
    const int usageItem = m_usageCombo.GetCurSel();
    if (usageItem >= 0)
        m_usage = static_cast<int>(m_usageCombo.GetItemData(usageItem));
    // An empty name is refused before the instrument is looked at.
    const unsigned refusal = create_polygon::Refusal(m_polygons, m_name, instrument);
    // Zero means accepted. Otherwise the dialog stays open so that the entry can be corrected.
    if (refusal != 0) {
        AfxMessageBox(create_polygon::RefusalText(refusal, m_name), MB_OK | MB_ICONINFORMATION);
        return;
    }
    // Stored only after the check, so a refused attempt keeps the preset instrument. m_name and
    // m_usage have already been overwritten by then.
    m_instrument = instrument;
    CDialogEx::OnOK();
}

void InstallCreatePolygonDialog() {
    CKestrimDoc::InstallCreatePolygonDialog([](CKestrimDoc::PolygonRequest& request) {
        // The dialog holds the polygons by reference, so there must be a container. A missing one
        // gives the same result as Cancel.
        if (request.polygons == nullptr)
            return false;
        CCreatePolygonDlg dialog(*request.polygons, request.names, AfxGetMainWnd());
        dialog.m_instrument = request.instrument;
        dialog.m_usage = request.usage;
        dialog.m_name = request.name;
        if (!request.copyOf.IsEmpty())
            dialog.m_copyOf = request.copyOf;
        if (dialog.DoModal() != IDOK)
            return false;
        // The request is written only on this path; after false the caller still has the values it
        // passed in.
        request.instrument = dialog.m_instrument;
        request.name = dialog.m_name;
        request.usage = dialog.m_usage;
        return true;
    });
}
