/*
 * Edits the options, selection sets, level order and sort key of a CDiggerWindowModule in a
 * modeless window built from a template in code. ZeigeDialog copies the options into members and
 * OnInitDialog fills the lists; Uebernehmen carries the controls back to the module and refreshes
 * it, for Apply and OK alike. A drag in the order list runs through DragStart, DragMove and
 * DragDrop, with m_dragged >= 0 marking it active, and a successful drop writes the new level
 * order to the module at once, without waiting for Apply. The module is held by reference and must
 * outlive the dialog.
 */
#include "evaluation/ui/DiggerWindowDialog.h"

#include "platform/core/LibraryStrings.h"
#include "evaluation/VerdanLibrary.h"
#include "evaluation/ui/VerdanUiLibrary.h"

#include "evaluation/DiggerWindowModule.h"
#include "evaluation/VerdanStrings.h"
#include "evaluation/ui/DiggerWindow.h"
#include "evaluation/ui/SequencerDlg.h"

#include "Sibrant/Clavis.h"

#include "Fundrel/LibMgr.h"

#include "platform/ui/Button.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/Icons.h"

#include <array>

namespace {

using D = CDiggerWindowDialog;

// Texts of the template, in the library's string table.
enum : UINT {
    TextCaption = 20000,
    TextOk = 20001,
    TextCancel = 20002,
    TextApply = 20009,
    // From here to TextShownAll a text's id is its control's id plus 10000, so radio button 10084
    // takes text 20084. The four after that label controls without an id of their own.
    TextSensorColumn = 20076,
    TextOrderLabel = 20080,
    TextDragHint = 20081,
    TextSelection = 20082,
    TextContents = 20083,
    TextLayoutColumns = 20084,
    TextLayoutRows = 20085,
    TextLayout = 20086,
    TextShown = 20087,
    TextShownNone = 20088,
    TextShownBad = 20089,
    TextShownAll = 20090,
    TextShowValues = 20091,
    TextSensitivity = 20092,
    TextErrorReports = 20093,
    TextSortBy = 20094
};

// Packs the id into the pointer value; the result names a string resource and must not be read as
// text.
wchar_t const* T(UINT id) { return MAKEINTRESOURCEW(id); }

// WS_GROUP is left out because it belongs on the first button of a group alone: DDX_Radio counts
// from that button up to the next control with WS_GROUP. The sensitivity edit box carries the
// style to close the group of shown values.
constexpr DWORD kRadio = BS_AUTORADIOBUTTON | WS_VISIBLE;
constexpr DWORD kLabel = WS_VISIBLE;
constexpr UINT kNoId = static_cast<UINT>(-1);

const DialogTemplate kDiggerTemplate{
    WS_POPUP | WS_CAPTION | WS_SYSMENU,
    0,
    0,
    0,
    330,
    262,
    T(TextCaption),
    nullptr,
    0,
    {
        {WC_BUTTON, 10083, T(TextContents), BS_GROUPBOX | WS_VISIBLE, 7, 7, 316, 152},
        {WC_STATIC, 10080, T(TextOrderLabel), kLabel, 14, 19, 100, 9},
        {WC_LISTVIEW, D::IdOrder, L"",
         LVS_LIST | LVS_SINGLESEL | LVS_SHOWSELALWAYS | WS_BORDER | WS_TABSTOP | WS_VISIBLE, 14, 30, 100, 100},
        {WC_STATIC, 10081, T(TextDragHint), kLabel, 14, 133, 100, 20},
        {WC_STATIC, 10082, T(TextSelection), kLabel, 122, 19, 190, 9},
        {WC_LISTVIEW, D::IdSteps, L"", LVS_REPORT | LVS_NOCOLUMNHEADER | WS_BORDER | WS_TABSTOP | WS_VISIBLE, 122, 30,
         62, 100},
        {WC_LISTVIEW, D::IdInstruments, L"", LVS_REPORT | LVS_NOCOLUMNHEADER | WS_BORDER | WS_TABSTOP | WS_VISIBLE, 188,
         30, 62, 100},
        {WC_LISTVIEW, D::IdLocations, L"", LVS_REPORT | LVS_NOCOLUMNHEADER | WS_BORDER | WS_TABSTOP | WS_VISIBLE, 254,
         30, 62, 100},
        {WC_STATIC, 10086, T(TextLayout), kLabel, 122, 135, 66, 9},
        {WC_BUTTON, D::IdLayoutColumns, T(TextLayoutColumns), kRadio | WS_GROUP | WS_TABSTOP, 190, 134, 126, 10},
        {WC_BUTTON, D::IdLayoutRows, T(TextLayoutRows), kRadio, 190, 145, 126, 10},
        {WC_BUTTON, 10087, T(TextShown), BS_GROUPBOX | WS_VISIBLE, 7, 162, 316, 42},
        {WC_STATIC, kNoId, T(TextShowValues), kLabel, 14, 175, 60, 9},
        {WC_BUTTON, D::IdShownNone, T(TextShownNone), kRadio | WS_GROUP | WS_TABSTOP, 76, 174, 50, 10},
        {WC_BUTTON, D::IdShownBad, T(TextShownBad), kRadio, 128, 174, 50, 10},
        {WC_BUTTON, D::IdShownAll, T(TextShownAll), kRadio, 180, 174, 50, 10},
        {WC_STATIC, kNoId, T(TextSensitivity), kLabel, 14, 189, 130, 9},
        {WC_EDIT, D::IdSensitivity, L"", ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP | WS_VISIBLE | WS_GROUP, 146, 187, 40,
         12},
        {WC_BUTTON, kNoId, T(TextErrorReports), BS_GROUPBOX | WS_VISIBLE, 7, 207, 316, 30},
        {WC_STATIC, kNoId, T(TextSortBy), kLabel, 14, 220, 56, 9},
        {WC_COMBOBOX, D::IdSort, L"", CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP | WS_VISIBLE, 72, 218, 90, 80},
        {WC_BUTTON, D::IdSensorColumn, T(TextSensorColumn), BS_AUTOCHECKBOX | WS_TABSTOP | WS_VISIBLE, 170, 219, 146,
         10},
        {WC_BUTTON, IDOK, T(TextOk), BS_DEFPUSHBUTTON | WS_TABSTOP | WS_VISIBLE, 157, 243, 50, 14},
        {WC_BUTTON, IDCANCEL, T(TextCancel), BS_PUSHBUTTON | WS_TABSTOP | WS_VISIBLE, 213, 243, 50, 14},
        {WC_BUTTON, D::IdApply, T(TextApply), BS_PUSHBUTTON | WS_TABSTOP | WS_VISIBLE, 269, 243, 50, 14},
    }};
// Stands below the template because globals of one source file are initialised from top to bottom,
// and this one takes kDiggerTemplate.
const platform::ui::DialogTemplateRegistration g_diggerTemplate(D::kTemplateId, kDiggerTemplate);

constexpr UINT kDragImageBitmap = 10027;

}  // namespace

