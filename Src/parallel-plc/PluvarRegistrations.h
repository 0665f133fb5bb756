#pragma once
// The plug-in's module classes by registration name, in the order they are registered. The
// bases CParIoModule and CMuxData are not among them: no configuration line can create them.

namespace pluvar {

struct Registration {
    wchar_t const* name;
    char const* className;
};

inline constexpr Registration kRegistrations[] = {
    {L"CCandidateControl", "CCandidateControl"},
    {L"CCDCallReceiver", "CCDCallReceiver"},
    {L"CCmdModule", "CCmdModule"},
    {L"CDataFloat", "CDataFloat"},
    {L"CDataInteger", "CDataInteger"},
    {L"CDataSigned", "CDataSigned"},
    {L"CDataString", "CDataString"},
    {L"CReadInteger", "CReadInteger"},
    {L"CReadString", "CReadString"},
    {L"CDataTranslator", "CDataTranslator"},
    {L"CFloat2Wire", "CFloat2Wire"},
    {L"CInvertInteger", "CInvertInteger"},
    {L"CLogAndInteger", "CLogAndInteger"},
    {L"CLogOrInteger", "CLogOrInteger"},
    {L"CMuxDataInteger", "CMuxDataInteger"},
    {L"CMuxDataString", "CMuxDataString"},
    {L"CExtCmdControl", "CExtCmdControl"},
    {L"CExtCodeControl", "CExtCodeControl"},
    {L"CExtErrorControl", "CExtErrorControl"},
    {L"CIntervalStatus", "CIntervalStatus"},
    {L"CMeasurementControl", "CMeasurementControl"},
    {L"CModeControl", "CModeControl"},
    {L"CParIoStatus", "CParIoStatus"},
    {L"CResultControl", "CResultControl"},
    {L"CResultStatus", "CResultStatus"},
};

}  // namespace pluvar
