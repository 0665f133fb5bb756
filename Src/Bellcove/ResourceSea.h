#pragma once
// A sea: one configuration store, a named collection of entries kept in file order and found
// by name, read from and written back to a sea file (UTF-8 with byte-order mark, lines ended by
// CR LF; one file may hold several seas, each after a line "::::: " and its name). Lines read
// and never changed are written back exactly as read. Beside it: the moded lookups through
// which every module reads, writes and deletes its settings. The table interface for transfer
// to a database and CResourceList, the cursor through a list entry, have headers of their own.

#include "Bellcove/ResSeaTableInterface.h"
#include "Bellcove/ResValueReservoir.h"
#include "Bellcove/ResourceEntry.h"
#include "Bellcove/ResourceList.h"

#include "Fundrel/FastVectors.h"
#include "platform/core/CString.h"
#include "platform/core/Collections.h"

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <type_traits>
#include <vector>
#include "Bellcove/BellcoveExport.h"

class CUnicodeFile;

namespace lookup {

enum mode : int {
    read = 1,      // read with default: the entry is created when missing
    write = 2,     // the variable's value is stored
    readonly = 3,  // nothing is created; a missing entry leaves the variable
    remove = 7     // the whole entry is removed
};

enum result : int {
    none = 0,     // no entry (modes 3 and 7)
    existed = 1,  // the entry existed (mode 7: was deleted)
    created = 2   // the entry was created by this call
};

}  // namespace lookup

class BELLCOVE_EXPORT CResourceSea {
public:
    static constexpr unsigned int kDefaultHashSize = 4001;

    // The sea's file as last read or written; another stamp means another process saved it.
    struct FileStamp {
        uint64_t device = 0;
        uint64_t inode = 0;
        uint64_t size = 0;
        int64_t seconds = 0;
        int64_t nanoseconds = 0;
        bool operator==(const FileStamp&) const = default;
    };

    explicit CResourceSea(unsigned int hashSize = kDefaultHashSize);
    ~CResourceSea();
    CResourceSea(const CResourceSea&) = delete;
    CResourceSea& operator=(const CResourceSea&) = delete;

    // ---- Name and file ----
    const CString& SeaName() const { return m_seaName; }
    void SetSeaName(const CString& name) { m_seaName = name; }
    bool IsFilebased() const { return m_fileBased; }
    const CString& Filename() const { return m_fileName; }
    void MitSedimentfilter(bool on) { m_sediment = on; }
    bool IsFileSection() const { return m_fileSection; }
    void SetFileSection(bool section) { m_fileSection = section; }
    bool IsUnicodeFile() const { return m_unicode; }
    void SaveAsUnicode(bool unicode) { m_unicode = unicode; }
    // Set when the last read stopped before the end of the file or cut a line: such a sea is
    // not written back, so that the lines it could not read stay in the file.
    bool IsIncomplete() const { return m_incomplete; }

    // ---- Life and files ----
    void PurgeDataBase();
    bool Create();
    bool Create(const wchar_t* path);
    bool Create(CUnicodeFile* file);
    bool OpenFileBase(const wchar_t* path);
    bool ReloadFileBase(bool full);
    bool ChangeFileBase(const wchar_t* path, bool saveFirst);
    bool MergeFile(const wchar_t* path, bool overwrite);
    // Writes the sea to its file: a new file is written beside the old one and then put in its
    // place, so an interrupted save leaves the old file or the new one. The file's lock is held
    // from reloading what other processes saved meanwhile to the end of the write; the file's
    // other sections are kept. False when nothing was written (UpdateFile also reports it).
    bool UpdateIfPossible();
    bool UpdateFile();
    void UpdateFile(CUnicodeFile& file);
    bool SaveAs(const wchar_t* path);
    void MergeContent(const CResourceSea* other);
    CResourceSea& operator+=(const CResourceSea& other);
    void SynchContent(const CResourceSea* other);

