#include "module-framework/CommandNames.h"

#include <cwchar>

wchar_t const* const mcSetSpecialMode = L"SetSpecialMode";
wchar_t const* const mcCreate = L"$Create";
wchar_t const* const mcPostCreate = L"$PostCreate";
wchar_t const* const mcIdle = L"$Idle";
wchar_t const* const mcShutdown = L"$Shutdown";
wchar_t const* const mcFileSave = L"$FileSave";
wchar_t const* const mcRevertToDefaults = L"RevertToDefaults";
wchar_t const* const mcPreferencesChanging = L"PreferencesChanging";
wchar_t const* const mcDisplayLanguageChanged = L"DisplayLanguageChanged";
wchar_t const* const mcFreezeScopes = L"FreezeScopes";
wchar_t const* const mcAblaufsteuerKommando = L"AblaufSteuerKommando";
wchar_t const* const mcWaveAblaufsteuerKommando = L"WaveAblaufSteuerKommando";
wchar_t const* const mcPreInsertCandidate = L"PreInsertCandidate";
wchar_t const* const mcModifyCandidate = L"ModifyCandidate";
wchar_t const* const mcInsertCandidate = L"InsertCandidate";
wchar_t const* const mcInsertCandidateCompleted = L"InsertCandidateCompleted";
wchar_t const* const mcStartAudioSources = L"StartAudioSources";
wchar_t const* const mcStopAudioSources = L"StopAudioSources";
wchar_t const* const mcActivateVyrInput = L"ActivateVyrInput";
wchar_t const* const mcParamDbLoadCandidateParams = L"LookupCandidateDatabase";
wchar_t const* const mcParamDbInterfaceRecache = L"ParamDbInterfaceRecache";
wchar_t const* const mcSetNormalMode = L"SetNormalMode";
wchar_t const* const mcEndNormalMode = L"EndNormalMode";
wchar_t const* const mcSetPhysMode = L"SetPhysicalMode";
wchar_t const* const mcMeasureStarted = L"MeasureStarted";
wchar_t const* const mcMeasureFinished = L"MeasureFinishedMode";
wchar_t const* const mcMeasureCancelled = L"MeasureCancelled";
wchar_t const* const mcRefreshReport = L"RefreshReport";
wchar_t const* const mcWaveRecorderCommand = L"WaveRecoderCommand";
wchar_t const* const mcEndOfTest = L"EndOfTest";
wchar_t const* const mcRemoveCandidate = L"RemoveCandidate";
wchar_t const* const mcPostRemoveCandidate = L"PostRemoveCandidate";
wchar_t const* const mcAbortTestRun = L"AbortTestRun";
wchar_t const* const mcMilestone = L"GenerateMilestone";
wchar_t const* const mcRetype = L"Retype";
wchar_t const* const mcAddErrorEntry = L"AddErrorEntryToResultShop";
wchar_t const* const mcProject = L"Project";
wchar_t const* const mcNeutralSerialIdent = L"xxx";
wchar_t const* const mcCalibrationOK = L"Calibration\u2022OK";
wchar_t const* const mcCalibInfo4WavePlayer = L"CalibInfo4WavPlayer\u2022";
wchar_t const* const mcVyrSystemOK = L"VyrSystem\u2022OK";
wchar_t const* const mcVyrSystemSerial = L"VyrBoxSerial";
wchar_t const* const mcArchivePostProcess1 = L"DiesesArchivPr\u00e4sentieren";
wchar_t const* const mcArchivePostProcess2 = L"DiesesArchivKleben";
wchar_t const* const mcArchivePostProcess3 = L"ArchivePostProcessingStep3";
wchar_t const* const mcArchivePostProcess4 = L"ArchivePostProcessingStep4";
wchar_t const* const mcArchivePostProcess5 = L"ArchivePostProcessingStep5";
wchar_t const* const wpWavPlaybackRunning = L"WavPlaybackRunning";
wchar_t const* const wpWavPlaybackNoRecording = L"WavPlaybackNoRecording";
wchar_t const* const wpWavPlaybackNoLearning = L"WavPlaybackNoLearning";
wchar_t const* const wpWavPlaybackNoArchive = L"WavPlaybackNoArchive";
wchar_t const* const wpWavPlaybackBlockSpsCommands = L"WavPlaybackBlockSpsCommands";
wchar_t const* const wpWavPlaybackCalibFromWave = L"WavPlaybackCalibrationFromWave";
wchar_t const* const wpWavPlaybackSpeed = L"WavPlaybackSpeed";
wchar_t const* const wpSoundCardInput = L"SoundCardInputRunning";

namespace mcArchivePostProcessing {

namespace {

wchar_t const* const* Steps() {
    static wchar_t const* const steps[] = {mcArchivePostProcess1, mcArchivePostProcess2, mcArchivePostProcess3,
                                           mcArchivePostProcess4, mcArchivePostProcess5};
    return steps;
}

constexpr unsigned int kSteps = 5;

}  // namespace

wchar_t const* CommandText(unsigned int step) {
    if (step < 1 || step > kSteps)
        return L"";
    return Steps()[step - 1];
}

unsigned int CommandStep(wchar_t const* text) {
    if (text == nullptr)
        return 0;
    for (unsigned int step = 1; step <= kSteps; ++step)
        if (std::wcscmp(Steps()[step - 1], text) == 0)
            return step;
    return 0;
}

}  // namespace mcArchivePostProcessing
