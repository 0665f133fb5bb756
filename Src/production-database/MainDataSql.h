#pragma once
// Name pieces of the search statements over "MainData" (internal to the library).

#include "platform/core/CString.h"

namespace maindatasql {

inline const wchar_t* const kMainData = L"MainData";

// "[name]".
inline CString Bracketed(const CString& name) { return L"[" + name + L"]"; }
// "[table].[column]".
inline CString Full(const CString& table, const CString& column) { return Bracketed(table) + L"." + Bracketed(column); }

}  // namespace maindatasql