    // ---- Entries ----
    CResourceEntry* FindEntry(const wchar_t* name);
    CResourceEntry* FindEntry(const wchar_t* name) const;
    CResourceEntry* GetEntry(const wchar_t* name) const { return FindEntry(name); }
    CResourceEntry* CreateEntry(const wchar_t* name, int flags);
    int Delete(const wchar_t* name);
    bool HasEntry(const wchar_t* name) const;
    bool IsListEntry(const wchar_t* name) const;
    // Before a list is written back: an entry of its name that is not a list (a damaged file) is
    // deleted, with a warning naming the file and the key. True when one was deleted.
    bool ReplaceNonList(const wchar_t* name);
    bool Touch(const wchar_t* name);
    bool Modified() const;
    void ResetModified();
    bool Orphans() const;
    int GetLine(const wchar_t* name, CString& out);
    CResourceEntry* SetLine(const wchar_t* name, const wchar_t* valuePart);
    bool AddListLine(const wchar_t* name, const wchar_t* text);
    void AppendCommentLine(const wchar_t* text);
    POSITION GetEntriesStartPosition() const { return m_map.GetStartPosition(); }
    CResourceEntry* GetNextEntry(CString& name, POSITION& pos) const;
    bool SelfTest();
    void PrintEntries();
    bool SaveToTable(CResSeaTableInterface* table);
    bool ReadFromTable(CResSeaTableInterface* table, bool combine);

    int NrLines() const { return static_cast<int>(m_lines.size()); }
    CResourceEntry* GetLineAt(int index) const { return m_lines[static_cast<size_t>(index)].get(); }
    int NrEntries() const { return static_cast<int>(m_map.GetCount()); }
    bool IsEmpty() const { return m_map.IsEmpty() != FALSE; }

    // ---- Moded lookups ----
    int LookupEntry(CResourceEntry*& entry, int mode, const wchar_t* name, int flags = 0);
    int LookupInt(int mode, const wchar_t* name, int& value, unsigned int index = 0);
    int LookupInt(int mode, const wchar_t* name, unsigned int& value, unsigned int index = 0);
    int LookupInt(int mode, const wchar_t* name, long& value, unsigned int index = 0);
    int LookupHex(int mode, const wchar_t* name, uint64_t& value, unsigned int index = 0);
    int LookupFloat(int mode, const wchar_t* name, float& value, unsigned int index = 0);
    int LookupDouble(int mode, const wchar_t* name, double& value, unsigned int index = 0);
    int LookupBool(int mode, const wchar_t* name, bool& value, unsigned int index = 0);
    int LookupString(int mode, const wchar_t* name, CString& value, unsigned int index = 0);
    int LookupRgbColor(int mode, const wchar_t* name, unsigned long& value, unsigned int index = 0);
    int LookupIntVector(int mode, const wchar_t* name, int* values, int n);
    int LookupIntSet(int mode, const wchar_t* name, std::set<int>& values);
    // The file holds the path relative to the base folder where possible; the caller always
    // sees it absolute.
    int LookupFilename(int mode, const wchar_t* name, CString& path, const wchar_t* base, unsigned int index = 0);

    // Reads with default; nothing is created (an existing entry may get the default appended).
    int LookupGetInt(const wchar_t* name, unsigned int index, int fallback);
    float LookupGetFloat(const wchar_t* name, unsigned int index, float fallback);
    double LookupGetDouble(const wchar_t* name, unsigned int index, double fallback);
    bool LookupGetBool(const wchar_t* name, unsigned int index, bool fallback);
    uint64_t LookupGetHex(const wchar_t* name, unsigned int index, uint64_t fallback);
    unsigned long LookupGetRgbColor(const wchar_t* name, unsigned int index, unsigned long fallback);
    CString LookupGetString(const wchar_t* name, unsigned int index, const CString& fallback);
    CString LookupGetFilename(const wchar_t* name, const wchar_t* base, unsigned int index, const CString& fallback);

