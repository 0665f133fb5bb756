/*
 * Builds and runs two modeless dialogs that hold only references to engine objects: one lists
 * inputs and outputs by function or by byte, the other shows one byte as eight check boxes. Both
 * dialog templates are registered during static initialisation, before a window is opened. An open
 * window copies its engine object's state to the screen in Sync, at start and on a 100 ms timer.
 * User input goes the other way, through OnCommand and OnNotify into the engine object. Cancel,
 * Close and the destructors all destroy the window, and WM_DESTROY then stops the timer and
 * reports through WindowGone.
 */
#include "plc-port/ui/BufferManagerWnd.h"

#include "plc-port/BufferManager.h"
#include "plc-port/PlexoStrings.h"
#include "plc-port/ui/ModelessWindow.h"
#include "plc-port/ui/PlexoUiLibrary.h"

#include "platform/core/Resources.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/ListCtrl.h"

#include <algorithm>

namespace {

// The static labels can share one id because nothing looks them up.
constexpr UINT kIoLabel = 0xFFFF;
// WS_VISIBLE is left out on purpose: the function lists add it in the template, the byte lists
// start hidden. Single selection lets ListClicked take the first selected row as the clicked one.
constexpr DWORD kIoList = LVS_REPORT | LVS_SHOWSELALWAYS | LVS_SINGLESEL | WS_BORDER | WS_TABSTOP;
constexpr DWORD kIoEdit = WS_BORDER | WS_TABSTOP | WS_VISIBLE | ES_AUTOHSCROLL;
constexpr DWORD kIoRadio = BS_AUTORADIOBUTTON | WS_VISIBLE;
constexpr DWORD kIoViewRadio = BS_AUTORADIOBUTTON | BS_PUSHLIKE | WS_VISIBLE;

using B = CBufferManagerWnd;

// WS_GROUP starts each radio group and the next WS_GROUP ends it, so the order of the entries
// matters. DDX_Radio counts inside a group, which makes function view 0 and byte view 1. The
// function and byte list of a side share one rectangle, as only one of them is shown at a time.
const DialogTemplate kBufferManagerTemplate{
    WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME,
    0,
    0,
    0,
    268,
    214,
    MAKEINTRESOURCEW(46000),
    L"Microsoft Sans Serif",
    8,
    {
        {WC_BUTTON, B::IdInFunctionView, MAKEINTRESOURCEW(46001), kIoViewRadio | WS_GROUP | WS_TABSTOP, 6, 7, 64, 14},
        {WC_BUTTON, B::IdInByteView, MAKEINTRESOURCEW(46002), kIoViewRadio, 70, 7, 64, 14},
        {WC_BUTTON, B::IdOutFunctionView, MAKEINTRESOURCEW(46001), kIoViewRadio | WS_GROUP | WS_TABSTOP, 134, 7, 64,
         14},
        {WC_BUTTON, B::IdOutByteView, MAKEINTRESOURCEW(46002), kIoViewRadio, 198, 7, 64, 14},
        {WC_STATIC, kIoLabel, MAKEINTRESOURCEW(46003), WS_VISIBLE | WS_GROUP, 6, 23, 30, 10},
        {WC_EDIT, B::IdInFrom, L"", kIoEdit, 38, 22, 32, 13},
        {WC_STATIC, kIoLabel, MAKEINTRESOURCEW(46004), WS_VISIBLE, 6, 38, 30, 10},
        {WC_EDIT, B::IdInTo, L"", kIoEdit, 38, 38, 32, 13},
        {WC_BUTTON, B::IdInNormal, MAKEINTRESOURCEW(46005), kIoRadio | WS_GROUP | WS_TABSTOP, 69, 23, 58, 10},
        {WC_BUTTON, B::IdInSimulation, MAKEINTRESOURCEW(46006), kIoRadio, 69, 34, 58, 10},
        {WC_BUTTON, B::IdInMonitor, MAKEINTRESOURCEW(46007), BS_AUTOCHECKBOX | WS_VISIBLE | WS_TABSTOP | WS_GROUP, 69,
         44, 58, 10},
        {WC_STATIC, kIoLabel, MAKEINTRESOURCEW(46003), WS_VISIBLE | WS_GROUP, 137, 23, 28, 10},
        {WC_EDIT, B::IdOutFrom, L"", kIoEdit, 166, 22, 32, 13},
        {WC_STATIC, kIoLabel, MAKEINTRESOURCEW(46004), WS_VISIBLE, 137, 38, 28, 10},
        {WC_EDIT, B::IdOutTo, L"", kIoEdit, 166, 38, 32, 13},
        {WC_BUTTON, B::IdOutNormal, MAKEINTRESOURCEW(46005), kIoRadio | WS_GROUP | WS_TABSTOP, 201, 22, 58, 10},
        {WC_BUTTON, B::IdOutSimulation, MAKEINTRESOURCEW(46006), kIoRadio, 201, 33, 58, 10},
        {WC_BUTTON, B::IdOutMonitor, MAKEINTRESOURCEW(46007), BS_AUTOCHECKBOX | WS_VISIBLE | WS_TABSTOP | WS_GROUP, 201,
         44, 58, 10},
        {WC_LISTVIEW, B::IdInFunctions, L"", kIoList | WS_VISIBLE, 6, 55, 124, 152},
        {WC_LISTVIEW, B::IdInBytes, L"", kIoList, 6, 55, 124, 152},
        {WC_LISTVIEW, B::IdOutFunctions, L"", kIoList | WS_VISIBLE, 137, 55, 124, 152},
        {WC_LISTVIEW, B::IdOutBytes, L"", kIoList, 137, 55, 124, 152},
    }};
// Objects at namespace scope in one source file are initialised in the order of their definition,
// so the template has to stay above its registration.
const platform::ui::DialogTemplateRegistration g_bufferManagerTemplate(CBufferManagerWnd::kTemplateId,
                                                                       kBufferManagerTemplate);

// Stacks the boxes with bit 7 on top and bit 0 at the bottom. Bit 7 gets id 1074 and y = 5, bit 0
// gets id 1067 and y = 5 + 7 * 10 = 75, which ends at 85 inside the height of 87.
DialogTemplate MakeParIoBitsTemplate() {
    DialogTemplate bits{
        WS_POPUP | WS_CAPTION | WS_SYSMENU, 0, 0, 0, 51, 87, MAKEINTRESOURCEW(46111), L"Microsoft Sans Serif", 8, {}};
    static wchar_t const* const kBitTexts[] = {L"Bit 0", L"Bit 1", L"Bit 2", L"Bit 3",
                                               L"Bit 4", L"Bit 5", L"Bit 6", L"Bit 7"};
    for (int bit = 7; bit >= 0; --bit)
        bits.items.push_back({WC_BUTTON, static_cast<UINT>(CParIoBitsWnd::kFirstBit + bit), kBitTexts[bit],
                              BS_AUTOCHECKBOX | WS_TABSTOP | WS_VISIBLE, 6, static_cast<short>(5 + (7 - bit) * 10), 42,
                              10});
    return bits;
}
const DialogTemplate kParIoBitsTemplate = MakeParIoBitsTemplate();
const platform::ui::DialogTemplateRegistration g_parIoBitsTemplate(CParIoBitsWnd::kTemplateId, kParIoBitsTemplate);

// The rows as the list should show them: item key and three columns.
void ShowIoRows(CListCtrl& list, std::vector<CBufferManagerDlg::Row> const& rows) {
    // Items are rebuilt only when the number of rows changes, which drops the selection. With an
    // equal count the items stay, so selection and scroll position survive the timer's refreshes;
    // the selection then belongs to the position, not to the key.
    if (list.GetItemCount() != static_cast<int>(rows.size())) {
        list.DeleteAllItems();
        for (std::size_t i = 0; i < rows.size(); ++i)
            list.InsertItem(static_cast<int>(i), L"");
    }
    for (std::size_t i = 0; i < rows.size(); ++i) {
        int const item = static_cast<int>(i);
        CBufferManagerDlg::Row const& row = rows[i];
        // The key travels with the item because ListClicked reads it back from there. Key and
        // texts are written only when they differ, so an unchanged list is not redrawn ten times a
        // second.
        if (list.GetItemData(item) != static_cast<DWORD_PTR>(row.key))
            list.SetItemData(item, static_cast<DWORD_PTR>(row.key));
        for (int column = 0; column < 3; ++column)
            if (list.GetItemText(item, column) != row.columns[column])
                list.SetItemText(item, column, row.columns[column]);
    }
}

}  // namespace

