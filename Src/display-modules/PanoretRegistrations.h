#pragma once
// The plug-in's module classes by registration name, in the order they are registered: every
// name a module-tree line may give, with the class it yields ("CFahrassistent" is a second name of
// the driving assistant). Loading the plug-in registers each name whose class is in the process.

namespace panoret {

struct Registration {
    wchar_t const* name;
    char const* className;
};

inline constexpr Registration kRegistrations[] = {
    {L"CFahrassistentDlg", "CFahrassistentDlg"}, {L"CFahrassistent", "CFahrassistentDlg"},
    {L"CLimitScopeModule", "CLimitScopeModule"}, {L"CJorvelReportGenerator", "CJorvelReportGenerator"},
    {L"CScopeModule", "CScopeModule"},           {L"CTestVerlaufsModul", "CTestVerlaufsModul"},
    {L"CTrackScopeModule", "CTrackScopeModule"},
};

}  // namespace panoret
