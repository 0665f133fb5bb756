/*
 * Carries each test object from insertion to a written archive, driven by dispatcher commands that
 * are registered when the module is created. Insertion stores the types and trims the folder, the
 * end-of-test handlers enter an error if archiving is blocked, and removal gathers the present
 * keys, opens a file, writes it and clears the per-test state. Milestones take the same gather,
 * open and write path without ending the test. The handlers share three brakes: the user's active
 * flag, a countdown of suspended objects after a failed open, and a session switch-off after a
 * failed milestone. Keys must be gathered before the file is opened, because the file name is
 * built from them.
 */
#include "archive/StorageModule.h"

#include "archive/CairnelStrings.h"
#include "archive/CurveStore.h"
#include "archive/GtrExtraktor.h"
#include "archive/GtrInfoStore.h"
#include "archive/GtrProtocolStore.h"
#include "archive/GtrReportStore.h"
#include "archive/MainChunkStore.h"
#include "archive/StorageDialogs.h"
#include "archive/ValMonStore.h"

#include "evaluation/QEvStoreServer.h"
#include "evaluation/QEvValueStore.h"
#include "evaluation/ResultShop.h"

#include "file-services/FileNames.h"
#include "file-services/FileOperations.h"

#include "module-framework/CommandNames.h"
#include "module-framework/FileMachine.h"
#include "module-framework/ModuleMaker.h"
#include "module-framework/TestRunState.h"

#include "Bellcove/PrWin.h"
#include "Bellcove/ResourceList.h"
#include "Bellcove/SeaBase.h"
#include "Fundrel/DateTimeFormat.h"

#include "platform/core/CodePage.h"
#include "platform/core/FileSystem.h"
#include "platform/core/MessageBox.h"
#include "platform/core/Time.h"
#include "platform/core/UserFolders.h"
#include "platform/core/Utf8Fit.h"
#include "platform/core/Wnd.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <utility>

IMPLEMENT_DYNCREATE(CStorageModule, CModule)

namespace {

// Registers the class under its text name during static initialisation, so it depends on nothing
// else in this file having run.
CModuleRegister g_storageModule(RUNTIME_CLASS(CStorageModule), L"CStorageModule");

// Shares its handler with mcMilestone but is registered with datum 0, so the collected content
// stays in place after the write.
wchar_t const kWriteArchiveNow[] = L"Storage-WriteArchiveNow";

// The default archive folder: "Archives" of the project's mass storage. Without a mass storage of
// its own that lies at the root of the drive, which this system keeps among the user's folders.
CString StorageDefaultFolder() {
    const CString folder = FileIO::GetProjectMassStoragePath(L"Archives", nullptr);
    // An absolute folder on a root mass storage gets a drive prefix before it is mapped:
    // "/Archives" goes to UserFolderOf as "C:/Archives". Any other folder is passed on as it is.
    if (FileIO::GetLocalMassStoragePath() == L"/" && folder.Left(1) == L"/")
        return platform::UserFolderOf(L"C:" + folder);
    return platform::UserFolderOf(folder);
}

// A path in messages as the system shows paths.
CString StorageShownPath(CString const& path) { return platform::FromNativePath(platform::NativePath(path)); }

// The mount point of the file system that holds the path, with its trailing separator; empty when
// none is found.
CString VolumeOf(CString const& path) {
    // The buffer has one element more than MAX_PATH for the terminating null, and the call is
    // given that full length.
    wchar_t volume[MAX_PATH + 1] = {};
    return GetVolumePathName(path, volume, MAX_PATH + 1) ? CString(volume) : CString();
}

}  // namespace

// The reader is declared before m_inhalt and is therefore built first. m_inhalt receives a
// reference to a module that is still under construction. m_main is a plain pointer obtained from
// the reader and is usable only as long as the reader lives.
CStorageModule::CStorageModule()
    : m_reader(std::make_unique<CGtrExtraktor>()), m_inhalt(std::make_unique<CArchivInhaltOptionen>(*this)) {
    m_reader->Initialisieren(true);
    m_main = m_reader->MainChunk();
    // Gear reports and protocol values take no part in the archives written here.
    if (CStoreModule* defects = m_reader->ReportChunkDpm())
        defects->SetInUse(false);
    if (CStoreModule* protocol = m_reader->ProtokollChunk())
        protocol->SetInUse(false);
}

