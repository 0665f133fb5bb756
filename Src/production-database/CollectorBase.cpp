/*
 * Takes finished measurements into the main data table and clears away the files they came from.
 * PrepareCollector must run first: it creates the dialog and the tables, which share one settings
 * object. WriteMainData then resolves the type to a key, sets the values on the main table, looks
 * for a stored measurement, and either merges into it or inserts a new row; the key goes back in
 * the record, and failures leave as exceptions. DisposeFile deletes a file or moves it aside under
 * a free name, and answers with true or false instead.
 */
#include "production-database/CollectorBase.h"

#include "production-database/DatabaseAccessor.h"
#include "production-database/DatabaseSettingsModule.h"
#include "production-database/HolletLibrary.h"
#include "production-database/IdNamePairs.h"
#include "production-database/IdStringTable.h"
#include "production-database/MainDataTable.h"
#include "production-database/HolletWindows.h"
#include "production-database/ProdDbCollectorDialog.h"
#include "production-database/ReferenzGetriebeTabelle.h"
#include "production-database/TypeIdTable.h"

#include "Bellcove/PrWin.h"
#include "Bellcove/ResourceSea.h"
#include "Bellcove/SeaBase.h"
#include "archive/GtrChunkInfo.h"
#include "file-services/FileErrors.h"
#include "file-services/FileNames.h"
#include "file-services/FileOperations.h"
#include "file-services/SafeStdioFile.h"
#include "platform/core/Errors.h"
#include "platform/core/FileSystem.h"
#include "platform/db/Connection.h"

IMPLEMENT_DYNAMIC(CCollectorBase, CModule)

namespace {

// Resource texts of the collector.
enum : UINT {
    kTextDeleteFailed = 3,
    kTextAlreadyStored = 8,
    kTextMeasurementFrom = 27,
    kTextWriting = 29,
    kTextWritten = 31,
    kTextDeleted = 35,
    kTextMoved = 38,
    kTextInsertFailed = 41,
    kTextMovedUnderFreeName = 60,
    // The "Because" texts take the same arguments as their plain counterparts, with the reason
    // added as the last one.
    kTextDeletedBecause = 63,
    kTextMovedBecause = 70,
    kTextMovedUnderFreeNameBecause = 71,
};

// Bits a stored result gives up unless both sides protect it, and the bit a not-OK side clears.
constexpr int kUnprotectedBits = 0x120;
constexpr int kNotOkClearedBit = 0x40;

// The text is passed as an argument and not as the format, so a percent sign in a file or type
// name is printed as it stands.
void PrintText(PrWin::Category category, PrWin::Style style, const CString& text) {
    PrWin::Output(category, style, L"%s\n", text.GetString());
}

// Codes 3 and 4 share the last text with unknown codes; ResultName is the one that tells them
// apart.
const wchar_t* ResultText(int result) {
    if (result == 1)
        return L"i.O.";
    if (result == 2)
        return L"n.i.O.";
    return L"o.Bew.";
}

CString Number(long value) {
    CString text;
    text.Format(L"%ld", value);
    return text;
}

}  // namespace

// Verdict and code are numbered differently: verdict 0 becomes code 2 and verdict 1 becomes code
// 1. An unknown verdict gives 0, for which ResultName has no name but the number.
int CCollectorBase::ResultCodeOfVerdict(uint32_t verdict) {
    switch (verdict) {
    case 0: return 2;
    case 1: return 1;
    case 2: return 3;
    case 3: return 4;
    default: return 0;
    }
}

// Inverts ResultCodeOfVerdict by trying its four verdicts, so the mapping stands in one place
// only. Code 2 is found at verdict 0 and gets that verdict's name; code 7 matches none and becomes
// "7".
CString CCollectorBase::ResultName(int resultCode) {
    for (uint32_t verdict = 0; verdict <= 3; ++verdict)
        if (resultCode != 0 && ResultCodeOfVerdict(verdict) == resultCode)
            return CGtrChunkInfo::BewertungName(static_cast<int>(verdict));
    return Number(resultCode);
}

CCollectorBase::CCollectorBase() = default;

CCollectorBase::~CCollectorBase() = default;

