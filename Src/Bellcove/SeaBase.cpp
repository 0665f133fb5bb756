/*
 * Keeps the program's one table of seas in static members: a base sea that names the files, a
 * locals sea with overrides, and numbered slots for the application, configuration, preference,
 * messages, status and later named seas. One of three start routines fills it, and each refuses to
 * run while a base sea exists, so Cleanup or TakeTable must come first. The order inside a start
 * matters: base, then application, then locals merged into the application, then the seas that
 * depend on them. Accessors look up slots by number or name. The rest saves, synchronises, backs
 * up and restores the files behind the seas. The table has no lock of its own.
 */
#include "Bellcove/SeaBase.h"

#include "Bellcove/PrWin.h"
#include "Bellcove/SeaReading.h"
#include "Bellcove/internal/SeaLine.h"
#include "file-services/FileErrors.h"
#include "file-services/FileNames.h"
#include "file-services/FileOperations.h"
#include "platform/core/Errors.h"
#include "platform/core/FileSystem.h"
#include "platform/core/MessageBox.h"
#include "platform/core/Registry.h"

#include <cwchar>
#include <filesystem>
#include <memory>
#include <utility>
#include <vector>

IMPLEMENT_DYNAMIC(CSeaBase, CObject)

std::array<std::unique_ptr<CResourceSea>, CSeaBase::kSlots> CSeaBase::g_sea;
// Runs parallel to g_sea: a slot's name must be set and cleared together with its sea, because
// SeaIndex finds seas by this array.
CString CSeaBase::g_seaName[CSeaBase::kSlots];
std::unique_ptr<CResourceSea> CSeaBase::g_baseSea;
CString CSeaBase::g_baseSeaName;
CString CSeaBase::g_defaultPath;
CString CSeaBase::g_defaultLocalsPath;
std::unique_ptr<CResourceSea> CSeaBase::g_localsSea;
CString CSeaBase::g_localsRegistryKey;
CString CSeaBase::g_projectName;
// Switched on by a second, true value of the base entry LocalsFile; without it SynchronizeLocals
// writes nothing unless it is forced.
bool CSeaBase::g_updateLocals = false;
// Levels of 2 and above count as protected. A start sets 2 when its file is read-only.
int CSeaBase::g_writeProtection = 1;
CString CSeaBase::g_applicationRegistryKey = L"Software\\Brenlo\\Sonvara";

namespace {

constexpr unsigned int kSmallSea = 107;
constexpr unsigned int kTinySea = 17;
// A registry text equal to this marker is passed over when the locals are read.
constexpr wchar_t kSeaSkipValue[] = L"$$<<<<<$$";

bool IsSeparator(wchar_t c) { return c == L'\\' || c == L'/'; }

// These two words in place of a file name ask for a sea that lives in memory. The comparison is
// exact, including case.
bool IsNoFile(const CString& file) { return file == L"$Nil" || file == L"$None"; }

// The text up to and including the last separator; empty when there is none.
CString FolderOf(const CString& path) {
    for (int i = path.GetLength() - 1; i >= 0; --i) {
        if (IsSeparator(path[i]))
            return path.Left(i + 1);
    }
    return CString();
}

// The trailing separator lets callers append a file name directly.
CString CurrentDirectory() {
    wchar_t buffer[MAX_PATH + 1] = {};
    GetCurrentDirectoryW(MAX_PATH + 1, buffer);
    return FileIO::withSeparator(CString(buffer));
}

CString AbsoluteAgainst(const CString& file, const CString& folder) {
    CString result(file);
    if (!FileIO::isAbsolutePath(result))
        FileIO::makePathAbsolute(result, folder);
    return result;
}

// The name of the folder that contains `folder`'s last element ("C:\B\Line3\Seas\" gives
// Line3); empty when the walk reaches the start.
CString ParentFolderName(const CString& folder) {
    // The scan starts before the last character, which is taken to be the closing separator. For
    // "C:\B\Line3\Seas\" it stops at the separator after Line3, cut is "C:\B\Line3" and the part
    // after its own folder is Line3. "C:\Seas\" leaves "C:", which has no folder, so the result is
    // empty.
    int pos = folder.GetLength() - 2;
    while (pos >= 0 && !IsSeparator(folder[pos]))
        --pos;
    if (pos < 0)
        return CString();
    const CString cut = folder.Left(pos);
    const CString name = FolderOf(cut);
    return name.IsEmpty() ? CString() : cut.Mid(name.GetLength());
}

// The name of `folder`'s last element ("C:\B\Line3\" gives Line3).
CString LastFolderName(const CString& folder) {
    CString cut(folder);
    // Works with and without a closing separator. For "C:\" the cut text is "C:", which has no
    // parent, and the result is empty.
    if (!cut.IsEmpty() && IsSeparator(cut[cut.GetLength() - 1]))
        cut.Truncate(cut.GetLength() - 1);
    const CString parent = FolderOf(cut);
    return parent.IsEmpty() ? CString() : cut.Mid(parent.GetLength());
}

bool MakeWritable(const CString& file) {
    const DWORD attributes = GetFileAttributesW(file);
    // A file that does not exist counts as writable, so a copy to a new place can go ahead. False
    // is returned just when the read-only attribute could not be cleared.
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_READONLY) == 0)
        return true;
    return SetFileAttributesW(file, attributes & ~FILE_ATTRIBUTE_READONLY) != FALSE;
}

