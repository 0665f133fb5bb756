#pragma once
// The modeless window with the facts of one curve: name, data and value ranges with their
// positions, scaling factor or the value at a point, data type; the curve's colour is chosen
// here and its data exported as a spreadsheet table. The scope owns one instance.

#include "dialog-toolkit/Dialog3d.h"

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
        IdWertMin = 1036,
        IdWertMax = 1037,
        IdXWertMin = 1038,
        IdXWertMax = 1039,
        IdZahl1 = 1040,
        IdText1 = 1041,
        IdZahl2 = 1042,
        IdText2 = 1043,
        IdTyp = 1149
    };
    static constexpr int FarbEintraege = 29;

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
    bool IstSichtbar() const { return m_offen; }
    void Schliessen();

    int Curve() const { return m_kurve; }
    CVisDataItem const* Daten() const { return m_daten; }
    CString const& ZusatzName() const { return m_zusatz; }
    float X() const { return m_punktX; }
    float Wert() const { return m_punktWert; }
    bool PunktModus() const { return m_punktModus; }

    bool m_offen = false;
    CnScope* m_scope = nullptr;
    int m_kurve = 0;
    CVisDataItem const* m_daten = nullptr;
    bool m_punktModus = false;
    float m_punktX = 0, m_punktWert = 0;
    CString m_zusatz;
    CComboBox m_farben;
    CString m_zahl2Text, m_text2, m_nameZeile, m_text1, m_typZeile;
    float m_zahl1 = 0, m_xMax = 0, m_xMin = 0;
    int m_indexMax = 0, m_indexMin = 0;
    float m_wertMax = 0, m_wertMin = 0, m_xWertMax = 0, m_xWertMin = 0;
    int m_entryHeight = 14;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    int DisplayDialog() override;
    void OnFarbeGewaehlt();
    void OnDrawItem(int id, LPDRAWITEMSTRUCT draw);
    void OnMeasureItem(int id, LPMEASUREITEMSTRUCT measure);
    void OnDatenExport();

    DECLARE_MESSAGE_MAP()
};
