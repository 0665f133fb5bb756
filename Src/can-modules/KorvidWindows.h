#pragma once
// The hook through which the plug-in's window library (KorvidUi) shows the dialogs of the
// windowless CAN source module and its standard sources. KorvidUi registers its implementation
// when it loads; without one, opening a dialog reports on the output window and does nothing.
// Main thread only.

#include "can-modules/KorvidEngineExport.h"

class CCanSourceModule;
class CCanStandardSource;
class CCanSink;
class CCanObdProbe;

namespace korvid {

class KORVIDENGINE_EXPORT KorvidWindows {
public:
    virtual ~KorvidWindows() = default;

    // The module's dialog shown, or brought forward.
    virtual void OpenModuleDialog(CCanSourceModule& module) = 0;
    // OK and Apply of the module's dialog, when it is open.
    virtual void SetModuleButtonsEnabled(CCanSourceModule& module, bool enabled) = 0;
    virtual void ForgetModule(CCanSourceModule& module) = 0;
    // The settings dialog of a standard source: shown, or brought forward; its traffic shown anew
    // when open; gone with the source.
    virtual void OpenSourceSettings(CCanStandardSource& source) = 0;
    virtual void RefreshSourceSettings(CCanStandardSource& source) = 0;
    virtual void ForgetSource(CCanStandardSource& source) = 0;
    // The CAN sink's dialog shown, or brought forward; gone with the sink.
    virtual void OpenSinkDialog(CCanSink& sink) = 0;
    virtual void ForgetSink(CCanSink& sink) { (void)sink; }
    // The dialog of a sequencer source shown, or brought forward; gone with the source.
    virtual void OpenSequencerDialog(CCanObdProbe& source) = 0;
    virtual void ForgetSequencer(CCanObdProbe& source) { (void)source; }
};

// Registers the implementation (null removes it).
KORVIDENGINE_EXPORT void RegisterKorvidWindows(KorvidWindows* windows);
KORVIDENGINE_EXPORT KorvidWindows* GetKorvidWindows();

}  // namespace korvid
