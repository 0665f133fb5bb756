// The date and time picker over QDateTimeEdit, and CDateTimeCtrl.

#include "platform/ui/DateTimeCtrl.h"

#include "platform/ui/Controls.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/internal/ControlHelpers.h"

#include <QDateTimeEdit>

namespace platform::ui {
namespace {

// Implements the date and time picker window class on a QDateTimeEdit and lets CDateTimeCtrl drive
// it purely through DTM_ messages. The static registration ties the class name to this peer and to
// the wrapper, so a picker created by class name gets both. The peer keeps the exact range itself,
// and the same flag silences the change notification while a message handler alters the edit.
// CTime values are converted to SYSTEMTIME before they are sent and back after they are read.
class DateTimePeer : public WndPeer {
public:
    using WndPeer::WndPeer;

protected:
    bool NativePaint() const override { return true; }

    QWidget* MakeWidget(QWidget* parent, const CREATESTRUCTW& cs) override {
        m_edit = new QDateTimeEdit(parent);
        // DTS_TIMEFORMAT consists of several bits and shares one with DTS_UPDOWN, so a nonzero
        // test would take an up-down date picker for a time picker.
        m_time = (static_cast<DWORD>(cs.style) & DTS_TIMEFORMAT) == DTS_TIMEFORMAT;
        m_edit->setDisplayFormat(m_time ? QStringLiteral("HH:mm:ss") : QStringLiteral("dd.MM.yyyy"));
        // Set before the signal is connected, so creating the picker does not notify the parent.
        m_edit->setDateTime(QDateTime::currentDateTime());
        // With m_edit as the context object, the connection ends when the widget is destroyed.
        QObject::connect(m_edit, &QDateTimeEdit::dateTimeChanged, m_edit, [this] {
            if (m_setting)
                return;
            NMHDR header{};
            header.code = DTN_DATETIMECHANGE;
            NotifyParent(m_hwnd, header);
        });
        return m_edit;
    }

    bool ControlMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override {
        switch (message) {
        case DTM_GETSYSTEMTIME: {
            auto* time = reinterpret_cast<SYSTEMTIME*>(lParam);
            // A null target is answered with GDT_ERROR and still counts as handled.
            if (time == nullptr) {
                *result = static_cast<LRESULT>(GDT_ERROR);
                return true;
            }
            const QDateTime shown = m_edit->dateTime();
            *time = SYSTEMTIME{};
            time->wYear = static_cast<WORD>(shown.date().year());
            time->wMonth = static_cast<WORD>(shown.date().month());
            // Qt numbers Monday 1 to Sunday 7, SYSTEMTIME counts from Sunday 0: Sunday gives 7 % 7
            // = 0, Wednesday stays 3.
            time->wDayOfWeek = static_cast<WORD>(shown.date().dayOfWeek() % 7);
            time->wDay = static_cast<WORD>(shown.date().day());
            time->wHour = static_cast<WORD>(shown.time().hour());
            time->wMinute = static_cast<WORD>(shown.time().minute());
            time->wSecond = static_cast<WORD>(shown.time().second());
            *result = static_cast<LRESULT>(GDT_VALID);
            return true;
        }
        case DTM_SETSYSTEMTIME: {
            const auto* time = reinterpret_cast<const SYSTEMTIME*>(lParam);
            // A null pointer gives an invalid date, as does an impossible one such as 30 February;
            // both end in the refusal below.
            const QDate day = time != nullptr ? QDate(time->wYear, time->wMonth, time->wDay) : QDate();
            const QTime clock = time != nullptr ? QTime(time->wHour, time->wMinute, time->wSecond) : QTime();
            const QDateTime wanted =
                wParam == GDT_VALID && day.isValid() && clock.isValid() ? QDateTime(day, clock) : QDateTime();
            // The limits are inclusive, and a limit that is not valid is not applied. A refusal
            // returns FALSE and leaves the shown time alone. GDT_NONE is refused too, since it
            // never yields a valid time.
            if (!wanted.isValid() || (m_minimum.isValid() && wanted < m_minimum) ||
                (m_maximum.isValid() && wanted > m_maximum)) {
                *result = FALSE;
                return true;
            }
            // setDateTime emits dateTimeChanged at once, so the flag has to surround the call to
            // keep a change made by the program from reaching the parent as DTN_DATETIMECHANGE.
            m_setting = true;
            m_edit->setDateTime(wanted);
            m_setting = false;
            *result = TRUE;
            return true;
        }
        case DTM_SETRANGE: {
            const auto* range = reinterpret_cast<const SYSTEMTIME*>(lParam);
            const auto zeit = [](const SYSTEMTIME& t) {
                return QDateTime(QDate(t.wYear, t.wMonth, t.wDay), QTime(t.wHour, t.wMinute, t.wSecond));
            };
            // The first element is the minimum, the second the maximum. A missing flag or an
            // invalid date removes that limit. With a minimum of 5 March 10:00, a later
            // DTM_SETSYSTEMTIME for 5 March 09:00 is refused.
            m_minimum = range != nullptr && (wParam & GDTR_MIN) ? zeit(range[0]) : QDateTime();
            m_maximum = range != nullptr && (wParam & GDTR_MAX) ? zeit(range[1]) : QDateTime();
            // Qt limits the time of day of every day by the limits' times when no date is
            // shown: the edit takes the days only, the refusal above checks the whole time.
            m_setting = true;
            // The old limits go first, because Qt adjusts one limit when the other crosses it, and
            // a new minimum above the old maximum would otherwise interact with it. Setting a
            // limit can also move the shown date, hence the flag around the block.
            m_edit->clearMinimumDateTime();
            m_edit->clearMaximumDateTime();
            if (m_minimum.isValid())
                m_edit->setMinimumDate(m_minimum.date());
            if (m_maximum.isValid())
                m_edit->setMaximumDate(m_maximum.date());
            m_setting = false;
            *result = TRUE;
            return true;
        }
        default: return false;
        }
    }