// ---- the I/O dialog ----

CBufferManagerWnd::CBufferManagerWnd(CBufferManagerDlg& dialog)
    : CDialog3d(PlexoUiDLL, kTemplateId), m_dialog(dialog) {}

// Closing has to happen here, while the object is still a CBufferManagerWnd: in a base destructor
// WM_DESTROY would no longer reach this WindowProc, and KillTimer and WindowGone would be skipped.
// The engine object must therefore outlive an open window.
CBufferManagerWnd::~CBufferManagerWnd() { Close(); }

bool CBufferManagerWnd::Open() { return plexoui::OpenModeless(*this); }

void CBufferManagerWnd::Close() { plexoui::CloseModeless(*this); }

BOOL CBufferManagerWnd::OnInitDialog() {
    CDialog3d::OnInitDialog();
    struct Columns {
        int id;
        unsigned int first;
        unsigned int second;
    } const lists[] = {{IdInFunctions, plexo_text::ColumnIn, plexo_text::ColumnInfo},
                       {IdInBytes, plexo_text::ColumnIn, plexo_text::ColumnByte},
                       {IdOutFunctions, plexo_text::ColumnOut, plexo_text::ColumnInfo},
                       {IdOutBytes, plexo_text::ColumnOut, plexo_text::ColumnByte}};
    // All three columns must exist before the first Sync, since ShowIoRows writes columns 0 to 2.
    for (Columns const& columns : lists) {
        auto* list = static_cast<CListCtrl*>(GetDlgItem(columns.id));
        if (list == nullptr)
            continue;
        list->SetExtendedStyle(LVS_EX_FULLROWSELECT);
        list->InsertColumn(0, PlexoLoadString(columns.first), LVCFMT_LEFT, 30);
        list->InsertColumn(1, PlexoLoadString(columns.second), LVCFMT_LEFT, 70);
        list->InsertColumn(2, PlexoLoadString(plexo_text::ColumnValue), LVCFMT_LEFT, 70);
    }
    // The direct Sync fills the window at once instead of leaving it empty until the first tick.
    SetTimer(kSyncTimer, 100, nullptr);
    Sync();
    return TRUE;
}

