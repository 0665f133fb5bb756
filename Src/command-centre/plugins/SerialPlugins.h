#pragma once
// Plug-ins that make or extend serial numbers on flow-control codes 1 "Insert" and 8 "Serial".
// CCommandCenterPluginAutoSerial gives a test run a serial of an optional prefix and the local
// date with the time or with a counter that starts again every day, at the insert, and can extend
// a serial the PLC sends. CCommandCenterPluginAddDate2Serial appends "-yymmdd" to every serial;
// CCommandCenterPluginOstigaMot copies every serial into the archive information "Motornummer".
// The local time comes from the plug-ins' clock, which tests fix. Main thread.

#include "command-centre/centre/CommandCenterPlugin.h"

#include "platform/core/CString.h"

#include <ctime>
#include <functional>

namespace pluvet {

// Seconds since 1970; an empty source restores the system clock.
PLUVETENGINE_EXPORT void SetPluginClock(std::function<std::time_t()> source);
PLUVETENGINE_EXPORT std::tm PluginLocalTime();

}  // namespace pluvet

class PLUVETENGINE_EXPORT CCommandCenterPluginAutoSerial : public CCommandCenterPlugin {
    DECLARE_DYNCREATE(CCommandCenterPluginAutoSerial)
public:
    // A serial holds at most this many characters; the rest is cut off.
    static constexpr int kSerialLimit = 249;

    struct Settings {
        int generateAtInsert = 1;
        int withPrefix = 0;
        CString prefix;
        // 0 date + time, 1 with seconds, 2 date + counter, others date + time without separators.
        int format = 1;
        int counterDigits = 4;
        int extendReceived = 0;
    };

    ~CCommandCenterPluginAutoSerial() override;
    void LookupParams(int mode) override;
    bool OnCommand(int code, void const* data, wchar_t const* text, long* result) override;
    void OnPopupDialog() override;

    // The received text (may be null), the prefix and the date part; format below 0: the
    // configured one.
    CString BuildSerial(wchar_t const* text, int format) const;
    // The counter read from the application sea, raised, or 1 on a new day; written back.
    void UpdateCounter();

    Settings& Options() { return m_settings; }
    int Counter() const { return m_counter; }
    void SetCounter(int counter) { m_counter = counter; }

private:
    Settings m_settings;
    int m_counter = 1;
};

class PLUVETENGINE_EXPORT CCommandCenterPluginAddDate2Serial : public CCommandCenterPlugin {
    DECLARE_DYNCREATE(CCommandCenterPluginAddDate2Serial)
public:
    bool OnCommand(int code, void const* data, wchar_t const* text, long* result) override;
    void OnPopupDialog() override;

private:
    bool m_busy = false;
};

class PLUVETENGINE_EXPORT CCommandCenterPluginOstigaMot : public CCommandCenterPlugin {
    DECLARE_DYNCREATE(CCommandCenterPluginOstigaMot)
public:
    bool OnCommand(int code, void const* data, wchar_t const* text, long* result) override;
    void OnPopupDialog() override;
};