// The dialogs are told to forget the module while its members still exist, then an archive that is
// still open is closed. Leaving the dispatcher ends the registrations made in Create, which hold a
// raw pointer to this object.
CStorageModule::~CStorageModule() {
    if (cairnel::StorageDialogs* dialogs = cairnel::GetStorageDialogs())
        dialogs->Forget(*this);
    if (m_reader)
        m_reader->ArchivSchliessen();
    if (CCommandDispatcher* dispatcher = CommandDispatcher())
        dispatcher->RemoveClient(this);
}

void CStorageModule::Create(CString const& name, CModule* parent) {
    CModule::Create(name, parent);
    // Settings are read before any command is registered, so no handler runs with the built-in
    // defaults. The folder set here is also what PostCreate checks.
    LookupData(lookup::read);
    m_bench = McGetPlatformName();
    m_writtenText = CairnelLoadString(cairnel_text::Written);
    m_deletedText = CairnelLoadString(cairnel_text::DeletedNoData);
    if (CCommandDispatcher* dispatcher = CommandDispatcher()) {
        // The datum travels as a pointer-sized value and comes back to the handler as its
        // registration argument. Only OnMilestone looks at it, and just for null or not null.
        auto add = [&](wchar_t const* command, auto handler, intptr_t datum) {
            dispatcher->AddClient(command, this, AsCommandHandler(handler), UserIfName(),
                                  reinterpret_cast<void*>(datum));
        };
        add(mcSetSpecialMode, &CStorageModule::OnSpecialMode, 0);
        add(mcInsertCandidate, &CStorageModule::OnInsertCandidate, 0);
        add(mcEndOfTest, &CStorageModule::OnEndOfTest, 0);
        add(mcEndNormalMode, &CStorageModule::OnEndNormalMode, 0);
        add(mcRemoveCandidate, &CStorageModule::OnRemoveCandidate, 0);
        add(mcAbortTestRun, &CStorageModule::OnAbortTestRun, 0);
        // Datum 1 arrives as a non-null registration, which makes OnMilestone empty the chunk
        // stores after writing. The next command uses 0 and keeps them.
        add(mcMilestone, &CStorageModule::OnMilestone, 1);
        add(kWriteArchiveNow, &CStorageModule::OnMilestone, 0);
    }
}

void CStorageModule::PostCreate() {
    CModule::PostCreate();
    // The value store belongs to the store server and is only borrowed here;
    // VorhandeneClavisseSammeln copes with a null one. The private store is owned by the module.
    m_values = CEvStoreServer<CQEvValueStore>::Object().Store(-1);
    m_private = std::make_unique<CQEvValueStore>();
    CheckFileSystemSize();
}

void CStorageModule::OnPopupDialog() {
    // Opening the settings is the way back from both brakes: the suspension countdown and the
    // switch-off by a failed milestone end here, even if the user changes nothing in the dialog.
    m_suspended = 0;
    m_switchedOff = false;
    if (cairnel::StorageDialogs* dialogs = cairnel::StorageDialogsOrReport(L"CStorageModule settings"))
        dialogs->ShowSettings(*this);
}

void CStorageModule::OnUserIfCommand(int command) {
    // Commands 0 and 1 act as a toggle: a structure view that is shown gets closed, otherwise it
    // is opened. Higher numbers are ignored.
    if (command >= 2)
        return;
    cairnel::StorageDialogs* dialogs = cairnel::GetStorageDialogs();
    if (dialogs != nullptr && dialogs->StructureShown(*m_reader))
        dialogs->CloseStructure(*m_reader);
    else
        m_reader->ModulBaumZeigen();
}

void CStorageModule::OnUpdateUserIfCommand(int command, CCmdUI* ui) {
    cairnel::StorageDialogs* dialogs = cairnel::GetStorageDialogs();
    if (command < 2 && dialogs != nullptr && ui != nullptr)
        dialogs->SetCommandCheck(ui, dialogs->StructureShown(*m_reader));
}

int CStorageModule::BuildContextMenu(CMenu* menu) {
    cairnel::StorageDialogs* dialogs = cairnel::StorageDialogsOrReport(L"CStorageModule menu");
    return dialogs != nullptr && menu != nullptr ? dialogs->BuildMenu(menu, m_verbose) : 0;
}

void CStorageModule::ProcessContextMenu(int item) {
    switch (item) {
    case 1:
        // The entry is named "Archive Structure": it opens the structure view, as the module's
        // own command does; the settings open on a double click.
        m_reader->ModulBaumZeigen();
        break;
    case 2:
        if (cairnel::StorageDialogs* dialogs = cairnel::StorageDialogsOrReport(L"CStorageModule options"))
            dialogs->ShowOptions(*this);
        break;
    case 3:
        // The message is posted, not sent, so the menu handler returns before the main window
        // deals with it.
        if (CWnd* main = AfxGetMainWnd())
            main->PostMessage(kTestCommentMessage);
        break;
    case 4:
        m_verbose = !m_verbose;
        RefreshSettingsDialog();
        break;
    default: break;
    }
}

