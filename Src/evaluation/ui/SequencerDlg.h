#pragma once
// The evaluation sequencer's settings sheet: four pages, listed on the left, that copy the
// sequencer's settings into their controls and, on OK or Apply, back into the sequencer, which
// then writes and applies them. The sheet owns its pages; a page's window exists only once it
// was shown, and pages without a window neither load into nor store from their controls.
// Main thread only.

#include "evaluation/VerdanWindows.h"

#include "dialog-toolkit/ui/ComboBoxX.h"
#include "dialog-toolkit/ui/PropertySheet3d.h"
#include "dialog-toolkit/ui/XListCtrl.h"

#include "platform/ui/GdiClasses.h"

#include <map>

#include "evaluation/VerdanUiExport.h"

class CQEvSequencer;
class CQEvSequencerDlg;

// "History of measurements": history depths and averaging, learning, moving-average machines.
class VERDANUI_EXPORT CHistoryPP : public CPropertyPage3d {
public:
    enum : int {
        IDD = 10001,
        IdScalarDepth = 10008,
        IdClearNow = 10056,
        IdClearOnInsert = 10055,
        IdAverageMode = 10020,
        IdArrayDepth = 10072,
        IdScalarTrackDepth = 10073,
        IdArrayTrackDepth = 10074,
        IdAverageWidth = 10075,
        IdAverageOnRemove = 10076,
        IdNewLearnOnSerial = 10059,
        IdMachines = 10089,
        IdLearnSpectrograms = 10102
    };
    static constexpr int kModeMovingAverage = 2;

    explicit CHistoryPP(CQEvSequencerDlg& sheet);
    void LoadValues();
    void StoreValues();
    void RefreshStates();

    BOOL OnInitDialog() override;
    BOOL OnApply() override;
    CXListCtrl& Machines() { return m_list; }
    CComboBox& AverageMode() { return m_averageMode; }
    // The learn-procedure choices of the list cells: -1 "<Invalid>", then every procedure.
    std::map<int, CString> const& Choices() const { return m_choices; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void FillList();
    void AddEmptyRow();
    void RowClicked(int row);
    void DeleteSelectedRows();
    void StoreMachines();

    CQEvSequencerDlg& m_sheet;
    CXListCtrl m_list;
    CComboBox m_averageMode;
    std::map<int, CString> m_choices;
    int m_scalarDepth = 0;
    int m_arrayDepth = 0;
    int m_scalarTrackDepth = 0;
    int m_arrayTrackDepth = 0;
    int m_averageWidth = 1;
    int m_averageModeIndex = 0;
    int m_clearOnInsert = 1;
    int m_averageOnRemove = 1;
    int m_newLearnOnSerial = 0;
    int m_learnSpectrograms = 0;
};

// An error-code combo box over the parameter database's error codes, shared by the pages.
class VERDANUI_EXPORT CErrorCodeCombo : public CComboBoxX {
public:
    // One entry "%d: %s" per error code (item data the id), the setting's entry selected, else
    // the entry field shows the setting as invalid (nothing for -1, nothing without codes).
    void Fill(CQEvSequencer& sequencer, int setting);
    // On leaving: an entry's text (without regard to case) selects it and gives true; any other
    // text goes back to the stored setting.
    bool CheckText(CQEvSequencer& sequencer, int setting);
    // The text of a setting that names no error code.
    static CString InvalidText(int setting);
    // The id of the selected entry, or none.
    bool SelectedId(int& id) const;
    // The entry field's brush: colour 21 of the scope palette while enabled without a selected
    // entry, else `standard`.
    HBRUSH FieldBrush(CDC* dc, HBRUSH standard);

private:
    CBrush m_unsetBrush;
};

// "Test results": error-list truncation, "not evaluated" treatment, completeness checks.
class VERDANUI_EXPORT CEvalPP : public CPropertyPage3d {
public:
    enum : int {
        IDD = 10044,
        IdMaxErrors = 10009,
        IdMinErrorsPerMode = 10010,
        IdNotEvalTreatment = 10020,
        IdNotOkErrorCode = 10021,
        IdResultRequestEndsMode = 10096,
        IdCheckManualInserts = 10076,
        IdCheckEmptyRuns = 10093,
        IdCheckEveryMode = 10092,
        IdIncompleteErrorCode = 10097,
        IdSysErrorNotOk = 10091,
        IdFunctionModesFirst = 10095,
        IdRepetitionClearsErrors = 10104
    };
    static constexpr int kNotEvalBad = 2;

    explicit CEvalPP(CQEvSequencerDlg& sheet);
    void LoadValues();
    void StoreValues();

