#include "command-centre/centre/ManualErrorCode.h"

#include "command-centre/PluvetWindows.h"

#include "module-framework/CommandNames.h"

IMPLEMENT_DYNCREATE(CManualErrorCode, CModule)

CManualErrorCode::~CManualErrorCode() {
    if (pluvet::PluvetWindows* windows = pluvet::GetPluvetWindows())
        windows->ForgetDialect(*this);
}

void CManualErrorCode::Create(CString const& name, CModule* parent) {
    CModule::Create(name, parent);
    if (CCommandDispatcher* dispatcher = CommandDispatcher())
        dispatcher->AddClient(L"DefectReportManualInput", this, AsCommandHandler(&CManualErrorCode::OnManualInput),
                              UserIfName(), nullptr);
    SetMinUserLevel(0);
}

void CManualErrorCode::OnPopupDialog() {
    if (pluvet::PluvetWindows* windows = pluvet::PluvetWindowsOrReport(L"Manual error code"))
        windows->ShowDialectWindow(*this);
}

// A modal window over an open one is refused by the window library.
long CManualErrorCode::OnManualInput(unsigned long number, void const*, wchar_t const*, void const*) {
    if (number == 0) {
        OnPopupDialog();
    } else if (pluvet::PluvetWindows* windows = pluvet::PluvetWindowsOrReport(L"Manual error code")) {
        windows->RunDialectWindowModal(*this);
    }
    return 0;
}

void CManualErrorCode::Send(CString const& code) {
    m_code = code;
    if (CCommandDispatcher* dispatcher = CommandDispatcher())
        dispatcher->ProcessCommand(mcAblaufsteuerKommando, 25, nullptr, m_code.GetString());
}