void CStorageModule::RefreshSettingsDialog() {
    if (cairnel::StorageDialogs* dialogs = cairnel::GetStorageDialogs())
        dialogs->RefreshSettings(*this);
}

void CStorageModule::Directory(CString const& folder) {
    m_folder = folder;
    // File names and the search pattern are appended to m_folder without a separator in between,
    // so every assignment of the folder passes through this call.
    FileIO::ensureLimitedPath(m_folder);
}

void CStorageModule::MaxDirSize(unsigned mib, bool report, int errorCode, bool deleteOldest) {
    m_maxDirSize = mib;
    m_reportExceeded = report;
    m_errorCode = errorCode;
    m_deleteOldest = deleteOldest;
}

// ---- settings ------------------------------------------------------------------------------

void CStorageModule::LookupArchivePath(lookup::mode mode) {
    CResourceSea* application = CSeaBase::ApplicationSea();
    const CString fallback = StorageDefaultFolder();
    // The default folder is never written out explicitly.
    if (!m_folder.IsEmpty() && FileIO::equivalentFileNames(m_folder, fallback))
        m_folder.Empty();
    if (application != nullptr)
        application->LookupFilename(mode, Name() + L"-Directory", m_folder, CSeaBase::DefaultPath());
    if (m_folder.IsEmpty())
        m_folder = fallback;
    FileIO::ensureLimitedPath(m_folder);
    if (application != nullptr)
        application->LookupString(mode, Name() + L"-BaseName", m_baseName);
}

// Reads or writes all settings through one sequence, so both directions share the same entry names
// and positions. The last number of a lookup is the position of the value within its entry:
// "-MaxDirSize", for example, holds limit, report flag, error code and delete flag at 0 to 3.
// Changing a position changes the meaning of settings already stored.
void CStorageModule::LookupData(lookup::mode mode) {
    CResourceSea* application = CSeaBase::ApplicationSea();
    if (application == nullptr)
        return;
    application->LookupBool(mode, Name() + L"-Aktiv", m_active);
    const CString options = Name() + L"-Optionen";
    Options& held = ArchivOptionen();
    application->LookupInt(mode, options, held.storeAll, 0);
    application->LookupBool(mode, options, m_verbose, 1);
    application->LookupInt(mode, options, held.nanWarnings, 2);
    // The lookup works on a local copy so that only the eight NameBits reach the member: a stored
    // 0x103 becomes 3, which is base name plus serial.
    unsigned composition = m_composition;
    application->LookupInt(mode, Name() + L"-NamensAufbau", composition);
    m_composition = composition & 0xFFu;
    const CString size = Name() + L"-MaxDirSize";
    application->LookupInt(mode, size, m_maxDirSize, 0);
    application->LookupBool(mode, size, m_reportExceeded, 1);
    application->LookupInt(mode, size, m_errorCode, 2);
    application->LookupBool(mode, size, m_deleteOldest, 3);
    LookupArchivePath(mode);
    const CString history = Name() + L"-HistoryArchivieren";
    application->LookupInt(mode, history, held.history, 0);
    application->LookupInt(mode, history, held.historyDepth, 1);
    application->LookupInt(mode, history, held.historyByCounter, 2);
    application->LookupInt(mode, history, held.spectrogramHistory, 3);
    m_inhalt->Lookup(mode);
}

// ---- commands ------------------------------------------------------------------------------

long CStorageModule::OnSpecialMode(unsigned long number, void const*, wchar_t const*, void const*) {
    // Mode 3 closes the archive before the settings are saved; mode 4 saves them and leaves an
    // open archive alone. Other modes do nothing.
    if (number == 3) {
        m_reader->ArchivSchliessen();
        LookupData(lookup::write);
    } else if (number == 4)
        LookupData(lookup::write);
    return 0;
}

void CStorageModule::FillInfo() {
    if (CGtrInfoStore* info = m_reader->InfoChunk())
        info->FillDataContent();
}

