/*
 * Copies a finished recording through the channel converter into a second wave file, and keeps the
 * settings the dialog edits between copies. Compress checks the settings, opens reader and writer,
 * prepares the converter and then runs Job directly or on m_thread. Job moves the blocks from
 * converter to writer, closes the file and takes the temporary ending off its name. While
 * m_running is set, converter, reader and writer belong to the job, so the dialog's methods test
 * that flag before they touch the converter. An unwritable folder or an overrun starts a timed
 * switch-off, which a later Compress lets expire.
 */
#include "audio/WavRecCompressor.h"

#include "audio/AudioFileHelper.h"
#include "audio/SondrelStrings.h"

#include "module-framework/TestRunState.h"

#include "file-services/FileNames.h"
#include "file-services/FileOperations.h"

#include "numeric/SampleConversion.h"

#include "Fundrel/DateTimeFormat.h"

#include "Bellcove/PrWin.h"
#include "Bellcove/ResourceList.h"
#include "Bellcove/SeaBase.h"

#include "platform/core/Exception.h"

#include <vector>

namespace {

constexpr unsigned kUnchangedText = 111;  // "(unchanged)"
constexpr unsigned kCopyMetadataFlags = 0xFF00FF;
constexpr int kSortingFolderMetadata = 11;
constexpr int kResultMetadata = 5;
constexpr unsigned kProposalFlags = 0x2100;
constexpr unsigned kSelectorFlags = 0x2300;

// Not owned, and null until a window library registers, so callers test the result of
// GetCompressorWindows before using it.
std::atomic<sondrel::CompressorWindows*> g_compressorWindows{nullptr};

// Either slash counts as a separator: "D:/rec" becomes "D:/rec/", while "D:\rec\" stays as it is.
// An empty folder stays empty, so the IsEmpty tests on the setting still work after Apply.
CString WithSeparator(CString folder) {
    if (!folder.IsEmpty() && folder.Right(1) != L"/" && folder.Right(1) != L"\\")
        folder += L"/";
    return folder;
}

}  // namespace

namespace sondrel {

void RegisterCompressorWindows(CompressorWindows* windows) { g_compressorWindows = windows; }

CompressorWindows* GetCompressorWindows() { return g_compressorWindows.load(); }

}  // namespace sondrel

CVyrWavRecCompressor::CVyrWavRecCompressor() {}

// The dialog is told to forget this object first, while its members are still intact. The join
// must follow, because a running job uses those members and destroying a joinable std::thread ends
// the program.
CVyrWavRecCompressor::~CVyrWavRecCompressor() {
    if (sondrel::CompressorWindows* windows = sondrel::GetCompressorWindows())
        windows->Forget(*this);
    WaitForJob();
}

void CVyrWavRecCompressor::Show() {
    if (sondrel::CompressorWindows* windows = sondrel::GetCompressorWindows())
        windows->Show(*this);
}

void CVyrWavRecCompressor::SetRecorderRecording(bool on) {
    m_recorderRecording = on;
    if (sondrel::CompressorWindows* windows = sondrel::GetCompressorWindows())
        windows->RefreshStates(*this);
}

std::vector<CKanalKonverter::Choice> CVyrWavRecCompressor::PrepareSelection() {
    if (m_sourceFile == nullptr || m_running)
        return {};
    m_converter.Neustart(m_sourceFile, nullptr);
    // A kept selection is not overwritten by a proposal. The proposal also matters to Compress,
    // which does nothing while the channel set is empty.
    if (m_settings.channels.empty())
        m_converter.KanalAuswahlVorschlagen(m_settings.channels, kProposalFlags);
    m_converter.KanalAuswahlAnwenden(m_settings.channels);
    // Asked only after the selection is applied, and asked again in TakeSelection when the
    // selection changes.
    m_shortPossible = m_converter.ShortIntMoeglich();
    if (!m_shortPossible)
        m_settings.sixteenBit = 0;
    return m_converter.KanalauswahlAufbauen(kSelectorFlags);
}

void CVyrWavRecCompressor::TakeSelection(std::set<int> const& selection) {
    // A running job has the converter to itself: the selection waits for the next copy.
    if (m_running) {
        // Job does not read the channel set, and Compress applies it when it prepares the next
        // copy.
        m_settings.channels = selection;
        return;
    }
    m_converter.KanalauswahlUebernehmen(selection, m_settings.channels);
    m_shortPossible = m_converter.ShortIntMoeglich();
    if (!m_shortPossible)
        m_settings.sixteenBit = 0;
}

