#pragma once
// The names of the commands and flags that modules exchange through the command dispatcher and
// the messages sea. Senders and receivers use these constants, never copies of the texts.

#include "module-framework/NodaraExport.h"

extern NODARA_EXPORT wchar_t const* const mcSetSpecialMode;
extern NODARA_EXPORT wchar_t const* const mcCreate;
extern NODARA_EXPORT wchar_t const* const mcPostCreate;
extern NODARA_EXPORT wchar_t const* const mcIdle;
extern NODARA_EXPORT wchar_t const* const mcShutdown;
extern NODARA_EXPORT wchar_t const* const mcFileSave;
extern NODARA_EXPORT wchar_t const* const mcRevertToDefaults;
extern NODARA_EXPORT wchar_t const* const mcPreferencesChanging;
extern NODARA_EXPORT wchar_t const* const mcDisplayLanguageChanged;
extern NODARA_EXPORT wchar_t const* const mcFreezeScopes;
extern NODARA_EXPORT wchar_t const* const mcAblaufsteuerKommando;
extern NODARA_EXPORT wchar_t const* const mcWaveAblaufsteuerKommando;
extern NODARA_EXPORT wchar_t const* const mcPreInsertCandidate;
extern NODARA_EXPORT wchar_t const* const mcModifyCandidate;
extern NODARA_EXPORT wchar_t const* const mcInsertCandidate;
extern NODARA_EXPORT wchar_t const* const mcInsertCandidateCompleted;
extern NODARA_EXPORT wchar_t const* const mcStartAudioSources;
extern NODARA_EXPORT wchar_t const* const mcStopAudioSources;
extern NODARA_EXPORT wchar_t const* const mcActivateVyrInput;
extern NODARA_EXPORT wchar_t const* const mcParamDbLoadCandidateParams;
extern NODARA_EXPORT wchar_t const* const mcParamDbInterfaceRecache;
extern NODARA_EXPORT wchar_t const* const mcSetNormalMode;
extern NODARA_EXPORT wchar_t const* const mcEndNormalMode;
extern NODARA_EXPORT wchar_t const* const mcSetPhysMode;
extern NODARA_EXPORT wchar_t const* const mcMeasureStarted;
extern NODARA_EXPORT wchar_t const* const mcMeasureFinished;
extern NODARA_EXPORT wchar_t const* const mcMeasureCancelled;
extern NODARA_EXPORT wchar_t const* const mcRefreshReport;
extern NODARA_EXPORT wchar_t const* const mcWaveRecorderCommand;
extern NODARA_EXPORT wchar_t const* const mcEndOfTest;
extern NODARA_EXPORT wchar_t const* const mcRemoveCandidate;
extern NODARA_EXPORT wchar_t const* const mcPostRemoveCandidate;
extern NODARA_EXPORT wchar_t const* const mcAbortTestRun;
extern NODARA_EXPORT wchar_t const* const mcMilestone;
extern NODARA_EXPORT wchar_t const* const mcRetype;
extern NODARA_EXPORT wchar_t const* const mcAddErrorEntry;
extern NODARA_EXPORT wchar_t const* const mcProject;
extern NODARA_EXPORT wchar_t const* const mcNeutralSerialIdent;
extern NODARA_EXPORT wchar_t const* const mcCalibrationOK;
extern NODARA_EXPORT wchar_t const* const mcCalibInfo4WavePlayer;
extern NODARA_EXPORT wchar_t const* const mcVyrSystemOK;
extern NODARA_EXPORT wchar_t const* const mcVyrSystemSerial;
extern NODARA_EXPORT wchar_t const* const mcArchivePostProcess1;
extern NODARA_EXPORT wchar_t const* const mcArchivePostProcess2;
extern NODARA_EXPORT wchar_t const* const mcArchivePostProcess3;
extern NODARA_EXPORT wchar_t const* const mcArchivePostProcess4;
extern NODARA_EXPORT wchar_t const* const mcArchivePostProcess5;
extern NODARA_EXPORT wchar_t const* const wpWavPlaybackRunning;
extern NODARA_EXPORT wchar_t const* const wpWavPlaybackNoRecording;
extern NODARA_EXPORT wchar_t const* const wpWavPlaybackNoLearning;
extern NODARA_EXPORT wchar_t const* const wpWavPlaybackNoArchive;
extern NODARA_EXPORT wchar_t const* const wpWavPlaybackBlockSpsCommands;
extern NODARA_EXPORT wchar_t const* const wpWavPlaybackCalibFromWave;
extern NODARA_EXPORT wchar_t const* const wpWavPlaybackSpeed;
extern NODARA_EXPORT wchar_t const* const wpSoundCardInput;

// The archive post-processing steps 1 to 5 and their command texts.
namespace mcArchivePostProcessing {

// The text of a step; empty for any other number.
NODARA_EXPORT wchar_t const* CommandText(unsigned int step);
// The step of a text (exact comparison); 0 for any other text.
NODARA_EXPORT unsigned int CommandStep(wchar_t const* text);

}  // namespace mcArchivePostProcessing
