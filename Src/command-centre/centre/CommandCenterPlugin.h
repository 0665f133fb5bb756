#pragma once
// CCommandCenterPlugin: base of the modules configured below the command centre. Each sees
// every flow-control command before the centre, may take it over (the centre then does nothing
// more with it and returns what the plug-ins left in the result), may send sequencer commands
// through the centre and hears their receipts, and is told when an insert has completed. The
// centre gathers its plug-ins at "$PostCreate" in module-tree order. Main thread.

#include "module-framework/Module.h"

#include "command-centre/PluvetEngineExport.h"

class CCommandCenter;
class CControlSequencerCommand;

class PLUVETENGINE_EXPORT CCommandCenterPlugin : public CModule {
    DECLARE_DYNAMIC(CCommandCenterPlugin)
public:
    CCommandCenterPlugin() = default;

    virtual void SetCommandCenter(CCommandCenter* centre) { m_centre = centre; }
    // Reads or writes the plug-in's settings with the centre's lookup mode.
    virtual void LookupParams(int) {}
    virtual void OnInsertCompleted() {}
    // True when the plug-in takes the command over; `result` is what the sender gets then.
    virtual bool OnCommand(int code, void const* data, wchar_t const* text, long* result) = 0;
    // True claims the receipt of a sequencer command the plug-in sent itself.
    virtual bool OnFinalReceipt(CControlSequencerCommand const&) { return false; }
    virtual bool OnFirstReceipt(CControlSequencerCommand const&) { return false; }

    CCommandCenter* CommandCenter() const { return m_centre; }

private:
    CCommandCenter* m_centre = nullptr;
};