void TouchFile(const CString& file) {
    // A failure to set the time is dropped; callers do not depend on it.
    std::error_code ignored;
    std::filesystem::last_write_time(platform::NativePath(file), std::filesystem::file_time_type::clock::now(),
                                     ignored);
}

// A null sea, a missing entry and an index past the last value all give an empty text, so callers
// test for empty and cannot tell these cases from an entry that is stored empty.
CString EntryValue(const CResourceSea* sea, const wchar_t* name, unsigned int index = 0) {
    CResourceEntry* entry = sea != nullptr ? sea->FindEntry(name) : nullptr;
    return entry != nullptr && index < entry->NValues() ? entry->GetString(index) : CString();
}

}  // namespace

// ---- Steps ----

bool CSeaBase::ReadName(CResourceSea* source, const wchar_t* name, CString& file) {
    // The result tells whether the source names the file itself. Init relies on this to insist on
    // files that were named, while a default such as "Preference.sea" may be missing.
    file = EntryValue(source, CString(name) + L"File");
    if (!file.IsEmpty())
        return true;
    file = CString(name) + L".sea";
    return false;
}

// Tries the sea's own Path entry, then the fallback key if there is one, then the default folder.
// True is returned for the own entry alone. The folder ends with a separator, so callers can join
// it to a file name by simple addition.
bool CSeaBase::ReadPath(CResourceSea* source, const wchar_t* name, const wchar_t* fallbackKey, CString& folder) {
    folder = EntryValue(source, CString(name) + L"Path");
    bool found = !folder.IsEmpty();
    if (!found) {
        if (fallbackKey != nullptr)
            folder = EntryValue(source, fallbackKey);
        if (folder.IsEmpty())
            folder = g_defaultPath;
    }
    folder = FileIO::withSeparator(folder);
    return found;
}

// Takes ownership of the sea; one that was in the slot before is destroyed, so pointers to it
// become invalid.
void CSeaBase::PutSea(int slot, std::unique_ptr<CResourceSea> sea, const wchar_t* name) {
    sea->SetSeaName(name);
    g_sea[slot] = std::move(sea);
    g_seaName[slot] = name;
}

// Opens the sea whose file and folder the source sea names. With one of the no-file words it is
// created in memory. On failure the slot is left empty and without a name, so no older sea remains
// there.
bool CSeaBase::CreateSea(CResourceSea* source, const wchar_t* name, int slot) {
    CString file;
    CString folder;
    ReadName(source, name, file);
    ReadPath(source, name, nullptr, folder);
    auto sea = std::make_unique<CResourceSea>(CResourceSea::kDefaultHashSize);
    if (IsNoFile(file)) {
        sea->Create();
    } else {
        const CString full = FileIO::isAbsolutePath(file) ? file : folder + file;
        // The name is set before the file is opened; PutSea sets it once more for the path without
        // a file.
        sea->SetSeaName(name);
        if (!sea->Create(full)) {
            g_sea[slot].reset();
            g_seaName[slot].Empty();
            return false;
        }
    }
    PutSea(slot, std::move(sea), name);
    return true;
}

int CSeaBase::GetNextFreeIndex() {
    // The search ends before kNoSea, so that slot is never offered as free; getting kNoSea back
    // means the table is full.
    for (int slot = 0; slot < kNoSea; ++slot) {
        if (g_sea[slot] == nullptr)
            return slot;
    }
    return kNoSea;
}

// Creates the locals sea on first use, so the result is valid even when no start has read any
// locals.
CResourceSea* CSeaBase::LocalsSea() {
    CreateLocalsSea();
    return g_localsSea.get();
}

void CSeaBase::CreateLocalsSea() {
    if (g_localsSea != nullptr)
        return;
    g_localsSea = std::make_unique<CResourceSea>(kSmallSea);
    g_localsSea->Create();
    g_localsSea->SetSeaName(L"Locals");
}

CString CSeaBase::LocalsSectionKey() { return g_applicationRegistryKey + L"\\" + g_localsRegistryKey; }

// Collects the user's overrides and merges them into the application sea. Both the base and the
// application sea must exist by now. The registry is read first, then the file named by
// LocalsFile, and the merge comes last so that it carries both sources.
void CSeaBase::InsertLocals() {
    CResourceSea* locals = LocalsSea();
    // A key that is already set wins over the one in the base sea.
    if (g_localsRegistryKey.IsEmpty())
        g_localsRegistryKey = EntryValue(g_baseSea.get(), L"LocalsRegKey");
    ReadLocalsFromRegistry();

    const CString localsFile = EntryValue(g_baseSea.get(), L"LocalsFile");
    if (!localsFile.IsEmpty()) {
        const CString file = AbsoluteAgainst(localsFile, g_defaultPath);
        // If the registry gave nothing, the file simply becomes the base of the locals sea;
        // otherwise it is merged into what is already there.
        if (locals->IsEmpty())
            locals->ChangeFileBase(file, true);
        else
            locals->MergeFile(file, true);
        g_defaultLocalsPath = FileIO::withSeparator(FileIO::getFilePath(file));
        // The entry is known to exist, since its first value was just found not to be empty.
        CResourceEntry* entry = g_baseSea->FindEntry(L"LocalsFile");
        g_updateLocals = entry->NValues() > 1 && entry->GetBool(1);
    }
    ApplicationSea()->MergeContent(locals);
}