void CVyrWavRecCompressor::Apply(bool active, unsigned chosenRate) {
    Settings& s = m_settings;
    s.active = active;
    m_switchedOff = false;
    // With a source at 48000, a choice of 0 or 50000 gives 48000, and 20000 stays 20000. Without a
    // source the result is 0, which Compress takes as the recording's own rate.
    unsigned const rate = chosenRate == 0 || chosenRate > m_sourceRate ? m_sourceRate : chosenRate;
    s.newRate = int(rate);
    if (!m_shortPossible)
        s.sixteenBit = 0;
    // Skipping this during a job loses nothing: Compress sets the rate from newRate again for the
    // next copy.
    if (!m_running)
        m_converter.ResamplingSetzen(rate);
    s.folder = WithSeparator(s.folder);
}

// Returns at once when no thread was started or it has already been joined, so it may be called
// repeatedly.
void CVyrWavRecCompressor::WaitForJob() {
    if (m_thread.joinable())
        m_thread.join();
}

// Several settings share one resource name; the last number selects the value within it. Without
// an application resource the settings keep their present values.
void CVyrWavRecCompressor::LookupParams(int mode) {
    CResourceSea* application = CSeaBase::ApplicationSea();
    if (application == nullptr)
        return;
    Settings& s = m_settings;
    application->LookupBool(mode, L"VyrWavRecCompressor-Aktiv", s.active, 0);
    application->LookupInt(mode, L"VyrWavRecCompressor-Aktiv", s.parallel, 1);
    application->LookupString(mode, L"VyrWavRecCompressor-Verzeichnis", s.folder, 0);
    application->LookupInt(mode, L"VyrWavRecCompressor-Verzeichnis", s.weekDayFolders, 1);
    application->LookupInt(mode, L"VyrWavRecCompressor-Verzeichnis", s.benchFolder, 2);
    application->LookupInt(mode, L"VyrWavRecCompressor-Verzeichnis", s.resultFolders, 3);
    application->LookupInt(mode, L"VyrWavRecCompressor-Verzeichnis", s.maxFolderGb, 4);
    application->LookupInt(mode, L"VyrWavRecCompressor-Optionen", s.newRate, 0);
    application->LookupInt(mode, L"VyrWavRecCompressor-Optionen", s.sixteenBit, 1);
    application->LookupInt(mode, L"VyrWavRecCompressor-Optionen", s.realValues, 2);
    application->LookupIntSet(mode, L"VyrWavRecCompressor-WelcheKan\u00E4le", s.channels);
}

// The pointer is kept without ownership, so the file must outlive its use here or be replaced by
// null. Null also sets the rate to 0, and Compress then uses the rate of the file it opens.
void CVyrWavRecCompressor::SetSource(CAudioFile* file) {
    m_sourceFile = file;
    m_sourceRate = file != nullptr ? file->Abtastrate() : 0;
}

// No timer runs. SwitchedOff keeps returning true after the span has passed, until the next
// Compress compares the times or Apply clears the flag.
void CVyrWavRecCompressor::SwitchOff(CTimeSpan span) {
    m_switchedOff = true;
    m_switchOffTime = CTime::GetCurrentTime();
    m_switchOffSpan = span;
}

CString CVyrWavRecCompressor::WeekDayFolder(CTime time) {
    // The calendar year of the day, with its calendar week.
    CString folder;
    // A 5 March 2024 in week 10 gives "2024-10\03-05\". The trailing backslash lets Compress
    // append the next folder directly.
    folder.Format(L"%d-%02d\\%02d-%02d\\", time.GetYear(), Kalender::Kalenderwoche(time), time.GetMonth(),
                  time.GetDay());
    return folder;
}

std::vector<std::pair<unsigned, CString>> CVyrWavRecCompressor::RateChoices(unsigned sourceRate) {
    std::vector<std::pair<unsigned, CString>> choices{{0u, SondrelLoadString(kUnchangedText)}};
    if (sourceRate == 0)
        return choices;
    // The limits lie one below the rate, so a source at exactly 100000 still gets the 100 kHz
    // entry. A source at 48000 gets neither 100 nor 50 kHz, but does get 25 kHz.
    if (sourceRate > 99999)
        choices.push_back({100000u, L"100 kHz"});
    if (sourceRate > 49999)
        choices.push_back({50000u, L"50 kHz"});
    if (sourceRate > 24999)
        choices.push_back({25000u, L"25 kHz"});
    // These rates are listed for any known source rate, even a lower one; Apply reduces a choice
    // above the source's rate to that rate.
    for (auto const& [rate, text] : {std::pair<unsigned, wchar_t const*>{20000u, L"20 kHz"},
                                     {12500u, L"12,5 kHz"},
                                     {10000u, L"10 kHz"},
                                     {8000u, L"8 kHz"},
                                     {5000u, L"5 kHz"},
                                     {2000u, L"2 kHz"},
                                     {1000u, L"1 kHz"},
                                     {500u, L"500 Hz"}})
        choices.push_back({rate, text});
    return choices;
}