BEGIN_MESSAGE_MAP(CDiggerWindowDialog, CDialog3d)
ON_BN_CLICKED(CDiggerWindowDialog::IdApply, OnApply)
ON_NOTIFY(LVN_BEGINDRAG, CDiggerWindowDialog::IdOrder, OnBeginDrag)
ON_WM_MOUSEMOVE()
ON_WM_LBUTTONUP()
END_MESSAGE_MAP()

CDiggerWindowDialog::CDiggerWindowDialog(CDiggerWindowModule& module)
    : CDialog3d(VerdanUiDLL, kTemplateId), m_module(module) {
    SetDialogTitle(module.UserIfName());
}

CDiggerWindowDialog::~CDiggerWindowDialog() {
    if (Dragging())
        CImageList::EndDrag();
    // Done here because the control members are destroyed right after this body, and the window
    // should not outlive them.
    if (IsWindow())
        DestroyWindow();
}

// Takes the part number used for the module's selections: 0 is the steps, 1 the instruments, and
// other values give the locations, which Uebernehmen asks for as 3.
CClavisListCtrl& CDiggerWindowDialog::SelectionList(int part) {
    return part == 0 ? m_steps : part == 1 ? m_instruments : m_locations;
}

void CDiggerWindowDialog::ZeigeDialog() {
    verdan::DiggerOptions const& options = m_module.Options();
    // Copied before the window exists, so that the first data exchange puts these values into the
    // controls.
    m_layout = options.layout;
    m_valuesShown = options.valuesShown;
    m_sensitivity = options.sensitivity;
    m_sensorColumn = options.sensorColumn;
    // An open window gets only the values bound in DoDataExchange anew. The lists and the sort box
    // are filled in OnInitDialog and keep what the user chose there.
    if (m_shown && IsWindow()) {
        UpdateData(FALSE);
        BringWindowToTop();
        return;
    }
    m_shown = true;
    SetDialogTitle(m_module.UserIfName());
    DisplayDialog();
}

