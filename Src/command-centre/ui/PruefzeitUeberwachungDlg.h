#pragma once
// The window of the command centre's test-duration check ("Prüfzeit-Überwachung"): the key of the
// duration quantity, and one row per test step with its measured time and its reference, the
// reference red when the step took longer. OK keeps the key shown; Abbruch leaves it. A plain
// modeless dialog, not a module. Main thread.

#include "command-centre/centre/TestDurationCheck.h"

#include "dialog-toolkit/ui/Dialog3d.h"
#include "dialog-toolkit/ui/XListCtrl.h"

#include "Dunmere/ui/QuinterCtrl.h"

#include "command-centre/PluvetUiExport.h"

class PLUVETUI_EXPORT CPruefzeitUeberwachungDlg : public CDialog3d, public CPruefzeitUeberwachung::View {
public:
    static constexpr UINT kTemplateId = 214;
    enum : int {
        IdKeyLabel = 1276,
        IdKey = 1175,
        IdListLabel = 1277,
        IdList = 1176
    };
    enum : int {
        ColumnStep = 0,
        ColumnMeasured = 1,
        ColumnReference = 2
    };

    CPruefzeitUeberwachungDlg(CPruefzeitUeberwachung& check, CWnd* parent = nullptr);
    ~CPruefzeitUeberwachungDlg() override;

    // Creates the window, or refreshes the open one and brings it to the front.
    void Open();
    void Close();
    bool Opened() const { return m_open; }

    void StepRecorded(int step) override;
    void Rebuild() override;

    CQuinterCtrl& KeyControl() { return m_keyControl; }
    CXListCtrl& List() { return m_list; }

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    void OnSize(UINT type, int cx, int cy);
    DECLARE_MESSAGE_MAP()

private:
    // The step's row, added when missing; -1 when the window is not open.
    int StepRow(int step);
    // The reference column of the row, red when the measured time is longer.
    void ShowReference(int row, int step, float measured);
    void FitColumns();

    CPruefzeitUeberwachung& m_check;
    bool m_open = false;
    CQuinterCtrl m_keyControl;
    CXListCtrl m_list;
};

class CCommandCenter;
// The centre's test-duration window, once the centre's windows were made; else null.
PLUVETUI_EXPORT CPruefzeitUeberwachungDlg* CentreDurationCheck(CCommandCenter& centre);
