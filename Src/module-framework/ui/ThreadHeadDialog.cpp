/*
 * Shows the traffic of a thread head in a list, with one row for each of its two message queues
 * and one for each buffer wire. Open takes over the wires and creates the window, OnInitDialog
 * builds the rows, and Refresh writes the numbers into them. OnInitDialog and Refresh share no row
 * table: both count the queues first and then walk m_bufferWires, so their order must stay the
 * same. No timer here renews the numbers; they change on opening, on the update and reset buttons
 * or when a caller asks for it.
 */
#include "module-framework/ui/ThreadHeadDialog.h"

#include "platform/core/LibraryStrings.h"
#include "module-framework/NodaraLibrary.h"

#include "module-framework/BufferWire.h"
#include "module-framework/ThreadHead.h"
#include "module-framework/ui/internal/ModelessDialog.h"
#include "module-framework/ui/NodaraUiLibrary.h"

#include "platform/core/Resources.h"
#include "module-framework/NodaraStrings.h"

#include "Runcible/ThreadPipe.h"

#include <cmath>

namespace {

const DialogTemplate kThreadHeadTemplate{
    WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME,
    0,
    0,
    0,
    300,
    160,
    MAKEINTRESOURCEW(1510),
    nullptr,
    0,
    {
        {WC_STATIC, CThreadHeadDialog::IdHeading, MAKEINTRESOURCEW(1511), WS_VISIBLE, 5, 8, 170, 10},
        {WC_BUTTON, CThreadHeadDialog::IdUpdate, MAKEINTRESOURCEW(1512), WS_TABSTOP | WS_VISIBLE, 185, 5, 50, 14},
        {WC_BUTTON, CThreadHeadDialog::IdReset, MAKEINTRESOURCEW(1513), WS_TABSTOP | WS_VISIBLE, 245, 5, 50, 14},
        {WC_LISTVIEW, CThreadHeadDialog::IdList, L"", LVS_REPORT | WS_BORDER | WS_TABSTOP | WS_VISIBLE, 5, 24, 290,
         108},
        {WC_BUTTON, IDCANCEL, MAKEINTRESOURCEW(2), WS_TABSTOP | WS_VISIBLE, 5, 140, 50, 14},
        {WC_BUTTON, CThreadHeadDialog::IdApply, MAKEINTRESOURCEW(3), WS_TABSTOP | WS_VISIBLE, 125, 140, 50, 14},
        {WC_BUTTON, IDOK, MAKEINTRESOURCEW(1), BS_DEFPUSHBUTTON | WS_TABSTOP | WS_VISIBLE, 245, 140, 50, 14},
    }};
// Stays below the template, because statics of one source file are initialised in the order of
// their definition.
const platform::ui::DialogTemplateRegistration g_threadHeadTemplate(CThreadHeadDialog::kTemplateId,
                                                                    kThreadHeadTemplate);

// Rows 0 and 1 are the worker and the main queue, so the wire at index i of m_bufferWires is in
// row 2 + i.
constexpr int kQueueRows = 2;

// The casts match the arguments to %u, which reads an unsigned int; 12 in and 9 out give "12/9".
CString Counts(unsigned long in, unsigned long out) {
    CString text;
    text.Format(L"%u/%u", static_cast<unsigned>(in), static_cast<unsigned>(out));
    return text;
}

}  // namespace

// Both queues are held by reference from here on, so the head must live longer than the dialog.
CThreadHeadDialog::CThreadHeadDialog(CThreadHead& head, std::function<void()> apply)
    : CDialog3d(NodaraUiDLL, kTemplateId), m_head(head), m_apply(std::move(apply)),
      m_workerQueue(head.WtMessageQueue()), m_mainQueue(head.MtMessageQueue()) {
    SetDialogTitle(head.UserIfName());
}

// Destroys the window while m_list and this class's overrides still exist.
CThreadHeadDialog::~CThreadHeadDialog() { Close(); }

// The cast also gives null if the head's window is of another class.
CThreadHeadDialog* CThreadHeadDialog::Of(CThreadHead const& head) {
    return dynamic_cast<CThreadHeadDialog*>(head.StatisticsWindow());
}

void CThreadHeadDialog::Open() {
    // An open dialog keeps its wires: its rows were built from them, and another list would no
    // longer match these rows.
    if (!IsDialogOpen())
        SetBufferWires(m_head.BufferWires());
    // The first filling happens here and not in OnInitDialog, because m_open is set only after
    // DisplayDialog has returned and Refresh does nothing without it. A dialog that was already
    // open is only raised, and its numbers stay as they are.
    if (modeless::Open(*this, m_open))
        Refresh();
}

void CThreadHeadDialog::Close() { modeless::Close(*this, m_open); }

