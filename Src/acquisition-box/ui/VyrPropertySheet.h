#pragma once
// The settings sheet of a box container: four grids (analog, digital audio and speed channels,
// base clock), the special-commands page and the firmware page. Resizable, modeless. Main thread.

#include "acquisition-box/ui/FirmwarePropertyPage.h"
#include "acquisition-box/ui/GridSettingsPrp.h"
#include "acquisition-box/ui/SpcCommands.h"

#include "dialog-toolkit/ui/PropertySheet3d.h"

#include "acquisition-box/FenwickUiExport.h"

class CVyrContainer;

class FENWICKUI_EXPORT CVyrPropertySheet : public CPropertySheet3d {
public:
    CVyrPropertySheet(CString const& title, CVyrContainer& container, CWnd* parent = nullptr, UINT initialPage = 0);
    ~CVyrPropertySheet() override;

    void RefreshPages();

    CVyrChannelSettingsPrp m_analog;
    CVyrChannelSettingsPrp m_digitalAudio;
    CVyrChannelSettingsPrp m_speed;
    CVyrChannelSettingsPrp m_clock;
    CSpcCommands m_commands;
    CFirmwarePropertyPage m_firmware;
};

// The sheet window of a container's settings sheet; null when it has none.
FENWICKUI_EXPORT CVyrPropertySheet* FindVyrPropertySheet(CVyrContainer& container);
