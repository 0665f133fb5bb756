#pragma once
// The speed export window of a speed source: the speed into a spare analog channel with its
// scaling and maximum, and the speed variation into a second one with its time constant and unit.
// OK hands the values to the source's export settings and marks them new; Cancel drops a change
// the worker has not taken yet. Main thread.

#include "speed-and-resampling/DrehzahlQuelleBasis.h"

#include "Dunmere/ui/ClavisCtrl.h"

#include "dialog-toolkit/ui/ComboBoxX.h"
#include "dialog-toolkit/ui/Dialog3d.h"

#include "speed-and-resampling/VarnockUiExport.h"

class VARNOCKUI_EXPORT CDrehzahlExportDlg : public CDialog3d {
public:
    static constexpr UINT kTemplateId = 1016;
    enum : int {
        IdVariationEnabled = 1099,
        IdExportEnabled = 1100,
        IdVariationSignal = 1101,
        IdExportSignal = 1102,
        IdScaling = 1106,
        IdUnit = 1129,
        IdMaximum = 1196,
        IdTimeConstant = 1254
    };

    explicit CDrehzahlExportDlg(CDrehzahlExportSettings& settings, CWnd* parent = nullptr);

    // Shows the window, or closes it when it is open.
    void Toggle();
    bool IsOpen() const { return m_open; }
    // The values the controls show.
    SDrehzahlExportSettings const& Values() const { return m_values; }

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnOK() override;
    void OnCancel() override;

private:
    void EnableControls();
    void Close();

    CDrehzahlExportSettings& m_settings;
    SDrehzahlExportSettings m_values;
    bool m_open = false;
    CClavisComboBox m_exportSignal;
    CClavisComboBox m_variationSignal;
    CComboBoxX m_unit;
};
