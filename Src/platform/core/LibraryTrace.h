#pragma once
// The debug trace lines every library writes when it is loaded and when it is unloaded:
// "<name> Initializing!" and "<name> Terminating!". A library holds one static LibraryTrace
// (or calls the two functions from its own load and unload hooks). Like TRACE, the lines are
// written in debug builds of the library only.

#include "platform/core/WinTypes.h"
#include "platform/core/PlatformCoreExport.h"

namespace platform {

inline void TraceLibraryLoaded(const wchar_t* name) {
    TRACE(L"%s Initializing!\n", name);
    (void)name;
}

inline void TraceLibraryUnloaded(const wchar_t* name) {
    TRACE(L"%s Terminating!\n", name);
    (void)name;
}

class PLATFORMCORE_EXPORT LibraryTrace {
public:
    explicit LibraryTrace(const wchar_t* name) : m_name(name) { TraceLibraryLoaded(m_name); }
    ~LibraryTrace() { TraceLibraryUnloaded(m_name); }
    LibraryTrace(const LibraryTrace&) = delete;
    LibraryTrace& operator=(const LibraryTrace&) = delete;

private:
    const wchar_t* m_name;
};

}  // namespace platform
