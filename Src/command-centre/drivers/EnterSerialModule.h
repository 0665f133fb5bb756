#pragma once
// CEnterSerialModDlg asks the operator for the test object's serial when none is set: at every
// trigger command (by default "SetNormalMode", setting "-Kommando") a serial shorter than 7
// characters or with the running number "0000" opens its window, where a four-character running
// number completes the build date (today, "DDMMY") to "DDMMY-NNNN", handed to the command centre
// as the flow-control command Serial. Main thread; the window is in PluvetUi.

#include "module-framework/CommandDispatcher.h"
#include "module-framework/Module.h"

#include "platform/core/CString.h"

#include "command-centre/PluvetEngineExport.h"

#include <cstdint>
#include <ctime>

class PLUVETENGINE_EXPORT CEnterSerialModDlg : public CModule, public CCommandDispatcherClient {
    DECLARE_DYNCREATE(CEnterSerialModDlg)
public:
    CEnterSerialModDlg();
    ~CEnterSerialModDlg() override;
    void Create(CString const& name, CModule* parent) override;
    // Opens the window (also the module tree's open).
    void OnPopupDialog() override;
    void OpenDialog();

    long OnTrigger(unsigned long, void const*, wchar_t const*, void const*);

    CString const& TriggerCommand() const { return m_trigger; }
    // Today's local date as day, month and the year's last digit ("15126").
    CString BuildDate() const;
    // The serial has no running number yet: under 7 characters, or "0000" from the seventh on.
    static bool SerialMissing(CString const& serial);
    // A running number of 4 characters and a build date of 5 make an entry.
    static bool EntryComplete(CString const& date, CString const& number);
    // The window's OK: "date-number" as the serial; false (nothing sent) for an incomplete entry.
    bool Submit(CString const& date, CString const& number);

protected:
    // Seconds since 1970; tests fix the clock.
    virtual int64_t Now() const { return static_cast<int64_t>(std::time(nullptr)); }

private:
    CString m_trigger = L"SetNormalMode";
};
