#pragma once
// The scope's "Cursor Management" window: switches the two standard cursors on and off, takes
// their typed positions and lists, per cursor, the value of every shown curve there; a third
// list holds the differences with the minimum and maximum between the cursors. Belongs to the
// cursor manager; the window exists only while shown. Main thread only.

#include "dialog-toolkit/ui/Dialog3d.h"
#include "dialog-toolkit/ui/XListCtrl.h"

#include "platform/ui/Controls.h"
#include "platform/ui/ToolTip.h"
#include "plot/TraceonExport.h"

class CnScope;
class CnCursorVerwalter;

class TRACEON_EXPORT CnCursorVerwalterDialog : public CDialog3d {
public:
    enum {
        IDD = 194,
        IdText = 1132,
        IdAn1 = 1128,
        IdPosition1 = 1019,
        IdList1 = 1129,
        IdAn2 = 1130,
        IdPosition2 = 1020,
        IdList2 = 1131,
        IdDifferences = 1106,
        IdApply = 1003
    };

    CnCursorVerwalterDialog(CnScope* scope, CnCursorVerwalter* manager);
    ~CnCursorVerwalterDialog() override;

    // Shows the window, or refreshes it and brings it to the top when it is open.
    void Zeigen();
    void Schliessen();
    bool IsOpen() const { return m_open && GetSafeHwnd(); }
    // Takes the manager's flags and positions (into the controls when open).
    void AnzeigeUebernehmen();
    // n < 0: all curves; else curve number n. Nothing while closed.
    void ListenAktualisieren(int n);

    CXListCtrl& List1() { return m_list1; }
    CXListCtrl& List2() { return m_list2; }
    CXListCtrl& Differences() { return m_differences; }

    BOOL OnInitDialog() override;
    BOOL PreTranslateMessage(MSG* pMsg) override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;
    void OnCancel() override;
    void OnApply();
    void OnCursorSwitched();
    void OnSize(UINT type, int cx, int cy);
    DECLARE_MESSAGE_MAP()

private:
    bool Apply();
    void UpdateEnabling();
    void UpdateList(CXListCtrl& list, int n, int valueRow, bool differences);

    bool m_open = false;
    CnCursorVerwalter* m_manager;
    CnScope* m_scope;
    CXListCtrl m_differences;
    CXListCtrl m_list1;
    CXListCtrl m_list2;
    int m_on1 = 0;
    int m_on2 = 0;
    float m_position1 = 0;
    float m_position2 = 0;
    CEdit m_edit1;
    CEdit m_edit2;
    CToolTipCtrl m_toolTips;
};
