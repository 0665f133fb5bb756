#pragma once
// Texts of the calibration library's string table, in the user-interface language, loaded
// with the library's own handle whatever resource handle the caller has; unknown ids give an
// empty text.

#include "platform/core/CString.h"

#include "calibration/MensorEngineExport.h"

MENSORENGINE_EXPORT CString MensorLoadString(unsigned int id);

namespace mensor_text {
constexpr unsigned int SaveSelected = 1032;
constexpr unsigned int TimeDomainSignal = 1059;
constexpr unsigned int SpectralDomainSignal = 1060;
constexpr unsigned int RemoveSource = 1064;
constexpr unsigned int StartCalibration = 1075;
constexpr unsigned int StopCalibration = 1076;
constexpr unsigned int Options = 1078;
}  // namespace mensor_text
