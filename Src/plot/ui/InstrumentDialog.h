#pragma once
// The small modeless settings window of one instrument pane: no caption, moved by grabbing it
// anywhere, opens just below the pane. A click on a check or radio box or a new selection
// applies at once; OK applies the typed numbers and closes; Escape closes without applying.

#include "dialog-toolkit/ui/Dialog3d.h"

#include "platform/ui/GdiClasses.h"
#include "plot/TraceonExport.h"

class CAnalogAnzeigePane;

class TRACEON_EXPORT CAnalogAnzeigerDialog : public CDialog3d {
    DECLARE_DYNAMIC(CAnalogAnzeigerDialog)
public:
    enum {
        IDD = 181
    };
    enum Ids {
        IdName = 1096,
        IdStyle = 1086,
        IdColour = 1087,
        IdShowName = 1088,
        IdShowUnit = 1089,
        IdShowValue = 1090,
        IdRangeMin = 1019,
        IdRangeMax = 1020,
        IdLimitActive = 1092,
        IdLimit = 1021,
        IdMarkActive = 1093,
        IdMark = 1022,
        IdDigits = 1094,
        IdDecimals = 1095,
        IdPrefix = 1122,
        IdHzFromRpm = 1097,
        IdDirect3D = 1120,
        IdDirect = 1117,
        IdDamping = 1118,
        IdPeakHold = 1119,
        IdCloseInstrument = 1003
    };

    explicit CAnalogAnzeigerDialog(CAnalogAnzeigePane* pane);
    ~CAnalogAnzeigerDialog() override;

    // Creates the window, or refreshes its controls and brings it to the top when open.
    void Zeigen();
    void Schliessen();
    bool IsOpen() const { return m_open; }
    void FillFromPane();
    // Reads the controls (when the window exists) and hands the fields to the pane.
    void Apply();
    // The colours of a scheme's sample in the colour list: text and background.
    static COLORREF SampleText(int scheme);
    static COLORREF SampleBackground(int scheme);

    bool m_external = false;
    CString m_name;
    int m_displayType = 0;
    int m_colourScheme = 0;
    int m_showName = 1;
    int m_showUnit = 1;
    int m_showValue = 0;
    float m_rangeMin = 0.0f;
    float m_rangeMax = 100.0f;
    int m_limitActive = 0;
    float m_limit = 0.0f;
    int m_markActive = 0;
    float m_mark = 0.0f;
    int m_digits = 5;
    int m_decimals = 2;
    int m_prefix = 2;
    int m_hzFromRpm = 0;
    int m_useDirect3D = 1;
    int m_behaviour = 0;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    int DisplayDialog() override;

    void OnClick();
    void OnColour();
    void OnCloseInstrument();
    void OnMeasureItem(int id, LPMEASUREITEMSTRUCT measure);
    void OnDrawItem(int id, LPDRAWITEMSTRUCT draw);
    DECLARE_MESSAGE_MAP()

private:
    void UpdateEnabling();
    void Selections();

    bool m_open = false;
    CAnalogAnzeigePane* m_pane;
    CFont m_sampleFont;
};
