#pragma once
// CParIoStatus: the program's state for the PLC, bit by bit: a life bit toggling at the life
// interval, online (the command centre answers the status command), busy (a main command issued
// with the busy flag runs), inserted, measuring and serial status; optionally it locks the PLC
// commands while offline. Main thread only.

#include "parallel-plc/ParIoModule.h"

#include "platform/core/Time.h"

class PLUVARENGINE_EXPORT CParIoStatus : public CParIoModule {
    DECLARE_DYNCREATE(CParIoStatus)
public:
    using TickSource = DWORD (*)();
    // The clock of the life bit (GetTickCount by default); null restores the default.
    static void SetTickSource(TickSource source);

    void ReadParams() override;
    void Refresh(void* image) override;
    void ThreadCall(void* image) override;

    void ShowStatusBit(CPoint const& place, wchar_t const* name, int value);

private:
    enum Bit {
        Life,
        Online,
        Busy,
        Inserted,
        Measuring,
        SerialStatus,
        BitCount
    };

    long OnBusy(unsigned long number, void const*, wchar_t const*, void const*);
    long OnPostConfigure(unsigned long, void const*, wchar_t const*, void const*);
    long OnInserted(unsigned long, void const*, wchar_t const*, void const* value);
    long OnMeasuring(unsigned long, void const*, wchar_t const*, void const* value);

    int m_lifeState = 0;
    int m_lastOnline = 0;
    int m_offlineLock = 0;
    unsigned int m_lifeInterval = 500;
    DWORD m_lastToggle = 0;
    CPoint m_places[BitCount] = {pluvar::UnknownPlace(), pluvar::UnknownPlace(), pluvar::UnknownPlace(),
                                 pluvar::UnknownPlace(), pluvar::UnknownPlace(), pluvar::UnknownPlace()};
    int m_inserted = 0;
    int m_measuring = 0;
};