void CSeaBase::ReadLocalsFromRegistry() {
    if (g_localsRegistryKey.IsEmpty())
        return;
    HKEY key = nullptr;
    // A key that cannot be opened, such as one never written, means there are no overrides and is
    // not reported.
    if (RegOpenKeyW(HKEY_CURRENT_USER, LocalsSectionKey(), &key) != ERROR_SUCCESS)
        return;
    DWORD values = 0;
    DWORD longestName = 0;
    DWORD longestData = 0;
    // If this query fails, the counts stay 0 and the loop below does not run.
    RegQueryInfoKeyW(key, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &values, &longestName, &longestData,
                     nullptr, nullptr);
    std::vector<wchar_t> name(longestName + 2);
    // The spare elements leave room for a terminator, which registry data may lack. With 10 bytes
    // as the longest value there are 7 elements and 12 bytes are offered to the call, so chars is
    // at most 6 and data[6] still lies inside the buffer.
    std::vector<wchar_t> data(longestData / sizeof(wchar_t) + 2);
    CResourceSea* locals = LocalsSea();

    for (DWORD index = 0; index < values; ++index) {
        // Both lengths are input and output of RegEnumValueW, so they must be set to the full
        // buffer sizes again for each value.
        DWORD nameLength = static_cast<DWORD>(name.size());
        DWORD dataBytes = static_cast<DWORD>((data.size() - 1) * sizeof(wchar_t));
        DWORD type = 0;
        const LSTATUS status = RegEnumValueW(key, index, name.data(), &nameLength, nullptr, &type,
                                             reinterpret_cast<BYTE*>(data.data()), &dataBytes);
        if (status != ERROR_SUCCESS) {
            CString text;
            text.Format(L"Reading 'locals': error in RegEnumValue() of registry key\n%s\n%s", name.data(),
                        FileIO::GetLastErrorMessage(static_cast<unsigned long>(status)));
            AfxMessageBox(text, MB_ICONERROR);
            break;
        }
        const size_t chars = dataBytes / sizeof(wchar_t);
        data[chars] = L'\0';
        if (type == REG_SZ) {
            const CString text(data.data());
            if (text == kSeaSkipValue)
                continue;
            // A text that does not begin with a brace is a plain value and is set as one line.
            if (text.IsEmpty() || text[0] != L'{') {
                locals->SetLine(name.data(), text);
                continue;
            }
            // After the opening line, one list line per line up to the closing one.
            for (int pos = text.Find(L'\n'); pos >= 0;) {
                // For the lines "{", "a", "b", "}" the breaks are at 1, 3 and 5: the text between
                // them gives "a" and "b", and the rest after 5 is the brace that ends the list. An
                // empty line ends it as well. If the closing brace is missing, the last line is
                // still added and next, being negative, ends the loop.
                const int next = text.Find(L'\n', pos + 1);
                const CString line = next < 0 ? text.Mid(pos + 1) : text.Mid(pos + 1, next - pos - 1);
                if (line.IsEmpty() || line[0] == L'}')
                    break;
                locals->AddListLine(name.data(), line);
                pos = next;
            }
        } else if (type == REG_MULTI_SZ) {
            // The strings of this type replace the entry's former list, so it is deleted before
            // the first one is added.
            locals->Delete(name.data());
            // The data is a row of zero-terminated strings. The scan stops at an empty one or at
            // the end of the data, and the terminator set above keeps wcslen inside the buffer.
            // Strings that start with a brace are just the list's frame.
            for (const wchar_t* s = data.data(); s < data.data() + chars && *s != L'\0'; s += std::wcslen(s) + 1) {
                if (*s != L'{' && *s != L'}')
                    locals->AddListLine(name.data(), s);
            }
        }
    }
    RegCloseKey(key);
}

void CSeaBase::WriteLocalsToRegistry() {
    if (g_localsRegistryKey.IsEmpty() || g_localsSea == nullptr)
        return;
    HKEY key = nullptr;
    if (RegCreateKeyW(HKEY_CURRENT_USER, LocalsSectionKey(), &key) != ERROR_SUCCESS)
        return;
    CString name;
    for (POSITION pos = g_localsSea->GetEntriesStartPosition(); pos != nullptr;) {
        CResourceEntry* entry = g_localsSea->GetNextEntry(name, pos);
        CString value;
        entry->GetLineValuePart(value);
        // The size is in bytes and includes the terminator: "ab" is written with (2 + 1) * 2 = 6
        // bytes.
        RegSetValueExW(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.GetString()),
                       static_cast<DWORD>((value.GetLength() + 1) * sizeof(wchar_t)));
    }
    RegCloseKey(key);
}

// ---- Initialisation ----

