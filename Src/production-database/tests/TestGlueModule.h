#pragma once
// A glue module for the collector's tests: answers "DieseMessungKleben" by gluing into a target
// folder with the archive gluer, or refuses as often as asked, and takes a glue back on
// "KlebevorgangRückgängig". A hook runs before each glue (the call's number from 1).

#include "archive/GtrFiler.h"
#include "module-framework/CommandDispatcher.h"
#include "module-framework/Module.h"

#include <functional>

class CTestGlueModule : public CModule, public CCommandDispatcherClient {
    DECLARE_DYNCREATE(CTestGlueModule)
public:
    void Create(CString const& name, CModule* parent) override;
    ~CTestGlueModule() override;
    long Glue(unsigned long, void const* data, wchar_t const*, void const*);
    long Undo(unsigned long, void const* data, wchar_t const*, void const*);

    CGtrFiler m_filer;
    int refusals = 0;
    int calls = 0;
    int undone = 0;
    std::function<void(int call)> beforeGlue;
};
