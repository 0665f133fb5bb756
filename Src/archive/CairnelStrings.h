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
}  // namespace cairnel_text