// The settings stay with the settings module; the caller gets a reference to them. Until this has
// run, the dialog and the tables are null, which is why other methods test for them.
CDatabaseConnectionData& CCollectorBase::PrepareCollector() {
    m_settingsModule = &CDatabaseSettingsModule::GetDatabaseSettingsModule(*this);
    CDatabaseConnectionData& settings = m_settingsModule->GetSettings();
    // A database another program keeps locked holds a round up this long at most.
    settings.LockWait(kLockWaitMilliseconds);
    // The dialog gets the address of m_inbox, the same string that LookupCollectorSettings looks
    // up.
    m_dialog = std::make_unique<CProdDbCollectorDialog>(this, m_settingsModule, &m_inbox);
    m_dialog->SetDialogTitle(UserIfName());
    m_mainTable = std::make_unique<CAdoDataMainTable>(settings);
    m_typeTable = std::make_unique<CTypeIdTable>(settings);
    m_benchTable = std::make_unique<CIdNameTable>(settings, L"BenchId", false);
    m_factoryTable = std::make_unique<CIdTextTable>(settings, L"FactoryID", false);
    m_testKindTable = std::make_unique<CIdTextTable>(settings, L"TestKindID", false);
    m_resultTable = std::make_unique<CIdTextTable>(settings, CMember::RESULT.GetTableName(), false);
    m_referenceTable = std::make_unique<CReferenzGetriebeTabelle>(settings);
    m_mainTable->QuerySerialLength();
    return settings;
}

// Beyond opening a connection, a query on ResultID has to run; no row is fetched from it. The lock
// flag is cleared first, so that afterwards it speaks of this attempt only.
bool CCollectorBase::TestConnection() {
    m_connectionLocked = false;
    if (m_settingsModule == nullptr)
        return false;
    try {
        platform::db::Connection connection;
        CDatabaseAccessor::OpenConnectionOf(m_settingsModule->GetSettings(), connection);
        platform::db::Statement rows;
        if (connection.IsOpen() && connection.QueryBracketed(rows, L"SELECT * FROM [ResultID]"))
            return true;
        // An exception raised here lands in the catch below, like one from opening, so both ways
        // of failing can set the lock flag.
        CDatabaseAccessor::RaiseAccessorError(L"SELECT * FROM [ResultID]");
    } catch (const CDatabaseAccessorException& e) {
        m_connectionLocked = e.Locked();
    }
    return false;
}

// Returns the key of the record's type and enters the type when it is unknown. The type name
// serves for both name arguments of AddType.
long CCollectorBase::TypeKey(const CMainDataRecord& record) {
    long typeKey = 0;
    if (m_typeTable->GetTypeId(record.type, typeKey))
        return typeKey;
    // A type without base type goes under base type 1, the base type of types without one.
    if (record.baseType.IsEmpty())
        m_typeTable->AddType(record.type, record.type, 1L, CTypeIdTable::DefaultTypeClassId());
    else
        m_typeTable->AddType(record.type, record.type, record.baseType, CTypeIdTable::DefaultTypeClassId());
    // The outcome of AddType is not looked at; this second lookup fetches the new key and is also
    // the proof that the type was entered.
    if (!m_typeTable->GetTypeId(record.type, typeKey))
        throw CDatabaseAccessorException(L"TypeId: the new type '" + record.type + L"' cannot be read back");
    PrWin::Output(PrWin::CatParameterDataBase, PrWin::StyleLine,
                  L"Bisher unbekannten Typ '%s' gefunden; Schlüssel %ld wurde vergeben.\n", record.type.GetString(),
                  typeKey);
    return typeKey;
}

