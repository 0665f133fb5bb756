#pragma once
// The settings windows of the channel modules: channel difference, averaging and block
// splitter. Each shows the state of its dialog (held by the module in the engine library), writes
// the controls back into it and calls its actions. Modeless, main thread only.

#include "processing-modules/BlockZerteilerModul.h"
#include "processing-modules/ChannelDifference.h"
#include "processing-modules/Logarithm.h"
#include "processing-modules/MuxMittelungsModul.h"
#include "processing-modules/ProcModuleDialogWindows.h"

#include "Dunmere/QuinterCtrl.h"

#include "dialog-toolkit/XListCtrl.h"

#include "processing-modules/TessilUiExport.h"

class TESSILUI_EXPORT CChannelDiffDialogWindow : public CProcModuleDialogWindow {
public:
    static constexpr UINT kTemplateId = 2043;
    enum : int {
        IdActive = 2045,
        IdDescription = 2151,
        IdSource1 = 2146,
        IdSource2 = 2147,
        IdResult = 2145,
        IdRelay = 2102,
        IdLog = 2152
    };

    explicit CChannelDiffDialogWindow(CChannelDiffDialog& state);
    CQuinterCtrl& Source1Control() { return m_source1; }
    CQuinterCtrl& Source2Control() { return m_source2; }
    CQuinterCtrl& ResultControl() { return m_result; }
    // The state's log into the list box, newest line first.
    void FillLog();

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    bool OnButton(int id) override;
    void OnOK() override;
    CString StateTitle() const override { return m_state.DialogTitle(); }
    void Refresh() override;
    void ReadControls() override;
    void StateApply() override { m_state.OnApply(); }
    void StateOk() override { m_state.OnOK(); }
    void StateCancel() override { m_state.OnCancel(); }

private:
    void EnableByActive();

    CChannelDiffDialog& m_state;
    CQuinterCtrl m_source1;
    CQuinterCtrl m_source2;
    CQuinterCtrl m_result;
    int m_active = 1;
    int m_relay = 0;
};

class TESSILUI_EXPORT CMuxMittelungsDialogWindow : public CProcModuleDialogWindow {
public:
    static constexpr UINT kTemplateId = 2031;
    enum : int {
        IdTimeConstant = 2023,
        IdSuppress = 2024,
        IdIgnore = 2025,
        IdSyncOnly = 2102,
        IdDiffSuppressLabel = 2210,
        IdDiffSuppress = 2090,
        IdSources = 2126
    };

    explicit CMuxMittelungsDialogWindow(CMuxMittelungsDialog& state);

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    CString StateTitle() const override { return m_state.DialogTitle(); }
    void Refresh() override;
    void ReadControls() override { UpdateData(TRUE); }
    void StateApply() override { m_state.OnApply(); }
    void StateOk() override { m_state.OnOK(); }
    void StateCancel() override { m_state.OnCancel(); }

private:
    void ShowByModule();
    void FillSources();

    CMuxMittelungsDialog& m_state;
    int m_syncOnly = 0;
};

class TESSILUI_EXPORT CBlockZerteilerDialogWindow : public CProcModuleDialogWindow {
public:
    static constexpr UINT kTemplateId = 2044;
    enum : int {
        IdBlockLength = 2154,
        IdRevolutions = 2155,
        IdLength = 2108,
        IdAdvance = 2109,
        IdSegments = 2161,
        IdResolution = 2164,
        IdAbsolute = 2102,
        IdXFactor = 2165,
        IdSources = 2126,
        IdIgnore = 2090,
        IdIgnoreSpin = 2183
    };

    explicit CBlockZerteilerDialogWindow(CBlockZerteilerDialog& state);

    // A new combo selection: the selected L and A into the state and the texts refreshed.
    void OnSelectionChanged();

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnOK() override;
    CString StateTitle() const override { return m_state.DialogTitle(); }
    void Refresh() override;
    void ReadControls() override;
    void StateApply() override;
    void StateOk() override { m_state.OnOK(); }
    void StateCancel() override { m_state.OnCancel(); }

private:
    void FillCombos();
    void ReadCombos();
    void FillTexts();
    void FillSources();

    CBlockZerteilerDialog& m_state;
    int m_absolute = 0;
};

class TESSILUI_EXPORT CLogarithmDlgWindow : public CProcModuleDialogWindow {
public:
    static constexpr UINT kTemplateId = 2040;
    enum : int {
        IdList = 2144
    };
    // The columns of the list.
    enum : int {
        ColumnSignal = 0,
        ColumnReference = 1,
        ColumnActive = 2
    };

    explicit CLogarithmDlgWindow(CLogarithmDlg& state);
    CXListCtrl& List() { return m_list; }
    // The state's rows into the list.
    void FillRows();

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    CString StateTitle() const override { return m_state.DialogTitle(); }
    void Refresh() override { FillRows(); }
    void ReadControls() override;
    void StateApply() override { m_state.OnApply(); }
    void StateOk() override { m_state.OnOK(); }
    void StateCancel() override { m_state.OnCancel(); }

private:
    CLogarithmDlg& m_state;
    CXListCtrl m_list;
};

namespace tessilui {

// The window made for a channel module's dialog state; null before the first show. Main thread
// only.
TESSILUI_EXPORT CDialog3d* ChannelWindowOf(void const* dialog);

}  // namespace tessilui
