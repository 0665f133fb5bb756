/*
 * Nine of the ten windows here build on CProcModuleDialogWindow and keep a reference to the dialog
 * state they show; CBalanceDlgWindow stands on CDialog3d and works on a module directly. Refresh
 * brings the state into the controls and ReadControls goes the other way, in some windows simply
 * by UpdateData and so through DoDataExchange. StateTitle, StateApply, StateOk and StateCancel are
 * the hooks that lead to the state, usually as one-line calls. Nothing here owns or copies a state
 * or module, so each has to outlive the window that refers to it.
 */
#pragma once
// The settings windows of the channel modules: channel difference, averaging, block splitter,
// logarithm, rectifier, channel mixer, per-tooth, peak cog and channel addition. Each shows the state of its dialog (held by the module in the engine library), writes
// the controls back into it and calls its actions. Modeless, main thread only.

#include "processing-modules/AddMuxChannels.h"
#include "processing-modules/BlockZerteilerModul.h"
#include "processing-modules/ChannelAverage.h"
#include "processing-modules/ChannelDifference.h"
#include "processing-modules/Logarithm.h"
#include "processing-modules/MuxDentist.h"
#include "processing-modules/MuxMittelungsModul.h"
#include "processing-modules/PeakCog.h"
#include "processing-modules/RectifyMuxChannels.h"
#include "processing-modules/ui/ProcModuleDialogWindows.h"

#include "Dunmere/ui/QuinterCtrl.h"

#include "dialog-toolkit/XListCtrl.h"

#include "platform/ui/ComboBox.h"

#include <map>

#include "processing-modules/TessilUiExport.h"

// Two result paths meet in this window: three key controls that it owns as members, and two plain
// ints for its buttons. The accessors return the key controls by reference, so a caller works on
// the live control and not on a copy of the key, and must not keep the reference beyond the
// window.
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

    // Takes the state by non-const reference, since the buttons call OnApply, OnOK and OnCancel on
    // it; a temporary cannot be passed.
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
    // Asked of the state at each call and not stored, so a title that has changed in the state is
    // returned by the next call.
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
    // An int and not a bool, the type MFC's data exchange uses for check boxes and radio groups.
    // It starts at 1 while m_relay starts at 0, which is what the window holds until the first
    // exchange or refresh.
    int m_active = 1;
    int m_relay = 0;
};

// Keeps a single control value of its own, m_syncOnly.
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
    // UpdateData(TRUE) runs DoDataExchange in the saving direction, so whatever DoDataExchange
    // leaves out is not read from the controls by this window. A control added to the template
    // needs its line there.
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

// Besides the hooks for the state, this window takes WM_COMMAND itself through OnCommand and has
// its own OnOK. The work is split into combos, texts and sources, so a changed selection can renew
// the texts without filling the combos again.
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
    // Apply is the one step of the three that this window carries out in its own code; OK and
    // Cancel go straight to the state.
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

// Shows its state as rows of a list. FillRows is public and is also all that Refresh does, so a
// caller outside and the base class renew the list in the same way.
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
    // Hands out the control itself; changes made through it are in the list at once, but they are
    // not in the state.
    CXListCtrl& List() { return m_list; }
    // The state's rows into the list.
    void FillRows();

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    CString StateTitle() const override { return m_state.DialogTitle(); }
    void Refresh() override { FillRows(); }
    // The way back from the list. It has to agree with FillRows on which row stands for which
    // entry and on the column numbers above.
    void ReadControls() override;
    void StateApply() override { m_state.OnApply(); }
    void StateOk() override { m_state.OnOK(); }
    void StateCancel() override { m_state.OnCancel(); }

private:
    CLogarithmDlg& m_state;
    CXListCtrl m_list;
};

// The only window on this base in the file without a ReadControls of its own. Its changes are
// taken cell by cell, with OnCheckClicked given the row and the column, and ShowChecks working on
// one row at a time.
class TESSILUI_EXPORT CRectifyMuxChannelsDialogWindow : public CProcModuleDialogWindow {
public:
    static constexpr UINT kTemplateId = 1027;
    enum : int {
        IdList = 1036
    };
    // List columns count from 0, so these values are positions as well as names: moving one means
    // changing the order in which the columns are inserted.
    enum : int {
        ColumnRectify = 0,
        ColumnRemoveDc = 1,
        ColumnPeakHold = 2,
        ColumnClipPeak = 3,
        ColumnClipCenter = 4
    };

