#pragma once
// The state of the current test run, kept in the messages sea (the blackboard every library
// reads): one accessor per item, so all libraries use the same keys and fields. All accessors
// may be called from any thread: they serialise among themselves, so the read-modify-write ones
// (McAddTestPropertyFlags, McRemoveTestPropertyFlags) lose no update of a concurrent accessor.
// Beside them: the process-wide flag that tells whether anyone is there to answer dialogs.

#include "platform/core/CString.h"
#include "platform/core/Time.h"

#include <cstdint>
#include "module-framework/NodaraExport.h"

NODARA_EXPORT CString McGetSerial();
NODARA_EXPORT void McSetSerial(wchar_t const* serial);
NODARA_EXPORT CString McGetType();
NODARA_EXPORT void McSetType(wchar_t const* type);
NODARA_EXPORT CString McGetBaseType();
NODARA_EXPORT void McSetBaseType(wchar_t const* baseType);

// The override text, empty when none.
NODARA_EXPORT CString McOverridenPlatformName();
// The override when set, else "PlatformName" of the application sea.
NODARA_EXPORT CString McGetPlatformName();
// A non-empty name becomes the override (absolute), or the application sea's platform name,
// "." and the name; a null or empty name removes the override.
NODARA_EXPORT void McOverridePlatformName(wchar_t const* name, bool absolute);

// Field 0 the sortable date-and-time text, field 1 the seconds since 1970 (hexadecimal).
NODARA_EXPORT void McSetInsertCandidateTime(CTime const& time);
// Without an entry: the current time.
NODARA_EXPORT CString McGetInsertCandidateTime();
NODARA_EXPORT int64_t McGetInsertCandidateTimeX();

NODARA_EXPORT int McGetGlobalResult();
NODARA_EXPORT void McSetGlobalResult(int result);
NODARA_EXPORT int McGetGlobalSeverity();
NODARA_EXPORT void McSetGlobalSeverity(int severity);
NODARA_EXPORT void McSetGlobalResult(int result, int severity);

NODARA_EXPORT int McGetArtDerMessung();
// A negative kind is replaced by the default kind.
NODARA_EXPORT void McSetArtDerMessung(int kind);
NODARA_EXPORT void McSetDefaultArtDerMessung(int kind);

NODARA_EXPORT int McGetTestPropertyFlags();
NODARA_EXPORT void McSetTestPropertyFlags(int flags);
NODARA_EXPORT void McAddTestPropertyFlags(int bits);
NODARA_EXPORT void McRemoveTestPropertyFlags(int bits);

NODARA_EXPORT int McGetTestRunControl();
NODARA_EXPORT void McSetTestRunControl(int control);

NODARA_EXPORT unsigned int McGetSpeicherstrategie();
NODARA_EXPORT void McSetSpeicherstrategie(unsigned int strategy);

// Fixed at start-up before its first query; Set after a Get ends the process.
class NODARA_EXPORT AppIsInteractive {
public:
    // Marks the flag as queried.
    static bool Get();

private:
    friend class AppIsInteractiveSetter;
    static void Set(bool interactive);

    AppIsInteractive() = default;
    static AppIsInteractive& Instance();

    bool m_interactive = true;
    bool m_queried = false;
};

// The one door to AppIsInteractive::Set, for the program's start-up.
class NODARA_EXPORT AppIsInteractiveSetter {
public:
    static void Set(bool interactive) { AppIsInteractive::Set(interactive); }
};