bool CSeaBase::Init(const wchar_t* baseFile) {
    // A second start over a living table would lose its seas, so it is refused and changes
    // nothing. The later failures call Cleanup, which leaves no half-filled table and allows
    // another try.
    if (g_baseSea != nullptr)
        return false;
    const CString base(baseFile != nullptr ? baseFile : L"");
    g_baseSea = std::make_unique<CResourceSea>(kSmallSea);
    // A missing base file is created empty (by the sea); one that cannot be read fails.
    if (base.IsEmpty() || !g_baseSea->Create(base)) {
        Cleanup();
        return false;
    }
    // A program that ends during its start stops reading: nothing is opened or created then.
    if (sea_reading::Abandoned()) {
        Cleanup();
        return false;
    }
    g_baseSeaName = base;
    g_baseSea->SetSeaName(L"Base");
    if (FileIO::GetFileReadOnly(base))
        g_writeProtection = 2;

    // The folder for the other seas comes from the base sea if it names one, else from the base
    // file's own path, else from the current directory.
    CString folder = EntryValue(g_baseSea.get(), L"DefaultSeaPath");
    if (folder.IsEmpty()) {
        if (FileIO::isAbsolutePath(base)) {
            folder = FolderOf(base);
            if (folder.IsEmpty()) {
                Cleanup();
                return false;
            }
        } else {
            folder = CurrentDirectory();
        }
    }
    g_defaultPath = FileIO::withSeparator(folder);
    g_defaultLocalsPath = g_defaultPath;

    // The application and configuration seas the base file names must exist: a missing one is
    // never replaced by an empty sea, which would run the project without its settings.
    for (const wchar_t* name : {L"Application", L"Configuration"}) {
        CString file;
        CString folder;
        // Files that the base does not name, and seas meant for memory, are exempt from the check.
        if (!ReadName(g_baseSea.get(), name, file) || IsNoFile(file))
            continue;
        ReadPath(g_baseSea.get(), name, nullptr, folder);
        const CString full = FileIO::isAbsolutePath(file) ? file : folder + file;
        // This has to be tested before CreateSea, because creating a sea on a missing file would
        // make the file.
        if (FileIO::FileExists(full))
            continue;
        CString text;
        text.Format(L"%s, line %d: %sFile \"%s\": the file %s does not exist.\nThe project does not start.",
                    base.GetString(), LineOfEntryInFile(base, CString(name) + L"File"), name, file.GetString(),
                    full.GetString());
        PrWin::Output(PrWin::CatInternal, PrWin::StyleAlarm, L"%s\n", text.GetString());
        AfxMessageBox(text, MB_ICONSTOP);
        Cleanup();
        return false;
    }
    if (!CreateSea(g_baseSea.get(), L"Application", SlotApplication)) {
        Cleanup();
        PrWin::Output(PrWin::CatDebugging, PrWin::StyleFatal, L"Fatal Error:\nCould not create Application sea");
        return false;
    }
    if (ApplicationSea()->IsEmpty() && ApplicationSea()->IsFilebased())
        PrWin::Output(PrWin::CatInternal, PrWin::StyleWarning,
                      L"%s: the application file holds no settings; every setting takes its default.\n",
                      ApplicationSea()->Filename());
    // Must follow the application sea, into which the locals are merged, and precede the
    // preference sea, whose file and folder are read from the application sea and can so be
    // overridden locally.
    InsertLocals();

    // Without ConfigurationFile the sea starts in memory, and ConfigFile may still give it a file,
    // resolved against the default folder.
    if (EntryValue(g_baseSea.get(), L"ConfigurationFile").IsEmpty()) {
        auto configuration = std::make_unique<CResourceSea>(CResourceSea::kDefaultHashSize);
        configuration->Create();
        const CString configFile = EntryValue(g_baseSea.get(), L"ConfigFile");
        if (!configFile.IsEmpty())
            configuration->ChangeFileBase(AbsoluteAgainst(configFile, g_defaultPath), true);
        PutSea(SlotConfiguration, std::move(configuration), L"Configuration");
    } else if (!CreateSea(g_baseSea.get(), L"Configuration", SlotConfiguration)) {
        Cleanup();
        PrWin::Output(PrWin::CatDebugging, PrWin::StyleAlarm, L"Fatal Error:\nCould not create Configuration sea!");
        return false;
    }
    if (!CreateSea(ApplicationSea(), L"Preference", SlotPreference)) {
        Cleanup();
        PrWin::Output(PrWin::CatDebugging, PrWin::StyleAlarm, L"Fatal Error:\nCould not create Preference sea!");
        return false;
    }
    // Both start in memory; InitStatusSea can give the status sea a file later.
    for (auto [slot, name] : {std::pair{SlotMessages, L"Messages"}, std::pair{SlotStatus, L"Status"}}) {
        auto sea = std::make_unique<CResourceSea>(CResourceSea::kDefaultHashSize);
        sea->Create();
        PutSea(slot, std::move(sea), name);
    }

    g_projectName = EntryValue(g_baseSea.get(), L"ProjectName");
    if (g_projectName.IsEmpty())
        g_projectName = EntryValue(g_localsSea.get(), L"ProjectName");
    // The last resort is the folder above the sea folder: a default path of "C:\B\Line3\Seas\"
    // names the project Line3.
    if (g_projectName.IsEmpty())
        g_projectName = ParentFolderName(g_defaultPath);
    return true;
}

