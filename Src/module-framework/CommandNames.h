#pragma once
// The names of the commands and flags that modules exchange through the command dispatcher and
// the messages sea. Senders and receivers use these constants, never copies of the texts.

extern wchar_t const* const mcSetSpecialMode;
extern wchar_t const* const mcCreate;
extern wchar_t const* const mcPostCreate;
extern wchar_t const* const mcIdle;
extern wchar_t const* const mcShutdown;
extern wchar_t const* const mcFileSave;
extern wchar_t const* const mcRevertToDefaults;
extern wchar_t const* const mcPreferencesChanging;
extern wchar_t const* const mcDisplayLanguageChanged;
extern wchar_t const* const mcFreezeScopes;
extern wchar_t const* const mcAblaufsteuerKommando;
extern wchar_t const* const mcWaveAblaufsteuerKommando;
extern wchar_t const* const mcPreInsertCandidate;
extern wchar_t const* const mcModifyCandidate;
extern wchar_t const* const mcInsertCandidate;
extern wchar_t const* const mcInsertCandidateCompleted;
extern wchar_t const* const mcStartAudioSources;
extern wchar_t const* const mcStopAudioSources;
extern wchar_t const* const mcActivateVyrInput;
extern wchar_t const* const mcParamDbLoadCandidateParams;
extern wchar_t const* const mcParamDbInterfaceRecache;
extern wchar_t const* const mcSetNormalMode;
extern wchar_t const* const mcEndNormalMode;
extern wchar_t const* const mcSetPhysMode;
extern wchar_t const* const mcMeasureStarted;
extern wchar_t const* const mcMeasureFinished;
extern wchar_t const* const mcMeasureCancelled;
extern wchar_t const* const mcRefreshReport;
extern wchar_t const* const mcWaveRecorderCommand;
extern wchar_t const* const mcEndOfTest;
extern wchar_t const* const mcRemoveCandidate;
extern wchar_t const* const mcPostRemoveCandidate;
extern wchar_t const* const mcAbortTestRun;
extern wchar_t const* const mcMilestone;
extern wchar_t const* const mcRetype;
extern wchar_t const* const mcAddErrorEntry;
extern wchar_t const* const mcProject;
extern wchar_t const* const mcNeutralSerialIdent;
extern wchar_t const* const mcCalibrationOK;
extern wchar_t const* const mcCalibInfo4WavePlayer;
extern wchar_t const* const mcVyrSystemOK;
extern wchar_t const* const mcVyrSystemSerial;
extern wchar_t const* const mcArchivePostProcess1;
extern wchar_t const* const mcArchivePostProcess2;
extern wchar_t const* const mcArchivePostProcess3;
extern wchar_t const* const mcArchivePostProcess4;
extern wchar_t const* const mcArchivePostProcess5;
extern wchar_t const* const wpWavPlaybackRunning;
extern wchar_t const* const wpWavPlaybackNoRecording;
extern wchar_t const* const wpWavPlaybackNoLearning;
extern wchar_t const* const wpWavPlaybackNoArchive;
extern wchar_t const* const wpWavPlaybackBlockSpsCommands;
extern wchar_t const* const wpWavPlaybackCalibFromWave;
extern wchar_t const* const wpWavPlaybackSpeed;
extern wchar_t const* const wpSoundCardInput;

// The archive post-processing steps 1 to 5 and their command texts.
namespace mcArchivePostProcessing {

// The text of a step; empty for any other number.
wchar_t const* CommandText(unsigned int step);
// The step of a text (exact comparison); 0 for any other text.
unsigned int CommandStep(wchar_t const* text);

}  // namespace mcArchivePostProcessing
