#pragma once
// The extension-module record of the CAN components' window library, which fills the decoder
// settings controller's, the OBD tester's and the sequencer's dialog hooks while it is loaded.

#include "platform/core/ExtensionLibrary.h"

#include "can-libraries/components/CanComponentsUiExport.h"

extern CANCOMPONENTSUI_EXPORT AFX_EXTENSION_MODULE CanComponentsUiDLL;

class CDbcSettingsDlg;
class CObdTesterDlg;
class CSequenceListsDlg;

namespace cancomponentsui {

// The settings dialog that the controller's hook shows now; null when none is up.
CANCOMPONENTSUI_EXPORT CDbcSettingsDlg* OpenSettingsDialog();
// The same for the OBD tester's and the sequencer's dialogs.
CANCOMPONENTSUI_EXPORT CObdTesterDlg* OpenTesterDialog();
CANCOMPONENTSUI_EXPORT CSequenceListsDlg* OpenSequenceDialog();

}  // namespace cancomponentsui
