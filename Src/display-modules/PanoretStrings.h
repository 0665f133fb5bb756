#pragma once
// Texts of the plug-in's string table, in the user-interface language; unknown ids give an empty
// text.

#include "platform/core/CString.h"

#include "display-modules/PanoretEngineExport.h"

PANORETENGINE_EXPORT CString PanoretLoadString(unsigned int id);
// The text of the id with every "%1" replaced by the argument.
PANORETENGINE_EXPORT void PanoretFormatStringInto(CString& out, unsigned int id, wchar_t const* argument);

namespace panoret_text {
constexpr unsigned int Display = 4;
constexpr unsigned int DataSources = 5;
constexpr unsigned int SettingsTitle = 10;
constexpr unsigned int SettingsMenu = 11;
constexpr unsigned int OtherErrors = 603;
constexpr unsigned int GroupLimit = 613;
constexpr unsigned int DataSourcesMenu = 61486;
constexpr unsigned int WireNotConnected = 61490;
// The driving assistant's.
constexpr unsigned int NoProfiles = 9;
constexpr unsigned int DrivingProfile = 14;
constexpr unsigned int ScaleMin = 15;
constexpr unsigned int ScaleMax = 16;
constexpr unsigned int MarkLow = 17;
constexpr unsigned int MarkHigh = 18;
constexpr unsigned int LimitLow = 19;
constexpr unsigned int LimitHigh = 20;
}  // namespace panoret_text
