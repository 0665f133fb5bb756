#pragma once
// The modeless window with the facts of one curve: name, data and value ranges with their
// positions, scaling factor or the value at a point, data type; the curve's colour is chosen
// here and its data exported as a spreadsheet table. The scope owns one instance.

#include "dialog-toolkit/ui/Dialog3d.h"

#include "platform/core/CString.h"
#include "platform/ui/Controls.h"
#include "plot/TraceonExport.h"

class CnScope;
class CVisDataItem;

class TRACEON_EXPORT CnKurvenInfoDialog : public CDialog3d {
public:
    enum {
        IDD = 162
    };
    enum Ids {
        IdExport = 1003,
        IdName = 1019,
        IdColour = 1024,
        IdXMin = 1032,
        IdXMax = 1033,
        IdIndexMin = 1034,
        IdIndexMax = 1035,
        IdValueMin = 1036,
        IdValueMax = 1037,
        IdXValueMin = 1038,
        IdXValueMax = 1039,
        IdNumber1 = 1040,
        IdText1 = 1041,
        IdNumber2 = 1042,
        IdText2 = 1043,
        IdType = 1149
    };
    static constexpr int kColourEntries = 29;

    explicit CnKurvenInfoDialog(CnScope* scope = nullptr, CWnd* parent = nullptr);
    ~CnKurvenInfoDialog() override;

    // Opens the window (or brings it to the top) and fills it.
    void Zeigen();
    // Sets the curve and the point and opens the window.
    void Zeigen(int number, CVisDataItem const* item, CString const& additionalName, float x, float value);
    void KurveSetzen(int curveId, CVisDataItem const* data, CString const& extraText);
    void KurveUndPunktSetzen(int curveId, CVisDataItem const* data, CString const& extraText, float x, float value);
    // Fills every field; nothing unless the window is open and a data item is set.
    void InhaltAktualisieren();
    bool IstSichtbar() const { return m_open; }
    void Schliessen();

    int Curve() const { return m_curve; }
    CVisDataItem const* Daten() const { return m_data; }
    CString const& ZusatzName() const { return m_suffix; }
    float X() const { return m_pointX; }
    float Wert() const { return m_pointValue; }
    bool IsPointMode() const { return m_pointMode; }

    bool m_open = false;
    CnScope* m_scope = nullptr;
    int m_curve = 0;
    CVisDataItem const* m_data = nullptr;
    bool m_pointMode = false;
    float m_pointX = 0, m_pointValue = 0;
    CString m_suffix;
    CComboBox m_colours;
    CString m_number2Text, m_text2, m_nameLine, m_text1, m_typeLine;
    float m_number1 = 0, m_xMax = 0, m_xMin = 0;
    int m_indexMax = 0, m_indexMin = 0;
    float m_valueMax = 0, m_valueMin = 0, m_xValueMax = 0, m_xValueMin = 0;
    int m_entryHeight = 14;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    int DisplayDialog() override;
    void OnColourSelected();
    void OnDrawItem(int id, LPDRAWITEMSTRUCT draw);
    void OnMeasureItem(int id, LPMEASUREITEMSTRUCT measure);
    void OnDataExport();

    DECLARE_MESSAGE_MAP()
};
