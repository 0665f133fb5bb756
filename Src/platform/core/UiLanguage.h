#pragma once
// The user-interface language of the calling thread (SetThreadUILanguage): the language in which
// the thread's string tables are read. 0x0400 (the user's default) returns the thread to the
// process default, which the environment decides.

#include "platform/core/Resources.h"
#include "platform/core/PlatformCoreExport.h"

// Returns the language now in force for the thread.
PLATFORMCORE_EXPORT LANGID SetThreadUILanguage(LANGID LangId);
PLATFORMCORE_EXPORT LANGID GetThreadUILanguage();

// The language of the user's locale, as the environment names it now: the first of LC_ALL,
// LC_MESSAGES and LANG that is set decides; English when none is set or it names no language
// we know ("C", "POSIX").
PLATFORMCORE_EXPORT LANGID GetUserDefaultLangID();