void CVyrWavRecCompressor::Compress(CString const& path) {
    Settings& s = m_settings;
    // The switch-off ends here once its span is used up: with ten minutes, 599 seconds still block
    // and 600 do not.
    if (m_switchedOff)
        m_switchedOff =
            (CTime::GetCurrentTime() - m_switchOffTime).GetTotalSeconds() < m_switchOffSpan.GetTotalSeconds();
    // Tested before the switch-off, so an inactive or unconfigured compressor prints no warnings.
    if (!s.active || s.folder.IsEmpty() || s.channels.empty() || path.IsEmpty())
        return;
    if (m_switchedOff) {
        PrWin::Output(PrWin::CatInternal, PrWin::StyleWarning,
                      L"Wave compressor: compression is temporarily switched off; see older messages for details.\n");
        return;
    }
    // A recording that arrives during a job is not queued. It gets no copy, and neither do those
    // of the next ten minutes unless Apply clears the switch-off.
    if (m_running) {
        PrWin::Output(PrWin::CatInternal, PrWin::StyleWarning,
                      L"Wave compressor: previous conversion not finished; compression is temporarily switched off.\n");
        SwitchOff(CTimeSpan(0, 0, 10, 0));
        return;
    }
    // A finished job leaves its thread joinable, and assigning a new std::thread to a joinable one
    // ends the program. The wait is short, since clearing m_running is the job's last step.
    WaitForJob();
    // A relative folder lies in the project folder.
    CString folder(s.folder);
    FileIO::makePathAbsolute(folder, CSeaBase::DefaultPath());
    if (!FileIO::CheckWritePermission(folder)) {
        PrWin::Output(PrWin::CatInternal, PrWin::StyleWarning,
                      L"Wave compressor unable to create files in '%s'; compression is temporarily switched off.\n",
                      s.folder.GetString());
        // Six hours, as the arguments are days, hours, minutes and seconds.
        SwitchOff(CTimeSpan(0, 6, 0, 0));
        return;
    }
    if (!m_reader.OpenGetInfos(path, 0) || m_reader.AudioLengthSamples() == 0)
        return;
    CString target = WithSeparator(folder) + FileIO::getFileName(path);
    if (target == path) {
        PrWin::Output(PrWin::CatInternal, PrWin::StyleWarning,
                      L"Wave compressor: source and target file are same '%s'; unable to compress\n",
                      target.GetString());
        return;
    }
    // The copy grows under a temporary name that the *.wav pattern of LimitFolder is not meant
    // for; Job removes these four characters after closing the file.
    target += L".tmp";

    // The sorting folder is relative and is not part of target. It goes to SetArchiveInfo here and
    // into the copy's metadata in Job.
    m_sorting.Empty();
    if (s.weekDayFolders)
        m_sorting += WeekDayFolder(m_reader.TimestampTime(false));
    if (s.benchFolder)
        m_sorting += McGetPlatformName() + L"\\";
    if (s.resultFolders) {
        CString result = m_reader.Metadata(kResultMetadata);
        // The last four characters are cut off: an eight-character text keeps its first four, and
        // one of four or fewer yields no result folder.
        result = result.GetLength() > 4 ? result.Left(result.GetLength() - 4) : CString();
        if (!result.IsEmpty())
            m_sorting += result + L"\\";
    }
    if (!m_sorting.IsEmpty()) {
        FileIO::sanitizeFilePath(m_sorting);
        CAudioFileHelper::SetArchiveInfo(L"CompressedWaveFile", m_sorting + FileIO::getFileName(path));
    }
    if (!m_writer.OpenForRecord(target))
        return;
    unsigned const sourceRate = m_sourceRate != 0 ? m_sourceRate : m_reader.Abtastrate();
    // A newRate of 0 or above the source's rate keeps the source's rate; the rate actually used is
    // then written back to the settings.
    m_rate = s.newRate > 0 && unsigned(s.newRate) <= sourceRate ? unsigned(s.newRate) : sourceRate;
    s.newRate = int(m_rate);
    // This takes the converter from the dialog's source over to the opened recording. The restart
    // comes first, then selection and rate, as in PrepareSelection.
    m_converter.Neustart(&m_reader, nullptr);
    m_converter.KanalAuswahlAnwenden(s.channels);
    m_converter.ResamplingSetzen(m_rate == m_reader.Abtastrate() ? 0 : m_rate);
    m_converter.ExportAbsolutwerte(s.realValues == 1);
    // A compression in the background shows no progress window: the window belongs to the thread
    // that opens it, the copy would step and close it on its own thread.
    m_converter.FortschrittAnzeigen(!s.parallel);
    // A failed start does not switch the compressor off, so the next recording is tried again. The
    // writer is closed before its temporary file is deleted.
    if (!m_converter.KopierenBeginnen()) {
        PrWin::Output(PrWin::CatInternal, PrWin::StyleWarning, L"Wave compressor: '%s' is not compressed: %s\n",
                      path.GetString(), m_converter.StartFailure().GetString());
        m_reader.Close(false);
        m_writer.Close(true);
        CAudioFile::Delete(target);
        return;
    }
    m_source = path;
    if (s.parallel) {
        // Set before the thread starts; set afterwards, it could overwrite the false of a job that
        // is already done and block later copies.
        m_running = true;
        m_thread = std::thread([this] { Job(); });
    } else {
        Job();
    }
}