BOOL CThreadHeadDialog::OnInitDialog() {
    CDialog3d::OnInitDialog();
    D3dLayoutChild(IdHeading, CEdges::TOP_LEFT_RIGHT());
    D3dLayoutChild(IdUpdate, CEdges::TOP_RIGHT());
    D3dLayoutChild(IdReset, CEdges::TOP_RIGHT());
    D3dLayoutChild(IdList, CEdges::TOP_LEFT_BOTTOM_RIGHT());
    D3dLayoutChild(IDCANCEL, CEdges::BOTTOM_LEFT());
    D3dLayoutChild(IdApply, CEdges::BOTTOM_CENTER());
    D3dLayoutChild(IDOK, CEdges::BOTTOM_RIGHT());
    D3dLayoutComplete(CDialogResizer::RESIZE_BOTH);

    // Attaches m_list to the control made from the template; the calls below need its window.
    m_list.SubclassDlgItem(IdList, this);
    m_list.SetFullRowSelect();
    m_list.InsertColumn(0, platform::LoadLibraryString(NodaraInstance(), nodara_text::Channel), LVCFMT_LEFT, 110);
    m_list.InsertColumn(1, platform::LoadLibraryString(NodaraInstance(), nodara_text::InOut), LVCFMT_CENTER, 80);
    m_list.InsertColumn(2, platform::LoadLibraryString(NodaraInstance(), nodara_text::BalloonLevel), LVCFMT_LEFT, 95);
    CString const messages = platform::LoadLibraryString(NodaraInstance(), nodara_text::Messages);
    CThreadPipeScdp* const queues[kQueueRows] = {&m_workerQueue, &m_mainQueue};
    wchar_t const* const rowFormats[kQueueRows] = {L"%s --> WT", L"%s --> MT"};
    for (int row = 0; row < kQueueRows; ++row) {
        CString name;
        name.Format(rowFormats[row], messages.GetString());
        m_list.InsertItem(row, name);
        CString format;
        // Formats in two stages: for a balloon size of 50 the result is "%d / 50", where the
        // doubled percent sign has left a placeholder for the level.
        format.Format(L"%%d / %u", queues[row]->BalloonSize());
        m_list.SetProgress(row, 2, true, format);
    }
    int row = kQueueRows;
    // The wires follow from row 2 on in vector order, and their progress cells get no level text.
    for (CtBufferWire const* wire : m_bufferWires) {
        m_list.InsertItem(row, wire->UserIfName());
        m_list.SetProgress(row, 2);
        ++row;
    }
    return TRUE;
}

void CThreadHeadDialog::Refresh() {
    // Makes the call harmless on a closed dialog, so ResetQueues can be used without a window.
    if (!IsDialogOpen() || m_list.GetSafeHwnd() == nullptr)
        return;
    auto paint = [this](int row, bool ranFull, int percent, int level) {
        // Without cell data the colours are left alone and just the bar is updated.
        if (XLISTCTRLDATA* cell = m_list.GetRowItemDataDirect(row, 2)) {
            cell->crText = RGB(0, 0, 0);
            cell->crBackground = ranFull ? kRanFull : kFine;
            cell->crMarker = RGB(255, 255, 255);
        }
        m_list.UpdateProgress(row, 2, percent, level);
    };
    CThreadPipeScdp* const queues[kQueueRows] = {&m_workerQueue, &m_mainQueue};
    for (int row = 0; row < kQueueRows; ++row) {
        unsigned int in = 0, out = 0;
        double fill = 0, level = 0;
        bool ranFull = false;
        queues[row]->GetStatistics(in, out, fill, level, ranFull);
        m_list.SetItemText(row, 1, Counts(in, out));
        // The fill is a fraction and is cut to whole percent, while the level is rounded: 0.375
        // shows as 37 and a level of 2.5 as 3.
        paint(row, ranFull, static_cast<int>(100.0 * fill), static_cast<int>(std::lround(level)));
    }
    int row = kQueueRows;
    for (CtBufferWire const* wire : m_bufferWires) {
        unsigned long scheduled = 0, processed = 0;
        wire->GetStatistics(scheduled, processed);
        m_list.SetItemText(row, 1, Counts(scheduled, processed));
        // Wires supply counts but no fill level, so their bar stays empty and in the normal
        // colour.
        paint(row, false, 0, 0);
        ++row;
    }
}

// Clears the two queues only; the wires' counts run on.
void CThreadHeadDialog::ResetQueues() {
    m_workerQueue.ResetStatistics();
    m_mainQueue.ResetStatistics();
    Refresh();
}

void CThreadHeadDialog::Apply() {
    UpdateData(TRUE);
    // Calling an empty std::function would throw, so a dialog made without a callback skips it.
    if (m_apply)
        m_apply();
}

// Closes through modeless::Close and not through the default handler, whose EndDialog hides a
// modeless window without destroying it.
void CThreadHeadDialog::OnOK() {
    Apply();
    Close();
}

void CThreadHeadDialog::OnCancel() { Close(); }

BOOL CThreadHeadDialog::OnCommand(WPARAM wParam, LPARAM lParam) {
    if (HIWORD(wParam) == BN_CLICKED) {
        switch (LOWORD(wParam)) {
        case IdUpdate: Refresh(); return TRUE;
        case IdReset: ResetQueues(); return TRUE;
        case IdApply: Apply(); return TRUE;
        default: break;
        }
    }
    // IDOK and IDCANCEL take this way to OnOK and OnCancel.
    return CDialog3d::OnCommand(wParam, lParam);
}
