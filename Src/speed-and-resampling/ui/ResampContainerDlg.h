#pragma once
// The resampling container's window: what the container sees in its input stream (channels,
// speed sources, control values), its options, and per speed source the rotor that serves as
// the absolute order reference. The container asks for a refill by a posted message. Main
// thread only.

#include "speed-and-resampling/resampling/ResampContainer.h"

#include "dialog-toolkit/ui/Dialog3d.h"
#include "dialog-toolkit/ui/XListCtrl.h"

#include <map>
#include "speed-and-resampling/VarnockUiExport.h"

class VARNOCKUI_EXPORT CResampContainerDlg : public CDialog3d {
public:
    static constexpr UINT kTemplateId = 1006;
    static constexpr UINT kRefresh = WM_USER + 58;
    enum : int {
        IdInfo = 1031,
        IdModeLabel = 1034,
        IdMode = 1035,
        IdStreamLabel = 1033,
        IdStream = 1163,
        IdOptions = 1197,
        IdMinSpeedLabel = 1288,
        IdMinSpeed = 1254,
        IdExtreme = 1291,
        IdMaxRatio = 1202,
        IdUpsampling = 1289,
        IdWarnLabel = 1290,
        IdWarn = 1255,
        IdRestart = 1198,
        IdDelay = 1207,
        IdRotorLabel = 1162,
        IdRotors = 1154,
        IdApply = 1017
    };
    // The choices of one speed source: ids and texts.
    using Choices = std::map<int, CString>;

    explicit CResampContainerDlg(CResampContainer& container);
    ~CResampContainerDlg() override;

    // Opens the window with both lists filled, or refreshes and brings it forward.
    void Display();
    bool IsOpen() const { return IsWindow() != FALSE; }
    // Any thread: posts the refill.
    void RequestRefresh();
    CXListCtrl& Stream() { return m_stream; }
    CXListCtrl& Rotors() { return m_rotors; }
    Choices const* ChoicesOf(int speedSource) const;
    // The row's combo changed: the selected rotor becomes the speed source's reference.
    void RotorChosen(int row);
    // Takes the option controls (false, nothing taken, when a value is not readable).
    bool Apply();

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnOK() override;
    void OnCancel() override;

private:
    void Refill();
    void FillStream();
    void FillRotors();
    void ShowOptions();
    CString Named(CString const& name, int id) const;

    CResampContainer& m_container;
    CXListCtrl m_stream;
    CXListCtrl m_rotors;
    std::map<int, Choices> m_choices;
    bool m_showIds = false;
};
