#pragma once
// CCommandCenterPluginRetype carries out flow-control code 27 "Retype" while a test object is
// inserted: optionally the archive of the run so far is written under the old type first, then
// the test run takes the new type, the errors found so far are dismissed or their severity
// groups re-labelled, and an additional archive information notes the old and the new type.
// The command's data is two ints: the new type id and the highest severity group to re-label.
// The settings are global application-sea keys, read at every retype. Main thread.

#include "command-centre/centre/CommandCenterPlugin.h"

#include "Dunmere/QtParamInstance.h"

class PLUVETENGINE_EXPORT CCommandCenterPluginRetype : public CCommandCenterPlugin {
    DECLARE_DYNCREATE(CCommandCenterPluginRetype)
public:
    // The data of code 27.
    struct Request {
        int type;
        int severityLimit;
    };

    bool OnCommand(int code, void const* data, wchar_t const* text, long* result) override;

private:
    CQtParamInstance m_instance;
};
