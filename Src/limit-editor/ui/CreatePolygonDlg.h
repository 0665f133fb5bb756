#pragma once
// The create-polygon dialog (dialog 311): the name of a new polygon or of a duplicate, the
// instrument it belongs to (fixed when preset) and its usage (shown, not changed), and what it is
// a copy of. OK refuses an empty name, a missing instrument and a name any polygon of the
// instrument has. InstallCreatePolygonDialog makes the document ask through it. Main thread only.

#include "dialog-toolkit/ui/ComboBoxX.h"

#include "platform/ui/Dialog.h"

#include "limit-editor/ui/KestrimUiExport.h"

class CIpPolygonContainer;
class CVyrDbIdNameService;

class KESTRIMUI_EXPORT CCreatePolygonDlg : public CDialogEx {
public:
    enum : UINT {
        IDD = 311,
        IdName = 1014,
        IdCopyOf = 1016,
        IdInstrument = 1058,
        IdUsage = 1059
    };

    CCreatePolygonDlg(const CIpPolygonContainer& polygons, const CVyrDbIdNameService* names, CWnd* parent = nullptr);
    INT_PTR DoModal() override;
    BOOL CreateModeless(CWnd* parent = nullptr);
    void OnOK() override;

    // Presets before the dialog is shown, results after OK.
    CString m_name;
    int m_instrument = -1;
    int m_usage = 1;
    CString m_copyOf;

    CComboBoxX& InstrumentCombo() { return m_instrumentCombo; }
    CComboBoxX& UsageCombo() { return m_usageCombo; }

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

private:
    const CIpPolygonContainer& m_polygons;
    const CVyrDbIdNameService* m_names;
    CComboBoxX m_instrumentCombo;
    CComboBoxX m_usageCombo;
};

// The document's create-polygon question goes to the dialog from now on.
KESTRIMUI_EXPORT void InstallCreatePolygonDialog();
