#pragma once

#include "dialog-toolkit/ui/Dialog3d.h"

#include "processing-modules/TessilUiExport.h"

// The base of the processing modules' settings windows: one window per dialog state, shown or
// brought forward, OK and Apply reading the controls into the state before its action, Cancel
// closing without them. Each shows the state of its dialog (held by the module in the engine
// library). Modeless, main thread only.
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
