#include "archive/SimpleStorageFiler.h"

#include "archive/CairnelStrings.h"

#include "module-framework/ModuleMaker.h"

#include "Bellcove/PrWin.h"
#include "Bellcove/SeaBase.h"
#include "file-services/FileNames.h"
#include "file-services/FileOperations.h"

#include "platform/core/MessageBox.h"

IMPLEMENT_DYNCREATE(CSimpleStorageFiler, CModule)

namespace {

constexpr unsigned kTextCannotDelete = 1056;
constexpr unsigned kTextEnterName = 1076;
constexpr unsigned kTextNameFolders = 1077;
constexpr unsigned kTextConcatenated = 1096;
constexpr int kMaxPattern = 259;

CModuleRegister g_simpleStorageFiler(RUNTIME_CLASS(CSimpleStorageFiler), L"CSimpleStorageFiler");

SimpleStorageFilerDialog*& DialogSlot() {
    static SimpleStorageFilerDialog* dialog = nullptr;
    return dialog;
}

void EndWithSeparator(CString& folder) {
    if (!folder.IsEmpty() && folder.Right(1) != L"\\")
        folder += L"\\";
}

}  // namespace

void RegisterSimpleStorageFilerDialog(SimpleStorageFilerDialog* dialog) { DialogSlot() = dialog; }

bool SimpleStorageFilerChoice::Check(CString& message) {
    targetName.Trim();
    sourceFolder.Trim();
    if (targetName.IsEmpty()) {
        message = CairnelLoadString(kTextEnterName);
        return false;
    }
    if (sourceFolder.IsEmpty() || targetFolder.IsEmpty()) {
        message = CairnelLoadString(kTextNameFolders);
        return false;
    }
    EndWithSeparator(sourceFolder);
    EndWithSeparator(targetFolder);
    return true;
}

CSimpleStorageFiler::CSimpleStorageFiler() : m_buffer(kBlock) {}

CSimpleStorageFiler::~CSimpleStorageFiler() = default;

void CSimpleStorageFiler::Create(CString const& name, CModule* parent) {
    CModule::Create(name, parent);
    Lookup(lookup::read);
}

void CSimpleStorageFiler::Lookup(int mode) {
    CResourceSea* sea = CSeaBase::ApplicationSea();
    if (sea == nullptr)
        return;
    sea->LookupString(mode, Name() + L"Quelle", m_sourceFolder);
    sea->LookupString(mode, Name() + L"Ziel", m_targetFolder);
    sea->LookupString(mode, Name() + L"Filter", m_filter);
    sea->LookupInt(mode, Name() + L"Optionen", m_deleteSources);
}

void CSimpleStorageFiler::OnPopupDialog() {
    SimpleStorageFilerDialog* dialog = DialogSlot();
    if (dialog == nullptr)
        return;
    SimpleStorageFilerChoice choice{m_sourceFolder, m_targetFolder, CString(), m_filter, m_deleteSources};
    if (!dialog->Ask(choice))
        return;
    m_sourceFolder = choice.sourceFolder;
    m_targetFolder = choice.targetFolder;
    m_filter = choice.filter;
    m_deleteSources = choice.deleteSources;
    m_targetPath = m_targetFolder + choice.targetName;
    const int count = Sammeln(m_sourceFolder, m_filter);
    CString text;
    text.Format(L"%d %s", count, CairnelLoadString(kTextConcatenated).GetString());
    AfxMessageBox(text.GetString(), MB_OK | MB_ICONINFORMATION);
}

int CSimpleStorageFiler::Sammeln(CString const& sourceFolder, CString const& filter) {
    // Relative folders lie in the project folder.
    CString source(sourceFolder), targetFolder(m_targetFolder), targetPath(m_targetPath);
    for (CString* name : {&source, &targetFolder, &targetPath})
        if (!name->IsEmpty())
            FileIO::makePathAbsolute(*name, CSeaBase::DefaultPath());
    if (!m_deleteSources && FileIO::equivalentFileNames(source, targetFolder)) {
        AfxMessageBox(L"Achtung: Quell- und Zielverzeichnis sind identisch,\nund die Quelldateien sollen nicht "
                      L"gelöscht werden.\nDies führt zu einer Schleife.\nOperation wird nicht ausgeführt.",
                      MB_OK | MB_ICONEXCLAMATION);
        return 0;
    }
    Lookup(lookup::write);
    CFile target;
    UINT flags = CFile::modeReadWrite | CFile::shareExclusive;
    if (!FileIO::FileExists(targetPath.GetString()))
        flags |= CFile::modeCreate;
    if (!target.Open(targetPath.GetString(), flags))
        return 0;
    CString pattern = source;
    if (pattern.Right(1) != L"\\" && pattern.Right(1) != L"/")
        pattern += L"\\";
    pattern += filter;
    if (pattern.GetLength() > kMaxPattern)
        return 0;
    CFileFind find;
    BOOL more = find.FindFile(pattern.GetString());
    if (!more)
        return 0;
    PrWin::Output(PrWin::Category(1), L"Files aus %s sammeln...\n", pattern);
    int count = 0;
    while (more) {
        more = find.FindNextFile();
        if (find.IsDirectory() || !(find.IsNormal() || find.IsArchived() || find.IsReadOnly()))
            continue;
        // In its own folder the target matches its own filter.
        if (FileIO::equivalentFileNames(find.GetFilePath(), targetPath))
            continue;
        const int result = DateiAnhaengen(find.GetFilePath(), target);
        if (result < 0)
            break;
        count += result;
    }
    find.Close();
    target.Close();
    PrWin::Output(PrWin::Category(1), L"%d Files in %s vereiningt.\n", count, targetPath);
    return count;
}

int CSimpleStorageFiler::DateiAnhaengen(CString const& path, CFile& target) {
    CFile source;
    if (!source.Open(path.GetString(), CFile::modeRead | CFile::shareExclusive))
        return 0;
    m_lastBlocks.clear();
    target.SeekToEnd();
    for (;;) {
        const UINT got = source.Read(m_buffer.data(), kBlock);
        m_lastBlocks.push_back(got);
        if (got > 0)
            target.Write(m_buffer.data(), got);
        if (got < UINT(kBlock))
            break;
    }
    source.Close();
    PrWin::Output(PrWin::Category(1), L"\t%s\n", path);
    if (m_deleteSources) {
        try {
            CFile::Remove(path.GetString());
        } catch (CFileException* e) {
            e->Delete();
            CString text = CairnelLoadString(kTextCannotDelete);
            text.Replace(L"%s", path);
            PrWin::Output(PrWin::Category(1), L"Datei %s kann nicht geloescht werden!\n", path);
            AfxMessageBox(text.GetString(), MB_OK);
            return -1;
        }
    }
    return 1;
}
