/*
 * Shows a progress dialog that lives on the GUI thread and is driven by an indicator object which
 * may be used from a working thread. The indicator has the dialog built there, waits until it is
 * ready and then steers it with window messages that carry a command code and one number. Caption
 * and range do not fit into that number, so they are stored in the dialog under a lock before the
 * message goes out. Cancelling runs the other way: the button sets an event, which the working
 * code has to poll.
 */
#include "result-views/FortschrittAnzeiger.h"

#include "result-views/ui/internal/FortschrittDialog.h"
#include "result-views/ui/RavelinLibrary.h"

#include "Fundrel/LibMgr.h"

#include "platform/core/MessageQueue.h"
#include "platform/core/Resources.h"
#include "platform/ui/Icons.h"
#include "platform/ui/GuiThread.h"

#include <algorithm>
#include <cstdint>

namespace {

// Places are in dialog units: the label ends at 3 + 155 = 158, clear of the icon at 163, and the
// bar ends at 184, flush with the icon (163 + 21).
const DialogTemplate kTemplate{
    WS_POPUP | WS_BORDER | WS_SYSMENU | DS_CENTER | DS_SETFONT,
    0,
    0,
    0,
    187,
    69,
    L"",
    L"Microsoft Sans Serif",
    8,
    {{L"Static", _CFortschrittAnzeiger_Dlg::kLabelId, MAKEINTRESOURCEW(53500), WS_VISIBLE | SS_LEFT, 3, 5, 155, 19},
     {PROGRESS_CLASS, _CFortschrittAnzeiger_Dlg::kBarId, L"", WS_VISIBLE, 3, 27, 181, 12},
     {L"Static", _CFortschrittAnzeiger_Dlg::kIconId, L"", WS_VISIBLE | SS_ICON, 163, 5, 21, 20},
     {L"Button", _CFortschrittAnzeiger_Dlg::kButtonId, MAKEINTRESOURCEW(53501), WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON,
      55, 50, 76, 14}}};
// Stands after kTemplate because objects in one source file are initialised in the order of their
// definition.
const platform::ui::DialogTemplateRegistration g_template(_CFortschrittAnzeiger_Dlg::kTemplateId, kTemplate);

}  // namespace

// ---- Dialog ----

BEGIN_MESSAGE_MAP(_CFortschrittAnzeiger_Dlg, CDialog3d)
ON_BN_CLICKED(_CFortschrittAnzeiger_Dlg::kButtonId, OnCancelClicked)
ON_MESSAGE(WM_FORTSCHRITT_KOMMANDO, OnProgressCommand)
END_MESSAGE_MAP()

_CFortschrittAnzeiger_Dlg::_CFortschrittAnzeiger_Dlg() : CDialog3d(RavelinDLL, kTemplateId, nullptr) {
    SetGrabAndMove(true);
}

_CFortschrittAnzeiger_Dlg::~_CFortschrittAnzeiger_Dlg() {
    // Done in this destructor, while the control members still exist. After an End command the
    // handle is already null and nothing happens.
    if (GetSafeHwnd())
        DestroyWindow();
}

void _CFortschrittAnzeiger_Dlg::DoDataExchange(CDataExchange* pDX) {
    CDialog3d::DoDataExchange(pDX);
    DDX_Control(pDX, kBarId, m_bar);
    // The label is tied to m_displayed, not m_caption: the latter may be written by another
    // thread, the former changes only in the Label command.
    DDX_Text(pDX, kLabelId, m_displayed);
    DDX_Control(pDX, kButtonId, m_button);
}

BOOL _CFortschrittAnzeiger_Dlg::OnInitDialog() {
    CDialog3d::OnInitDialog();
    SendDlgItemMessage(kIconId, STM_SETICON,
                       reinterpret_cast<WPARAM>(::LoadIconW(RavelinInstance(), MAKEINTRESOURCE(151))), 0);
    m_cancel.ResetEvent();
    m_button.EnableWindow(TRUE);
    return TRUE;
}

