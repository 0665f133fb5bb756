/*
 * Holds the state of the collector's dialog and writes its log book, while the window itself
 * belongs to the window library. The setters store a value and call Refresh, which reaches the
 * window only between a successful ShowDialog and OnOK or OnCancel. Log lines are written whether
 * or not the dialog is shown.
 */
#include "production-database/ProdDbCollectorDialog.h"

#include "production-database/DatabaseSettingsModule.h"
#include "production-database/HolletWindows.h"

#include "Bellcove/PrWin.h"
#include "Bellcove/ResourceSea.h"
#include "Bellcove/SeaBase.h"
#include "file-services/FileNames.h"
#include "platform/core/File.h"
#include "platform/core/MessageBox.h"

namespace {

// In seconds, counted from the moment a log file was started and not from midnight: one started at
// 15:00 is used until 15:00 the next day.
constexpr time_t kLogFileSpan = 24 * 60 * 60;

}  // namespace

CProdDbCollectorDialog::CProdDbCollectorDialog(CCollectorBase* collector, CDatabaseSettingsModule* settings,
                                               CString* inbox)
    : m_collector(collector), m_settingsModule(settings), m_inbox(inbox) {}

CProdDbCollectorDialog::~CProdDbCollectorDialog() {
    // The window library keeps a window per object, shown or not.
    if (hollet::HolletWindows* windows = hollet::GetHolletWindows())
        windows->CloseCollectorDialog(*this);
}

void CProdDbCollectorDialog::ShowDialog() {
    // The dialog edits a copy, so OnCancel leaves the owner's inbox untouched; OnOK writes it
    // back.
    if (m_inbox != nullptr)
        m_inboxText = *m_inbox;
    m_codePage = 0;
    hollet::HolletWindows* windows = hollet::HolletWindowsOrReport(L"CProdDbCollectorDialog");
    // Stays false without a window library, which keeps Refresh quiet.
    m_displayed = windows != nullptr && windows->ShowCollectorDialog(*this);
}

void CProdDbCollectorDialog::SetDialogTitle(const CString& title) {
    m_title = title;
    Refresh();
}

void CProdDbCollectorDialog::ShowLastMeasurement(const CString& type, const CString& serial, int repetition,
                                                 const CString& bench, CTime time, const CString& result) {
    CString timeText;
    // Day and month have no leading zero, and %X writes the time of day in the form of the current
    // locale.
    timeText.Format(L"%d.%d.%s", time.GetDay(), time.GetMonth(), time.Format(L"%Y %X").GetString());
    m_time = timeText.Left(80);
    m_type = type;
    m_serial = serial;
    m_repetition = repetition;
    m_bench = bench;
    m_resultText = result;
    Refresh();
}

void CProdDbCollectorDialog::SetLastProcessedFile(const CString& file) {
    m_lastProcessedFile = file;
    Refresh();
}

void CProdDbCollectorDialog::SetFileProgressRange(unsigned short range) {
    m_fileRange = range;
    Refresh();
}

void CProdDbCollectorDialog::StepFileProgress() {
    ++m_filePosition;
    Refresh();
}

void CProdDbCollectorDialog::SetEntryProgressRange(unsigned short range) {
    m_entryRange = range;
    Refresh();
}

void CProdDbCollectorDialog::StepEntryProgress() {
    ++m_entryPosition;
    Refresh();
}

// Only the positions go back to zero; the ranges stay until they are set again.
void CProdDbCollectorDialog::ResetProgress() {
    m_filePosition = 0;
    m_entryPosition = 0;
    Refresh();
}

// Fixes the path until the next change of file, so a new m_logFolder takes effect only when this
// runs. The name holds just the date: a second start on the same day leads to the same file, which
// WriteLogLine then continues.
void CProdDbCollectorDialog::StartNewLogFile() {
    CString folder = m_logFolder;
    FileIO::makePathAbsolute(folder, CSeaBase::DefaultPath());
    m_logFileStarted = CTime::GetCurrentTime();
    CString name;
    name.Format(L"Log_%02d-%02d-%02d.txt", m_logFileStarted.GetYear(), m_logFileStarted.GetMonth(),
                m_logFileStarted.GetDay());
    if (!folder.IsEmpty() && folder.Right(1) != L"\\" && folder.Right(1) != L"/")
        folder += L"\\";
    m_logFilePath = folder + name;
}

void CProdDbCollectorDialog::WriteLogLine(const CString& text) {
    if (!m_writeLogBook)
        return;
    if (m_logFilePath.IsEmpty() || CTime::GetCurrentTime().GetTime() - m_logFileStarted.GetTime() >= kLogFileSpan)
        StartNewLogFile();
    CStdioFile file;
    // Opened and closed for each line, so no handle is held in between, and others may read
    // meanwhile. An existing file is kept, hence the SeekToEnd before writing.
    if (!file.Open(m_logFilePath, CFile::modeCreate | CFile::modeNoTruncate | CFile::modeWrite | CFile::shareDenyWrite |
                                      CFile::typeText)) {
        PrWin::Output(PrWin::CatInternal, PrWin::StyleStandard, L"Öffnen der Logbuch-Datei in '%s' gescheitert!\n",
                      m_logFolder.GetString());
        return;
    }
    try {
        file.SeekToEnd();
        // The text is written as given; the line end must be part of it.
        file.WriteString(text);
        file.Close();
    } catch (CFileException* failure) {
        failure->Delete();
        // Abort closes the file without throwing, which a second Close could do.
        file.Abort();
        PrWin::Output(PrWin::CatInternal, PrWin::StyleStandard, L"Öffnen der Logbuch-Datei in '%s' gescheitert!\n",
                      m_logFolder.GetString());
    }
}

void CProdDbCollectorDialog::ToggleVerbose() {
    m_verbose = m_verbose ? 0 : 1;
    if (CResourceSea* sea = CSeaBase::MessagesSea())
        sea->LookupSetBool(L"CollectorVerbose", m_verbose == 1);
    AfxMessageBox(m_verbose ? L"Verbose switched ON" : L"Verbose switched OFF", MB_ICONINFORMATION);
}

void CProdDbCollectorDialog::OnOK() {
    // Set on every OK, whether or not a value was edited.
    m_settingsChanged = true;
    if (m_inbox != nullptr)
        *m_inbox = m_inboxText;
    m_displayed = false;
}

void CProdDbCollectorDialog::OnCancel() { m_displayed = false; }

void CProdDbCollectorDialog::OpenDatabaseSettings() {
    if (m_settingsModule != nullptr)
        m_settingsModule->OnPopupDialog();
}

void CProdDbCollectorDialog::Refresh() {
    if (!m_displayed)
        return;
    if (hollet::HolletWindows* windows = hollet::GetHolletWindows())
        windows->RefreshCollectorDialog(*this);
}
