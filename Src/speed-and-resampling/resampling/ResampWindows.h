#pragma once
// The hook through which the window library shows the dialogs of the resampling container and
// of its multi-group modules. The modules post their refresh requests through it; without a
// registered implementation nothing opens. Refresh requests may come from any thread.

#include "speed-and-resampling/VarnockExport.h"

class CCmdUI;
class CResampContainer;
class CResampMultiGroup;

namespace varnock {

class VARNOCK_EXPORT ResampWindows {
public:
    virtual ~ResampWindows() = default;
    virtual void ShowContainer(CResampContainer& container) = 0;
    virtual bool IsContainerOpen(CResampContainer const& container) const = 0;
    virtual void CloseContainer(CResampContainer& container) = 0;
    // The menu state of a user-interface command.
    virtual void SetCheck(CCmdUI* command, bool checked) = 0;
    // Any thread: the mode or the reference-rotor table changed; an open dialog refills.
    virtual void ContainerChanged(CResampContainer& container) = 0;
    virtual void ShowGroup(CResampMultiGroup& group) = 0;
    // Any thread: the mode or the selection changed; an open dialog refills.
    virtual void GroupChanged(CResampMultiGroup& group) = 0;
    // The module ends: its windows go with it.
    virtual void Forget(void const* module) = 0;
};

VARNOCK_EXPORT void RegisterResampWindows(ResampWindows* windows);
VARNOCK_EXPORT ResampWindows* GetResampWindows();

}  // namespace varnock
