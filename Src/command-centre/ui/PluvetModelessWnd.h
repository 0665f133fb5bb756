#pragma once
// Base of the plug-in's modeless module windows: Open shows the window, or brings the open one
// forward and lets it show its module's current values; Close destroys it. Main thread.

#include "dialog-toolkit/ui/Dialog3d.h"

#include "command-centre/PluvetUiExport.h"

class PLUVETUI_EXPORT CPluvetModelessWnd : public CDialog3d {
public:
    CPluvetModelessWnd(AFX_EXTENSION_MODULE const& resources, UINT templateId);
    ~CPluvetModelessWnd() override;
    // False when the window could not be made.
    bool Open();
    void Close();

protected:
    // An open window asked to open again; it comes forward unless this says otherwise.
    virtual void OnReopen() {}
    virtual bool RaisedOnReopen() const { return true; }
};
