#pragma once
// CIntervalTimer sends an empty packet through its output wire (the first CModuleOutputWire
// below it) whenever its interval has passed, measured on the 32-bit millisecond tick count,
// whose wrap does no harm. The central message service calls it every 25 ms on the main thread.
//
// Settings: "<name>_IntervalLength_Seconds" holds the interval in seconds; the older
// "<name>-timing" (0 off, 1 "<name>-intervall" count times seconds per count, any other number
// the seconds setting) decides when present. Without "-timing" the seconds setting alone counts,
// so a configuration that sets only it runs at that interval. An interval of 49 days or more is
// refused with a message (the tick count could not measure it) and leaves the timer deactivated.

#include "module-framework/Module.h"

#include "platform/core/WinTypes.h"

#include "basic-modules/StemwoodEngineExport.h"

class CModuleOutputWire;

class STEMWOODENGINE_EXPORT CIntervalTimer : public CModule {
    DECLARE_DYNCREATE(CIntervalTimer)
public:
    using TickSource = DWORD (*)();
    // The clock of every timer: null for GetTickCount (tests drive a clock of their own).
    static void SetTickSource(TickSource source);
    static DWORD Now();

    CIntervalTimer();
    ~CIntervalTimer() override;

    void PostCreate() override;
    // The timer has no settings window.
    void OnPopupDialog() override {}

    void LookupParams(int mode);
    void OnTick();

    // Milliseconds; 0 when deactivated.
    unsigned Interval() const { return m_interval; }
    CModuleOutputWire* OutputWire() const { return m_outputWire; }

private:
    unsigned m_interval = 0;
    CModuleOutputWire* m_outputWire = nullptr;
    DWORD m_lastTick;
    unsigned m_callback = 0;
};
