#pragma once
// The automatic serial number (201): when it is made, its prefix and format, with examples.

#include "command-centre/ui/PluginWnd.h"

#include "command-centre/PluvetUiExport.h"

class CCommandCenterPluginAutoSerial;

class PLUVETUI_EXPORT CAutoSerialWnd : public CPluginWnd {
public:
    static constexpr UINT kTemplateId = 201;
    enum : int {
        IdGenerate = 1169,
        IdExtend = 1325,
        IdWithPrefix = 1207,
        IdPrefix = 1208,
        IdDateTime = 1209,
        IdSeconds = 1210,
        IdCounter = 1211,
        IdDigits = 1212,
        IdDigitsSpin = 1213,
        IdExample0 = 1214,
        IdExample1 = 1215,
        IdExample2 = 1216,
        IdApply = 1218,
        IdResetCounter = 1221
    };
    explicit CAutoSerialWnd(CCommandCenterPluginAutoSerial& plugin);
    // The examples of the three formats.
    void Refresh() override;

protected:
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnOK() override;
    void OnCancel() override { Close(); }

private:
    void TakeValues();

    CCommandCenterPluginAutoSerial& m_plugin;
};
