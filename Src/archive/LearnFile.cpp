/*
 * Loads learned data for a parameter instance from an archive file into a CQEvLearnStore, writes
 * it back, and copies, retires or restores the files for project commands. Two chunks registered
 * with the archive reader at construction carry the payload, and Connect decides which store they
 * work on. Loading remembers the path that Write later uses, so a load has to come first;
 * afterwards the store is cleaned up and its items are reconciled with the instance's learn
 * parameters. Without a store, these operations return at once.
 */
#include "archive/LearnFile.h"

#include "archive/LearnChunks.h"
#include "archive/MainChunkStore.h"

#include "evaluation/QEvLearnStore.h"
#include "evaluation/QEvValueStore.h"

#include "Bellcove/PrWin.h"
#include "Bellcove/ResourceSea.h"
#include "Bellcove/SeaBase.h"
#include "Dunmere/QtParamInstance.h"
#include "file-services/FileErrors.h"
#include "file-services/FileNames.h"
#include "file-services/FileOperations.h"
#include "module-framework/TestRunState.h"

#include "platform/core/File.h"
#include "platform/core/FileSystem.h"

#include <algorithm>

namespace {

void LearnFileReport(CString const& text) { PrWin::Output(PrWin::CatInternal, PrWin::StyleWarning, L"%s", text); }

}  // namespace

CQLearnFile::CQLearnFile(CQEvLearnStore* store) : m_store(store) {
    if (m_store == nullptr)
        return;
    m_reader.Initialisieren(false);
    // The cast gives null when the reader does not deliver the expected class; Connect tests both
    // pointers for that.
    m_tables = dynamic_cast<CQTableChunk*>(
        m_reader.StoreModulHinzu(L"CQTableChunk", L"QTableStore", L"Quinter Base Tables", L"Quinter Base Tables", 55));
    m_learnData = dynamic_cast<CQLearnDataChunk*>(m_reader.StoreModulHinzu(
        L"CQLearnDataChunk", L"QLearnDataStore", L"Quinter Learn Data", L"Quinter Learn Data", 55));
    Connect(m_store);
}

CQLearnFile::~CQLearnFile() = default;

void CQLearnFile::Connect(CQEvLearnStore* store) {
    if (m_tables)
        m_tables->ConnectLearnStore(store);
    if (m_learnData)
        m_learnData->ConnectLearnStore(store);
}

// The default folder is replaced only by a configured path that is found and not empty. The result
// ends in a separator, because callers append a file name or a pattern such as *.qrc directly.
CString CQLearnFile::LearnFolder() {
    CString folder = CSeaBase::DefaultLocalsPath() + L"LearnData\\";
    if (CResourceSea* sea = CSeaBase::ApplicationSea()) {
        CString configured;
        if (sea->LookupString(0, L"LearnArchivePath", configured) && !configured.IsEmpty()) {
            folder = configured;
            // A relative folder lies in the locals folder.
            FileIO::makePathAbsolute(folder, CSeaBase::DefaultLocalsPath());
        }
    }
    FileIO::ensureLimitedPath(folder);
    return FileIO::withSeparator(folder);
}

// The platform name becomes a prefix of the file name, not a folder: with platform P1 and name
// a.qrc, the default path ends in LearnData\P1_a.qrc. An empty result means that sanitizing left
// no name, and Load then gives up.
CString CQLearnFile::LearnFilePath(CQtParamInstance& instance) {
    CString name = instance.LearnFileName();
    if (name.IsEmpty()) {
        name = L"Unknown";
        if (CResourceSea* messages = CSeaBase::MessagesSea()) {
            CString text;
            if (messages->LookupString(3, McGetType(), text) && !text.IsEmpty())
                name = text;
        }
        name += L"_bnd.qrc";
    }
    FileIO::sanitizeFileName(name);
    if (name.IsEmpty())
        return CString();
    CString path = LearnFolder();
    const CString platform = McOverridenPlatformName();
    if (!platform.IsEmpty())
        path += platform + L"_";
    FileIO::makePathAbsolute(path, CSeaBase::DefaultLocalsPath());
    return path + name;
}

bool CQLearnFile::ReadFirstTest() {
    if (m_reader.ArchivBesichtigen() <= 0)
        return false;
    // LoadFile runs this twice on the same reader, so what the previous pass left in the tree is
    // cleared before extracting.
    CStoreModuleTree* tree = m_reader.StoreModuleTree();
    tree->ResetContent();
    m_reader.KurvendatenSollenGelesenWerden(true, true);
    return m_reader.ChunkExtrahieren(m_reader.ErsterEintrag());
}