// Carries the ranges, views and monitor switches in both directions. The simulation radios are
// missing here because OnCommand passes them on through SetSimulation and Sync sets them.
void CBufferManagerWnd::DoDataExchange(CDataExchange* pDX) {
    CDialog3d::DoDataExchange(pDX);
    DDX_Text(pDX, IdInFrom, m_dialog.m_inFrom);
    DDX_Text(pDX, IdInTo, m_dialog.m_inTo);
    DDX_Text(pDX, IdOutFrom, m_dialog.m_outFrom);
    DDX_Text(pDX, IdOutTo, m_dialog.m_outTo);
    DDX_Radio(pDX, IdInFunctionView, m_dialog.m_inView);
    DDX_Radio(pDX, IdOutFunctionView, m_dialog.m_outView);
    DDX_Check(pDX, IdInMonitor, m_dialog.m_inMonitor);
    DDX_Check(pDX, IdOutMonitor, m_dialog.m_outMonitor);
}

// Leaves the range fields and monitor boxes alone, so a timer tick can't overwrite a number the
// user is still typing.
void CBufferManagerWnd::Sync() {
    if (!IsWindow())
        return;
    // CheckRadioButton clears every other button in the id range, so the two ids of a pair must
    // stay adjacent, such as 1174 and 1175.
    CheckRadioButton(IdInNormal, IdInSimulation, m_dialog.m_inSimulation != 0 ? IdInSimulation : IdInNormal);
    CheckRadioButton(IdOutNormal, IdOutSimulation, m_dialog.m_outSimulation != 0 ? IdOutSimulation : IdOutNormal);
    CheckRadioButton(IdInFunctionView, IdInByteView, m_dialog.m_inView == 1 ? IdInByteView : IdInFunctionView);
    CheckRadioButton(IdOutFunctionView, IdOutByteView, m_dialog.m_outView == 1 ? IdOutByteView : IdOutFunctionView);
    // Side 1 stands for inputs and -1 for outputs, as in the calls to RangesEdited, SetSimulation
    // and SetView.
    struct Side {
        int functions;
        int bytes;
        int view;
        int side;
    } const sides[] = {{IdInFunctions, IdInBytes, m_dialog.m_inView, 1},
                       {IdOutFunctions, IdOutBytes, m_dialog.m_outView, -1}};
    for (Side const& side : sides) {
        auto* functions = static_cast<CListCtrl*>(GetDlgItem(side.functions));
        auto* bytes = static_cast<CListCtrl*>(GetDlgItem(side.bytes));
        if (functions == nullptr || bytes == nullptr)
            continue;
        // The hidden list is filled as well, so a change of view shows current rows immediately.
        functions->ShowWindow(side.view == 0 ? SW_SHOW : SW_HIDE);
        bytes->ShowWindow(side.view == 1 ? SW_SHOW : SW_HIDE);
        ShowIoRows(*functions, m_dialog.FunctionList(side.side));
        // The byte list ascending by byte number.
        std::vector<CBufferManagerDlg::Row> byteRows = m_dialog.ByteList(side.side);
        // The sort works on a local vector and leaves the engine's own order untouched; rows with
        // equal keys keep their relative order.
        std::stable_sort(
            byteRows.begin(), byteRows.end(),
            [](CBufferManagerDlg::Row const& a, CBufferManagerDlg::Row const& b) { return a.key < b.key; });
        ShowIoRows(*bytes, byteRows);
    }
}

