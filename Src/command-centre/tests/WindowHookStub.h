#pragma once
// A window library that opens nothing, registered in place of the real one for its lifetime;
// tests derive from it to record what the modules ask of their windows.

#include "command-centre/PluvetWindows.h"

namespace pluvettest {

class WindowHookStub : public pluvet::PluvetWindows {
public:
    // The window library may still be loaded from an earlier load of the plug-in: its hook comes
    // back afterwards.
    WindowHookStub() : m_previous(pluvet::GetPluvetWindows()) { pluvet::RegisterPluvetWindows(this); }
    ~WindowHookStub() override { pluvet::RegisterPluvetWindows(m_previous); }
    WindowHookStub(WindowHookStub const&) = delete;
    WindowHookStub& operator=(WindowHookStub const&) = delete;
    bool OpenDecoderWindow(CVyrDecoder&) override { return false; }
    void RefreshDecoderWindow(CVyrDecoder&) override {}
    void ForgetDecoder(CVyrDecoder&) override {}
    void ReplaceFirstMenuEntry(CMenu*, CString const&, bool) override {}
    void AppendMenuEntry(CMenu*, int, CString const&, bool) override {}
    bool ShowCentreWindow(CCommandCenter&, CentreWindow) override { return false; }
    void CloseCentreWindow(CCommandCenter&, CentreWindow) override {}
    bool CentreWindowShown(CCommandCenter&, CentreWindow) override { return false; }
    void RefreshCentreWindows(CCommandCenter&, int) override {}
    void CentreLogLineAdded(CCommandCenter&, CString const&) override {}
    void ForgetCentre(CCommandCenter&) override {}

private:
    pluvet::PluvetWindows* m_previous;
};

}  // namespace pluvettest
