#pragma once
// Texts of the library's own string table, in the user-interface language; unknown ids give
// an empty text.

#include "platform/core/CString.h"
#include "archive/CairnelExport.h"

CAIRNEL_EXPORT CString CairnelLoadString(unsigned int id);

namespace cairnel_text {
constexpr unsigned int OutdatedFormat = 317;
constexpr unsigned int VerdictNotOk = 999;
constexpr unsigned int VerdictOk = 1099;
constexpr unsigned int NoDefectReports = 1063;
constexpr unsigned int DefectReportCount = 1064;
constexpr unsigned int EndSpectra = 1080;
constexpr unsigned int TrackingCurves = 1081;
constexpr unsigned int Spectra = 1083;
constexpr unsigned int Comment = 1115;
constexpr unsigned int VerdictNotEvaluated = 1128;
constexpr unsigned int UnknownDataFormat = 1129;
constexpr unsigned int FileCorrupted = 1132;
constexpr unsigned int VerdictSystemError = 1147;
constexpr unsigned int ArchiveFilter = 1048;
constexpr unsigned int ArchiveDialogTitle = 1049;
constexpr unsigned int AllMeasurements = 1079;
constexpr unsigned int ArchiveStructure = 1082;
constexpr unsigned int ReportTexts = 1085;
constexpr unsigned int ProtocolValues = 1092;
constexpr unsigned int SingleValues = 1097;
constexpr unsigned int AdditionalData = 1101;
constexpr unsigned int Spectrograms = 1131;
constexpr unsigned int DeletedNoData = 1150;
constexpr unsigned int Written = 1151;
constexpr unsigned int ReloadFrom = 301;
constexpr unsigned int ReloadEntries = 302;
constexpr unsigned int ReloadLoaded = 303;
constexpr unsigned int ReloadOtherType = 304;
constexpr unsigned int NoMeasurements = 1067;
constexpr unsigned int DataLoaded = 1142;
constexpr unsigned int DataLoadErrors = 1143;
constexpr unsigned int NoUnknownKeys = 1144;
constexpr unsigned int UnknownKeysFound = 1145;
constexpr unsigned int IgnoreAllTip = 1154;
constexpr unsigned int IgnoreTip = 1155;
constexpr unsigned int CancelReadingTip = 1156;
constexpr unsigned int ReplaceAssignment = 1157;
constexpr unsigned int LinkChange = 1158;
constexpr unsigned int LinkDelete = 1159;
// The curve export module and its dialogs.
constexpr unsigned int VerdictSysErr = 307;
constexpr unsigned int BaseTypeText = 308;
constexpr unsigned int TestBench = 309;
constexpr unsigned int TestResult = 311;
constexpr unsigned int NotSet = 314;
constexpr unsigned int TestProperties = 315;
constexpr unsigned int LimitText = 501;
constexpr unsigned int PositionText = 502;
constexpr unsigned int SerialNumber = 1053;
constexpr unsigned int TimeText = 1055;
constexpr unsigned int CannotOpenFile = 1057;
constexpr unsigned int TypeText = 1136;
constexpr unsigned int SettingsEntry = 305;
constexpr unsigned int NotYetLoaded = 306;
constexpr unsigned int Measurement = 504;
constexpr unsigned int ValueText = 1059;
constexpr unsigned int DefectReports = 1062;
constexpr unsigned int RecordInOutput = 1110;
constexpr unsigned int MeasurementItem = 1161;
constexpr unsigned int ScalingColumn = 1162;
constexpr unsigned int ActiveColumn = 1163;
constexpr unsigned int LimitCurve = 1164;
// The content manager, the reloader and the gluing dialogs.
constexpr unsigned int BuildingIndex = 1152;
constexpr unsigned int ReadingData = 1153;
constexpr unsigned int MeasurementCount = 1078;
constexpr unsigned int ArchiveChecked = 1140;
constexpr unsigned int ArchiveCheckErrors = 1141;
constexpr unsigned int Type = 1136;
constexpr unsigned int FileWanted = 1190;
// Captions and labels of the archiving-options, reloader and file search dialogs.
constexpr unsigned int ArchivingOptions = 1220;
constexpr unsigned int LoadData = 1221;
constexpr unsigned int CancelButton = 1222;
constexpr unsigned int FileLabel = 1223;
constexpr unsigned int FileNotFoundLabel = 1224;
constexpr unsigned int SearchButton = 1225;
constexpr unsigned int ArchiveLabel = 1226;
}  // namespace cairnel_text
