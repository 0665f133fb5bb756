#pragma once
// Texts of this library's string table. A number this library lacks is looked up in the other
// loaded libraries; the process-wide resource module is never switched.

#include "platform/core/CString.h"
#include "platform/core/WinTypes.h"

#include "evaluation/VerdanExport.h"

// The text; empty when no library has the number.
VERDAN_EXPORT CString VerdanLoadString(UINT id);
// Fills `out` and returns true when the text was found; `out` is left alone otherwise.
VERDAN_EXPORT bool VerdanLoadStringInto(CString& out, UINT id);
// The text with every "%1" (and "%2") replaced by the arguments.
VERDAN_EXPORT CString VerdanFormatString(UINT id, wchar_t const* argument);
VERDAN_EXPORT CString VerdanFormatString2(UINT id, wchar_t const* argument1, wchar_t const* argument2);

namespace verdan_text {
constexpr UINT Value = 10001;
constexpr UINT Limit = 10002;
constexpr UINT Position = 10003;
constexpr UINT LearnedMean = 10004;
constexpr UINT ReportCaption = 10005;
constexpr UINT Options = 10007;
constexpr UINT ReportWindow = 10008;
constexpr UINT PlatformFallback = 10009;
constexpr UINT TestOk = 10010;
constexpr UINT TestNotOk = 10011;
constexpr UINT TestCycleCancelled = 10016;
constexpr UINT NoEvaluation = 10020;
constexpr UINT ExportTitle = 10022;
constexpr UINT ExportFilter = 10023;
constexpr UINT DefectCodeUndefined = 10027;
constexpr UINT SystemError = 10042;
constexpr UINT TableWindow = 10049;
constexpr UINT CopyTable = 10050;
constexpr UINT Instrument = 10017;
constexpr UINT Active = 10018;
constexpr UINT TestStepResultWindow = 10021;
constexpr UINT Mode = 10024;
constexpr UINT OnlyAcousticModes = 10025;
constexpr UINT MeasuredValuesPage = 10028;
constexpr UINT HistoryPage = 10029;
constexpr UINT Sensor = 10032;
constexpr UINT RotorChannel = 10033;
constexpr UINT PhysicalState = 10034;
constexpr UINT ErrorCode = 10035;
constexpr UINT Description = 10036;
constexpr UINT Details = 10037;
constexpr UINT Measurement = 10038;
constexpr UINT Priority = 10039;
constexpr UINT NotFound = 10040;
constexpr UINT PlaySoundOnFinish = 10043;
constexpr UINT ModeAppliedPage = 10045;
constexpr UINT ResultsPage = 10046;
constexpr UINT External = 10047;
constexpr UINT Invalid = 10048;
}  // namespace verdan_text