    explicit CRectifyMuxChannelsDialogWindow(CRectifyMuxChannelsDialog& state);
    CXListCtrl& List() { return m_list; }
    void FillRows();

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    CString StateTitle() const override { return m_state.DialogTitle(); }
    void Refresh() override { FillRows(); }
    void StateApply() override { m_state.OnApply(); }
    void StateOk() override { m_state.OnOK(); }
    void StateCancel() override { m_state.OnCancel(); }

private:
    void ShowChecks(int row);
    void OnCheckClicked(int row, int column);

    CRectifyMuxChannelsDialog& m_state;
    CXListCtrl m_list;
};

// The processing buttons need the table kProcessingIds because their ids do not follow the
// processing numbers. Processing 2 has id 2086, which would fit a base of 2084, but processing 0
// has 2090 and processing 4 has 2089. An id therefore has to be searched for in the table, where
// its index is the processing, and cannot be worked out by subtraction.
class TESSILUI_EXPORT CChannelAverDlgWindow : public CProcModuleDialogWindow {
public:
    static constexpr UINT kTemplateId = 2022;
    enum : int {
        IdSquare = 2083,
        IdRoot = 2084,
        IdChannel = 2100,
        IdSignal = 2101
    };
    // The processing buttons, processing 0 to 4.
    static constexpr int kProcessingIds[5] = {2090, 2085, 2086, 2087, 2089};

    explicit CChannelAverDlgWindow(CChannelAverDlg& state);

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    bool OnButton(int id) override;
    CString StateTitle() const override { return m_state.DialogTitle(); }
    void Refresh() override;
    void ReadControls() override;
    void StateApply() override { m_state.OnApply(); }
    void StateOk() override { m_state.OnOK(); }
    void StateCancel() override { m_state.OnCancel(); }

private:
    void FillBoxes();
    void ShowProcessing();
    void EnableOptions();

    CChannelAverDlg& m_state;
    // These two are controls and not stored selections. A CComboBox member has no window behind it
    // until it is attached to one, so neither can be filled before the dialog has been created.
    CComboBox m_channel;
    CComboBox m_signal;
    int m_square = 0;
    int m_root = 0;
};

// Follows the list pattern: FillRows carries the state into the rows and ReadControls carries the
// rows back.
class TESSILUI_EXPORT CMuxDentistDialogWindow : public CProcModuleDialogWindow {
public:
    static constexpr UINT kTemplateId = 2034;
    enum : int {
        IdList = 2098,
        IdRestart = 2095
    };
    enum : int {
        ColumnGear = 0,
        ColumnMethod = 1,
        ColumnLength = 2
    };

    explicit CMuxDentistDialogWindow(CMuxDentistDialog& state);
    CXListCtrl& List() { return m_list; }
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
    CMuxDentistDialog& m_state;
    CXListCtrl m_list;
    // Texts found by number. A std::map is walked in ascending order of its keys, so that is the
    // order in which the texts come out, whatever the order they were put in.
    std::map<int, CString> m_methods;
};

// Has no members for controls or values, only the state. Both directions are one UpdateData call,
// so DoDataExchange is the single place that ties controls and state together.
class TESSILUI_EXPORT CPeakCogDlgWindow : public CProcModuleDialogWindow {
public:
    static constexpr UINT kTemplateId = 2056;
    enum : int {
        IdForward0 = 1051,
        IdForward1 = 1053,
        IdOffset0 = 1023,
        IdOffset1 = 1022,
        IdActive = 1052
    };

    explicit CPeakCogDlgWindow(CPeakCogDlg& state);

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;
    CString StateTitle() const override { return m_state.DialogTitle(); }
    void Refresh() override { UpdateData(FALSE); }
    void ReadControls() override { UpdateData(TRUE); }
    // Apply passes nothing on to the state here; the state is told only of OK and Cancel.
    void StateApply() override {}
    void StateOk() override { m_state.OnOK(); }
    void StateCancel() override { m_state.OnCancel(); }

private:
    CPeakCogDlg& m_state;
};

// The balance of one live entry of a channel addition module, changed while trains run.
class TESSILUI_EXPORT CBalanceDlgWindow : public CDialog3d {
public:
    static constexpr UINT kTemplateId = 1006;
    enum : int {
        IdSlider = 1031,
        IdSource1 = 1032,
        IdSource2 = 1033,
        IdValue = 2090,
        IdReset = 2095
    };