long CStorageModule::OnInsertCandidate(unsigned long, void const*, wchar_t const* text, void const*) {
    m_type = text != nullptr ? text : L"";
    m_baseType = McGetBaseType();
    // Set even when archiving is inactive, because OnRemoveCandidate returns at once without it
    // and would then skip the reset of the additional infos.
    m_candidateInserted = true;
    FillInfo();
    if (!m_active)
        return 0;
    m_inhalt->TestBegan();
    // A limit of 0 means no limit, and it also skips the removal of small files below.
    if (m_maxDirSize == 0)
        return 0;
    const CString pattern = BuildFilePattern();
    const unsigned size = FileIO::GetFolderFileSize(pattern);
    // A folder exactly at its limit passes. With a limit of 500 and a size of 620 the error entry
    // carries 620 and 500, and it is entered before old files are deleted, so it shows the size
    // that was found and not the one after the clean-up.
    if (m_maxDirSize < size) {
        if (m_reportExceeded && m_errorCode > 0)
            ReportMaxDirSizeError(size);
        if (m_deleteOldest)
            FileIO::DeleteOldFilesSize(pattern, m_maxDirSize, nullptr, nullptr, nullptr);
    }
    FileIO::DeleteSmallFiles(pattern, kSmallFileBytes, nullptr, nullptr, nullptr);
    return 0;
}

long CStorageModule::OnEndOfTest(unsigned long, void const*, wchar_t const*, void const*) {
    FillInfo();
    if (m_candidateInserted)
        ReportNotArchivable();
    return 0;
}

// The end of a test step comes before its verdict is asked.
long CStorageModule::OnEndNormalMode(unsigned long, void const*, wchar_t const*, void const*) {
    // OnEndOfTest makes the same call. ReportNotArchivable looks for an equal entry first, so both
    // commands in one test don't enter the error twice.
    if (m_candidateInserted)
        ReportNotArchivable();
    return 0;
}

// Combines the user's setting, the switch-off of this session and the playback entry in the
// messages sea. Without a messages sea the playback entry has no say.
bool CStorageModule::ArchivingOn() const {
    bool noArchive = false;
    if (CResourceSea* messages = CSeaBase::MessagesSea())
        messages->LookupBool(lookup::readonly, wpWavPlaybackNoArchive, noArchive);
    return m_active && !m_switchedOff && !noArchive;
}

// Ends the test object on one of four paths: archiving off, suspended, written, or failed to open.
// Each of them resets the additional infos and tells m_inhalt that the test has ended; a new path
// has to do both as well.
long CStorageModule::OnRemoveCandidate(unsigned long, void const*, wchar_t const*, void const*) {
    // A remove without a test object (a repeated one) would write the last test again.
    if (!std::exchange(m_candidateInserted, false))
        return 0;
    if (!ArchivingOn()) {
        FillInfo();
        ResetAdditionalInfos();
        m_inhalt->TestEnded();
        return 0;
    }
    // One object is used up per removal. A failure sets the counter to 99, so the next 99 objects
    // pass unarchived and the hundredth after the failure tries to open a file again.
    if (m_suspended > 0) {
        --m_suspended;
        // The warning was given at the failure; each object that passes unarchived gets a line.
        PrWin::Output(m_failureText, PrWin::CatInternal, PrWin::StyleLine);
        FillInfo();
        ResetAdditionalInfos();
        m_inhalt->TestEnded();
        return 0;
    }
    // Has to run before OpenNextFile: the name built there lists the test steps found in
    // m_presentKeys.
    VorhandeneClavisseSammeln();
    if (OpenNextFile(false)) {
        ArchivDateiSchreiben();
        // The reset follows the write, since it removes entries from the seas that belong to the
        // test just archived. The chunk stores are emptied last, for the next object.
        ResetAdditionalInfos();
        ChunkInhaltLeeren();
        m_presentKeys.clear();
        m_inhalt->TestEnded();
        return 0;
    }
    // A full disc is looked at again at the next test: space may come back at any time.
    if (!m_discFull)
        m_suspended = kSuspendedObjects;
    FillInfo();
    ResetAdditionalInfos();
    // The object is gone all the same: the export is free again.
    m_inhalt->TestEnded();
    return 0;
}

// Writes what has been collected so far while the test object stays inserted. It leaves
// m_candidateInserted, the additional infos and m_inhalt alone, so the later removal still handles
// the object in full.
long CStorageModule::OnMilestone(unsigned long, void const*, wchar_t const*, void const* registration) {
    if (!ArchivingOn())
        return 0;
    VorhandeneClavisseSammeln();
    if (OpenNextFile(true)) {
        ArchivDateiSchreiben();
        if (registration != nullptr)
            ChunkInhaltLeeren();
        return 0;
    }
    // Off for this session only: a settings save must not store the switch-off as the user's.
    m_switchedOff = true;
    if (CResourceSea* application = CSeaBase::ApplicationSea())
        application->LookupSetBool(Name() + L"-AusgeschaltetWeilDateiBlockiert", true);
    PrWin::Output(PrWin::CatInternal, PrWin::StyleWarning, L"%s: writing of measurement archives switched off.\n",
                  UserIfName());
    RefreshSettingsDialog();
    return 0;
}