// Starts from an application file alone. The base sea is an empty one in memory, so it contributes
// neither a locals file nor a registry key; locals come from the registry if a key was set
// beforehand.
bool CSeaBase::InitAppDirect(const wchar_t* applicationFile) {
    if (g_baseSea != nullptr)
        return false;
    const CString file(applicationFile != nullptr ? applicationFile : L"");
    g_baseSea = std::make_unique<CResourceSea>(kTinySea);
    g_baseSea->Create();
    g_baseSea->SetSeaName(L"Base");
    g_baseSea->PurgeDataBase();

    auto application = std::make_unique<CResourceSea>(CResourceSea::kDefaultHashSize);
    application->Create(file);
    PutSea(SlotApplication, std::move(application), L"Application");
    if (FileIO::GetFileReadOnly(file))
        g_writeProtection = 2;
    // The application file stands in for the base file, so the write protection functions and
    // Backup act on it.
    g_baseSeaName = file;

    const CString folder = FileIO::isAbsolutePath(file) ? FolderOf(file) : CurrentDirectory();
    g_defaultPath = FileIO::withSeparator(folder);
    g_defaultLocalsPath = g_defaultPath;
    InsertLocals();

    for (auto [slot, name] : {std::pair{SlotConfiguration, L"Configuration"}, std::pair{SlotMessages, L"Messages"},
                              std::pair{SlotStatus, L"Status"}}) {
        auto sea = std::make_unique<CResourceSea>(CResourceSea::kDefaultHashSize);
        sea->Create();
        PutSea(slot, std::move(sea), name);
    }
    auto preference = std::make_unique<CResourceSea>(CResourceSea::kDefaultHashSize);
    preference->SetSeaName(L"Preference");
    // The preferences share the application's file as a section, and this must be set before
    // Create reads that file.
    preference->SetFileSection(true);
    preference->Create(file);
    PutSea(SlotPreference, std::move(preference), L"Preference");

    g_projectName = EntryValue(ApplicationSea(), L"ProjectName");
    // Here the file lies directly in the project folder, so the folder's own name is taken and not
    // the one above it: "C:\B\Line3\" gives Line3.
    if (g_projectName.IsEmpty())
        g_projectName = LastFolderName(g_defaultPath);
    return true;
}

bool CSeaBase::InitMemoryOnly() {
    if (g_baseSea != nullptr)
        return false;
    g_baseSea = std::make_unique<CResourceSea>(kSmallSea);
    g_baseSea->Create();
    g_baseSeaName = L"InMemory";
    g_baseSea->SetSeaName(L"Base");
    g_projectName = L"Default";
    g_defaultPath = CurrentDirectory();
    g_defaultLocalsPath = g_defaultPath;

    const auto make = [](int slot, const wchar_t* name) {
        auto sea = std::make_unique<CResourceSea>(CResourceSea::kDefaultHashSize);
        sea->Create();
        PutSea(slot, std::move(sea), name);
    };
    // The application sea has to be there before InsertLocals, which merges into it. A registry
    // key that is already set brings in its values even in this mode.
    make(SlotApplication, L"Application");
    InsertLocals();
    make(SlotConfiguration, L"Configuration");
    make(SlotPreference, L"Preference");
    make(SlotMessages, L"Messages");
    make(SlotStatus, L"Status");
    return true;
}

bool CSeaBase::InitStatusSea(const wchar_t* file) {
    // A program that runs in memory gets no status file. Without a given name the file is
    // Status.sea in the locals folder, which is the default folder unless a locals file moved it.
    if (ApplicationSea() == nullptr || !ApplicationSea()->IsFilebased() || StatusSea() == nullptr)
        return false;
    const CString statusFile =
        file != nullptr ? AbsoluteAgainst(file, g_defaultPath) : g_defaultLocalsPath + L"Status" + L".sea";
    StatusSea()->ChangeFileBase(statusFile, true);
    return true;
}

// ---- Access ----

int CSeaBase::SeaIndex(const wchar_t* name) {
    if (name == nullptr)
        return kNoSea;
    for (int slot = 0; slot < kNoSea; ++slot) {
        // Names are compared exactly. The base and locals seas have no slot and are not found
        // here.
        if (g_sea[slot] != nullptr && g_seaName[slot] == name)
            return slot;
    }
    return kNoSea;
}

bool CSeaBase::SeaExists(int slot) { return slot >= 0 && slot < kSlots && g_sea[slot] != nullptr; }

const CString& CSeaBase::SeaName(int slot) {
    // The function returns a reference, so an invalid slot needs an empty text that outlives the
    // call.
    static const CString none;
    return slot >= 0 && slot < kSlots ? g_seaName[slot] : none;
}

CResourceSea* CSeaBase::operator[](int slot) const { return slot >= 0 && slot < kSlots ? g_sea[slot].get() : nullptr; }

// An unknown or null name leads to the slot kNoSea, which is kept empty, so the result is null
// without a separate test.
CResourceSea* CSeaBase::operator[](const wchar_t* name) const { return g_sea[SeaIndex(name)].get(); }

bool CSeaBase::InMemoryOnly() { return ApplicationSea() == nullptr || !ApplicationSea()->IsFilebased(); }