// Expects reader and writer open and the copy begun by Compress. It runs on either thread, so it
// must not use the dialog or its windows.
void CVyrWavRecCompressor::Job() {
    unsigned const n = m_converter.NumExportKanaele();
    // The setting alone is not enough, because LookupParams can load it without asking the
    // converter; if 16 bit is impossible the copy is written as float.
    bool const sixteen = m_settings.sixteenBit != 0 && m_converter.ShortIntMoeglich();
    if (sixteen)
        m_writer.SetWaveFormatInt(uint16_t(n), m_rate, 2);
    else
        m_writer.SetWaveFormatFloat(uint16_t(n), m_rate);
    CAudioFileHelper::CopyMetadata(&m_writer, &m_reader, kCopyMetadataFlags);
    m_writer.SetMetadata(kSortingFolderMetadata, m_sorting);
    float const ratio = m_converter.Ratio();
    // Cue points count samples, so a lower rate must move them to keep their time: at a ratio of
    // 0.5, sample 9600 becomes 4800.
    if (ratio < 1.0f)
        for (AudioFile::CuePointInfo* cue : m_writer.CuePointList())
            cue->m_sample = unsigned(float(cue->m_sample) * ratio);
    // The loop below indexes the channel properties up to n - 1, so missing channels are added
    // first.
    while (m_writer.NumChannelProps() < n)
        m_writer.AddChannel(0);
    for (unsigned i = 0; i < n; ++i)
        m_converter.ZielKanalInfoSetzen(i, m_writer.ChannelProps(i));
    // Format, metadata and channel properties are set by now, and the header has to precede the
    // first block.
    m_writer.WriteFormatHeader();
    std::vector<int16_t> shorts;
    for (unsigned k; (k = m_converter.KopierenEinBlock()) > 0;) {
        if (sixteen) {
            // A block holds k samples for each of n channels: 1000 samples of 3 channels make 3000
            // values, written as 6000 bytes. WriteSC in the other branch takes k itself.
            shorts.resize(size_t(k) * n);
            DVL::FloatToInt16(shorts.data(), 1, m_converter.Ergebnispuffer(), 1, k * n, 32767.0f);
            m_writer.Write(shorts.data(), static_cast<unsigned long>(shorts.size() * 2));
        } else {
            m_writer.WriteSC(m_converter.Ergebnispuffer(), k);
        }
    }
    m_converter.KopierenBeenden();
    m_writer.Close(false);
    CString name = m_writer.Filename();
    if (name.Right(4) == L".tmp") {
        CString const final = name.Left(name.GetLength() - 4);
        try {
            // An older copy of the same name makes way for the new one. If deleting or renaming
            // throws, name keeps its .tmp ending, and LastTarget and the message show that.
            if (CAudioFile::Exists(final))
                CAudioFile::Delete(final);
            CAudioFile::Rename(name, final);
            name = final;
        } catch (CException* error) {
            error->Delete();
        }
    }
    m_lastTarget = name;
    PrWin::Output(PrWin::CatInternal, L"Wave compressor: '%s' \u2014> '%s'\n", m_source.GetString(), name.GetString());
    // Must stay last: once the main thread reads false, it may use the converter again and start
    // the next copy.
    m_running = false;
}

void CVyrWavRecCompressor::LimitFolder() {
    Settings const& s = m_settings;
    // A limit of 0 means no limit. A running job or a switch-off also skips the cleanup.
    if (!s.active || m_switchedOff || s.maxFolderGb == 0 || s.folder.IsEmpty() || m_running)
        return;
    CString folder(s.folder);
    FileIO::makePathAbsolute(folder, CSeaBase::DefaultPath());
    // The limit is passed on in units of 1/1024 GB, so 5 becomes 5120; the cast makes the
    // multiplication 64 bits wide.
    FileIO::DeleteOldFilesSize(WithSeparator(folder) + L"*.wav", int64_t(s.maxFolderGb) * 1024, nullptr, nullptr,
                               nullptr);
}