long CStorageModule::OnAbortTestRun(unsigned long, void const*, wchar_t const*, void const*) {
    m_inhalt->TestEnded();
    ResetAdditionalInfos();
    ChunkInhaltLeeren();
    m_presentKeys.clear();
    return 0;
}

// ---- files ---------------------------------------------------------------------------------

void CStorageModule::VorhandeneClavisseSammeln() {
    m_presentKeys.clear();
    if (m_values == nullptr)
        return;
    for (auto const& entry : m_values->SigCurveLimitMap())
        m_presentKeys.insert(entry.first);
    auto const& scalars = m_values->TrackScalarStore();
    // Track maps have their own key type; QuinterOfKey turns it into the common key that the set
    // holds.
    for (auto const& entry : scalars.ValueMap())
        m_presentKeys.insert(scalars.QuinterOfKey(entry.first));
    auto const& curves = m_values->TrackCurveStore();
    for (auto const& entry : curves.ValueMap())
        m_presentKeys.insert(curves.QuinterOfKey(entry.first));
    for (auto const& entry : m_values->SingleValueMap())
        m_presentKeys.insert(entry.first);
}

// Closes the previous archive, then checks folder, free space and file in that order, since each
// step needs the one before. True means the archive is open at m_archivePath. On failure
// m_failureText holds the reason, which OnRemoveCandidate prints again for each suspended object.
bool CStorageModule::OpenNextFile(bool now) {
    m_reader->ArchivSchliessen();
    // Cleared on every attempt, so the flag describes the latest one only; OnRemoveCandidate reads
    // it right after a failure.
    m_discFull = false;
    if (!FileIO::CreateFolder(m_folder)) {
        m_failureText = UserIfName() + L": Can't create directory '" + m_folder +
                        L"'! Writing of measurement archives is suspended!\n";
    } else if (!FileIO::CheckDiskSpace(m_folder, m_minFreeMiB, nullptr)) {
        m_discFull = true;
        m_failureText =
            UserIfName() + L": Disc '" + DiscName() + L"' nearly full! Writing of measurement archives is suspended!\n";
    } else {
        const CString path = BuildFileName(now);
        if (m_reader->ArchivOeffnenLS(path, true))
            return true;
        m_failureText =
            UserIfName() + L": Could not create '" + path + L"'! Writing of measurement archives is suspended.\n";
        // Only the first failed open is printed as a warning; later ones are plain lines until
        // FehlerGemeldet(false) is called. Folder and space failures below are printed as warnings
        // each time.
        PrWin::Output(m_failureText, PrWin::CatInternal, m_failureReported ? PrWin::StyleLine : PrWin::StyleWarning);
        m_failureReported = true;
        if (m_verbose)
            AfxMessageBox(m_failureText, MB_OK | MB_ICONSTOP);
        return false;
    }
    PrWin::Output(m_failureText, PrWin::CatInternal, PrWin::StyleWarning);
    return false;
}

// Builds the part from the distinct test steps among the present keys, in ascending order of their
// numbers. Up to four are listed by name: steps 3 and 1 give the name of 1, a space and the name
// of 3 in brackets. Five or more become "(multi)", which keeps the name short. The text brings its
// own leading space.
CString CStorageModule::ModesPart() const {
    std::set<int> modes;
    for (QClavis const& key : m_presentKeys)
        modes.insert(key.part[0]);
    if (modes.empty())
        return L" (-x-";
    if (modes.size() > 4)
        return L" (multi)";
    CString part = L" (";
    bool first = true;
    for (int mode : modes) {
        if (!first)
            part += L" ";
        part += m_database.ModeName(mode);
        first = false;
    }
    return part + L")";
}

// Two limits apply at once, characters and UTF-8 bytes, and the extension is subtracted from both.
// For ".mzq" that leaves 255 characters and 251 bytes: 300 plain ASCII letters are cut to 251, and
// 200 letters of two bytes each are cut to 125, which take 250 bytes.
CString CStorageModule::LimitedFileName(CString const& name, wchar_t const* extension) {
    const int extensionChars = int(std::wcslen(extension));
    const size_t extensionBytes = platform::WideToUtf8(extension).size();
    const size_t room = extensionBytes < kMaxNameBytes ? kMaxNameBytes - extensionBytes : 0;
    const int chars = std::max(0, std::min(name.GetLength(), kMaxNameChars - extensionChars));
    int keep = int(platform::Utf8FitLength(std::wstring_view(name.GetString(), size_t(chars)), room));
    // A surrogate pair is not split.
    if (keep > 0 && keep < name.GetLength()) {
        const auto last = static_cast<uint16_t>(name[keep - 1]);
        if (last >= 0xD800 && last <= 0xDBFF)
            --keep;
    }
    return name.Left(keep) + extension;
}