bool CSeaBase::CheckBaseSea(const CString& file) {
    // Existence is tested first because creating the probe on a missing file would make that file.
    // The probe is a local sea and leaves the table alone.
    if (!FileIO::FileExists(file))
        return false;
    CResourceSea probe(kSmallSea);
    if (!probe.Create(file))
        return false;
    return !EntryValue(&probe, L"ApplicationFile").IsEmpty();
}

bool CSeaBase::CheckBaseSeaWriteProtection() {
    if (InMemoryOnly())
        return false;
    // The level can rise here but not fall: clearing the file's attribute does not lift a
    // protection that is already recorded.
    if (FileIO::GetFileReadOnly(g_baseSeaName) && g_writeProtection < 2)
        g_writeProtection = 2;
    return g_writeProtection >= 2;
}

bool CSeaBase::SetGlobalWriteProtectionStatus(int level) {
    // The level is stored even when false is returned for a program without files.
    g_writeProtection = level;
    if (InMemoryOnly())
        return false;
    const bool readOnly = FileIO::GetFileReadOnly(g_baseSeaName);
    const DWORD attributes = GetFileAttributesW(g_baseSeaName);
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return true;
    if (level >= 2 && !readOnly) {
        // The time can be set while the file is writable, so it is touched before the attribute is
        // set here and after it is cleared in the other branch.
        TouchFile(g_baseSeaName);
        SetFileAttributesW(g_baseSeaName, attributes | FILE_ATTRIBUTE_READONLY);
    } else if (level < 2 && readOnly) {
        SetFileAttributesW(g_baseSeaName, attributes & ~FILE_ATTRIBUTE_READONLY);
        TouchFile(g_baseSeaName);
    }
    return true;
}

bool CSeaBase::PrWinDump(int slot) {
    if (!SeaExists(slot))
        return false;
    PrWin::Output(PrWin::CatDebugging, PrWin::StyleLine,
                  L"==================== Content of sea `%s': ====================\n", g_seaName[slot]);
    g_sea[slot]->PrintEntries();
    return true;
}

// ---- Named seas and file settings ----

CResourceSea* CSeaBase::CreateNewSea(const wchar_t* name, const wchar_t* file, const wchar_t* folder, bool reload) {
    const int existing = SeaIndex(name);
    // An existing name returns the sea that is there; file and folder are then ignored, and reload
    // decides whether its file is read again.
    if (existing != kNoSea) {
        if (reload)
            g_sea[existing]->ReloadFileBase(false);
        return g_sea[existing].get();
    }
    auto sea = std::make_unique<CResourceSea>(CResourceSea::kDefaultHashSize);
    sea->SetSeaName(name);
    if (file != nullptr && *file != L'\0') {
        const CString absolute = AbsoluteAgainst(file, folder != nullptr ? folder : L"");
        // Failures raise an exception instead of returning null, so callers get a usable pointer
        // or none at all.
        if (!sea->Create(absolute))
            CResourceSeaException::Raise(CResourceSeaException::SelfTest,
                                         L"CSeaBase::CreateNewSea() failed for sea '%s', file %s.", name, absolute);
    } else {
        sea->Create();
    }
    const int slot = GetNextFreeIndex();
    // The last slot answers unknown names and must stay empty.
    if (slot == kNoSea)
        CResourceSeaException::Raise(CResourceSeaException::SelfTest,
                                     L"CSeaBase::CreateNewSea() failed for sea '%s': the sea table is full.", name);
    PutSea(slot, std::move(sea), name);
    return g_sea[slot].get();
}

CString CSeaBase::SeaFileName(int slot) {
    ASSERT(slot >= 0 && slot < kSlots);
    if (g_baseSea == nullptr || slot < 0 || slot >= kSlots)
        return CString();
    const CString name = g_seaName[slot];
    CString file = name + L".sea";
    // Read mode adds the File entry to the base sea when it is missing, with the name plus ".sea"
    // as its value; asking for a file name can therefore change the base sea.
    g_baseSea->LookupString(lookup::read, name + L"File", file);
    CString folder;
    ReadPath(g_baseSea.get(), name, nullptr, folder);
    return folder + file;
}

bool CSeaBase::ReadFilename(const wchar_t* name, const wchar_t* fallbackKey, wchar_t* file) {
    const CString stored = EntryValue(ApplicationSea(), CString(name) + L"File");
    // The caller's buffer is left untouched here. LookupFilename depends on that, as it then
    // stores the buffer's content as the default.
    if (stored.IsEmpty())
        return false;
    CString result = stored;
    if (!FileIO::isAbsolutePath(stored)) {
        CString folder;
        ReadPath(ApplicationSea(), name, fallbackKey, folder);
        result = folder + stored;
    }
    // The buffer must hold MAX_PATH characters. wcsncpy sets no terminator when it cuts a long
    // path, so the last place is filled by hand.
    std::wcsncpy(file, result, MAX_PATH - 1);
    file[MAX_PATH - 1] = L'\0';
    return true;
}

