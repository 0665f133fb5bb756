#pragma once
// Whether the application runs with a user in front of it. Nothing in the system sets it, so it
// answers true; setting it after it was asked is a fatal error of the program.

#include "legacy/AntrelExport.h"

class ANTREL_EXPORT AppIsInteractive {
public:
    // Marks the flag as asked and answers it.
    static bool Get();
    AppIsInteractive& operator=(const AppIsInteractive&) = default;

private:
    friend class AppIsInteractiveSetter;
    AppIsInteractive() = default;
    AppIsInteractive(const AppIsInteractive&) = default;
    // After Get: a message, an assertion, and the process ends with exit code 1.
    static void Set(bool interactive);
    static AppIsInteractive& Instance();

    bool m_interactive = true;
    bool m_queried = false;
};
