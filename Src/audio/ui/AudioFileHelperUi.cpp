/*
 * Shows a wave file's cue points in a list control, turns them into text for the clipboard and
 * asks for wave file names. For the list, SetupCuePointListCtrl has to run before
 * FillCuePointListCtrl, which looks at the number of columns to decide whether there is a block
 * column to fill. List and text share the same source filter, numbering and notice for a file
 * without cue points.
 */
#include "audio/ui/AudioFileHelperUi.h"

#include "audio/AudioChannelProps.h"
#include "audio/SondrelStrings.h"

#include "dialog-toolkit/ui/Clipboard.h"
#include "dialog-toolkit/ui/XListCtrl.h"

#include "file-services/FileNames.h"

#include "Bellcove/SeaBase.h"

#include "platform/core/CLocale.h"
#include "platform/ui/CommonDialogs.h"

using AudioFile::CuePointInfo;

namespace {

// FormatParameterText writes into a caller's buffer of this size.
constexpr unsigned kParameterBuffer = 64;

// A filter below 1 lets every kind through; 2, say, passes only cues of kind 2.
bool Selected(CuePointInfo const* cue, int sourceFilter) { return sourceFilter < 1 || cue->m_kind == sourceFilter; }

}  // namespace

void CAudioFileHelperUi::SetupCuePointListCtrl(CXListCtrl& list, unsigned blockMode) {
    list.DeleteAllColumns();
    list.InsertColumn(0, SondrelLoadString(sondrel_text::CueIndex), LVCFMT_LEFT, 50);
    list.InsertColumn(1, SondrelLoadString(sondrel_text::CuePosition), LVCFMT_LEFT, 100);
    list.InsertColumn(2, SondrelLoadString(sondrel_text::CueType), LVCFMT_LEFT, 100);
    list.InsertColumn(3, SondrelLoadString(sondrel_text::CueParameter), LVCFMT_LEFT, 100);
    // Only a blockMode of 1 or more gives a fifth column; its presence is what
    // FillCuePointListCtrl tests for.
    if (blockMode == 1)
        list.InsertColumn(4, SondrelLoadString(sondrel_text::CueSample), LVCFMT_LEFT, 100);
    else if (blockMode > 1)
        list.InsertColumn(4, SondrelLoadString(sondrel_text::CueBlock), LVCFMT_LEFT, 100);
    list.SetFullRowSelect();
}

CString CAudioFileHelperUi::ParameterText(CuePointInfo const* cue, bool verbose) const {
    wchar_t buffer[kParameterBuffer] = {};
    FormatParameterText(cue, buffer, kParameterBuffer, verbose);
    return CString(buffer);
}

void CAudioFileHelperUi::FillCuePointListCtrl(CXListCtrl& list, unsigned blockLen, int sourceFilter) const {
    list.DeleteAllItems();
    if (AttachedFile() == nullptr || AttachedFile()->CuePointList().empty()) {
        // The words of the notice spread over the columns: three words, then the rest.
        CString const notice = SondrelLoadString(sondrel_text::NoCuePointsFound);
        int const row = list.InsertItem(0, L"");
        int start = 0;
        // For a notice "a b c d e" the columns get a, b and c, and start then stands at 6, so
        // column 3 gets "d e". Tokenize sets start to -1 once no word is left, which ends a
        // shorter notice early.
        for (int column = 0; column < 3; ++column) {
            CString const word = notice.Tokenize(L" ", start);
            if (start < 0)
                break;
            list.SetItemText(row, column, word);
        }
        if (start >= 0 && start < notice.GetLength())
            list.SetItemText(row, 3, notice.Mid(start));
        return;
    }
    // Zero means no block column, and InsertCuePointItem then skips the division, so a blockLen of
    // 0 is allowed even with five columns.
    unsigned const block = list.GetColumnCount() > 4 ? blockLen : 0;
    list.SetBatchInsertMode(true);
    int index = 0;
    for (CuePointInfo const* cue : AttachedFile()->CuePointList()) {
        // Counted before the filter, so a cue keeps its number under any filter: kinds 1, 2, 1
        // with filter 1 give rows numbered 1 and 3.
        ++index;
        if (Selected(cue, sourceFilter))
            InsertCuePointItem(list, cue, index, block);
    }
    list.SetBatchInsertMode(false);
    // Sized once the rows are in, since the widths depend on their texts; with this setting the
    // last column also takes up the width left over.
    for (int column = 0; column < list.GetColumnCount(); ++column)
        list.SetColumnWidth(column, LVSCW_AUTOSIZE_USEHEADER);
}