// Acts on the selected row, not on the click position, and does nothing when no row is selected. A
// byte row goes to the manager, a function row is only remembered in the engine object.
void CBufferManagerWnd::ListClicked(int id) {
    auto* list = static_cast<CListCtrl*>(GetDlgItem(id));
    int const item = list != nullptr ? list->GetNextItem(-1, LVNI_SELECTED) : -1;
    if (item < 0)
        return;
    int const key = static_cast<int>(list->GetItemData(item));
    if (id == IdInBytes || id == IdOutBytes) {
        // Input byte 5 is passed as 5 and output byte 5 as -5.
        if (m_dialog.m_manager != nullptr)
            m_dialog.m_manager->ShowParDlg(id == IdInBytes ? key : -key);
        return;
    }
    m_dialog.m_clickedKey = key;
    m_dialog.m_clickedInfo = list->GetItemText(item, 1);
}

BOOL CBufferManagerWnd::OnCommand(WPARAM wParam, LPARAM lParam) {
    int const id = LOWORD(wParam);
    UINT const code = HIWORD(wParam);
    // A range is taken over when its field loses focus, not at each keystroke. The order matters:
    // the fields are read, RangesEdited works on the new values, the fields are written back with
    // whatever the engine object now holds, and Sync lists the result.
    if (code == EN_KILLFOCUS && (id == IdInFrom || id == IdInTo || id == IdOutFrom || id == IdOutTo)) {
        UpdateData(TRUE);
        m_dialog.RangesEdited(id == IdInFrom || id == IdInTo ? 1 : -1);
        UpdateData(FALSE);
        Sync();
        return TRUE;
    }
    if (code != BN_CLICKED)
        return CDialog3d::OnCommand(wParam, lParam);
    switch (id) {
    case IdInNormal: m_dialog.SetSimulation(1, 0); break;
    case IdInSimulation: m_dialog.SetSimulation(1, 1); break;
    case IdOutNormal: m_dialog.SetSimulation(-1, 0); break;
    case IdOutSimulation: m_dialog.SetSimulation(-1, 1); break;
    case IdInFunctionView:
    case IdInByteView:
    case IdOutFunctionView:
    case IdOutByteView:
        // One exchange reads both radio groups, so both sides are passed on and the side that
        // wasn't clicked repeats its present view.
        UpdateData(TRUE);
        m_dialog.SetView(1, m_dialog.m_inView);
        m_dialog.SetView(-1, m_dialog.m_outView);
        break;
    case IdInMonitor:
    case IdOutMonitor: UpdateData(TRUE); break;
    // BN_CLICKED is 0, the code that Enter and Esc also carry with IDOK and IDCANCEL, so ids not
    // handled here must go on to the base class.
    default: return CDialog3d::OnCommand(wParam, lParam);
    }
    // Shows the effect of the click without waiting for the next tick.
    Sync();
    return TRUE;
}