BOOL CDiggerWindowDialog::OnInitDialog() {
    // The base call comes first: its data exchange attaches the control members, and the calls
    // below need their windows.
    CDialog3d::OnInitDialog();
    m_order.SetImageList(&verdanui::DiggerLevelIcons(), LVSIL_SMALL);
    EbenenListeFuellen();
    static constexpr std::array<Clavis::qOrder, 3> kParts{Clavis::qMode, Clavis::qInstrument, Clavis::qLocation};
    for (Clavis::qOrder part : kParts) {
        CClavisListCtrl& list = SelectionList(part);
        list.Init(part);
        list.Fill(m_module.Selections()[static_cast<size_t>(part)], 0);
    }
    struct Entry {
        CString text;
        int key;
    } const entries[] = {
        {Clavis::ModeName(), 0},       {platform::LoadLibraryString(VerdanInstance(), verdan_text::Priority), 2},
        {Clavis::InstrumentName(), 1}, {Clavis::LocationName(), 3},
        {Clavis::SensorName(), 5},     {platform::LoadLibraryString(VerdanInstance(), verdan_text::ErrorCode), 4},
    };
    m_sort.ResetContent();
    for (Entry const& entry : entries) {
        int const index = m_sort.AddString(entry.text);
        // The box has no CBS_SORT, so rows stand in table order, which is not key order. The key
        // therefore travels as item data: the third row has index 2 but carries key 1.
        m_sort.SetItemData(index, static_cast<DWORD_PTR>(entry.key));
        if (entry.key == m_module.SortKey())
            m_sort.SetCurSel(index);
    }
    // The image list belongs to the dialog object and survives its window, so a reopened dialog
    // skips this. The resource switch lasts until the end of the block and points LoadBitmap at
    // this library; white becomes the transparent colour.
    if (m_dragImages.GetSafeHandle() == nullptr) {
        CSwitchResourceDefault resources(VerdanUiDLL.hModule);
        CBitmap bitmap;
        if (m_dragImages.Create(48, 12, ILC_COLOR8 | ILC_MASK, 1, 1) && bitmap.LoadBitmap(kDragImageBitmap))
            m_dragImages.Add(&bitmap, RGB(255, 255, 255));
    }
    return TRUE;
}

void CDiggerWindowDialog::EbenenListeFuellen() {
    m_order.DeleteAllItems();
    for (int i = 0; i < m_module.LevelCount(); ++i) {
        int const level = m_module.LevelOrder()[static_cast<size_t>(i)];
        // The level code is passed as the image number. That picks the icon and also stores the
        // level in the row, from where DragDrop reads the order back.
        m_order.InsertItem(m_order.GetItemCount(), verdan::DiggerLevelListName(level), level);
    }
}

