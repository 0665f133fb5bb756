#pragma once
// The command centre's small display ("Measure Control"): the type of the inserted object, the
// current test step, and two lamps, ready and measuring, which only show state. Its button
// switches back to the normal display through the action given at construction. A plain
// modeless dialog, not a module. Main thread.

#include "dialog-toolkit/ui/Dialog3d.h"
#include "platform/ui/GdiClasses.h"
#include "platform/ui/MFCButton.h"

#include "Dunmere/QtParamInstance.h"

#include "command-centre/PluvetUiExport.h"

#include <functional>

class PLUVETUI_EXPORT CMeasureCourseDisplay : public CDialog3d {
public:
    static constexpr UINT kTemplateId = 143;
    // Lamp images: green (ready), grey (off), yellow (measuring).
    static constexpr UINT kReadyBitmap = 186;
    static constexpr UINT kOffBitmap = 187;
    static constexpr UINT kMeasuringBitmap = 188;
    enum : int {
        IdTypeGroup = 1194,
        IdType = 1017,
        IdReady = 1005,
        IdStepGroup = 1193,
        IdStep = 1018,
        IdMeasuring = 1006,
        IdNormalDisplay = 1021
    };

    explicit CMeasureCourseDisplay(std::function<void()> switchBack);
    ~CMeasureCourseDisplay() override;

    // Creates the window, or brings the open one to the front.
    void Open();
    void Close();
    bool Opened() const { return m_open; }
    void SetType(CString const& text);
    void SetStepText(CString const& text);
    // The step's name from the parameter tables; a negative id empties it. Does not refresh.
    void SetStep(int mode);
    void SetReady(bool on);
    void SetMeasuring(bool on);

    CString const& TypeText() const { return m_type; }
    CString const& StepText() const { return m_step; }
    int Ready() const { return m_ready; }
    int Measuring() const { return m_measuring; }
    // The tooltip of the switch-back button while the window is open.
    CString NormalDisplayTooltip() const { return m_normalButton.GetTooltip(); }

protected:
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnOK() override { Close(); }
    void OnCancel() override { Close(); }

private:
    // The values into the controls (only while open).
    void Refresh();

    std::function<void()> m_switchBack;
    bool m_open = false;
    int m_ready = 0;
    int m_measuring = 0;
    CString m_type;
    CString m_step;
    CQtParamInstance m_instance;
    CBitmap m_offImage;
    CBitmap m_readyImage;
    CBitmap m_measuringImage;
    CMFCButton m_normalButton;
};