// Composes the path of the next archive and remembers it in m_archivePath, which the writing, the
// messages and the post-processing use afterwards. The order of the parts is fixed by the code and
// not by the bit values. With the default bits, base name and serial, serial 4711 gives "Archive
// 4711.mzq", so a second test of that serial gets the same path.
CString CStorageModule::BuildFileName(bool now) {
    // The folder and base name are looked up again for every file, so a change of these entries
    // takes effect without a restart.
    LookupArchivePath(lookup::readonly);
    const CString time =
        now ? DateTimeFormat_Imp::UserDefaultFormat(CTime::GetCurrentTime(), DateTimeFormat_Imp::dtf_sortable)
            : McGetInsertCandidateTime();
    m_bench = McGetPlatformName();
    m_type = McGetType();
    const CString serial = McGetSerial();
    CString name;
    auto append = [&name](CString const& part) {
        if (!name.IsEmpty())
            name += L" ";
        name += part;
    };
    if (m_composition & NameBase)
        append(m_baseName);
    if (m_composition & NameBench)
        append(m_bench);
    if (m_composition & NameBaseType)
        append(m_baseType);
    if (m_composition & NameType)
        append(m_type);
    if (m_composition & NameSerial)
        append(serial);
    if (m_composition & NameTime)
        append(time);
    if (m_composition & NameModes)
        name += ModesPart();
    CString result;
    if (CResourceSea* messages = CSeaBase::MessagesSea()) {
        CResourceList list(messages, L"LongResultNames");
        const int index = McGetGlobalResult();
        // A negative result index means no line, and the result text then stays empty.
        if (CResourceEntry* line = index >= 0 ? list.GetLineByIndex(unsigned(index)) : nullptr)
            result = line->GetString(0);
    }
    if (m_composition & NameResult)
        append(result);
    // The settings dialog shows the parts of this name.
    m_lastName = NameParts{m_bench, m_type, serial, time, result};
    if (name.IsEmpty())
        name = L"X";
    // Serials and types come from the PLC: no separator, drive or parent step may remain.
    FileIO::sanitizeFileName(name);
    // The folder is put in front only after sanitising and shortening, so its separators are
    // untouched and the length limits count the file name alone.
    m_archivePath = m_folder + LimitedFileName(name, L".mzq");
    return m_archivePath;
}

// Names an additional archive without touching m_archivePath or m_lastName, so the main archive's
// path survives. Despite its name, extension is a word placed after the base name: "Archive",
// "Extra" and "X1" give "Archive Extra X1.mzq" with only NameBase set. Without NameBase that word
// is left out, while name is used regardless of the bits.
CString CStorageModule::BuildExtraFileName(wchar_t const* extension, wchar_t const* name) {
    CString text;
    auto append = [&text](CString const& part) {
        if (!text.IsEmpty())
            text += L" ";
        text += part;
    };
    if (m_composition & NameBase) {
        append(m_baseName);
        append(extension != nullptr ? extension : L"");
    }
    if (m_composition & NameBench)
        append(McGetPlatformName());
    if (m_composition & NameType)
        append(m_baseType);
    append(name != nullptr ? name : L"");
    if (m_composition & NameTime)
        append(CTime::GetCurrentTime().Format(L"%Y-%m-%d_%H.%M.%S"));
    FileIO::sanitizeFileName(text);
    return m_folder + LimitedFileName(text, L".mzq");
}

CString CStorageModule::BuildFilePattern() {
    m_filePattern = m_folder + L"*.mzq";
    return m_filePattern;
}

CString CStorageModule::DiscName() const {
    CString name = VolumeOf(m_folder);
    if (name.IsEmpty())
        return StorageShownPath(m_folder);
    // A trailing separator is cut for display, "/data/" to "/data", but the root "/" is kept
    // because nothing would remain of it.
    if (name.GetLength() > 1 && (name.Right(1) == L"/" || name.Right(1) == L"\\"))
        name = name.Left(name.GetLength() - 1);
    return StorageShownPath(name);
}