void CDiggerWindowDialog::DoDataExchange(CDataExchange* pDX) {
    CDialog3d::DoDataExchange(pDX);
    DDX_Control(pDX, IdOrder, m_order);
    DDX_Control(pDX, IdSteps, m_steps);
    DDX_Control(pDX, IdInstruments, m_instruments);
    DDX_Control(pDX, IdLocations, m_locations);
    DDX_Control(pDX, IdSort, m_sort);
    DDX_Radio(pDX, IdLayoutColumns, m_layout);
    DDX_Radio(pDX, IdShownNone, m_valuesShown);
    DDX_Text(pDX, IdSensitivity, m_sensitivity);
    DDX_Check(pDX, IdSensorColumn, m_sensorColumn);
}

void CDiggerWindowDialog::Uebernehmen() {
    if (!IsWindow())
        return;
    UpdateData(TRUE);
    verdan::DiggerOptions& options = m_module.Options();
    // DDX_Radio yields -1 when no button of the group is set; the range checks then leave the
    // option as it was.
    if (m_layout == 0 || m_layout == 1)
        options.layout = m_layout;
    if (m_valuesShown >= 0 && m_valuesShown <= 2)
        options.valuesShown = m_valuesShown;
    options.sensorColumn = m_sensorColumn;
    // When the module refuses the value, the edit box goes back to the one the options hold.
    if (!m_module.SetSensitivity(m_sensitivity)) {
        m_sensitivity = options.sensitivity;
        UpdateData(FALSE);
    }
    for (int part : {0, 1, 3}) {
        CClavisListCtrl& list = SelectionList(part);
        // A list without rows has no choice to offer, so the module's set stays as it is.
        if (list.GetItemCount() > 0)
            list.Retrieve(m_module.Selections()[static_cast<size_t>(part)]);
    }
    int const chosen = m_sort.GetCurSel();
    if (chosen >= 0)
        m_module.SetSortKey(static_cast<int>(m_sort.GetItemData(chosen)));
    // Comes last, so that the refresh already works with the new options, sets and sort key.
    m_module.Auffrischen(true);
}

void CDiggerWindowDialog::OnApply() { Uebernehmen(); }

void CDiggerWindowDialog::Close() {
    m_shown = false;
    if (Dragging()) {
        ReleaseCapture();
        CImageList::EndDrag();
        // Ends the drag for Dragging() too; otherwise the destructor would call EndDrag a second
        // time.
        m_dragged = -1;
    }
    DestroyWindow();
}

// The controls must be read before Close destroys them. The base method is not called, since
// ending a dialog through EndDialog is for modal ones; a modeless window needs DestroyWindow.
void CDiggerWindowDialog::OnOK() {
    Uebernehmen();
    Close();
}

// Drops the edits made since the last apply, except for a dragged level order, which the module
// already has.
void CDiggerWindowDialog::OnCancel() { Close(); }

void CDiggerWindowDialog::OnBeginDrag(NMHDR* notification, LRESULT* result) {
    auto const* list = reinterpret_cast<NMLISTVIEW const*>(notification);
    // ptAction is in the list's client coordinates, while the drag methods take screen
    // coordinates.
    CPoint point = list->ptAction;
    m_order.ClientToScreen(&point);
    DragStart(list->iItem, point);
    *result = 0;
}

void CDiggerWindowDialog::DragStart(int item, CPoint point) {
    if (item < 0 || item >= m_order.GetItemCount())
        return;
    m_dragged = item;
    if (m_dragImages.GetSafeHandle() != nullptr) {
        // The negative hot spot draws the image five pixels to the right of and below the cursor,
        // so it does not cover the row aimed at.
        m_dragImages.BeginDrag(0, CPoint(-5, -5));
        CImageList::DragEnter(CWnd::FromHandle(::GetDesktopWindow()), point);
    }
    m_dropTarget = -1;
    m_underCursor = &m_order;
    // With the capture, mouse messages reach the dialog even while the cursor is over the list or
    // another window; OnMouseMove and OnLButtonUp depend on it.
    SetCapture();
}

