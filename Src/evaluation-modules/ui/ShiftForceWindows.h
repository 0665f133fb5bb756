#pragma once
// The shift-force recorder's dialog (the sources, the recording's resolution, length and
// instrument, and the running recording's progress) and the shift-force evaluator's settings
// dialog: the shifting scheme (gear, left or right, pane
// counted from 1), the idle-lane geometry, the lane measurement with its location, the result key
// with its trigger rows, the acceptance thresholds and the two curve switches. Modeless, main
// thread only.

#include "evaluation-modules/ShiftForceDialogs.h"

#include "evaluation-modules/ui/CheckedDialogWindow.h"

#include "Dunmere/ui/ClavisCtrl.h"
#include "Dunmere/ui/QuinterCtrl.h"

#include "dialog-toolkit/ui/XListCtrl.h"

#include <array>
#include <map>
#include "evaluation-modules/OstrelUiExport.h"

class OSTRELUI_EXPORT CSchaltkraftAuswerterSettingsDlgWindow : public ostrelui::CheckedDialogWindow {
public:
    static constexpr UINT kTemplateId = 2030;
    enum : int {
        IdScheme = 1000,
        IdKey = 1001,
        IdLaneActive = 1002,
        IdIdlePosition = 2090,
        IdLaneWidth = 2091,
        IdMinimumForce = 2092,
        IdMinimumChange = 2093,
        IdLaneCentre = 2094,
        IdLocation = 2109,
        IdAbsolute = 1080,
        IdInversion = 1089,
        IdPositionUnit = 2119,
        IdWidthUnit = 2124,
        IdChangeUnit = 1079,
        IdSelectUnit = 2121
    };
    explicit CSchaltkraftAuswerterSettingsDlgWindow(CSchaltkraftAuswerterSettingsDlg& state);
    CXListCtrl& Scheme() { return m_scheme; }
    CQuinterCtrl& KeyControl() { return m_key; }
    CClavisComboBox& LocationCombo() { return m_location; }

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    bool OnButton(int id) override;
    CString StateTitle() const override;
    void Refresh() override;
    void TakeControls() override;
    void ApplyState() override { m_state.Apply(); }
    void StateOk() override { m_state.OnOK(); }
    void StateCancel() override { m_state.Close(); }

private:
    void FillRows();
    void FillKey();
    void EnableLocation();
    CSchaltkraftAuswerterSettingsDlg& m_state;
    CXListCtrl m_scheme;
    CQuinterCtrl m_key;
    CClavisComboBox m_location;
    std::map<int, CString> m_sides;
    // The number fields as the checks read them.
    float m_idlePosition = 0.0f, m_laneWidth = 0.0f, m_laneCentre = 0.0f, m_minimumForce = 0.0f, m_minimumChange = 0.0f;
};

class OSTRELUI_EXPORT CSchaltkraftErfasserDlgWindow : public ostrelui::CheckedDialogWindow {
public:
    static constexpr UINT kTemplateId = 2028;
    enum : int {
        IdPositionGear = 1129,
        IdForceGear = 1130,
        IdSpeed = 1131,
        IdPositionSelect = 1132,
        IdForceSelect = 1133,
        IdResolution = 2090,
        IdMaximumTime = 2091,
        IdInstrument = 2108,
        IdValuePositionGear = 2105,
        IdValueForceGear = 2104,
        IdValuePositionSelect = 2110,
        IdValueForceSelect = 2109,
        IdPoints = 2103,
        IdMeasuring = 2102,
        IdFrom = 2106,
        IdTo = 2107
    };
    explicit CSchaltkraftErfasserDlgWindow(CSchaltkraftErfasserDlg& state);
    CClavisComboBox& SourceCombo(CSchaltkraftErfasser::source which) { return m_sources[which]; }
    CClavisComboBox& InstrumentCombo() { return m_instrument; }
    // The progress fields from the state's texts.
    void RefreshProgress();

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    CString StateTitle() const override { return m_state.title; }
    void Refresh() override;
    void TakeControls() override;
    void ApplyState() override { m_state.Apply(); }
    void StateOk() override { m_state.OnOK(); }
    void StateCancel() override { m_state.Close(); }

private:
    CSchaltkraftErfasserDlg& m_state;
    std::array<CClavisComboBox, 5> m_sources;
    CClavisComboBox m_instrument;
    float m_milliseconds = 0.0f, m_maximumTime = 0.0f;
};
