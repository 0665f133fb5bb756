/*
 * Keeps one process-wide list of library links and fills or ends each library's module record. The
 * record has to be initialised before a link is made, because the link copies its handles at that
 * moment. One mutex guards every use of the list here.
 */
#include "platform/core/ExtensionModule.h"

#include <algorithm>
#include <mutex>

namespace {

std::mutex g_chainLock;
// A function-local static exists as soon as the first static object links itself, whatever the
// initialisation order.
std::vector<CDynLinkLibrary*>& Chain() {
    static std::vector<CDynLinkLibrary*> chain;
    return chain;
}

}  // namespace

BOOL AfxInitExtensionModule(AFX_EXTENSION_MODULE& state, HMODULE hMod) {
    if (state.bInitialized)
        return TRUE;
    if (!hMod)
        return FALSE;
    state.hModule = hMod;
    state.hResource = hMod;
    state.bInitialized = TRUE;
    return TRUE;
}

void AfxTermExtensionModule(AFX_EXTENSION_MODULE& state, BOOL) {
    if (!state.bInitialized)
        return;
    {
        std::lock_guard<std::mutex> lock(g_chainLock);
        // A link may outlive its record; with a null module DynLinkLibraryModules skips it.
        for (CDynLinkLibrary* link : Chain())
            if (link->m_hModule == state.hModule)
                link->m_hModule = nullptr;
    }
    state.bInitialized = FALSE;
}

CDynLinkLibrary::CDynLinkLibrary(AFX_EXTENSION_MODULE& state, BOOL bSystem)
    : m_hModule(state.hModule), m_hResource(state.hResource), m_bSystem(bSystem) {
    std::lock_guard<std::mutex> lock(g_chainLock);
    // Inserting at the front gives the newest-first order.
    Chain().insert(Chain().begin(), this);
}

CDynLinkLibrary::~CDynLinkLibrary() {
    std::lock_guard<std::mutex> lock(g_chainLock);
    auto& chain = Chain();
    chain.erase(std::remove(chain.begin(), chain.end(), this), chain.end());
}

namespace platform {

std::vector<HMODULE> DynLinkLibraryModules() {
    std::lock_guard<std::mutex> lock(g_chainLock);
    std::vector<HMODULE> modules;
    for (const CDynLinkLibrary* link : Chain())
        if (link->m_hModule)
            modules.push_back(link->m_hModule);
    return modules;
}

}  // namespace platform
