#pragma once
// The arguments of a command line, split at white space; an argument in double quotes keeps
// its blanks. No escapes: a backslash is an ordinary character.

#include "platform/core/Collections.h"
#include "file-services/ScrivelExport.h"

class SCRIVEL_EXPORT CCommandLine : public CStringArray {
public:
    explicit CCommandLine(const wchar_t* commandLine);
    ~CCommandLine() override;
};