int _CFortschrittAnzeiger_Dlg::DisplayDialog() {
    // A frame that is never shown, made just to be the parent of the modeless dialog.
    m_mainWindow = std::make_unique<CFrameWnd>();
    m_mainWindow->Create(nullptr, L"UI-Thread main window", WS_OVERLAPPEDWINDOW, CFrameWnd::rectDefault);
    CSwitchResourceDefault resources(RavelinInstance());
    return CDialogEx::Create(kTemplateId, m_mainWindow.get());
}

void _CFortschrittAnzeiger_Dlg::KeepCaption(const CString& text) {
    CSingleLock lock(&m_lock, TRUE);
    m_caption = text;
}

void _CFortschrittAnzeiger_Dlg::KeepRange(int minimum, int maximum) {
    // Both limits change under one lock, so that clamping cannot pair a new minimum with an old
    // maximum.
    CSingleLock lock(&m_lock, TRUE);
    m_minimum = minimum;
    m_maximum = maximum;
}

// A wait of zero milliseconds tests the event and returns at once.
bool _CFortschrittAnzeiger_Dlg::IsCancelled() const { return m_cancel.Lock(0) != FALSE; }

void _CFortschrittAnzeiger_Dlg::OnCancelClicked() {
    m_cancel.SetEvent();
    m_button.EnableWindow(FALSE);
}

void _CFortschrittAnzeiger_Dlg::UpdateBar() {
    CSingleLock lock(&m_lock, TRUE);
    // Range before position, since the control limits a position to the range it has at that
    // moment.
    m_bar.SetRange32(m_minimum, m_maximum);
    m_bar.SetPos(m_position);
}

void _CFortschrittAnzeiger_Dlg::ShowButton() { m_button.ShowWindow(m_buttonRequested ? SW_SHOW : SW_HIDE); }

// Runs on the thread of the dialog window. Commands that arrive while the dialog is hidden just
// record their value; Show then brings the controls up to date.
LRESULT _CFortschrittAnzeiger_Dlg::OnProgressCommand(WPARAM code, LPARAM argument) {
    const int value = static_cast<int>(argument);
    // In 64 bits, so that a sum beyond the int range still ends at the nearest limit.
    auto clamped = [this](int64_t position) {
        CSingleLock lock(&m_lock, TRUE);
        // With a range of 0 to 100 and the position at 95, adding 10 gives 105 and ends at 100. If
        // the minimum exceeds the maximum, the maximum wins.
        return static_cast<int>(std::min<int64_t>(std::max<int64_t>(position, m_minimum), m_maximum));
    };
    switch (code) {
    case End:
        // The dialog's window goes before the frame that is its parent.
        DestroyWindow();
        m_mainWindow.reset();
        break;
    case Show:
        ShowWindow(SW_SHOW);
        m_shown = true;
        UpdateBar();
        // A click from an earlier showing must not cancel the new run.
        m_cancel.ResetEvent();
        ShowButton();
        m_button.EnableWindow(TRUE);
        UpdateData(FALSE);
        break;
    case Hide:
        m_shown = false;
        ShowWindow(SW_HIDE);
        break;
    case Label: {
        CSingleLock lock(&m_lock, TRUE);
        m_displayed = m_caption;
        // Released before the control is updated, so a thread setting the next caption need not
        // wait for the drawing.
        lock.Unlock();
        if (m_shown)
            UpdateData(FALSE);
        break;
    }
    case Range:
        if (m_shown)
            UpdateBar();
        break;
    case Position:
    case Add:
        // The limits are those kept when the message is handled, not when it was posted.
        m_position = clamped(code == Position ? int64_t{value} : int64_t{m_position} + value);
        if (m_shown)
            m_bar.SetPos(m_position);
        break;
    case Button:
        m_buttonRequested = value != 0;
        if (m_shown)
            ShowButton();
        break;
    default: break;
    }
    return 0;
}