bool CSeaBase::WriteFilename(const wchar_t* name, const wchar_t* fallbackKey, const wchar_t* file) {
    const FileIO::CFileNames parts(file);
    const CString nameAndExtension = FileIO::stripFileName(parts, FileIO::PartBase | FileIO::PartExtension);
    const CString driveAndFolder = FileIO::stripFileName(parts, FileIO::PartDrive | FileIO::PartDirectory);
    ApplicationSea()->LookupSetString(CString(name) + L"File", nameAndExtension);
    CString folder;
    ReadPath(ApplicationSea(), name, fallbackKey, folder);
    // The folder is stored just when it differs from the one a later read would find anyway, so a
    // file in the default folder does not pin the project to that place.
    if (!driveAndFolder.IsEmpty() && driveAndFolder != folder)
        ApplicationSea()->LookupSetString(CString(name) + L"Path", driveAndFolder);
    return true;
}

bool CSeaBase::LookupFilename(int mode, const wchar_t* name, const wchar_t* fallbackKey, wchar_t* file) {
    if (mode == lookup::write)
        return WriteFilename(name, fallbackKey, file);
    if (mode == lookup::readonly)
        return ReadFilename(name, fallbackKey, file);
    // In read mode a missing setting takes the caller's file as its default and is written;
    // readonly above reports false instead.
    if (ReadFilename(name, fallbackKey, file))
        return true;
    return WriteFilename(name, fallbackKey, file);
}

// ---- Saving and synchronising ----

bool CSeaBase::LoadApplicationAs(const wchar_t* applicationFile, const wchar_t* preferenceFile) {
    const CString file(applicationFile);
    const bool loaded =
        FileIO::FileExists(file) ? ApplicationSea()->MergeFile(file, true) : ApplicationSea()->OpenFileBase(file);
    if (!loaded)
        return false;
    if (FileIO::isAbsolutePath(file)) {
        // The folder moves before the preference file is resolved, so a relative preference name
        // refers to the new application's folder.
        g_defaultPath = FileIO::withSeparator(FolderOf(file));
        g_defaultLocalsPath = g_defaultPath;
    }
    if (preferenceFile != nullptr && *preferenceFile != L'\0') {
        const CString preference = AbsoluteAgainst(preferenceFile, g_defaultPath);
        if (!FileIO::FileExists(preference)) {
            PreferenceSea()->OpenFileBase(preference);
            return true;
        }
        PreferenceSea()->MergeFile(preference, true);
    } else {
        // Without a preference file of its own, the preferences are read from a section of the
        // application file.
        PreferenceSea()->SetFileSection(true);
        PreferenceSea()->MergeFile(file, true);
    }
    return true;
}

bool CSeaBase::SaveApplicationAs(const wchar_t* applicationFile, const wchar_t* preferenceFile, bool adoptFolder) {
    const CString file(applicationFile);
    // A read-only target is refused before anything is saved or any folder is changed.
    if (FileIO::FileExists(file) && FileIO::GetFileReadOnly(file))
        return false;
    const bool application = ApplicationSea()->SaveAs(file);
    if (adoptFolder && FileIO::isAbsolutePath(file)) {
        g_defaultPath = FileIO::withSeparator(FolderOf(file));
        g_defaultLocalsPath = g_defaultPath;
    }
    if (preferenceFile != nullptr && *preferenceFile != L'\0') {
        PreferenceSea()->SetFileSection(false);
        // SaveAs stands before the test of application, so the preferences are saved even if the
        // application was not; the result is true when both succeeded.
        return PreferenceSea()->SaveAs(AbsoluteAgainst(preferenceFile, g_defaultPath)) && application;
    }
    PreferenceSea()->SetFileSection(true);
    return PreferenceSea()->SaveAs(file) && application;
}

bool CSeaBase::SynchronizeLocals(bool force) {
    // Having nothing to do counts as success, so Cleanup can call this with no locals sea or with
    // updating switched off.
    if (g_localsSea == nullptr || (!force && !g_updateLocals))
        return true;
    if (ApplicationSea() != nullptr)
        g_localsSea->SynchContent(ApplicationSea());
    // The result speaks for the file alone; a failed write to the registry is not reported.
    const bool saved = g_localsSea->UpdateFile();
    WriteLocalsToRegistry();
    return saved;
}

bool CSeaBase::UpdateStatusSea(int mode) {
    CResourceSea* status = StatusSea();
    if (status == nullptr || !status->IsFilebased())
        return true;
    if (mode == lookup::read || mode == lookup::readonly)
        return status->ReloadFileBase(false);
    // Modes other than reading and writing do nothing and succeed.
    return mode != lookup::write || status->UpdateFile();
}

void CSeaBase::Cleanup() {
    // Has to come first, since it needs both the locals and the application sea. The registry
    // keys, the update flag, the protection level and the locals folder are not reset by this
    // function.
    SynchronizeLocals(false);
    for (int slot = 0; slot < kSlots; ++slot) {
        g_sea[slot].reset();
        g_seaName[slot].Empty();
    }
    g_localsSea.reset();
    g_baseSea.reset();
    g_baseSeaName.Empty();
    g_defaultPath.Empty();
    g_projectName.Empty();
}

// ---- The whole table, set aside ----

