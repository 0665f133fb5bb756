/*
 * Lays out and registers the template of a resizable dialog with three rows of two edit fields and
 * a button, framed by a group box above Cancel and OK. The template is tied to the dialog's number
 * at start-up, and the constructor passes the same number to the base class. OnInitDialog then
 * anchors the controls, so that a resize stretches the fields while the labels and buttons keep to
 * their sides. The document pointer is stored and handed out, but not read here.
 */
#include "limit-editor/ui/InstrumentsManager.h"

#include "platform/core/Resources.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialog.h"

IMPLEMENT_DYNAMIC(CInstrumentsManager, CDialog3d)

namespace {

using Manager = CInstrumentsManager;

constexpr DWORD kManagerLabel = SS_LEFT | WS_VISIBLE;
constexpr DWORD kManagerEdit = WS_BORDER | WS_TABSTOP | WS_VISIBLE | ES_AUTOHSCROLL;
constexpr DWORD kManagerButton = BS_PUSHBUTTON | WS_TABSTOP | WS_VISIBLE;

// The rows are 18 units apart, with labels at 22, 40 and 58. In each row the fields sit 2 units
// higher and the button 3 units higher, which lines up their different heights. A fourth row needs
// a taller group box and dialog.
const DialogTemplate kInstrumentsManagerTemplate{
    WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME,
    0,
    0,
    0,
    296,
    106,
    MAKEINTRESOURCEW(52001),
    L"MS Shell Dlg",
    8,
    {
        {WC_BUTTON, Manager::IdGroup, MAKEINTRESOURCEW(52002), BS_GROUPBOX | WS_VISIBLE, 7, 7, 282, 70},
        {WC_STATIC, Manager::IdSystemErrorsLabel, MAKEINTRESOURCEW(52003), kManagerLabel, 14, 22, 92, 10},
        {WC_EDIT, Manager::IdSystemErrorsFirst, L"", kManagerEdit, 108, 20, 78, 12},
        {WC_EDIT, Manager::IdSystemErrorsSecond, L"", kManagerEdit, 190, 20, 44, 12},
        {WC_BUTTON, Manager::IdSystemErrorsCreate, MAKEINTRESOURCEW(52004), kManagerButton, 238, 19, 44, 14},
        {WC_STATIC, Manager::IdBenchDataLabel, MAKEINTRESOURCEW(52005), kManagerLabel, 14, 40, 92, 10},
        {WC_EDIT, Manager::IdBenchDataFirst, L"", kManagerEdit, 108, 38, 78, 12},
        {WC_EDIT, Manager::IdBenchDataSecond, L"", kManagerEdit, 190, 38, 44, 12},
        {WC_BUTTON, Manager::IdBenchDataCreate, MAKEINTRESOURCEW(52004), kManagerButton, 238, 37, 44, 14},
        {WC_STATIC, Manager::IdArchivingLabel, MAKEINTRESOURCEW(52006), kManagerLabel, 14, 58, 92, 10},
        {WC_EDIT, Manager::IdArchivingFirst, L"", kManagerEdit, 108, 56, 78, 12},
        {WC_EDIT, Manager::IdArchivingSecond, L"", kManagerEdit, 190, 56, 44, 12},
        {WC_BUTTON, Manager::IdArchivingCreate, MAKEINTRESOURCEW(52004), kManagerButton, 238, 55, 44, 14},
        {WC_BUTTON, IDOK, MAKEINTRESOURCEW(52000), BS_DEFPUSHBUTTON | WS_TABSTOP | WS_VISIBLE, 235, 85, 54, 14},
        {WC_BUTTON, IDCANCEL, MAKEINTRESOURCEW(52007), kManagerButton, 7, 85, 54, 14},
    }};
// A namespace-scope object, so its constructor runs when the module is initialised, before a
// dialog is made.
const platform::ui::DialogTemplateRegistration g_instrumentsManagerTemplate(Manager::IDD, kInstrumentsManagerTemplate);

}  // namespace

CInstrumentsManager::CInstrumentsManager(CKestrimDoc* document) : CDialog3d(NO_DLL, IDD), m_document(document) {}

BOOL CInstrumentsManager::OnInitDialog() {
    CDialog3d::OnInitDialog();
    D3dLayoutChild(IdGroup, CEdges::TOP_LEFT_RIGHT());
    // The column order counts: the loop below anchors by position, so label, first field, second
    // field and button must keep their places. Swapping two entries would give a control the wrong
    // edges.
    const UINT rows[3][4] = {{IdSystemErrorsLabel, IdSystemErrorsFirst, IdSystemErrorsSecond, IdSystemErrorsCreate},
                             {IdBenchDataLabel, IdBenchDataFirst, IdBenchDataSecond, IdBenchDataCreate},
                             {IdArchivingLabel, IdArchivingFirst, IdArchivingSecond, IdArchivingCreate}};
    for (const auto& row : rows) {
        D3dLayoutChild(row[0], CEdges::TOP_LEFT());
        D3dLayoutChild(row[1], CEdges::LEFT_HALF() | CEdges::TOP());
        D3dLayoutChild(row[2], CEdges::RIGHT_HALF() | CEdges::TOP());
        D3dLayoutChild(row[3], CEdges::TOP_RIGHT());
        // What creating a standard instrument would do is not settled: no button pretends to.
        if (CWnd* create = GetDlgItem(row[3]))
            create->EnableWindow(FALSE);
    }
    D3dLayoutChild(IDCANCEL, CEdges::BOTTOM_LEFT());
    D3dLayoutChild(IDOK, CEdges::BOTTOM_RIGHT());
    D3dLayoutComplete(CDialogResizer::RESIZE_BOTH);
    return TRUE;
}
