/*
 * Mirrors program state into bits of the process image and shows them as dialog rows. The busy
 * handler sets its bit at once, while the inserted and measuring handlers only store a value.
 * ThreadCall writes those two and the life bit, and Refresh reads them back for display. Online
 * and serial status are determined and written in Refresh itself, which also sends the lock
 * command when the online answer changes.
 */
#include "parallel-plc/ParIoStatus.h"

#include "module-framework/CommandNames.h"
#include "module-framework/TestRunState.h"

IMPLEMENT_DYNCREATE(CParIoStatus, CParIoModule)

namespace {

// Both arrays are indexed by the Bit enum, so all three must keep the same order.
wchar_t const* const kNames[] = {L"Life", L"Online", L"Busy", L"Inserted", L"Measuring", L"SerialStatus"};
wchar_t const* const kKeys[] = {L"_Life", L"_Online", L"_Busy", L"_Inserted", L"_Measuring", L"_SerialStat"};

// One clock shared by all CParIoStatus objects.
CParIoStatus::TickSource g_tickSource = nullptr;

DWORD Now() { return g_tickSource != nullptr ? g_tickSource() : GetTickCount(); }

// Carries a small integer in the user-data pointer, so that one handler can serve opposite
// commands; the pointer is never dereferenced.
void* Value(intptr_t value) { return reinterpret_cast<void*>(value); }
int ValueOf(void const* value) { return static_cast<int>(reinterpret_cast<intptr_t>(value)); }

}  // namespace

void CParIoStatus::SetTickSource(TickSource source) { g_tickSource = source; }

void CParIoStatus::ReadParams() {
    AddOwn(L"Busy", &CParIoStatus::OnBusy);
    AddOwn(L"PostConfigure", &CParIoStatus::OnPostConfigure);
    AddMain(mcInsertCandidate, &CParIoStatus::OnInserted, Value(1));
    AddMain(mcRemoveCandidate, &CParIoStatus::OnInserted, Value(0));
    AddMain(mcAbortTestRun, &CParIoStatus::OnInserted, Value(0));
    AddMain(L"StartAcousticMeasurement", &CParIoStatus::OnMeasuring, Value(1));
    AddMain(L"StopAcousticMeasurement", &CParIoStatus::OnMeasuring, Value(0));

    // Preset with the current interval, which stays in force when the setting is missing.
    int interval = static_cast<int>(m_lifeInterval);
    if (ReadInt(L"_LifeInterval", interval))
        m_lifeInterval = static_cast<unsigned int>(interval);
    for (int bit = Life; bit < BitCount; ++bit) {
        CString const identifier = SettingText(kKeys[bit]);
        if (identifier.IsEmpty())
            continue;
        m_places[bit] = PlaceOf(identifier);
        Image()->SetParDlgFunc(pluvar::ByteOf(m_places[bit]), pluvar::BitOf(m_places[bit]), kNames[bit]);
    }
    ReadInt(L"_OfflineLock", m_offlineLock);
}

long CParIoStatus::OnBusy(unsigned long number, void const*, wchar_t const*, void const*) {
    if (Image() != nullptr)
        Image()->SetBit(pluvar::ByteOf(m_places[Busy]), pluvar::BitOf(m_places[Busy]), number != 0 ? 1 : 0);
    return 0;
}

// Locks at the start. As m_lastOnline begins at 0, the first nonzero answer in Refresh releases
// the lock.
long CParIoStatus::OnPostConfigure(unsigned long, void const*, wchar_t const*, void const*) {
    if (m_offlineLock != 0)
        DoOwnCommand(L"CmdLock", 1, nullptr, nullptr);
    return 0;
}

long CParIoStatus::OnInserted(unsigned long, void const*, wchar_t const*, void const* value) {
    m_inserted = ValueOf(value);
    return 0;
}

long CParIoStatus::OnMeasuring(unsigned long, void const*, wchar_t const*, void const* value) {
    m_measuring = ValueOf(value);
    return 0;
}

// A value of -1 means the bit is read from the image; other values are written to it. Byte -4 bit
// 1 gives row -4.1, and ShowParDlg(-4) follows when SetDialogRow answers nonzero. Byte 0 bit 0
// gives position 0 and gets no row.
void CParIoStatus::ShowStatusBit(CPoint const& place, wchar_t const* name, int value) {
    if (pluvar::IsUnknown(place) || Image() == nullptr)
        return;
    int const byte = pluvar::ByteOf(place);
    int const bit = pluvar::BitOf(place);
    if (value == -1)
        value = Image()->GetBit(byte, bit);
    else
        Image()->SetBit(byte, bit, value);
    CString text;
    text.Format(L"%d", value);
    float const position = pluvar::RowPosition(place);
    if (position != 0.0f && Image()->SetDialogRow(position, name, text) != 0)
        Image()->ShowParDlg(byte);
}

void CParIoStatus::Refresh(void*) {
    ShowStatusBit(m_places[Life], kNames[Life], -1);
    int answer = 0;
    // The command is issued only when the lock or the online bit needs its answer.
    if (m_offlineLock != 0 || !pluvar::IsUnknown(m_places[Online]))
        answer = static_cast<int>(FlowControl(6, nullptr, nullptr));
    // Sent on a change only: an answer going from 0 to 1 sends CmdLock 0, and back to 0 sends
    // CmdLock 1.
    if (m_offlineLock != 0 && answer != m_lastOnline) {
        m_lastOnline = answer;
        DoOwnCommand(L"CmdLock", answer != 0 ? 0 : 1, nullptr, nullptr);
    }
    ShowStatusBit(m_places[Online], kNames[Online], answer);
    ShowStatusBit(m_places[Busy], kNames[Busy], -1);
    ShowStatusBit(m_places[Measuring], kNames[Measuring], -1);
    ShowStatusBit(m_places[Inserted], kNames[Inserted], -1);
    ShowStatusBit(m_places[SerialStatus], kNames[SerialStatus], McGetSerial().IsEmpty() ? 0 : 1);
}

void CParIoStatus::ThreadCall(void*) {
    DWORD const now = Now();
    // Unsigned subtraction survives the wrap of the tick counter: from 4294967200 to 405 is 501,
    // which exceeds 500 and toggles the bit.
    if (static_cast<DWORD>(now - m_lastToggle) > m_lifeInterval) {
        m_lifeState = m_lifeState != 0 ? 0 : 1;
        Image()->SetBit(pluvar::ByteOf(m_places[Life]), pluvar::BitOf(m_places[Life]), m_lifeState);
        m_lastToggle = now;
    }
    Image()->SetBit(pluvar::ByteOf(m_places[Inserted]), pluvar::BitOf(m_places[Inserted]), m_inserted);
    Image()->SetBit(pluvar::ByteOf(m_places[Measuring]), pluvar::BitOf(m_places[Measuring]), m_measuring);
}