// Throws when the collector is not prepared or a needed key or row cannot be written. On return
// record.result holds the measurement's key and whether it was already stored.
void CCollectorBase::WriteMainData(CMainDataRecord& record) {
    if (!m_mainTable)
        throw CDatabaseAccessorException(Name() + L": the collector is not prepared");
    const CString when = record.time.Format(L"%Y-%m-%d.%H:%M").Left(50);
    PrintText(PrWin::CatParameterDataBase, PrWin::StyleLine,
              HolletFormatString(kTextMeasurementFrom, {record.type.GetString(), record.bench.GetString(),
                                                        record.serial.GetString(), when.GetString()}));
    const long typeKey = TypeKey(record);
    m_mainTable->SetType(static_cast<int>(typeKey));
    // Preset for a lookup that delivers no base type.
    long baseTypeKey = 1;
    m_typeTable->GetBaseTypeId(typeKey, baseTypeKey);
    // A base type named by the record replaces the one stored for the type, also for a type known
    // before. The key is then read again, since the first lookup gave the earlier assignment.
    if (!record.baseType.IsEmpty()) {
        m_typeTable->SetBaseType(typeKey, record.baseType);
        m_typeTable->GetBaseTypeId(typeKey, baseTypeKey);
    }
    // FindMeasurement below takes output arguments only, so the values it searches by must be set
    // on the table beforehand. InsertNew relies on the same values and does not set them again.
    m_mainTable->SetSerial(record.serial);
    m_mainTable->SetTime(record.time);
    m_mainTable->SetResult(record.resultCode);
    // The searches offer a result by its name.
    m_resultTable->EnterIfMissing(record.resultCode, ResultName(record.resultCode));
    // A record without flags counts as 0 here; UpdateExisting still checks the pointer, so that
    // missing flags do not alter stored ones.
    const int flags = record.propertyFlags ? *record.propertyFlags : 0;

    int key = 0, storedResult = 1, storedKind = 1, storedFlags = 1;
    if (m_mainTable->FindMeasurement(key, storedResult, storedKind, storedFlags)) {
        UpdateExisting(record, key, storedResult, storedKind, storedFlags, flags);
        record.result.key = key;
        record.result.existed = true;
        return;
    }
    InsertNew(record, typeKey, baseTypeKey, flags);
}

// Merges a repeated measurement into its stored row. Result, kind and flags are decided
// separately, and the protection of each side is taken from the flags as they were before the
// merge.
void CCollectorBase::UpdateExisting(const CMainDataRecord& record, int key, int storedResult, int storedKind,
                                    int storedFlags, int flags) {
    PrintText(PrWin::CatCommunication, PrWin::StyleLine,
              HolletFormatString(kTextAlreadyStored, {record.type.GetString(), record.serial.GetString(),
                                                      record.time.Format(L"%c").GetString()}));
    const bool newProtected = (flags & kProtectedResult) != 0;
    const bool oldProtected = (storedFlags & kProtectedResult) != 0;
    const int newResult = record.resultCode;
    if (storedResult == newResult) {
        // With neither side protected the new result wins. Otherwise it wins only over a stored 3,
        // or when it is 4, or when it is 2 and the stored one is not 4. With a protected side,
        // stored 1 and new 2 change to 2, stored 2 and new 1 stay 2, and stored 4 and new 2 stay
        // 4.
        PrWin::Output(PrWin::CatCommunication, PrWin::StyleLine, L"      Ergebnis ist unverändert %d\n", newResult);
    } else if ((!newProtected && !oldProtected) || storedResult == 3 || (newResult == 2 && storedResult != 4) ||
               newResult == 4) {
        PrWin::Output(PrWin::CatCommunication, PrWin::StyleLine, L"      ändere Ergebnis von %d auf %d\n", storedResult,
                      newResult);
        m_mainTable->UpdateResult(key, newResult);
    } else {
        PrWin::Output(PrWin::CatCommunication, PrWin::StyleLine, L"      ändere NICHT Ergebnis von %d auf %d\n",
                      storedResult, newResult);
    }
    // Only kind 1, which InsertNew uses when the record names none, gives way to another kind. A
    // kind stored with any other value is kept.
    if (storedKind == 1 && record.kind != nullptr && *record.kind != storedKind) {
        PrWin::Output(PrWin::CatCommunication, PrWin::StyleLine, L"      ändere Art der Messung von %d auf %d\n",
                      storedKind, *record.kind);
        m_testKindTable->EnterIfMissing(*record.kind, CGtrChunkInfo::MessArtName(*record.kind));
        m_mainTable->UpdateTestKind(key, *record.kind);
    }
    if (record.propertyFlags != nullptr && flags != storedFlags) {
        // Bits of both sides are joined first, then withdrawn. If the two are not both protected,
        // stored 0x121 and new 0x2 join to 0x123 and end as 0x3.
        int merged = storedFlags | flags;
        if (!(newProtected && oldProtected))
            merged &= ~kUnprotectedBits;
        // One unprotected side with result 2 is enough to clear the bit, even if the other side
        // brought it in. storedResult is still the value from before the update above.
        if ((!newProtected && newResult == 2) || (!oldProtected && storedResult == 2))
            merged &= ~kNotOkClearedBit;
        PrWin::Output(PrWin::CatCommunication, PrWin::StyleLine, L"      ändere Test Property Flags von %d auf %d\n",
                      storedFlags, merged);
        m_mainTable->UpdateProperty(key, merged);
    }
}