CSeaBase::Table CSeaBase::TakeTable() {
    Table taken;
    // A newly made Table supplies the starting values, so the defaults need not be repeated here.
    // The moved pointers are null afterwards, which lets a new start run while the old table is
    // held by the caller. Unlike Cleanup, this saves nothing.
    Table fresh;
    for (int slot = 0; slot < kSlots; ++slot) {
        taken.seas[slot] = std::move(g_sea[slot]);
        taken.names[slot] = g_seaName[slot];
        g_seaName[slot].Empty();
    }
    taken.base = std::move(g_baseSea);
    taken.baseName = std::exchange(g_baseSeaName, fresh.baseName);
    taken.defaultPath = std::exchange(g_defaultPath, fresh.defaultPath);
    taken.defaultLocalsPath = std::exchange(g_defaultLocalsPath, fresh.defaultLocalsPath);
    taken.locals = std::move(g_localsSea);
    taken.localsRegistryKey = std::exchange(g_localsRegistryKey, fresh.localsRegistryKey);
    taken.projectName = std::exchange(g_projectName, fresh.projectName);
    taken.updateLocals = std::exchange(g_updateLocals, fresh.updateLocals);
    taken.writeProtection = std::exchange(g_writeProtection, fresh.writeProtection);
    taken.applicationRegistryKey = std::exchange(g_applicationRegistryKey, fresh.applicationRegistryKey);
    return taken;
}

// Takes over the seas of a table from TakeTable. Seas that are in place now are destroyed without
// their locals being synchronised, so call Cleanup first if they matter.
void CSeaBase::PutTable(Table table) {
    for (int slot = 0; slot < kSlots; ++slot) {
        g_sea[slot] = std::move(table.seas[slot]);
        g_seaName[slot] = table.names[slot];
    }
    g_baseSea = std::move(table.base);
    g_baseSeaName = table.baseName;
    g_defaultPath = table.defaultPath;
    g_defaultLocalsPath = table.defaultLocalsPath;
    g_localsSea = std::move(table.locals);
    g_localsRegistryKey = table.localsRegistryKey;
    g_projectName = table.projectName;
    g_updateLocals = table.updateLocals;
    g_writeProtection = table.writeProtection;
    g_applicationRegistryKey = table.applicationRegistryKey;
}

// ---- Backup and restore ----

bool CSeaBase::CopyToTarget(const CString& file, const CString& targetFolder, bool replaceReadOnly) {
    // The folder structure below the default folder is kept: with "C:\B\" as default and "D:\K" as
    // target, "C:\B\Seas\x.sea" goes to "D:\K\Seas\x.sea", while "E:\y.sea" goes to "D:\K\y.sea".
    CString relative(file);
    // A file outside the default folder keeps only its name below the target.
    if (!FileIO::makePathRelative(relative, g_defaultPath) && FileIO::isAbsolutePath(relative))
        relative = FileIO::getFileName(file);
    CString target = relative;
    FileIO::makePathAbsolute(target, FileIO::withSeparator(targetFolder));
    if (!FileIO::CreateFolder(FileIO::getFilePath(target)))
        return false;
    // CopyFileW also copies attributes, so the copy of a read-only file is read-only and would
    // block the next copy over it.
    if (replaceReadOnly && !MakeWritable(target))
        return false;
    return CopyFileW(file, target, FALSE) != FALSE;
}

bool CSeaBase::Backup(const wchar_t* targetFolder) {
    const CString target(targetFolder);
    // Copies the files as they are on disk; values changed in memory and not yet saved are not
    // part of the backup. It stops at the first failure, and copies already made stay.
    if (!CopyToTarget(g_baseSeaName, target, true))
        return false;
    if (g_localsSea != nullptr && g_localsSea->IsFilebased() && !CopyToTarget(g_localsSea->Filename(), target))
        return false;
    for (int slot = 0; slot <= SlotStatus; ++slot) {
        if (g_sea[slot] != nullptr && !g_sea[slot]->Filename().IsEmpty() && g_sea[slot]->IsFilebased() &&
            !CopyToTarget(g_sea[slot]->Filename(), target))
            return false;
    }
    return true;
}

bool CSeaBase::Restore(const wchar_t* backupBaseFile, const wchar_t* targetFolder) {
    // Must be worked out before Cleanup, which empties the default path used when no target is
    // given.
    const CString target = FileIO::withSeparator(targetFolder != nullptr ? CString(targetFolder) : g_defaultPath);
    if (!FileIO::CreateFolder(target))
        return false;
    const CString backupBase(backupBaseFile);
    const CString restoredBase = target + FileIO::getFileName(backupBase);
    if (!MakeWritable(restoredBase) || !CopyFileW(backupBase, restoredBase, FALSE))
        return false;

    Cleanup();
    // Starts from the backup for a moment, to learn from its seas which files belong to it and to
    // get the default folder that CopyToTarget measures from.
    if (!Init(backupBase))
        return false;
    // The names are gathered before the first copy, so the loop does not depend on the seas while
    // it runs.
    std::vector<CString> files;
    if (g_localsSea != nullptr && g_localsSea->IsFilebased())
        files.push_back(g_localsSea->Filename());
    for (int slot = 0; slot <= SlotStatus; ++slot) {
        if (g_sea[slot] != nullptr && g_sea[slot]->IsFilebased() && !g_sea[slot]->Filename().IsEmpty())
            files.push_back(g_sea[slot]->Filename());
    }
    for (const CString& file : files) {
        if (!CopyToTarget(file, target)) {
            Cleanup();
            return false;
        }
    }
    Cleanup();
    // The final start reads the restored files, so the running table no longer refers to the
    // backup's base file.
    return Init(restoredBase);
}
