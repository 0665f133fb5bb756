#pragma once
// The plug-in's module classes by registration name, in the order they are registered; two
// names yield the database module. Adding a class to the plug-in means adding its line here.

namespace stemwood {

struct Registration {
    wchar_t const* name;
    char const* className;
};

inline constexpr Registration kRegistrations[] = {
    {L"CParameterDatabaseOleDbModule", "CParameterDatabaseOleDbModule"},
    {L"CParameterDatabaseModule", "CParameterDataBaseInterfaceModule"},
    {L"CParameterDataBaseInterfaceModule", "CParameterDataBaseInterfaceModule"},
    {L"CMirrorModule", "CMirrorModule"},
    {L"CMultiMirrorModule", "CMultiMirrorModule"},
    {L"CRailroadSwitch", "CRailroadSwitch"},
    {L"CIntervalTimer", "CIntervalTimer"},
    {L"CFileReaderMDlg", "CFileReaderMDlg"},
};

}  // namespace stemwood
