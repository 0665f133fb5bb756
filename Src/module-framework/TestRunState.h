#pragma once
// The state of the current test run, kept in the messages sea (the blackboard every library
// reads): one accessor per item, so all libraries use the same keys and fields. All accessors
// may be called from any thread: they serialise among themselves, so the read-modify-write ones
// (McAddTestPropertyFlags, McRemoveTestPropertyFlags) lose no update of a concurrent accessor.
// Beside them: the process-wide flag that tells whether anyone is there to answer dialogs.

#include "platform/core/CString.h"
#include "platform/core/Time.h"

#include <cstdint>

CString McGetSerial();
void McSetSerial(wchar_t const* serial);
CString McGetType();
void McSetType(wchar_t const* type);
CString McGetBaseType();
void McSetBaseType(wchar_t const* baseType);

// The override text, empty when none.
CString McOverridenPlatformName();
// The override when set, else "PlatformName" of the application sea.
CString McGetPlatformName();
// A non-empty name becomes the override (absolute), or the application sea's platform name,
// "." and the name; a null or empty name removes the override.
void McOverridePlatformName(wchar_t const* name, bool absolute);

// Field 0 the sortable date-and-time text, field 1 the seconds since 1970 (hexadecimal).
void McSetInsertCandidateTime(CTime const& time);
// Without an entry: the current time.
CString McGetInsertCandidateTime();
int64_t McGetInsertCandidateTimeX();

int McGetGlobalResult();
void McSetGlobalResult(int result);
int McGetGlobalSeverity();
void McSetGlobalSeverity(int severity);
void McSetGlobalResult(int result, int severity);

int McGetArtDerMessung();
// A negative kind is replaced by the default kind.
void McSetArtDerMessung(int kind);
void McSetDefaultArtDerMessung(int kind);

int McGetTestPropertyFlags();
void McSetTestPropertyFlags(int flags);
void McAddTestPropertyFlags(int bits);
void McRemoveTestPropertyFlags(int bits);

int McGetTestRunControl();
void McSetTestRunControl(int control);

unsigned int McGetSpeicherstrategie();
void McSetSpeicherstrategie(unsigned int strategy);

// Fixed at start-up before its first query; Set after a Get ends the process.
class AppIsInteractive {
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
class AppIsInteractiveSetter {
public:
    static void Set(bool interactive) { AppIsInteractive::Set(interactive); }
};