// Compares the total size of the file system, not its free space: if the whole is smaller than the
// room to keep free, no clean-up can help. A required room of 0 turns the check off, and an
// unknown volume is passed over silently.
void CStorageModule::CheckFileSystemSize() {
    if (!m_active || m_minFreeMiB == 0)
        return;
    const CString volume = VolumeOf(m_folder);
    ULARGE_INTEGER total{};
    if (volume.IsEmpty() || !GetDiskFreeSpaceEx(volume, nullptr, &total, nullptr))
        return;
    // Bytes to whole MiB, rounded down: a file system of 99.9 MiB counts as 99 and is reported
    // when 100 must stay free.
    const uint64_t totalMiB = total.QuadPart / 1048576;
    if (totalMiB >= m_minFreeMiB)
        return;
    PrWin::Output(PrWin::CatInternal, PrWin::StyleWarning,
                  L"%s: the archive folder '%s' lies on a file system of %u MiB ('%s'), less than the %u MiB that "
                  L"must stay free on it: no measurement archive can be written there!\n",
                  UserIfName(), StorageShownPath(m_folder), unsigned(totalMiB), DiscName(), m_minFreeMiB);
}

void CStorageModule::ReportNotArchivable() {
    if (!ArchivingOn() || m_errorCode <= 0)
        return;
    unsigned freeMiB = 0;
    bool room = true;
    // Space is measured only when no suspension runs. An unknown volume leaves room at true, so
    // nothing is reported for it. During a suspension freeMiB stays 0, and the entry then shows 0
    // as its first value.
    if (const CString volume = VolumeOf(m_folder); m_suspended == 0 && !volume.IsEmpty())
        room = FileIO::CheckDiskSpace(volume, m_minFreeMiB, &freeMiB);
    // The countdown drops at removal, after this call. An object tested with m_suspended at 1 is
    // therefore still reported, in line with its passing unarchived.
    if (m_suspended == 0 && room)
        return;
    CResultShop* shop = CEvStoreServer<CResultShop>::Object().Store(-1);
    if (shop == nullptr)
        return;
    const QClavis key = ErrorKey();
    // The search covers the entries of one test step, and only an entry with the same key and the
    // same code counts as present. Other errors of that step don't suppress this one.
    auto const [first, last] = shop->FindErrorsForMode(key.part[0]);
    if (std::any_of(first, last,
                    [&](auto const& entry) { return entry.first == key && entry.second.Code == m_errorCode; }))
        return;
    shop->AddErrorEntry(key, m_errorCode, float(freeMiB), float(m_minFreeMiB), 0.0f, 0.0f);
}

// Takes the first test step whose type flags contain 0x100, else the first one in the database,
// else -1. The location is the first with no flags and class 1, else 0. As long as the database is
// unchanged the key is the same on each call, which the search for an existing entry in
// ReportNotArchivable relies on.
QClavis CStorageModule::ErrorKey() const {
    int mode = -1;
    auto const& modes = m_database.ModeProperty();
    for (auto const& [id, props] : modes)
        if (props.ModeTypeFlags & 0x100u) {
            mode = id.part[0];
            break;
        }
    if (mode == -1 && !modes.empty())
        mode = modes.begin()->first.part[0];
    int location = 0;
    for (auto const& [id, props] : m_database.LocationProperty())
        if (props.LocationFlags == 0 && props.LocationClass == 1) {
            location = id.part[0];
            break;
        }
    return QClavis(mode, 9500, 0, location, 9500, 0);
}

// Enters the error without looking for an equal entry. The caller has already checked that
// reporting is on and the error code is positive.
void CStorageModule::ReportMaxDirSizeError(unsigned size) {
    if (CResultShop* shop = CEvStoreServer<CResultShop>::Object().Store(-1))
        shop->AddErrorEntry(ErrorKey(), m_errorCode, float(size), float(m_maxDirSize), 0.0f, 0.0f);
}

// The curve and monitor stores keep lists of their own, which are emptied in addition to the reset
// of the module tree. Either store may be absent.
void CStorageModule::ChunkInhaltLeeren() {
    m_reader->StoreModuleTree()->ResetContent();
    if (CGtrCurveStore* spectra = m_reader->CurveChunk())
        spectra->ListeLeeren();
    if (CGtrValMonStore* monitor = m_reader->ValMonChunk())
        monitor->ListeLeeren();
}

void CStorageModule::SendPostProcessing() {
    CCommandDispatcher* dispatcher = CommandDispatcher();
    if (dispatcher == nullptr)
        return;
    // Handlers may open other archives: the path is kept apart.
    const CString path = m_archivePath;
    // The four steps are sent in ascending order, each with the path of the same archive.
    // ArchivDateiSchreiben has closed the file by then.
    for (unsigned step = 1; step <= 4; ++step)
        dispatcher->ProcessCommand(mcArchivePostProcessing::CommandText(step), 1, nullptr, path);
}