// ---- Owner on the GUI thread ----

bool _CFortschrittAnzeiger_Thread::InitInstance() {
    m_dialog = std::make_unique<_CFortschrittAnzeiger_Dlg>();
    m_dialog->DisplayDialog();
    if (m_dialog->GetSafeHwnd())
        m_dialog->ShowWindow(SW_HIDE);
    // Set even if no window came into being, otherwise the indicator's constructor would wait
    // forever.
    m_ready.SetEvent();
    return true;
}

// ---- Indicator ----

CFortschrittAnzeiger2::CFortschrittAnzeiger2(bool abbrechbar) : m_thread(new _CFortschrittAnzeiger_Thread) {
    _CFortschrittAnzeiger_Thread* thread = m_thread;
    platform::ui::RunOnGuiThread([thread] { thread->InitInstance(); });
    m_thread->m_ready.Lock();
    SendCommand(_CFortschrittAnzeiger_Dlg::Button, abbrechbar ? 1 : 0, false);
}

CFortschrittAnzeiger2::~CFortschrittAnzeiger2() {
    // Sent, not posted, so the window is gone before its owner is queued for deletion. The lambda
    // below copies the pointer because it may run after this object has ceased to exist.
    SendCommand(_CFortschrittAnzeiger_Dlg::End, 0, true);
    _CFortschrittAnzeiger_Thread* thread = m_thread;
    platform::ui::PostToGuiThread([thread] { delete thread; });
}

HWND CFortschrittAnzeiger2::DialogWindow() const { return m_thread->m_dialog->GetSafeHwnd(); }

// Sending returns when the dialog has handled the command, posting returns at once. From another
// thread a sent Show can overtake a posted Label or Position; the late one then finds m_shown set
// and updates its control itself. Without a dialog window the command is dropped.
void CFortschrittAnzeiger2::SendCommand(int code, int argument, bool send) {
    const HWND dialog = DialogWindow();
    if (!dialog || !::IsWindow(dialog))
        return;
    if (send)
        ::SendMessage(dialog, WM_FORTSCHRITT_KOMMANDO, static_cast<WPARAM>(code), argument);
    else
        ::PostMessage(dialog, WM_FORTSCHRITT_KOMMANDO, static_cast<WPARAM>(code), argument);
    // A caller that keeps the GUI thread busy lets the dialog repaint and take the Cancel click.
    platform::ui::HandlePendingEvents();
}

void CFortschrittAnzeiger2::AufDenSchirm() { SendCommand(_CFortschrittAnzeiger_Dlg::Show, 0, true); }

void CFortschrittAnzeiger2::Verschwinden() { SendCommand(_CFortschrittAnzeiger_Dlg::Hide, 0, true); }

void CFortschrittAnzeiger2::Beschriftung(CString text) {
    // Stored first, since the message carries no text. Of two captions set in quick succession,
    // both messages may show the second.
    m_thread->m_dialog->KeepCaption(text);
    SendCommand(_CFortschrittAnzeiger_Dlg::Label, 0, false);
}

void CFortschrittAnzeiger2::BereichIst(int minimum, int maximum) {
    m_thread->m_dialog->KeepRange(minimum, maximum);
    SendCommand(_CFortschrittAnzeiger_Dlg::Range, 0, false);
}

void CFortschrittAnzeiger2::Fortschritt(int position) {
    SendCommand(_CFortschrittAnzeiger_Dlg::Position, position, false);
}

// The sum is formed in the dialog, so posted steps add up even when several are waiting: from 40,
// two calls with 5 lead to 50.
void CFortschrittAnzeiger2::Inkrement(int schritte) { SendCommand(_CFortschrittAnzeiger_Dlg::Add, schritte, false); }

// Reads the event directly without a message, cheap enough for a work loop. The work does not stop
// by itself; the caller must act on the answer.
bool CFortschrittAnzeiger2::AbbruchGewuenscht() const { return m_thread->m_dialog->IsCancelled(); }
