#pragma once
// The windows of the processing modules' dialogs. Each shows the state of its dialog (held by the
// module in the engine library), writes the controls back into it and calls its actions: the
// generic parameter list, the FFT settings and the spectrum transform settings. Modeless, main
// thread only.

#include "processing-modules/MuxFftModul.h"
#include "processing-modules/ProcModuleBaseDialog.h"
#include "processing-modules/TransformSpectraModule.h"

#include "Dunmere/ui/ClavisCtrl.h"
#include "Dunmere/ui/QuinterCtrl.h"

#include "dialog-toolkit/Dialog3d.h"
#include "dialog-toolkit/XListCtrl.h"

#include "platform/ui/GdiClasses.h"

#include "processing-modules/TessilUiExport.h"

// What the three windows share: one window per dialog state, shown or brought forward, OK and
// Apply reading the controls into the state before its action, Cancel closing without them.
class TESSILUI_EXPORT CProcModuleDialogWindow : public CDialog3d {
public:
    static constexpr int IdApply = 2004;

    CProcModuleDialogWindow(UINT templateId, CString const& title);
    // For the windows of another window library, whose templates its own record finds.
    CProcModuleDialogWindow(AFX_EXTENSION_MODULE& library, UINT templateId, CString const& title);
    ~CProcModuleDialogWindow() override;

    // Creates the window, or refreshes its controls from the state and brings it to the front.
    void Show();
    void Close();
    void OnApply();

protected:
    void OnOK() override;
    void OnCancel() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    // A click of one of the window's own buttons; false when it is none.
    virtual bool OnButton(int) { return false; }
    // OK, Apply and Cancel along the bottom, left, centre and right (Cancel left and OK right when
    // asked); ends the layout.
    void CompleteLayoutWithButtonsBelow(bool cancelLeft = false);

    virtual CString StateTitle() const = 0;
    virtual void Refresh() = 0;
    // The controls into the state.
    virtual void ReadControls() {}
    virtual void StateApply() = 0;
    virtual void StateOk() = 0;
    virtual void StateCancel() = 0;
};

class TESSILUI_EXPORT CProcModuleBaseDialogWindow : public CProcModuleDialogWindow {
public:
    static constexpr UINT kTemplateId = 2002;
    enum : int {
        IdList = 1000,
        IdNew = 1001,
        IdRemove = 1002
    };

    explicit CProcModuleBaseDialogWindow(CProcModuleBaseDialog& state);

    // The state's rows into the list.
    void FillRows();
    CXListCtrl& List() { return m_list; }

    void OnNeu();
    void OnEntfernen();

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    bool OnButton(int id) override;
    CString StateTitle() const override { return m_state.DialogTitle(); }
    void Refresh() override { FillRows(); }
    void StateApply() override { m_state.OnBnClickedApply(); }
    void StateOk() override { m_state.OnOK(); }
    void StateCancel() override { m_state.OnCancel(); }

private:
    void OnCellEdited(int row, int column);

    CProcModuleBaseDialog& m_state;
    CXListCtrl m_list;
};

class TESSILUI_EXPORT CMuxFftDialogWindow : public CProcModuleDialogWindow {
public:
    static constexpr UINT kTemplateId = 2033;
    enum : int {
        IdWindowing = 1225,
        IdResolution = 1226,
        IdCalibration = 1228,
        IdPower = 2060,
        IdKey = 2130,
        IdReceived = 2126
    };

    explicit CMuxFftDialogWindow(CMuxFftDialog& state);
    CQuinterCtrl& KeyControl() { return m_key; }

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    CString StateTitle() const override { return m_state.DialogTitle(); }
    void Refresh() override;
    void ReadControls() override;
    void StateApply() override { m_state.OnApply(); }
    void StateOk() override { m_state.OnOK(); }
    void StateCancel() override { m_state.OnCancel(); }

private:
    CMuxFftDialog& m_state;
    CQuinterCtrl m_key;
    int m_power = 0;
};

class TESSILUI_EXPORT CTransformSpectraDialogWindow : public CProcModuleDialogWindow {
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
        IdReceived = 2126
    };

    explicit CTransformSpectraDialogWindow(CTransformSpectraDialog& state);
    CQuinterCtrl& ResultKeyControl() { return m_resultKey; }
    CClavisComboBox& ReferenceSpeedControl() { return m_referenceSpeed; }

    // Reads the check box and the radio buttons back and enables the controls to match.
    void OnSwitch();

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
    void EnableControls();
    void Enable(int id, bool enable);
    void FillReceived();

    CTransformSpectraDialog& m_state;
    CQuinterCtrl m_resultKey;
    CClavisComboBox m_referenceSpeed;
    CFont m_receivedFont;
    int m_active = 0;
};
