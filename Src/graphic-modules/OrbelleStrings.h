#pragma once
// Texts of the library's own string table in the user-interface language, with "%1" and "%2"
// replaced; unknown ids give an empty text.

#include "graphic-modules/OrbelleExport.h"

#include "platform/core/CString.h"

ORBELLE_EXPORT CString OrbelleLoadString(unsigned int id);
ORBELLE_EXPORT CString OrbelleFormatString(unsigned int id, wchar_t const* a1);
ORBELLE_EXPORT CString OrbelleFormatString2(unsigned int id, wchar_t const* a1, wchar_t const* a2);
ORBELLE_EXPORT void OrbelleFormatStringInto(CString& out, unsigned int id, wchar_t const* a1);

namespace orbelle_text {
constexpr unsigned int InvalidScaling = 2;
constexpr unsigned int NoPlot = 3;
constexpr unsigned int DeleteModuleQuestion = 5;
constexpr unsigned int Delete = 6;
constexpr unsigned int CreateButton = 7;
constexpr unsigned int ModuleNeedsName = 8;
constexpr unsigned int Settings = 9;
constexpr unsigned int NewSubModule = 10;
constexpr unsigned int DeleteSubModule = 14;
constexpr unsigned int NameForCopy = 16;
constexpr unsigned int EditMode = 17;
constexpr unsigned int NotPossible = 18;
constexpr unsigned int PropertiesOf = 20;
constexpr unsigned int FlushLeft = 22;
constexpr unsigned int FlushRight = 23;
constexpr unsigned int Centered = 24;
constexpr unsigned int AdaptedToOrientation = 25;
constexpr unsigned int UndoLastChanges = 27;
constexpr unsigned int ModuleInstanceName = 29;
constexpr unsigned int PagesToPrint = 30;
constexpr unsigned int CopyModuleFrom = 32;
constexpr unsigned int PositionFromZero = 33;
constexpr unsigned int CopiesStyle = 34;
constexpr unsigned int ChooseRowsOrColumns = 35;
constexpr unsigned int ValidInterval = 36;
constexpr unsigned int ResortCells = 37;
constexpr unsigned int AlignToFirst = 38;
constexpr unsigned int SizeOfFirst = 39;
constexpr unsigned int DistributeEvenly = 40;
constexpr unsigned int FillTheSpace = 41;
constexpr unsigned int PositionTolerance = 42;
constexpr unsigned int Vertical = 43;
constexpr unsigned int SaveGraphicsAs = 44;
constexpr unsigned int MetafileError = 45;
constexpr unsigned int CopyTextContent = 46;
constexpr unsigned int LayoutReadOnly = 48;
constexpr unsigned int SaveLayoutAs = 49;
constexpr unsigned int LayoutFilter = 50;
constexpr unsigned int CannotRemoveReadOnly = 51;
constexpr unsigned int ReadOnlyHeading = 52;
constexpr unsigned int ShowRegisteredDataSources = 60;
constexpr unsigned int NoRegisteredDataSources = 61;
}  // namespace orbelle_text