    BOOL OnInitDialog() override;
    BOOL OnApply() override;
    CErrorCodeCombo& NotOkCombo() { return m_notOkCode; }
    CErrorCodeCombo& IncompleteCombo() { return m_incompleteCode; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    HBRUSH OnCtlColor(CDC* dc, CWnd* window, UINT kind);
    DECLARE_MESSAGE_MAP()

private:
    void EnableCodes();

    CQEvSequencerDlg& m_sheet;
    CComboBox m_treatment;
    CErrorCodeCombo m_notOkCode;
    CErrorCodeCombo m_incompleteCode;
    int m_maxErrors = 50;
    int m_minErrorsPerMode = 1;
    int m_notEvalTreatment = 0;
    int m_resultRequestEndsMode = 0;
    int m_checkManualInserts = 0;
    int m_checkEmptyRuns = 0;
    int m_checkEveryMode = 0;
    int m_sysErrorNotOk = 1;
    int m_functionModesFirst = 1;
    int m_repetitionClearsErrors = 1;
};

// What the two check pages share: a list of requested entries with an "Active" check box each,
// and the error code of absent results.
class VERDANUI_EXPORT CCheckResultsBasePP : public CPropertyPage3d {
public:
    enum : int {
        IDD = 10005,
        IdList = 10019,
        IdErrorCode = 10020,
        IdExternalCode = 10008
    };

    CCheckResultsBasePP(CQEvSequencerDlg& sheet, CString const& title);
    // The rows from the sequencer; the base only shows the members.
    virtual void LoadRows();
    virtual void StoreRows() = 0;
    // The page's "Terminal-ErrorCode" value.
    virtual int& ErrorCodeSetting() = 0;
    void StoreValues();

    BOOL OnInitDialog() override;
    BOOL OnApply() override;
    CXListCtrl& List() { return m_list; }
    CErrorCodeCombo& ErrorCode() { return m_errorCode; }
    // "%d external": the outward code of an error code.
    static CString const& ExternalFormat();

protected:
    // Column 0's heading and width, column 1's width.
    virtual CString FirstHeading() const = 0;
    virtual int FirstWidth() const = 0;
    virtual int ActiveWidth() const = 0;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    HBRUSH OnCtlColor(CDC* dc, CWnd* window, UINT kind);
    DECLARE_MESSAGE_MAP()
    void ShowExternalCode();
    // One row per entry: the name, item data the id, an "Active" check box.
    template <class Map, class Namer>
    void InsertRows(Map const& map, Namer name);

    CQEvSequencerDlg& m_sheet;
    CXListCtrl m_list;
    CErrorCodeCombo m_errorCode;
    CString m_externalCode;
};

// "Measured values": the requested instruments.
class VERDANUI_EXPORT CCheckResultsPP : public CCheckResultsBasePP {
public:
    explicit CCheckResultsPP(CQEvSequencerDlg& sheet);
    void LoadRows() override;
    void StoreRows() override;
    int& ErrorCodeSetting() override;

protected:
    CString FirstHeading() const override;
    int FirstWidth() const override { return 315; }
    int ActiveWidth() const override { return 80; }
};

// "Mode applied": the requested test steps.
class VERDANUI_EXPORT CCheckModePP : public CCheckResultsBasePP {
public:
    explicit CCheckModePP(CQEvSequencerDlg& sheet);
    void LoadRows() override;
    void StoreRows() override;
    int& ErrorCodeSetting() override;

protected:
    CString FirstHeading() const override;
    int FirstWidth() const override { return 335; }
    int ActiveWidth() const override { return 60; }
};

class VERDANUI_EXPORT CQEvSequencerDlg : public CPropertySheet3d, public verdan::SequencerSettings {
public:
    explicit CQEvSequencerDlg(CQEvSequencer& sequencer);
    ~CQEvSequencerDlg() override;

    void LoadPages() override;
    void RefreshStates() override;
    void Display() override;
    // Data exchange of the sheet, the pages' values into the sequencer, which writes and applies
    // them.
    void ApplyAll();
    void StorePages();

    BOOL OnInitDialog() override;
    CQEvSequencer& Sequencer() { return m_sequencer; }
    CHistoryPP& History() { return *m_history; }
    CEvalPP& Evaluation() { return *m_evaluation; }
    CCheckResultsPP& Results() { return *m_results; }
    CCheckModePP& Modes() { return *m_modes; }

private:
    CHistoryPP* m_history = nullptr;
    CEvalPP* m_evaluation = nullptr;
    CCheckResultsPP* m_results = nullptr;
    CCheckModePP* m_modes = nullptr;
    CQEvSequencer& m_sequencer;
};
