#pragma once
// The settings dialog of a timer module: the timing (off, interval, alarm clock), the interval and
// its unit, the alarm time, whether the test-run control may inhibit the timer, and "Send signal
// now". Modeless, main thread.

#include "module-framework/TimerModule.h"

#include "dialog-toolkit/ui/Dialog3d.h"
#include "module-framework/NodaraUiExport.h"

class NODARAUI_EXPORT CTimerModuleDialog : public CDialog3d, public CTimerModuleWindow {
public:
    static constexpr UINT kTemplateId = 131;
    enum : int {
        IdTiming = 1001,
        IdIntervalCount = 1003,
        IdUnit = 1004,
        IdHour = 1007,
        IdMinute = 1008,
        IdInhibitable = 1009,
        IdSendNow = 1041
    };

    CTimerModuleDialog();
    ~CTimerModuleDialog() override;

    void SetModule(CTimerModule* module) { m_module = module; }
    // Creates the window when it is not open yet.
    void Open() override;
    void Close() override;
    bool IsOpen() const override { return IsDialogOpen(); }
    bool IsDialogOpen() const { return m_open && IsWindow(); }
    void EnableSendNow(bool enable) override;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;
    void OnCancel() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
    bool m_open = false;
    CTimerModule* m_module = nullptr;
};