void CDiggerWindowDialog::OnMouseMove(UINT flags, CPoint point) {
    if (!Dragging()) {
        CDialog3d::OnMouseMove(flags, point);
        return;
    }
    ClientToScreen(&point);
    DragMove(point);
}

void CDiggerWindowDialog::DragMove(CPoint point) {
    if (!Dragging())
        return;
    CImageList::DragMove(point);
    // Hidden while the list draws anew, shown again after.
    CImageList::DragShowNolock(FALSE);
    // For the list's window FromHandle gives the attached object, m_order itself, which is why
    // comparing pointers is enough below.
    CWnd* under = CWnd::FromHandle(::WindowFromPoint(point));
    if (under != m_underCursor) {
        ::SetCursor(::LoadCursor(nullptr, m_underCursor == &m_order ? IDC_NO : IDC_ARROW));
        // Updated only after the cursor was chosen, because that choice looks at the window just
        // left: coming from the list gives IDC_NO.
        m_underCursor = under;
    }
    if (under == &m_order) {
        CPoint inList = point;
        m_order.ScreenToClient(&inList);
        int const target = m_order.HitTest(inList);
        // Highlights are touched only when the row changes. HitTest gives -1 off the rows, which
        // clears the highlight and, on a drop, stands for the end of the list.
        if (target != m_dropTarget) {
            if (m_dropTarget >= 0) {
                m_order.SetItemState(m_dropTarget, 0, LVIS_DROPHILITED);
                m_order.RedrawItems(m_dropTarget, m_dropTarget);
            }
            if (target >= 0)
                m_order.SetItemState(target, LVIS_DROPHILITED, LVIS_DROPHILITED);
            m_dropTarget = target;
        }
        m_order.UpdateWindow();
    } else if (m_dropTarget >= 0) {
        m_order.SetItemState(m_dropTarget, 0, LVIS_DROPHILITED);
        m_order.UpdateWindow();
        m_dropTarget = -1;
    }
    CImageList::DragShowNolock(TRUE);
}

void CDiggerWindowDialog::OnLButtonUp(UINT flags, CPoint point) {
    if (!Dragging()) {
        CDialog3d::OnLButtonUp(flags, point);
        return;
    }
    ClientToScreen(&point);
    DragDrop(point);
}

void CDiggerWindowDialog::DragDrop(CPoint point) {
    if (!Dragging())
        return;
    // Brings m_underCursor and m_dropTarget up to the point of release, as the last mouse move may
    // have been elsewhere.
    DragMove(point);
    ReleaseCapture();
    CImageList::DragLeave(CWnd::FromHandle(::GetDesktopWindow()));
    CImageList::EndDrag();
    if (m_dropTarget >= 0)
        m_order.SetItemState(m_dropTarget, 0, LVIS_DROPHILITED);
    if (m_underCursor == &m_order) {
        // Starts as a copy of the module's order, so slots beyond the listed rows keep their
        // values and a refused drop changes nothing.
        std::array<int, verdan::kDiggerLevelSlots> order = m_module.LevelOrder();
        for (int i = 0; i < m_order.GetItemCount() && i < verdan::kDiggerLevelSlots; ++i) {
            LVITEM item{};
            item.mask = LVIF_IMAGE;
            item.iItem = i;
            m_order.GetItem(&item);
            order[static_cast<size_t>(i)] = item.iImage;
        }
        if (verdan::DiggerDropLevel(order, m_order.GetItemCount(), m_dragged, m_dropTarget)) {
            m_module.LevelOrder() = order;
            EbenenListeFuellen();
            // Taking out a row above the target moves the target up by one: row 0 dropped on row 2
            // is selected at 1, row 3 dropped on row 1 at 1, and a target of -1 gives the last
            // row.
            int const placed = m_dropTarget < 0 ? m_order.GetItemCount() - 1
                                                : (m_dropTarget > m_dragged ? m_dropTarget - 1 : m_dropTarget);
            m_order.SetItemState(placed, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        }
    }
    m_dragged = -1;
    m_dropTarget = -1;
}
