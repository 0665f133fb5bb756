#pragma once
// Texts of the main program's own string table, in the thread's user-interface language,
// whatever module is current and from any thread; unknown ids give an empty text.

#include "platform/core/CString.h"
#include "platform/core/WinTypes.h"
#include "main-application/SonvaraMainExport.h"

SONVARAMAIN_EXPORT CString SonvaraLoadString(unsigned int id);
// The module of this library, for its dialog templates.
SONVARAMAIN_EXPORT HINSTANCE SonvaraModule();

// Ids of the texts.
namespace sonvara_text {
constexpr unsigned int NoTypeLoaded = 104;
constexpr unsigned int MinLevel = 105;
constexpr unsigned int LevelMessage = 106;
constexpr unsigned int LevelAll = 107;
constexpr unsigned int LevelStandard = 108;
constexpr unsigned int LevelWarning = 109;
constexpr unsigned int LevelAlarm = 110;
constexpr unsigned int NoPassword = 111;
constexpr unsigned int EnterPassword = 112;
constexpr unsigned int TooManyPasswords = 113;
constexpr unsigned int ProjectRunning = 114;
constexpr unsigned int BackupDialogCaption = 118;
constexpr unsigned int BackupFailure = 120;
constexpr unsigned int SingleInstance = 122;
constexpr unsigned int MutexNotLocked = 127;
constexpr unsigned int TooManyProjects = 131;
constexpr unsigned int Load = 133;
constexpr unsigned int Id = 134;
constexpr unsigned int Output = 157;
constexpr unsigned int MeasurementControl = 160;
constexpr unsigned int ProjectStartFailure = 206;
constexpr unsigned int NameInUse = 207;
constexpr unsigned int NameHasBadCharacters = 208;
constexpr unsigned int Name = 209;
constexpr unsigned int Value = 210;
constexpr unsigned int HeadlineNewRun = 211;
constexpr unsigned int HeadlineInfos = 212;
constexpr unsigned int HeadlineFinish = 213;
constexpr unsigned int AdditionalFile = 218;
constexpr unsigned int SetProperty = 220;
constexpr unsigned int BadBackupName = 221;
constexpr unsigned int FirstTabLabel = 300;
constexpr unsigned int FirstTabFirstLine = 330;
constexpr unsigned int FirstListMenuText = 600;
constexpr unsigned int TimeStampPrompt = 32894;
}  // namespace sonvara_text