    // Becomes null by itself when Qt destroys the widget.
    QPointer<QDateTimeEdit> m_edit;
    QDateTime m_minimum;
    QDateTime m_maximum;
    bool m_time = false;
    // True while a message handler changes the edit; the signal handler then returns without
    // notifying.
    bool m_setting = false;
};

// The variable exists for its initializer, which registers the class during static initialization.
const bool g_dateTimeCtrlRegistered = [] {
    RegisterControlClass(DATETIMEPICK_CLASS, &MakePeer<DateTimePeer>, &MakeAutoDelete<CDateTimeCtrl>);
    return true;
}();

}  // namespace
}  // namespace platform::ui

IMPLEMENT_DYNAMIC(CDateTimeCtrl, CWnd)

using namespace platform::ui::control;

BOOL CDateTimeCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
    return CWnd::Create(DATETIMEPICK_CLASS, nullptr, dwStyle, rect, pParentWnd, nID);
}

DWORD CDateTimeCtrl::GetTime(LPSYSTEMTIME pTimeDest) const {
    return static_cast<DWORD>(SEND(DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(pTimeDest)));
}

// A null time is sent as GDT_NONE, which the peer refuses, so the call returns FALSE and the
// display stays.
BOOL CDateTimeCtrl::SetTime(const SYSTEMTIME* pTimeNew) {
    return static_cast<BOOL>(
        SEND(DTM_SETSYSTEMTIME, pTimeNew ? GDT_VALID : GDT_NONE, reinterpret_cast<LPARAM>(pTimeNew)));
}

// timeDest is written only when the picker delivers a valid time.
DWORD CDateTimeCtrl::GetTime(CTime& timeDest) const {
    SYSTEMTIME shown{};
    if (GetTime(&shown) != GDT_VALID)
        return static_cast<DWORD>(GDT_ERROR);
    timeDest = CTime(shown);
    return static_cast<DWORD>(GDT_VALID);
}

BOOL CDateTimeCtrl::SetTime(const CTime& timeNew) {
    SYSTEMTIME wanted{};
    if (!timeNew.GetAsSystemTime(wanted))
        return FALSE;
    return SetTime(&wanted);
}

// A null or unconvertible limit leaves its flag out, and the peer then drops that limit. Each call
// replaces the whole range, so passing two null pointers removes it.
BOOL CDateTimeCtrl::SetRange(const CTime* pMinRange, const CTime* pMaxRange) {
    SYSTEMTIME range[2]{};
    WPARAM flags = 0;
    if (pMinRange != nullptr && pMinRange->GetAsSystemTime(range[0]))
        flags |= GDTR_MIN;
    if (pMaxRange != nullptr && pMaxRange->GetAsSystemTime(range[1]))
        flags |= GDTR_MAX;
    return static_cast<BOOL>(SEND(DTM_SETRANGE, flags, reinterpret_cast<LPARAM>(range)));
}

// Talks to the control by message, so the dialog needs no CDateTimeCtrl member. Unlike the numeric
// exchanges it never prompts or calls Fail: if reading fails, the variable keeps its value.
void DDX_DateTimeCtrl(CDataExchange* pDX, int nIDC, CTime& value) {
    HWND const control = pDX->PrepareCtrl(nIDC);
    if (pDX->m_bSaveAndValidate) {
        SYSTEMTIME shown{};
        if (::SendMessageW(control, DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(&shown)) == LRESULT(GDT_VALID))
            value = CTime(shown);
        return;
    }
    SYSTEMTIME wanted{};
    // A time that cannot be converted is not sent, and the picker keeps what it shows.
    if (value.GetAsSystemTime(wanted))
        ::SendMessageW(control, DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&wanted));
}
