/*
 * Shows the points of a polygon in a list and asks whether to take them, along with a shift. The
 * dialog is built from a template in memory, which the modal and the modeless way of opening
 * share. The caller sets the name and the polygon first, OnInitDialog fills the controls from
 * them, and m_shift is read back after OK.
 */
#include "limit-editor/ui/PastePolygonDlg.h"

#include "limit-editor/KestrimDoc.h"

#include "platform/core/LibraryStrings.h"
#include "platform/core/Resources.h"
#include "platform/ui/Controls.h"
#include "platform/ui/ListBox.h"

namespace {

const wchar_t* PasteText(UINT id) { return MAKEINTRESOURCEW(id); }

constexpr DWORD kPasteChild = WS_VISIBLE;
// Dialog units between the tab stops of the point list.
constexpr int kTabStop = 40;

const DialogTemplate kPasteTemplate{
    WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_CENTER,
    0,
    0,
    0,
    220,
    200,
    PasteText(875),
    L"MS Shell Dlg",
    8,
    {
        {WC_STATIC, 0xFFFF, PasteText(876), SS_LEFT | kPasteChild, 7, 7, 206, 10},
        {WC_LISTBOX, CPastePolygonFrageDlg::IdPoints, L"",
         LBS_USETABSTOPS | LBS_NOINTEGRALHEIGHT | WS_VSCROLL | WS_BORDER | WS_TABSTOP | kPasteChild, 7, 20, 206, 96},
        {WC_EDIT, CPastePolygonFrageDlg::IdQuestion, L"", ES_READONLY | ES_CENTER | ES_MULTILINE | kPasteChild, 7, 122,
         206, 20},
        {WC_STATIC, CPastePolygonFrageDlg::IdShiftLabel, PasteText(877), SS_LEFT | kPasteChild, 7, 150, 140, 10},
        {WC_EDIT, CPastePolygonFrageDlg::IdShift, L"", ES_RIGHT | ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP | kPasteChild,
         153, 148, 60, 12},
        {WC_BUTTON, IDOK, MAKEINTRESOURCEW(52000), BS_DEFPUSHBUTTON | WS_TABSTOP | kPasteChild, 99, 178, 54, 14},
        {WC_BUTTON, IDCANCEL, PasteText(874), BS_PUSHBUTTON | WS_TABSTOP | kPasteChild, 159, 178, 54, 14},
    }};

}  // namespace

INT_PTR CPastePolygonFrageDlg::DoModal() {
    InitModalIndirect(&kPasteTemplate, m_pParentWnd);
    return CDialogEx::DoModal();
}

BOOL CPastePolygonFrageDlg::CreateModeless(CWnd* parent) { return CreateIndirect(kPasteTemplate, parent); }

BOOL CPastePolygonFrageDlg::OnInitDialog() {
    CDialogEx::OnInitDialog();
    SetDlgItemText(IdQuestion, platform::FormatLibraryString(622, {m_polygonName.GetString()}));
    auto* list = static_cast<CListBox*>(GetDlgItem(IdPoints));
    list->SetTabStops(kTabStop);
    if (m_polygon && m_polygon->NPoints() > 0) {
        CString line;
        for (unsigned i = 0; i < m_polygon->NPoints(); ++i) {
            // The leading tab moves the first number to the first stop: a point 1.5 with value 2
            // stands at 40 and 80 dialog units.
            line.Format(L"\t%g\t%g", static_cast<double>(m_polygon->Point(i)),
                        static_cast<double>(m_polygon->Value(i)));
            list->AddString(line);
        }
    } else {
        // With no polygon or an empty one, a text takes the place of the points and the OK button
        // is disabled, leaving nothing to accept.
        list->AddString(platform::LoadLibraryString(614));
        GetDlgItem(IDOK)->EnableWindow(FALSE);
    }
    // Writes m_shift into its edit field through DoDataExchange, so a value set beforehand appears
    // as the default.
    UpdateData(FALSE);
    return TRUE;
}

void CPastePolygonFrageDlg::DoDataExchange(CDataExchange* pDX) {
    CDialogEx::DoDataExchange(pDX);
    DDX_Text(pDX, IdShift, m_shift);
}

void InstallPastePolygonDialog() {
    CKestrimDoc::InstallPastePolygonQuestion([](const CString& name, const CVisDataPolygon& points, float& offset) {
        CPastePolygonFrageDlg dialog;
        dialog.m_polygonName = name;
        // Only the address is kept, which is enough because DoModal returns before the caller's
        // polygon can go. The offset is written on OK alone; after any other answer it keeps its
        // value.
        dialog.m_polygon = &points;
        if (dialog.DoModal() != IDOK)
            return false;
        offset = dialog.m_shift;
        return true;
    });
}
