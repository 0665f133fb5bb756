#pragma once
// The customer query's settings dialog (template 237): automatic query and its time-out, the
// largest result listed at once, exact or fast queries, the largest load with single values,
// base types instead of types, and whether the query window closes after a load. OK writes the
// settings; an edit without a valid unsigned number keeps the dialog open and changes nothing.

#include "archive-presentation/PellionUiExport.h"

#include "dialog-toolkit/ui/Dialog3d.h"

class CDravikQuerySettings;

class PELLIONUI_EXPORT CDravikSettingsDialog : public CDialog3d {
public:
    static constexpr UINT kTemplateId = 237;
    enum : int {
        IdAutoQuery = 1481,
        IdTimeout = 1482,
        IdDisplayMax = 1483,
        IdLadenMax = 1484,
        IdExakt = 1485,
        IdSchnell = 1486,
        IdNachText = 1488,
        IdMsText = 1489,
        IdSchliessen = 1604,
        IdBasistypen = 1625,
    };

    CDravikSettingsDialog(CDravikQuerySettings* settings, CWnd* parent);
    ~CDravikSettingsDialog() override;

    UINT m_displayMax = 0;
    int m_autoQuery = 0;
    int m_queryMode = 0;
    UINT m_timeout = 0;
    UINT m_ladenMax = 0;
    int m_schliessen = 0;
    int m_basistypen = 0;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnAutoQuery();
    DECLARE_MESSAGE_MAP()

private:
    CDravikQuerySettings* m_settings;
};
