#pragma once
// What the settings windows of the derived speed sources, the zero-pulse marker and the pulse
// generators share: the title "<name> Settings", showing and closing, and the buttons OK, Apply
// and Cancel (OK applies and closes; a field that cannot be read keeps it open). Each window takes its module's values when shown and hands
// its own to the module on Apply; the module takes them on its worker at the next block. Main
// thread only.

#include "dialog-toolkit/ui/Dialog3d.h"

#include "speed-and-resampling/VarnockUiExport.h"

#include <initializer_list>

class CModule;

class VARNOCKUI_EXPORT CDerivedSourceDlg : public CDialog3d {
public:
    static constexpr int IdApply = 1017;

    CDerivedSourceDlg(CModule& module, UINT templateId);
    ~CDerivedSourceDlg() override;

    // Takes the module's values, then shows the window or brings it to the front.
    void Display();
    // Shows the window, or closes it when it is open.
    void Toggle();
    void Close();
    bool IsShown() const { return m_shown && IsWindow() != FALSE; }
    // The module's values into the window's members (and its controls when shown).
    virtual void TakeModuleValues() = 0;
    // The worker sent something the window shows.
    virtual void Update() {}

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnOK() override;
    void OnCancel() override;
    // Reads the controls and hands the values to the module; false when a field could not be read
    // (the field's prompt was shown, nothing is handed over and OK leaves the window open).
    virtual bool Apply() = 0;
    // A click on another button; true when handled.
    virtual bool OnButton(int) { return false; }
    // Another control's notification; true when handled.
    virtual bool OnNotify(int, int) { return false; }
    void Refresh() {
        if (IsShown())
            UpdateData(FALSE);
    }
    // False, with the message asking for a number, when one of the values read is not a number.
    bool Numbers(std::initializer_list<float> values);
    // The message asking for a number.
    void AskForNumber();
    void Enable(int id, bool on);
    void Show(int id, bool on);

private:
    bool m_shown = false;
};