// Needs the archive opened by OpenNextFile. Depending on what was collected, the file is kept and
// announced, kept as it was before this test, or deleted. The entry "ArchiveName" receives the
// path in the first case and "xxx" in the other two.
void CStorageModule::ArchivDateiSchreiben() {
    AlleDatenArchivieren();
    const bool data = m_main->DataToStore() != 0;
    // A test without data under the name of earlier tests leaves their file as it was.
    const bool earlier = !data && m_reader->MessungZuruecknehmen();
    // Closed before all three outcomes: post-processing gets a complete file, and the deletion
    // doesn't meet a file still held open here.
    m_reader->ArchivSchliessen();
    CResourceSea* messages = CSeaBase::MessagesSea();
    if (data) {
        PrWin::Output(PrWin::CatInternal, L"%s: '%s' %s.\n", UserIfName(), StorageShownPath(m_archivePath),
                      m_writtenText);
        if (messages != nullptr)
            messages->LookupSetString(L"ArchiveName", m_archivePath);
        m_inhalt->WriteDueArchives();
        SendPostProcessing();
    } else if (earlier) {
        PrWin::Output(PrWin::CatInternal, L"%s: '%s' %s.\n", UserIfName(), StorageShownPath(m_archivePath),
                      CairnelLoadString(cairnel_text::NotExtendedNoData));
        if (messages != nullptr)
            messages->LookupSetString(L"ArchiveName", L"xxx");
    } else {
        // A file that is gone already is as deleted; one that stays is named, and the run goes on.
        CString reason;
        try {
            // Remove reports failure by throwing a pointer to an exception, which the handler has
            // to release with Delete. A missing file leaves reason empty and so counts as deleted.
            CFile::Remove(m_archivePath);
        } catch (CFileException* error) {
            if (error->m_cause != CFileException::fileNotFound) {
                wchar_t text[256] = {};
                error->GetErrorMessage(text, 255);
                reason = text;
            }
            error->Delete();
        }
        if (reason.IsEmpty())
            PrWin::Output(PrWin::CatInternal, L"%s: '%s' %s.\n", UserIfName(), StorageShownPath(m_archivePath),
                          m_deletedText);
        else
            PrWin::Output(PrWin::CatInternal, PrWin::StyleWarning,
                          L"%s: '%s' holds no data and cannot be deleted: %s\n", UserIfName(),
                          StorageShownPath(m_archivePath), reason);
        if (messages != nullptr)
            messages->LookupSetString(L"ArchiveName", L"xxx");
    }
    RefreshSettingsDialog();
}

// Removes the infos that applied to one test only, so they don't turn up in the archive of the
// next. The list in the application sea tells which entries to remove; the list in the messages
// sea is emptied as a whole.
void CStorageModule::ResetAdditionalInfos() {
    CResourceSea* application = CSeaBase::ApplicationSea();
    CResourceSea* messages = CSeaBase::MessagesSea();
    if (application != nullptr) {
        CResourceList list(application, L"AdditionalArchiveInfos");
        for (bool more = list.GotoHead(); more; more = list.GotoNext()) {
            CResourceEntry* line = list.GetCurrentLine();
            // An entry with any of the three lowest bits set in its third field is kept: 5 keeps
            // it, while 0 or 8 lets it be removed.
            if (line == nullptr || (line->GetInt(2) & 7) != 0)
                continue;
            const CString key = line->GetString(0);
            const CString selector = line->GetString(1);
            // The first letter of the selector names the place of the entry: A is the application
            // sea, S is left untouched, and everything else, an empty selector included, is
            // removed from the messages sea.
            const wchar_t kind = selector.IsEmpty() ? L'M' : selector[0];
            CString ignored;
            if (kind == L'A')
                application->LookupString(lookup::remove, key, ignored);
            else if (kind != L'S' && messages != nullptr)
                messages->LookupString(lookup::remove, key, ignored);
        }
    }
    if (messages != nullptr) {
        CResourceList(messages, L"AdditionalArchiveInfos").RemoveAll();
        // The comment is cleared unless the application sea asks to keep it; without that sea it
        // is cleared.
        bool keepComment = false;
        if (application != nullptr)
            application->LookupBool(lookup::readonly, L"AdditionalArchiveInfosKeepComment", keepComment);
        if (!keepComment)
            messages->LookupSetString(L"ArchiveInfosComment", L"");
    }
    McSetArtDerMessung(-1);
    McSetTestPropertyFlags(0);
}