void CAudioFileHelperUi::InsertCuePointItem(CXListCtrl& list, CuePointInfo const* cue, int index,
                                            unsigned blockLen) const {
    CString text;
    text.Format(L"%d", index);
    COLORREF const background = COLORREF(AudioFile::CueSourceColor(cue->m_kind));
    int const row = list.InsertItem(list.GetItemCount(), text, RGB(0, 0, 0), background, cue);
    if (row < 0)
        return;
    FormatSampleTime(cue->m_sample, text, true);
    list.SetItemText(row, 1, text, RGB(0, 0, 0), background);
    list.SetItemText(row, 2, AudioFile::CueSourceText(cue->m_kind), RGB(0, 0, 0), background);
    list.SetItemText(row, 3, ParameterText(cue, blockLen != 0), RGB(0, 0, 0), background);
    if (blockLen != 0) {
        // The block that holds the cue, counted from 0: sample 10000 with a block length of 4096
        // gives 2.
        text.Format(L"%u", cue->m_sample / blockLen);
        list.SetItemText(row, 4, text, RGB(0, 0, 0), background);
    }
}

CString CAudioFileHelperUi::CuePointsText(bool withSample, int sourceFilter) const {
    CString text = AttachedFile() != nullptr ? AttachedFile()->Filename() : CString();
    text += L"\r\n";
    if (AttachedFile() == nullptr || AttachedFile()->CuePointList().empty()) {
        text += SondrelLoadString(sondrel_text::NoCuePointsFound);
        text += L"\r\n";
        return text.Left(kMaxExportText);
    }
    int index = 0;
    for (CuePointInfo const* cue : AttachedFile()->CuePointList()) {
        ++index;
        if (!Selected(cue, sourceFilter))
            continue;
        CString position;
        FormatSampleTimePos(cue->m_sample, position, withSample);
        CString line;
        line.Format(L"%02d\t%s\t%s\t%s\r\n", index, position.GetString(), AudioFile::CueSourceText(cue->m_kind),
                    ParameterText(cue, withSample).GetString());
        text += line.Left(kMaxExportLine);
        // Stops once the limit is reached, and the Left below cuts the overshoot: from 9950
        // characters, a line of 60 leads to 10010, and the last 12 are dropped.
        if (text.GetLength() >= kMaxExportText)
            break;
    }
    return text.Left(kMaxExportText);
}

bool CAudioFileHelperUi::ExportCuepointsToClipboard(bool withSample, int sourceFilter) const {
    return Clipboard::StringToClipboard(CuePointsText(withSample, sourceFilter));
}

bool CAudioFileHelperUi::AskForWaveFilename(CString& path, wchar_t const* folder, bool save) {
    // A folder too long for a separator stays as it is; the dialog takes it whole.
    CString const start = FileIO::withSeparator(folder != nullptr ? CString(folder) : CSeaBase::DefaultPath());
    DWORD const flags = save ? OFN_OVERWRITEPROMPT | OFN_NOCHANGEDIR | OFN_EXPLORER | OFN_ENABLESIZING
                             : OFN_FILEMUSTEXIST | OFN_NOCHANGEDIR | OFN_EXPLORER | OFN_ENABLESIZING;
    CString const filter = WaveFileFilePattern();
    CString const title = SondrelLoadString(sondrel_text::OpenWaveFile);
    CFileDialog dialog(save ? FALSE : TRUE, L"wav", L"*.wav", flags, filter, nullptr);
    // m_ofn keeps bare pointers, so title and start have to outlive DoModal and can't be
    // temporaries.
    dialog.m_ofn.lpstrTitle = title;
    dialog.m_ofn.lpstrInitialDir = start;
    INT_PTR const answer = dialog.DoModal();
    // The dialog may leave the user's number format behind: files and texts are read the C way.
    platform::NumbersTheCWay();
    // Tested only after the number format is reset, so that a cancelled dialog gets the reset too.
    if (answer != IDOK)
        return false;
    path = dialog.GetPathName();
    return true;
}
