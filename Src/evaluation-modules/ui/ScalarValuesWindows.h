#pragma once
// The windows of dialog 2025 "Scalar measuring values" for the order monitor (one row,
// instrument 2001's name with the RMS gauge check box; "Restart" resets its tracks) and for the
// trigger filter (an empty "Instrument" list: the filter has no settings). They share the single-value
// module's template. Modeless, main thread only.

#include "evaluation-modules/OrdMonModule.h"
#include "evaluation-modules/TriggerFilter.h"

#include "processing-modules/ui/ProcModuleDialogWindow.h"

#include "dialog-toolkit/ui/XListCtrl.h"

#include <initializer_list>
#include <utility>
#include "evaluation-modules/OstrelUiExport.h"

// What both windows share: the template, the list filling the window with "Restart" bottom left
// and the other buttons bottom right.
class OSTRELUI_EXPORT CScalarValuesWindow : public CProcModuleDialogWindow {
public:
    enum : int {
        IdRestart = 2095,
        IdList = 2098
    };
    explicit CScalarValuesWindow(CString const& title);
    CXListCtrl& List() { return m_list; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    // Full-row selection and the columns' headings and widths.
    void SetUpList(std::initializer_list<std::pair<CString, int>> columns);
    void LayOut();

    CXListCtrl m_list;
};

class OSTRELUI_EXPORT COrdMonDialogWindow : public CScalarValuesWindow {
public:
    explicit COrdMonDialogWindow(COrdMonDialog& state);

protected:
    BOOL OnInitDialog() override;
    bool OnButton(int id) override;
    CString StateTitle() const override { return m_state.Title(); }
    void Refresh() override;
    void ReadControls() override;
    void StateApply() override { m_state.Apply(); }
    void StateOk() override;
    void StateCancel() override { m_state.Close(); }

private:
    COrdMonDialog& m_state;
};

class OSTRELUI_EXPORT CTriggerFilterDlgWindow : public CScalarValuesWindow {
public:
    explicit CTriggerFilterDlgWindow(CTriggerFilterDlg& state);

protected:
    BOOL OnInitDialog() override;
    // "Restart" has nothing to restart.
    bool OnButton(int id) override { return id == IdRestart; }
    CString StateTitle() const override { return m_state.Title(); }
    void Refresh() override {}
    void StateApply() override {}
    void StateOk() override { m_state.Close(); }
    void StateCancel() override { m_state.Close(); }

private:
    CTriggerFilterDlg& m_state;
};
