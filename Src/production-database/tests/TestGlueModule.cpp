/*
 * Answers two dispatcher commands by handing their data on to the gluer in m_filer, and counts the
 * calls so that a test can read them afterwards.
 */
#include "TestGlueModule.h"

#include "module-framework/ModuleMaker.h"

IMPLEMENT_DYNCREATE(CTestGlueModule, CModule)

namespace {

CModuleRegister g_testGlue(RUNTIME_CLASS(CTestGlueModule), L"CTestGlueModule");

}  // namespace

void CTestGlueModule::Create(CString const& name, CModule* parent) {
    CModule::Create(name, parent);
    if (CCommandDispatcher* dispatcher = CommandDispatcher()) {
        dispatcher->AddClient(L"DieseMessungKleben", this, AsCommandHandler(&CTestGlueModule::Glue), L"glue", nullptr);
        dispatcher->AddClient(L"KlebevorgangRückgängig", this, AsCommandHandler(&CTestGlueModule::Undo), L"glue",
                              nullptr);
    }
    m_filer.m_options[CGtrFiler::OptActive] = 1;
    m_filer.MinFreeMiB(0);
}

CTestGlueModule::~CTestGlueModule() {
    // The registrations made in Create carry this, so they must not outlive the object.
    if (CCommandDispatcher* dispatcher = CommandDispatcher())
        dispatcher->RemoveClient(static_cast<CCommandDispatcherClient const*>(this));
}

long CTestGlueModule::Glue(unsigned long, void const* data, wchar_t const*, void const*) {
    ++calls;
    if (beforeGlue)
        beforeGlue(calls);
    // A refusal answers 0 without reaching the gluer: with refusals at 2, calls 1 and 2 answer 0
    // and call 3 glues. The hook has run by now, so it can still change refusals for this call.
    if (refusals > 0) {
        --refusals;
        return 0;
    }
    return m_filer.DieseMessungKleben_CD(static_cast<KleberAuftrag const*>(data));
}

long CTestGlueModule::Undo(unsigned long, void const* data, wchar_t const*, void const*) {
    ++undone;
    return m_filer.KlebevorgangRueckgaengig_CD(static_cast<CKleberProtokoll const*>(data));
}