BOOL CBufferManagerWnd::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    auto const* header = reinterpret_cast<NMHDR const*>(lParam);
    if (header != nullptr && header->code == NM_CLICK) {
        int const id = static_cast<int>(header->idFrom);
        if (id == IdInFunctions || id == IdOutFunctions || id == IdInBytes || id == IdOutBytes) {
            ListClicked(id);
            *pResult = 0;
            return TRUE;
        }
    }
    return CDialog3d::OnNotify(wParam, lParam, pResult);
}

// Only this window's own timer is consumed; other messages go on to the base class. WM_DESTROY
// arrives while the window handle is still valid, so the timer can be stopped before the base
// class finishes the teardown.
LRESULT CBufferManagerWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_TIMER && wParam == kSyncTimer) {
        Sync();
        return 0;
    }
    if (message == WM_DESTROY) {
        KillTimer(kSyncTimer);
        m_dialog.WindowGone();
    }
    return CDialog3d::WindowProc(message, wParam, lParam);
}

// A modeless dialog has to be destroyed; ending it as a modal one would merely hide it.
void CBufferManagerWnd::OnCancel() { Close(); }

// ---- the per-byte window ----

CParIoBitsWnd::CParIoBitsWnd(CParIoDlgBits& bits) : CDialog3d(PlexoUiDLL, kTemplateId), m_bits(bits) {}

// Closes at this level for the same reason as the I/O dialog: WindowGone is reached only while
// this class's WindowProc is still in force.
CParIoBitsWnd::~CParIoBitsWnd() { Close(); }

bool CParIoBitsWnd::Open() { return plexoui::OpenModeless(*this); }

void CParIoBitsWnd::Close() { plexoui::CloseModeless(*this); }

BOOL CParIoBitsWnd::OnInitDialog() {
    CDialog3d::OnInitDialog();
    // An empty caption keeps the title from the template.
    if (!m_bits.m_caption.IsEmpty())
        SetWindowText(m_bits.m_caption);
    SetTimer(kSyncTimer, 100, nullptr);
    Sync();
    return TRUE;
}

void CParIoBitsWnd::Sync() {
    if (!IsWindow())
        return;
    // A negative value leaves the check marks as they are; labels are still updated.
    int const value = m_bits.Value();
    for (int bit = 0; bit <= 7; ++bit) {
        int const id = kFirstBit + bit;
        // With a negative view mode the texts "Bit 0" to "Bit 7" from the template stay.
        if (m_bits.m_viewMode >= 0) {
            CString shown;
            GetDlgItemText(id, shown);
            if (shown != m_bits.Label(bit))
                SetDlgItemText(id, m_bits.Label(bit));
        }
        // Value 5 is binary 101, so boxes 0 and 2 are checked and the other six cleared.
        if (value >= 0)
            CheckDlgButton(id, ((value >> bit) & 1) != 0 ? BST_CHECKED : BST_UNCHECKED);
    }
}

BOOL CParIoBitsWnd::OnCommand(WPARAM wParam, LPARAM lParam) {
    int const id = LOWORD(wParam);
    if (HIWORD(wParam) == BN_CLICKED && id >= kFirstBit && id < kFirstBit + 8) {
        // Rebuilds the whole byte from all eight boxes instead of passing the one that changed.
        // Automatic check boxes toggle before they send BN_CLICKED, so the new state is already
        // included: boxes 0 and 2 give 1 | 4 = 5.
        int value = 0;
        for (int bit = 0; bit <= 7; ++bit)
            if (IsDlgButtonChecked(kFirstBit + bit) == BST_CHECKED)
                value |= 1 << bit;
        m_bits.Click(value);
        return TRUE;
    }
    return CDialog3d::OnCommand(wParam, lParam);
}

LRESULT CParIoBitsWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_TIMER && wParam == kSyncTimer) {
        Sync();
        return 0;
    }
    // Stops the timer first, then lets the engine object know that its window is going away.
    if (message == WM_DESTROY) {
        KillTimer(kSyncTimer);
        m_bits.WindowGone();
    }
    return CDialog3d::WindowProc(message, wParam, lParam);
}

void CParIoBitsWnd::OnCancel() { Close(); }
