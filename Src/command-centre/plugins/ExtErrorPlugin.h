#pragma once
// CCommandCenterPluginExtErrorJZ takes flow-control code 25 "Set Ext. Error" while a test object
// is inserted: the text is a comma-separated list of external error numbers, each with up to three
// measured numbers; each becomes an error entry under the key and code of the external-error
// table (entry 0 for numbers the table lacks), all handed to the result shop at once, then the
// report is rebuilt. A faulty item abandons the whole list and leaves the command to the centre.
// Main thread.

#include "command-centre/centre/CommandCenterPlugin.h"

#include "Dunmere/QtParamInstance.h"

class PLUVETENGINE_EXPORT CCommandCenterPluginExtErrorJZ : public CCommandCenterPlugin {
    DECLARE_DYNCREATE(CCommandCenterPluginExtErrorJZ)
public:
    bool OnCommand(int code, void const* data, wchar_t const* text, long* result) override;

private:
    CQtParamInstance m_instance;
};
