#pragma once
// The debug-trace lines of the plug-in's load and unload.

namespace korvid {

inline constexpr wchar_t kLoadTrace[] = L"Korvid.DLL Initializing!\n";
inline constexpr wchar_t kUnloadTrace[] = L"Korvid.DLL Terminating!\n";

}  // namespace korvid