    // Takes the module and not a dialog state, because the balance shown belongs to an entry that
    // is already live. No OK is needed for a change to count.
    explicit CBalanceDlgWindow(CAddMuxChannels& module);
    ~CBalanceDlgWindow() override;

    // Shows the balance of the live entry with the destination (closing one open for another).
    void Open(int destination);
    void Close();
    // Both conditions are needed: a window may exist with no destination set, and a destination
    // number alone does not mean there is a window. Destination() goes through this test too, so
    // it gives -1 whenever either part is missing, even if m_destination still holds a number.
    bool IsOpen() const { return IsWindow() != FALSE && m_destination != -1; }
    // The destination shown; -1 when closed.
    int Destination() const { return IsOpen() ? m_destination : -1; }

protected:
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    // OK and Cancel both only close, so Cancel does not bring back an earlier balance. Close is
    // used in place of MFC's default, which calls EndDialog and is meant for modal dialogs.
    void OnOK() override { Close(); }
    void OnCancel() override { Close(); }
    // Not a virtual override: it is reached through the message map. A horizontal trackbar reports
    // its movement to its parent window as WM_HSCROLL, which is why the dialog handles it and not
    // the slider.
    void OnHScroll(UINT code, UINT position, CScrollBar* bar);
    DECLARE_MESSAGE_MAP()

private:
    void ShowBalance(float balance);

    CAddMuxChannels& m_module;
    // -1 stands for no destination, so it cannot be used as the number of a real one.
    int m_destination = -1;
};

// Edits a table of entries in a list, with a second window for the live balance of one entry. That
// balance changes outside the dialog's table, so TakeOverBalance has to bring it in before the
// table is used as the result, or the table would still hold the older balance.
class TESSILUI_EXPORT CAddMuxChannelsDialogWindow : public CProcModuleDialogWindow {
public:
    static constexpr UINT kTemplateId = 2042;
    enum : int {
        IdList = 1036,
        IdAdd = 2095,
        IdDelete = 2099,
        IdFilter = 2102
    };
    enum : int {
        ColumnSource = 0,
        ColumnSource2 = 1,
        ColumnDestination = 2,
        ColumnConstruction = 3,
        ColumnSettings = 4
    };

    explicit CAddMuxChannelsDialogWindow(CAddMuxChannelsDialog& state);
    CXListCtrl& List() { return m_list; }
    CBalanceDlgWindow& Balance() { return m_balance; }
    // The entry a row shows.
    AddMuxChannelTable::iterator EntryOf(int row) const;
    void FillRows();

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    bool OnButton(int id) override;
    // OnOK and OnCancel are both overridden here, in addition to the hooks for the state below.
    void OnOK() override;
    void OnCancel() override;
    CString StateTitle() const override { return m_state.DialogTitle(); }
    void Refresh() override;
    void ReadControls() override;
    void StateApply() override;
    // Empty, so the base's OK hook does not reach the state in this window; what OK does has to be
    // looked for in OnOK and StateApply.
    void StateOk() override {}
    void StateCancel() override { m_state.OnCancel(); }

private:
    void BuildLists();
    void CheckConsistency();
    void FillRow(int row);
    void ColourRow(int row);
    void ColourDestinations(int changedRow);
    void ColourSource2AndConstruction(int row);
    void OnCellChanged(int row, int column);
    void OnAdd();
    void OnDelete();
    // The live balance of the destination the balance window shows into the dialog's table.
    void TakeOverBalance();

    CAddMuxChannelsDialog& m_state;
    CXListCtrl m_list;
    // A member by value, so there is one balance window for each dialog window and it ends
    // together with it. Only one destination can be shown at a time.
    CBalanceDlgWindow m_balance;
    // Iterators into the table, not copies of its entries. The iterator of an erased entry must
    // not be used again, so the rows have to be renewed whenever entries are removed.
    std::vector<AddMuxChannelTable::iterator> m_rows;
    std::map<int, CString> m_sources;
    std::map<int, CString> m_destinations;
    std::map<int, CString> m_constructions;
};

namespace tessilui {

// The window made for a channel module's dialog state; null before the first show. Main thread
// only.
TESSILUI_EXPORT CDialog3d* ChannelWindowOf(void const* dialog);

}  // namespace tessilui
