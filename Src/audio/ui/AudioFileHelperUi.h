#pragma once
// The parts of the file helper that need windows: the cue-point list of a report list control,
// the cue points as text on the clipboard and the question for a wave file's name. Main thread.

#include "audio/AudioFileHelper.h"

#include "audio/SondrelUiExport.h"

class CXListCtrl;

class SONDRELUI_EXPORT CAudioFileHelperUi : public CAudioFileHelper {
public:
    using CAudioFileHelper::CAudioFileHelper;

    // Empties the list and fills it with the file's cue points of that source (all below 1);
    // the index counts every cue point. The block column shows sample / blockLen.
    void FillCuePointListCtrl(CXListCtrl& list, unsigned blockLen, int sourceFilter) const;
    // The file name, then one line per cue point of that source; false when the clipboard
    // refused the text.
    bool ExportCuepointsToClipboard(bool withSample, int sourceFilter) const;
    // The columns of a cue-point list; blockMode 1 adds "Sample", above 1 "Block".
    static void SetupCuePointListCtrl(CXListCtrl& list, unsigned blockMode);
    // Asks for a wave file to open or to save; the start folder is the settings' default path
    // when none is given. On OK the chosen path and true; else false and the path unchanged.
    static bool AskForWaveFilename(CString& path, wchar_t const* folder, bool save);

    // The clipboard text of ExportCuepointsToClipboard.
    CString CuePointsText(bool withSample, int sourceFilter) const;

    // Cut-off lengths of the clipboard text and of each of its lines.
    static constexpr int kMaxExportText = 9998;
    static constexpr int kMaxExportLine = 127;

private:
    void InsertCuePointItem(CXListCtrl& list, AudioFile::CuePointInfo const* cue, int index, unsigned blockLen) const;
    CString ParameterText(AudioFile::CuePointInfo const* cue, bool verbose) const;
};
