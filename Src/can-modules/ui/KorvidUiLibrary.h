#pragma once
// The window library's extension-module record, through which its dialogs find their resources.

#include "platform/core/ExtensionModule.h"

#include "can-modules/KorvidUiExport.h"

// Initialised when the library is loaded.
extern KORVIDUI_EXPORT AFX_EXTENSION_MODULE KorvidUiDLL;

class CCanObdProbe;
class CCanSequencerDlg;
class CCanSink;
class CCanSinkDlg;
class CCanSourceDlg;
class CCanSourceModule;
class CCanStandardSrcDlg;
class CCanStandardSource;

// The dialog of a module, a standard or sequencer source or a sink, made on first use (the windows may be closed).
KORVIDUI_EXPORT CCanSourceDlg& CanSourceDialogOf(CCanSourceModule& module);
KORVIDUI_EXPORT CCanStandardSrcDlg& StandardSourceDialogOf(CCanStandardSource& source);
KORVIDUI_EXPORT CCanSinkDlg& CanSinkDialogOf(CCanSink& sink);
KORVIDUI_EXPORT CCanSequencerDlg& CanSequencerDialogOf(CCanObdProbe& source);
