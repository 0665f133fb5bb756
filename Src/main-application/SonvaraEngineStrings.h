#pragma once
// Texts of the main program's windowless engine from its own string table (the project table's
// refusals, the log files' names and failure), in the thread's user-interface language, whatever module is
// current and from any thread; unknown ids give an empty text. The window library's table keeps
// the same texts under the same ids for its own windows and for the resource search.

#include "platform/core/CString.h"
#include "main-application/SonvaraMainEngineExport.h"

SONVARAMAINENGINE_EXPORT CString SonvaraEngineLoadString(unsigned int id);

// Ids of the texts.
namespace sonvara_engine_text {
constexpr unsigned int ProjectRunning = 114;
constexpr unsigned int SingleInstance = 122;
constexpr unsigned int MutexNotLocked = 127;
constexpr unsigned int TooManyProjects = 131;
constexpr unsigned int Output = 157;
constexpr unsigned int FirstTabLabel = 300;
constexpr unsigned int LogFileNotCreated = 320;
}  // namespace sonvara_engine_text