bool CQLearnFile::LoadFile(CString const& path) {
    if (m_store == nullptr)
        return false;
    // Remembered before opening, so that Write can create the file at this path even if none
    // exists yet.
    m_path = path;
    if (!m_reader.ArchivOeffnen(path, nullptr))
        return false;
    // The file is read into a scratch store first: only a file that reads whole reaches the
    // learn store, which otherwise keeps what it held.
    bool read = false;
    CString failure;
    try {
        CQEvValueStore values;
        CQEvLearnStore scratch(values, -1);
        Connect(&scratch);
        const bool whole = ReadFirstTest();
        Connect(m_store);
        if (whole) {
            // The trial pass has moved the file position, so the second pass, now into the real
            // store, starts again from the beginning.
            m_reader.Datei().SeekToBegin();
            read = ReadFirstTest();
        }
    } catch (CStorageException const& error) {
        failure = L" (" + error.m_message + L")";
    } catch (CFileException* error) {
        // This exception arrives as a pointer and has to be released with Delete, after its
        // message has been copied out.
        wchar_t text[256] = {};
        error->GetErrorMessage(text, 255);
        error->Delete();
        failure = CString(L" (") + text + L")";
    }
    // Needed when an exception skipped the reconnect above: the scratch store ended with the try
    // block, and the chunks would otherwise keep a dangling pointer to it.
    Connect(m_store);
    const bool hadTest = m_reader.AnzahlEintraege() > 0;
    m_reader.ArchivSchliessen();
    // An archive without entries returns false but is not reported, unless an exception occurred.
    if (!read && (hadTest || !failure.IsEmpty()))
        LearnFileReport(L"CQLearnFileDlg::LoadLearnFile(): Error reading learnfile '" + path + L"'" + failure + L"\n");
    return read;
}

bool CQLearnFile::Load(CQtParamInstance& instance) {
    if (m_store == nullptr)
        return false;
    const CString path = LearnFilePath(instance);
    if (path.IsEmpty())
        return false;
    m_loaded = true;
    const bool read = LoadFile(path);
    // Runs even when the file did not read, since the store may still hold earlier items that have
    // to match this instance's parameters.
    m_store->CleanUp();
    Reconcile(instance);
    return read;
}

bool CQLearnFile::Write() {
    if (m_store == nullptr || m_path.IsEmpty())
        return false;
    m_loaded = false;
    FileIO::CreateFolder(FileIO::getFilePath(m_path));
    // Written whole beside the old file, then put in its place.
    const CString temporary = m_path + L".tmp";
    ::DeleteFileW(temporary);
    if (!m_reader.ArchivOeffnenLS(temporary, true)) {
        LearnFileReport(L"CQLearnFileDlg::WriteLearnFile(): " +
                        FileIO::FormatFileErrorMessage(FileIO::CFileErrorText::FileErrorId(0), m_path, true) + L"\n");
        return false;
    }
    CGtrChunkStore* main = m_reader.MainChunk();
    bool written = false;
    try {
        main->ResetContent();
        main->FillMainDataContent(nullptr);
        m_reader.Datei().SeekToBegin();
        main->WriteChunk(m_reader.Datei(), 1);
        main->EndChunk(m_reader.Datei());
        // Flushing inside the try block lets a late write error still prevent the file from
        // counting as written.
        m_reader.Datei().Flush();
        written = true;
    } catch (CStorageException const& error) {
        LearnFileReport(L"CQLearnFileDlg::WriteLearnFile(): " + error.m_message + L"\n");
    } catch (CFileException* error) {
        wchar_t text[256] = {};
        error->GetErrorMessage(text, 255);
        error->Delete();
        LearnFileReport(CString(L"CQLearnFileDlg::WriteLearnFile(): ") + text + L"\n");
    }
    m_reader.ArchivSchliessen();
    // The archive is closed by now, so the finished file can be renamed over the old one. If that
    // fails, the old file stays and the temporary one is deleted below.
    if (written && !::MoveFileExW(temporary, m_path, MOVEFILE_REPLACE_EXISTING)) {
        LearnFileReport(L"CQLearnFileDlg::WriteLearnFile(): " +
                        FileIO::FormatFileErrorMessage(FileIO::CFileErrorText::WriteError, m_path, true) + L"\n");
        written = false;
    }
    if (!written)
        ::DeleteFileW(temporary);
    return written;
}