// Completes the values that WriteMainData has set on the main table and inserts the row. The keys
// of bench and factory are resolved before the insert, so a name that cannot be entered stops it
// with an exception.
void CCollectorBase::InsertNew(CMainDataRecord& record, long typeKey, long baseTypeKey, int flags) {
    int kind = record.kind ? *record.kind : 1;
    // A kind above 0 from the reference table takes precedence over the record's own; otherwise
    // the record's kind holds, or 1 without one.
    const long referenceKind = m_referenceTable->GetTestKind(typeKey);
    if (referenceKind > 0)
        kind = static_cast<int>(referenceKind);
    m_testKindTable->EnterIfMissing(kind, CGtrChunkInfo::MessArtName(kind));
    m_mainTable->SetTestKind(kind);
    m_mainTable->SetProperty(flags);
    long typeClass = CTypeIdTable::DefaultTypeClassId();
    m_typeTable->GetTypeClassId(typeKey, typeClass);
    long benchKey = 0;
    if (!m_benchTable->GetID(record.bench, benchKey, true))
        throw CDatabaseAccessorException(L"BenchId: the bench '" + record.bench + L"' cannot be entered");
    m_mainTable->SetTestBench(static_cast<int>(benchKey));
    m_mainTable->SetBaseType(static_cast<int>(baseTypeKey));
    m_mainTable->SetTypeClass(static_cast<int>(typeClass));
    // Without a test line the row goes under factory 1 and no name is looked up.
    long factory = 1;
    if (record.testLine != nullptr && record.testLine[0] != L'\0' &&
        !m_factoryTable->GetID(record.testLine, factory, true))
        throw CDatabaseAccessorException(L"FactoryID: the test line '" + CString(record.testLine) +
                                         L"' cannot be entered");
    m_mainTable->SetFactory(static_cast<int>(factory));
    PrintText(PrWin::CatInternal, PrWin::StyleLine, HolletLoadString(kTextWriting));
    // The row is built from the values set on the table, so every setter has to come before this
    // call.
    if (!m_mainTable->NeueZeile()) {
        // The database's cause goes with it: the caller tells a refused value from a database
        // that cannot take any.
        const auto& failure = m_mainTable->InsertFailure();
        if (!failure)
            throw CDatabaseAccessorException(HolletLoadString(kTextInsertFailed));
        throw CDatabaseAccessorException(HolletLoadString(kTextInsertFailed) + L"\n" + failure->ErrorMessage(),
                                         failure->SqlState(), failure->NativeCode());
    }
    const wchar_t* resultText = ResultText(record.resultCode);
    // The ordinal, like the key below, is read from the table only after the insert has succeeded.
    const int ordinal = m_mainTable->GetOrdinal();
    if (m_dialog)
        m_dialog->ShowLastMeasurement(record.type, record.serial, ordinal, record.bench, record.time, resultText);
    const long key = m_mainTable->GetPkIdent();
    PrintText(PrWin::CatInternal, PrWin::StyleLine,
              HolletFormatString(kTextWritten, {record.type.GetString(), record.serial.GetString(),
                                                Number(ordinal).GetString(), resultText, Number(key).GetString()}));
    record.result.key = key;
    record.result.existed = false;
}

