#pragma once
// The start-up object of an extension library.

#include "platform/core/DynamicLibrary.h"
#include "platform/core/ExtensionModule.h"
#include "platform/core/WinTypes.h"

#include <memory>

namespace platform {

// An extension library's start-up object, one static object per library: at load it writes the
// debug trace line `loaded` (debug builds of the library only), fills the record for the library
// that holds it and links the library into the chain; at unload it writes `unloaded`, removes
// the link and ends the record. A record that cannot be filled leaves the library unlinked.
class ExtensionLibrary {
public:
    ExtensionLibrary(AFX_EXTENSION_MODULE& module, const wchar_t* loaded, const wchar_t* unloaded)
        : m_module(module), m_unloaded(unloaded) {
        TRACE(L"%s", loaded);
        (void)loaded;
        if (AfxInitExtensionModule(module, ModuleFromAddress(&module)))
            m_link = std::make_unique<CDynLinkLibrary>(module);
    }
    ~ExtensionLibrary() {
        TRACE(L"%s", m_unloaded);
        m_link.reset();
        AfxTermExtensionModule(m_module);
    }
    ExtensionLibrary(const ExtensionLibrary&) = delete;
    ExtensionLibrary& operator=(const ExtensionLibrary&) = delete;

    bool Linked() const { return m_link != nullptr; }

private:
    AFX_EXTENSION_MODULE& m_module;
    // Traced on unload only in debug builds.
    [[maybe_unused]] const wchar_t* m_unloaded;
    std::unique_ptr<CDynLinkLibrary> m_link;
};

}  // namespace platform