// Brings learned items into line with the learn parameters by comparing time stamps. Keys without
// parameters or without a valid count stay as they are.
void CQLearnFile::Reconcile(CQtParamInstance& instance) {
    if (m_store == nullptr)
        return;
    auto const& parameters = instance.IpLearnParameter();
    enum Decision {
        Keep,
        Restart,
        Target,
        Remaining
    };
    // The decision for a key, taken on one learned item; n is the key's count to learn.
    auto decide = [&](QClavis const& key, QEvLearnItemBase const& item, int& n, int& target) {
        auto found = parameters.find(key);
        if (found == parameters.end())
            return Keep;
        const auto [count, valid] = m_store->NrToLearn(key);
        if (!valid)
            return Keep;
        n = count;
        QVIpLearnParameter const& p = found->second;
        target = int(p.Counter);
        // The order of the tests matters, as a restart outranks a new target. With TimeStampA 100
        // and TimeStampB 200, an item started at 90 restarts; one started at 120 and updated at
        // 150 gets Counter as its target; one updated at 250 is kept. With the stamps swapped, an
        // item started at 210 gets the remaining count.
        if (item.StartTime < p.TimeStampA)
            return Restart;
        if (item.UpdateTime < p.TimeStampB)
            return Target;
        return p.TimeStampA > p.TimeStampB ? Remaining : Keep;
    };
    // For Remaining, a count of 10 with 4 already learned gives a target of 6, and with 12 learned
    // gives 0. A negative count is passed on as -1 instead of being reduced.
    auto apply = [](Decision decision, QEvLearnItemBase& item, int n, int target) {
        if (decision == Restart)
            item.InitNewLearn(unsigned(n));
        else if (decision == Target)
            item.SetLearnTarget(target);
        else if (decision == Remaining)
            item.SetLearnTarget(n < 0 ? -1 : std::max(0, n - int(item.LearnCount)));
    };
    auto items = [&](auto& table) {
        for (auto& [key, value] : table) {
            int n = 0, target = 0;
            const Decision decision = decide(key, value, n, target);
            apply(decision, value, n, target);
        }
    };
    // A track is decided on its first entry and the decision carried out on all of them.
    auto tracks = [&](auto& table, auto const& machine, bool dropOnRestart) {
        for (auto& [track, entries] : table.Map()) {
            if (entries.empty())
                continue;
            int n = 0, target = 0;
            const Decision decision = decide(machine.QuinterOfKey(track), entries.begin()->second, n, target);
            // Scalar tracks lose their entries on a restart, while curve tracks keep theirs and
            // have each one initialised anew. The key itself stays in the map, which is why empty
            // tracks are skipped above.
            if (decision == Restart && dropOnRestart) {
                entries.clear();
                continue;
            }
            for (auto& [position, value] : entries)
                apply(decision, value, n, target);
        }
    };
    items(m_store->LearnedSingleValue());
    items(m_store->LearnedSigCurveMap());
    tracks(m_store->LearnedScalarTrack(), m_store->ScalarTrackLearnMachine(), true);
    tracks(m_store->LearnedCurveTrack(), m_store->CurveTrackLearnMachine(), false);
}

// Returns 0 for success, and also when there is nothing to do; 1 means that a file operation
// failed. A failed step suppresses the ones after it.
int CQLearnFile::ProjectCommand(unsigned flags, CString const& commandFolder, CString const& targetFolder) {
    if (m_store == nullptr)
        return 0;
    const CString folder = LearnFolder();
    // Rebases the learn folder from the locals folder to the target folder: LearnData below the
    // locals becomes LearnData below the target.
    CString moved = folder;
    FileIO::makePathRelative(moved, CSeaBase::DefaultLocalsPath());
    FileIO::makePathAbsolute(moved, targetFolder);
    moved = FileIO::withSeparator(moved);
    bool success = true;
    if (flags & ProjectCopy) {
        // Leaving here also skips a reset or restore requested in the same call.
        if (!FileIO::isContent(commandFolder, folder))
            return 0;
        success = FileIO::CreateFolder(moved) && FileIO::CopyFiles(folder + L"*.qrc", moved);
    }
    if (success && (flags & (ProjectReset | ProjectRestore))) {
        if (m_loaded)
            m_store->LearnNewEverything();
        CFileFind find;
        for (BOOL more = find.FindFile(folder + L"*.qrc"); more && success;) {
            // The search advances before the file is used, because CFileFind gives the path only
            // after FindNextFile, whose result tells whether another file follows.
            more = find.FindNextFile();
            if (find.IsDirectory())
                continue;
            const CString path = find.GetFilePath();
            // a.qrc becomes a.qrc.bak, replacing an older backup, and so drops out of the *.qrc
            // pattern. The first failed rename ends the loop.
            success = ::MoveFileExW(path, path + L".bak", MOVEFILE_REPLACE_EXISTING) != FALSE;
        }
        find.Close();
    }
    // Runs after the renaming above, so the current files are already kept as backups when the
    // project's files are copied in.
    if (success && (flags & ProjectRestore))
        success = FileIO::CreateFolder(folder) && FileIO::CopyFiles(moved + L"*.qrc", folder);
    return success ? 0 : 1;
}
