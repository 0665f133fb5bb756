#pragma once
// The windows of the processing modules' dialogs. Each shows the state of its dialog (held by the
// module in the engine library), writes the controls back into it and calls its actions: the
// generic parameter list, the FFT settings and the spectrum transform settings. Modeless, main
// thread only.

#include "processing-modules/MuxFftModul.h"
#include "processing-modules/ProcModuleBaseDialog.h"
#include "processing-modules/TransformSpectraModule.h"

#include "Dunmere/ClavisCtrl.h"
#include "Dunmere/QuinterCtrl.h"

#include "dialog-toolkit/Dialog3d.h"
#include "dialog-toolkit/XListCtrl.h"

#include "platform/ui/GdiClasses.h"

#include "processing-modules/TessilUiExport.h"

class TESSILUI_EXPORT CProcModuleBaseDialogWindow : public CDialog3d {
public:
    static constexpr UINT kTemplateId = 2002;
    enum : int {
        IdList = 1000,
        IdNew = 1001,
        IdRemove = 1002,
        IdApply = 2004
    };

    explicit CProcModuleBaseDialogWindow(CProcModuleBaseDialog& state);
    ~CProcModuleBaseDialogWindow() override;

    // Creates the window, or brings it to the front; the rows are the state's.
    void Show();
    void Close();
    // The state's rows into the list.
    void FillRows();
    CXListCtrl& List() { return m_list; }

    void OnNeu();
    void OnEntfernen();
    void OnBnClickedApply();

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;
    void OnCancel() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
    void OnCellEdited(int row, int column);

    CProcModuleBaseDialog& m_state;
    CXListCtrl m_list;
};

class TESSILUI_EXPORT CMuxFftDialogWindow : public CDialog3d {
public:
    static constexpr UINT kTemplateId = 2033;
    enum : int {
        IdWindowing = 1225,
        IdResolution = 1226,
        IdCalibration = 1228,
        IdPower = 2060,
        IdKey = 2130,
        IdReceived = 2126,
        IdApply = 2004
    };

    explicit CMuxFftDialogWindow(CMuxFftDialog& state);
    ~CMuxFftDialogWindow() override;

    // Creates the window, or refreshes its controls from the state and brings it to the front.
    void Show();
    void Close();
    CQuinterCtrl& KeyControl() { return m_key; }

    void OnApply();

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;
    void OnCancel() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
    // Controls into the state.
    void ReadControls();

    CMuxFftDialog& m_state;
    CQuinterCtrl m_key;
    int m_power = 0;
};

class TESSILUI_EXPORT CTransformSpectraDialogWindow : public CDialog3d {
public:
    static constexpr UINT kTemplateId = 2050;
    enum : int {
        IdActive = 2102,
        IdOrders = 2189,
        IdFrequencies = 2190,
        IdBands = 2191,
        IdHighestOrder = 2090,
        IdOrderResolution = 2197,
        IdHighestFrequency = 2091,
        IdFrequencyResolution = 2199,
        IdReferenceSpeed = 2204,
        IdBandWidth = 2195,
        IdResultKey = 2130,
        IdReceived = 2126,
        IdApply = 2004
    };

    explicit CTransformSpectraDialogWindow(CTransformSpectraDialog& state);
    ~CTransformSpectraDialogWindow() override;

    void Show();
    void Close();
    CQuinterCtrl& ResultKeyControl() { return m_resultKey; }
    CClavisComboBox& ReferenceSpeedControl() { return m_referenceSpeed; }

    void OnApply();
    // Reads the check box and the radio buttons back and enables the controls to match.
    void OnSwitch();

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;
    void OnCancel() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
    void ReadControls();
    void EnableControls();
    void Enable(int id, bool enable);
    void FillReceived();

    CTransformSpectraDialog& m_state;
    CQuinterCtrl m_resultKey;
    CClavisComboBox m_referenceSpeed;
    CFont m_receivedFont;
    int m_active = 0;
};
