#pragma once
// The box library's own texts: its string table, the flash results, the supply errors of the
// digital audio modules, the names of the box configuration document and the stylesheet that
// sorts its modules. The fixed texts exist while the library is loaded and are read-only.

#include "platform/core/CString.h"
#include "acquisition-box/FenwickExport.h"

namespace fenwick_text {

// The demultiplexer's window.
constexpr unsigned DemuxInput = 22;
constexpr unsigned DemuxOutput = 23;
constexpr unsigned DemuxRequestTip = 24;
constexpr unsigned DemuxSamplesTip = 26;
constexpr unsigned DemuxFramesTip = 27;
constexpr unsigned DemuxLatencyTip = 28;
constexpr unsigned DemuxSignal = 31;
constexpr unsigned DemuxType = 32;
constexpr unsigned DemuxInactive = 34;
constexpr unsigned DemuxRequest = 44;
constexpr unsigned DemuxSamples = 45;
constexpr unsigned DemuxFrames = 46;
constexpr unsigned DemuxLatency = 47;
// The demultiplexer window's static texts and buttons.
constexpr unsigned DemuxHeading = 90;
constexpr unsigned DemuxActiveChannels = 91;
constexpr unsigned DemuxCancel = 92;
constexpr unsigned DemuxApply = 93;
constexpr unsigned DemuxOk = 94;
// The box status window.
constexpr unsigned StatusName = 42;
constexpr unsigned StatusTemperature = 69;
constexpr unsigned StatusValue = 70;
constexpr unsigned StatusModuleCount = 71;
constexpr unsigned StatusIcpChannels = 72;
constexpr unsigned StatusAdcSupply = 73;
constexpr unsigned StatusIcpSupply = 74;
// The module status windows.
constexpr unsigned QrtFrequency = 25;
constexpr unsigned SpdifError = 43;
constexpr unsigned QrtReferenceCrossed = 48;
constexpr unsigned QrtAliasingError = 49;
constexpr unsigned QrtSensorError = 50;
constexpr unsigned QrtSoftwareReset = 51;
constexpr unsigned QrtStandardDeviation = 56;
constexpr unsigned SpdifUptime = 80;
constexpr unsigned SpdifVoltage = 81;
constexpr unsigned SpdifPll = 82;
constexpr unsigned DismissOrphans = 29;
constexpr unsigned StoreConfigurationChanges = 30;
constexpr unsigned VyrNotFound = 52;
constexpr unsigned SpdifChannelSettings = 55;
constexpr unsigned FirmwareVersions = 57;
constexpr unsigned Flash = 62;
constexpr unsigned Firmware = 63;
constexpr unsigned ReEnumerateModules = 66;
constexpr unsigned Status = 67;
constexpr unsigned ModuleStatus = 68;
constexpr unsigned ReconnectVyr = 78;
constexpr unsigned FlashUsbFpga = 79;
// Titles of the firmware file choice.
constexpr unsigned ChooseAvrFile = 64;
constexpr unsigned ChooseFpgaFile = 65;
constexpr unsigned ChooseFx2File = 86;
constexpr unsigned AdChannelSettings = 1004;
constexpr unsigned BaseClockSettings = 1005;
constexpr unsigned RpmProperties = 1019;
constexpr unsigned Channel = 1030;
constexpr unsigned VyrSettings = 1031;
constexpr unsigned FirmwareLogFilter = 1033;
// Column titles and list texts of the box model's settings.
constexpr unsigned ColumnActive = 1100;
constexpr unsigned ColumnSignalSource = 1101;
constexpr unsigned ColumnInput = 1102;
constexpr unsigned ColumnCoupling = 1103;
constexpr unsigned ColumnSensitivity = 1104;
constexpr unsigned ColumnIcpOperation = 1105;
constexpr unsigned ColumnTermination = 1106;
constexpr unsigned ColumnSamplingFrequency = 1107;
constexpr unsigned ColumnPulsDivider = 1108;
constexpr unsigned ColumnLedA = 1109;
constexpr unsigned ColumnLedB = 1110;
constexpr unsigned ColumnEdgeDetect = 1111;
constexpr unsigned ColumnDeadTimePositive = 1112;
constexpr unsigned ColumnDeadTimeNegative = 1113;
constexpr unsigned ColumnAttenuation = 1114;
constexpr unsigned ColumnHighReference = 1115;
constexpr unsigned ColumnMode = 1116;
constexpr unsigned ColumnErrorHandling = 1117;
constexpr unsigned EdgeRising = 1120;
constexpr unsigned EdgeFalling = 1121;
constexpr unsigned ModeRotary = 1122;
constexpr unsigned ModeLinear = 1123;
constexpr unsigned ErrorInactive = 1124;
constexpr unsigned ErrorActiveHigh = 1125;
constexpr unsigned ErrorActiveLow = 1126;

}  // namespace fenwick_text

// Text `id` of the library's string table; empty when it has none.
FENWICK_EXPORT CString FenwickLoadString(unsigned id);

namespace fenwick {

// The text of a flash result (0 to 5); empty for another code.
FENWICK_EXPORT wchar_t const* FlashResultText(int code);
// The text of bit 0 to 5 of a digital audio module's error byte; empty for another bit.
FENWICK_EXPORT wchar_t const* SupplyErrorText(int bit);

// Names of the box configuration document.
enum XmlNameCode : int {
    XmlModules = 0,
    XmlRoot = 1,
    XmlTouched = 2,
    XmlKind = 3,
    XmlAddress = 4
};
FENWICK_EXPORT wchar_t const* XmlName(int code);
// Sorts the module elements of "Modules" by "@Id" (as text) and copies everything else.
FENWICK_EXPORT wchar_t const* ModuleSortStylesheet();

}  // namespace fenwick
