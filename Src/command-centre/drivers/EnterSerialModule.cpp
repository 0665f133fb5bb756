#include "command-centre/drivers/EnterSerialModule.h"

#include "command-centre/PluvetWindows.h"

#include "module-framework/CommandNames.h"
#include "module-framework/TestRunState.h"

#include "Bellcove/SeaBase.h"

#include "platform/core/Time.h"

IMPLEMENT_DYNCREATE(CEnterSerialModDlg, CModule)

CEnterSerialModDlg::CEnterSerialModDlg() = default;

CEnterSerialModDlg::~CEnterSerialModDlg() {
    if (CCommandDispatcher* dispatcher = CommandDispatcher())
        dispatcher->RemoveClient(static_cast<CCommandDispatcherClient const*>(this));
    if (pluvet::PluvetWindows* windows = pluvet::GetPluvetWindows())
        windows->ForgetDialect(*this);
}

void CEnterSerialModDlg::Create(CString const& name, CModule* parent) {
    CModule::Create(name, parent);
    // Every operator types serials: shown in the tree from user level 0.
    SetMinUserLevel(0);
    if (CResourceSea* application = CSeaBase::ApplicationSea())
        application->LookupString(lookup::read, (name + L"-Kommando").GetString(), m_trigger, 0);
    if (CCommandDispatcher* dispatcher = CommandDispatcher())
        dispatcher->AddClient(m_trigger, this, AsCommandHandler(&CEnterSerialModDlg::OnTrigger), UserIfName(), nullptr);
}

void CEnterSerialModDlg::OnPopupDialog() { OpenDialog(); }

void CEnterSerialModDlg::OpenDialog() {
    if (pluvet::PluvetWindows* windows = pluvet::PluvetWindowsOrReport(L"Serial entry window"))
        windows->ShowDialectWindow(*this);
}

bool CEnterSerialModDlg::SerialMissing(CString const& serial) {
    return serial.GetLength() < 7 || serial.Mid(6) == L"0000";
}

long CEnterSerialModDlg::OnTrigger(unsigned long, void const*, wchar_t const*, void const*) {
    if (SerialMissing(McGetSerial()))
        OpenDialog();
    return 0;
}

CString CEnterSerialModDlg::BuildDate() const {
    CTime const today(static_cast<time_t>(Now()));
    CString date;
    date.Format(L"%02d%02d%01d", today.GetDay(), today.GetMonth(), today.GetYear() % 10);
    return date;
}

bool CEnterSerialModDlg::EntryComplete(CString const& date, CString const& number) {
    return number.GetLength() == 4 && date.GetLength() == 5;
}

bool CEnterSerialModDlg::Submit(CString const& date, CString const& number) {
    if (!EntryComplete(date, number))
        return false;
    CString serial;
    serial.Format(L"%s-%s", date.GetString(), number.GetString());
    if (CCommandDispatcher* dispatcher = CommandDispatcher())
        dispatcher->ProcessCommand(mcAblaufsteuerKommando, 8, nullptr, serial.GetString());
    return true;
}