// Names the place a processed or faulty file should go to, without moving it; the folder is
// created on the way. The path part must end with its separator, as the folder name is appended
// directly: "in/a.mza" for backup gives "in/backup/a.mzq".
CString CCollectorBase::DisposalTarget(const CString& path, int mode) {
    CString extension = FileIO::stripFileName(path, FileIO::PartExtension);
    // The letters after the dot: the archive and temporary extensions share their first two, which
    // the last three letters are compared with.
    CString letters = extension.Left(1) == L"." ? extension.Mid(1) : extension;
    const CString folder = FileIO::getFilePath(path) + (mode == DisposeBackup ? L"backup" : L"garbage");
    // 0 means that the folder could not be provided. The file then stays in its own folder and
    // only its name changes.
    if (FileIO::ensureDirectory(folder) == 0) {
        const CString text = FileIO::FormatFileErrorMessage(FileIO::CFileErrorText::CreateDirError, folder, true);
        PrintText(PrWin::CatInternal, PrWin::StyleAlarm, text);
        LogLine(text);
        // In place, marked: "_" processed, "#" faulty. A faulty file must not get the temporary
        // extension, which the collector's recycling would bring back into the inbox without end.
        const wchar_t mark = mode == DisposeGarbage ? L'#' : L'_';
        // The mark replaces the last letter, so a faulty "a.mza" becomes "a.mz#"; a file without
        // extension gets the mark alone, "a.#".
        letters = letters.IsEmpty() ? CString(mark) : letters.Left(letters.GetLength() - 1) + CString(mark);
        return FileIO::stripFileExt(path) + L"." + letters;
    }
    // The test looks at the last three letters and ignores case, so "mza" and "MZB" both become
    // "mzq". Other extensions, such as "xml", are kept.
    if (letters.GetLength() >= 3 && letters.Right(3).Left(2).CompareNoCase(L"mz") == 0)
        letters = L"mzq";
    CString target = folder + L"/" + FileIO::stripFileName(path, FileIO::PartBase);
    if (!letters.IsEmpty())
        target += L"." + letters;
    return target;
}

// Puts the number before the extension: "backup/a.mzq" with 2 gives "backup/a_2.mzq". The format
// adds no dot, so the extension has to bring its own.
CString CCollectorBase::NumberedName(const CString& target, int number) {
    const CString extension = FileIO::stripFileName(target, FileIO::PartExtension);
    CString numbered;
    numbered.Format(L"%s_%d%s", FileIO::stripFileExt(target).GetString(), number, extension.GetString());
    return numbered;
}

// Tries the target itself first, then "_2", "_3" and so on up to kMaxNumberedNames. `moved` is the
// name used on success and the last one tried on failure, which DisposeFile puts into its error
// message.
bool CCollectorBase::MoveToFreeName(const CString& path, const CString& target, CString& moved) {
    // Never over another file: a file of the same name there may be the only copy of its tests.
    // The move itself refuses a taken name, so a second collector cannot slip in between.
    for (int number = 1; number <= kMaxNumberedNames; ++number) {
        moved = number == 1 ? target : NumberedName(target, number);
        if (MoveFileExW(path, moved, 0))
            return true;
        // Only a taken name is worth another number; any other error would meet the next name as
        // well. The error code must be read right after the move, before another call can replace
        // it.
        if (GetLastError() != ERROR_ALREADY_EXISTS)
            return false;
    }
    return false;
}

// Ends each entry with a line break without doubling one that is there. The test for empty text
// comes first, as there is no last character to read then.
void CCollectorBase::LogLine(const CString& text) {
    if (!m_dialog)
        return;
    if (text.IsEmpty() || text[text.GetLength() - 1] != L'\n')
        m_dialog->WriteLogLine(text + L"\n");
    else
        m_dialog->WriteLogLine(text);
}

