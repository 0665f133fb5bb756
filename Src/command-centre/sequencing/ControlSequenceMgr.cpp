#include "command-centre/sequencing/ControlSequenceMgr.h"

#include "command-centre/sequencing/SystemStateInjector.h"

#include "Bellcove/PrWin.h"

CControlSequenceMgr& CControlSequenceMgr::Instance() {
    static CControlSequenceMgr manager;
    return manager;
}

void CControlSequenceMgr::RegisterInjector(CSystemStateInjector* injector) {
    if (m_injector != nullptr) {
        PrWin::Output(PrWin::CatDebugging, PrWin::StyleAlarm,
                      L"CControlSequenceMgr: Check configuration. You can have only one instance of class "
                      L"CSystemStateInjector. There is already an instance '%s' registered, while '%s' tries to "
                      L"register too.\n",
                      static_cast<wchar_t const*>(m_injector->Name()), static_cast<wchar_t const*>(injector->Name()));
        return;
    }
    m_injector = injector;
}

void CControlSequenceMgr::UnregisterInjector(CSystemStateInjector*) { m_injector = nullptr; }

bool CControlSequenceMgr::Publish(CSCDelivery const& first, CSCDelivery const& last) {
    if (m_injector == nullptr) {
        PrWin::Output(PrWin::CatDebugging, PrWin::StyleAlarm,
                      L"CControlSequenceMgr: no CSystemStateInjector configured; the state change is not "
                      L"published.\n");
        return false;
    }
    return m_injector->Publish(first, last);
}
