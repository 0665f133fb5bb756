#pragma once
// Texts of the framework's own string table (then of the resource search, as for any library),
// whatever module is current and from any thread; unknown ids give an empty text.

#include "platform/core/CString.h"
#include "module-framework/NodaraExport.h"

NODARA_EXPORT CString NodaraLoadString(unsigned int id);
// The text with "%1" ... "%4" replaced by the arguments.
NODARA_EXPORT CString NodaraFormatString(unsigned int id, wchar_t const* a1);
NODARA_EXPORT CString NodaraFormatString2(unsigned int id, wchar_t const* a1, wchar_t const* a2);
NODARA_EXPORT CString NodaraFormatString3(unsigned int id, wchar_t const* a1, wchar_t const* a2, wchar_t const* a3);
NODARA_EXPORT CString NodaraFormatString4(unsigned int id, wchar_t const* a1, wchar_t const* a2, wchar_t const* a3,
                                          wchar_t const* a4);

// Ids of the framework's texts.
namespace nodara_text {
constexpr unsigned int ModuleInfo = 19;
constexpr unsigned int NeedsInputWire = 20;
constexpr unsigned int NeedsOutputWire = 21;
constexpr unsigned int Channel = 24;
constexpr unsigned int InOut = 25;
constexpr unsigned int BalloonLevel = 26;
constexpr unsigned int Messages = 27;
constexpr unsigned int TransferRate = 28;
constexpr unsigned int CopyName = 29;
constexpr unsigned int PrintConnections = 30;
constexpr unsigned int Base = 31;
constexpr unsigned int AddFavourite = 33;
constexpr unsigned int RemoveFavourite = 34;
}  // namespace nodara_text