// True means that the file no longer stands under `path`. Failures are reported regardless of
// logSuccess, which governs only the messages about deletions and moves that went as planned.
bool CCollectorBase::DisposeFile(const CString& path, int mode, bool logSuccess, const CString& reason) {
    // Reported on the output window and written to the log book.
    const auto report = [this](PrWin::Style style, const CString& text) {
        PrintText(PrWin::CatInternal, style, text);
        LogLine(text);
    };
    // The range check relies on DisposeDelete being the lowest and DisposeGarbage the highest
    // mode; a further mode has to lie between them or move the bound.
    if (mode < DisposeDelete || mode > DisposeGarbage) {
        CString text;
        text.Format(L"%s: unknown disposal mode %d for '%s'", Name().GetString(), mode, path.GetString());
        report(PrWin::StyleAlarm, text);
        return false;
    }
    if (mode == DisposeDelete) {
        FileIO::CSafeStdioFile file;
        if (file.Remove(path)) {
            if (logSuccess) {
                PrintText(PrWin::CatInternal, PrWin::StyleWarning,
                          HolletFormatString(kTextDeleted, {path.GetString()}));
                // The reason goes to the log book only; the output window gets the plain text.
                LogLine(reason.IsEmpty()
                            ? HolletFormatString(kTextDeleted, {path.GetString()})
                            : HolletFormatString(kTextDeletedBecause, {path.GetString(), reason.GetString()}));
            }
            return true;
        }
        report(PrWin::StyleAlarm, HolletFormatString(kTextDeleteFailed, {path.GetString(), file.GetErrorMessage()}));
        return false;
    }
    const CString target = DisposalTarget(path, mode);
    // Happens when the folder could not be created and the file already carries the mark: "a.mz_"
    // for backup would become "a.mz_" again. There is nothing to move, and the file stays.
    if (target == path)
        return false;
    CString moved;
    if (MoveToFreeName(path, target, moved)) {
        // A taken name is always reported: the operator looks for the file under its own name. A
        // faulty file's cause stands beside its move.
        if (moved != target)
            report(PrWin::StyleWarning,
                   reason.IsEmpty()
                       ? HolletFormatString(kTextMovedUnderFreeName,
                                            {path.GetString(), moved.GetString(), target.GetString()})
                       : HolletFormatString(kTextMovedUnderFreeNameBecause, {path.GetString(), moved.GetString(),
                                                                             target.GetString(), reason.GetString()}));
        else if (logSuccess)
            report(PrWin::StyleAlarm,
                   reason.IsEmpty() ? HolletFormatString(kTextMoved, {path.GetString(), moved.GetString()})
                                    : HolletFormatString(kTextMovedBecause,
                                                         {path.GetString(), moved.GetString(), reason.GetString()}));
        return true;
    }
    report(PrWin::StyleAlarm, FileIO::FormatFileErrorMessage(FileIO::CFileErrorText::MoveError, path, moved, true));
    return false;
}

void CCollectorBase::PopupCollectorDialog() {
    if (m_dialog)
        m_dialog->ShowDialog();
}

// Handles values of n below 1 only and leaves other menu entries alone. The check mark shows
// whether the dialog is displayed, and is off when there is no dialog.
void CCollectorBase::UpdateCollectorDialogCheck(int n, CCmdUI* ui) {
    if (n >= 1)
        return;
    if (hollet::HolletWindows* windows = hollet::GetHolletWindows())
        windows->SetCheck(ui, m_dialog != nullptr && m_dialog->Displayed());
}

// Needs the dialog, which holds most of the values, so PrepareCollector has to come first; without
// it nothing is looked up, not even the inbox. The keys begin with the collector's name, which
// keeps the entries of differently named collectors apart.
void CCollectorBase::LookupCollectorSettings(int mode, int& verbose) {
    CResourceSea* sea = CSeaBase::ApplicationSea();
    if (sea == nullptr || !m_dialog)
        return;
    sea->LookupString(mode, Name() + L"-Inbox", m_inbox);
    sea->LookupString(mode, Name() + L"-LogbuchPfad", m_dialog->m_logFolder);
    // One entry holds five numbers, told apart by position alone. The pointers must match the %d
    // fields in type, number and order; swapping two of them would give existing entries another
    // meaning.
    sea->Lookup(mode, (Name() + L"-Verbose").GetString(), L"%d %d %d %d %d", &verbose, &m_dialog->m_keepInBackup,
                &m_dialog->m_archivesPerRound, &m_dialog->m_writeLogBook, &m_dialog->m_keepInGarbage);
}
