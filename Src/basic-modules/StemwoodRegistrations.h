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
    {L"CFileReaderMDlg", "CFileReaderMDlg"},
    {L"CIntervalTimer", "CIntervalTimer"},
    {L"CMirrorModule", "CMirrorModule"},
    {L"CMultiMirrorModule", "CMultiMirrorModule"},
    {L"CParameterDatabaseModule", "CParameterDataBaseInterfaceModule"},
    {L"CParameterDataBaseInterfaceModule", "CParameterDataBaseInterfaceModule"},
    {L"CRailroadSwitch", "CRailroadSwitch"},
};

}  // namespace stemwood