    // Writes; the entry is created when missing.
    int LookupSetInt(const wchar_t* name, int value, unsigned int index = 0);
    int LookupSetFloat(const wchar_t* name, float value, unsigned int index = 0);
    int LookupSetDouble(const wchar_t* name, double value, unsigned int index = 0);
    int LookupSetBool(const wchar_t* name, bool value, unsigned int index = 0);
    int LookupSetHex(const wchar_t* name, uint64_t value, unsigned int index = 0);
    int LookupSetString(const wchar_t* name, const wchar_t* value, unsigned int index = 0);
    int LookupSetRgbColor(const wchar_t* name, unsigned long value, unsigned int index = 0);
    int LookupSetFilename(const wchar_t* name, const wchar_t* path, const wchar_t* base, unsigned int index = 0);

    // Format-string lookups: pointers to the variables follow the format (%s takes a CString*,
    // %c a wchar_t*, %d an int*, %ld a long*, %f a float*, %lf a double*, %x a uint32_t*).
    template <typename... Args>
    int Lookup(int mode, const wchar_t* name, const wchar_t* format, Args*... variables) {
        const ResourceLookupArg args[] = {resource_args::Pointer(variables)..., {-1, nullptr}};
        return LookupP(mode, name, format, args, sizeof...(Args));
    }
    template <typename... Args>
    int Get(const wchar_t* name, const wchar_t* format, Args*... variables) const {
        const ResourceLookupArg args[] = {resource_args::Pointer(variables)..., {-1, nullptr}};
        return GetP(name, format, args, sizeof...(Args));
    }
    // The values themselves follow the format.
    template <typename... Args>
    void Set(const wchar_t* name, const wchar_t* format, const Args&... values) {
        const ResourceSetArg args[] = {resource_args::Value(values)..., {ResourceSetArg::Integer, nullptr, 0, 0.0}};
        SetV(name, format, args, sizeof...(Args));
    }

    int LookupP(int mode, const wchar_t* name, const wchar_t* format, const ResourceLookupArg* args, size_t count);
    int GetP(const wchar_t* name, const wchar_t* format, const ResourceLookupArg* args, size_t count) const;
    void SetV(const wchar_t* name, const wchar_t* format, const ResourceSetArg* args, size_t count);

private:
    enum class ReadMode {
        Normal,  // opening: comments kept, duplicates reported
        Reload,  // entries from the file, except those changed in memory
        Keep,    // only names the sea lacks are added
        Merge    // entries from the file replace existing ones
    };

    bool SeeInhaltEinlesen(CUnicodeFile& file, ReadMode mode);
    bool ReadFile(const wchar_t* path, ReadMode mode, const wchar_t* openFailure, bool becomeFileBased = false);
    // Takes the entry as the last line (and into the map unless a comment); the entry added.
    CResourceEntry* AddLine(std::unique_ptr<CResourceEntry> entry);
    void RemoveLine(CResourceEntry* entry);
    bool WriteWhole();
    bool WriteSection();
    // Takes in what another process saved since this sea last read or wrote its file; false when
    // the file could not be read whole.
    bool ReloadChangedFile();
    void WriteEntries(CUnicodeFile& file);
    void TransferContent(const CResourceSea* other, bool addMissing);
    // The entry a moded lookup reads or writes, found or created as the mode says; null when
    // the call is done already (no entry, or mode 7 deleted it), with `result` set either way.
    CResourceEntry* EntryForLookup(int mode, const wchar_t* name, int& result);
    template <typename T, typename Read, typename Write>
    int LookupValue(int mode, const wchar_t* name, T& value, unsigned int index, Read read, Write write);

    CString m_seaName;
    bool m_fileBased = false;
    CString m_fileName;
    FileStamp m_fileStamp;
    std::set<std::wstring> m_deletedSinceSave;
    bool m_sediment = false;
    bool m_fileSection = false;
    bool m_unicode = true;
    std::vector<std::unique_ptr<CResourceEntry>> m_lines;  // in file order
    CTypedPtrMap<CMapStringToPtr, CString, CResourceEntry*> m_map;
    CResValueReservoir m_reservoir;
    bool m_incomplete = false;
};
