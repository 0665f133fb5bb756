#pragma once
// The registry of the system's seas: builds the standard seas at start-up (from a project base
// file, from one application sea file, or in memory), merges the computer's locals from the
// registry and a locals file into the application sea, hands the seas out by slot or by name,
// mirrors the write-protection level in the base file's read-only attribute, and backs up and
// restores the set of sea files. All state is static: the process has one sea table, used from
// the main thread while no other thread uses the seas.

#include "Bellcove/ResourceSea.h"

#include "platform/core/CString.h"
#include "platform/core/Object.h"

#include <array>
#include <memory>
#include "Bellcove/BellcoveExport.h"

class BELLCOVE_EXPORT CSeaBase : public CObject {
    DECLARE_DYNAMIC(CSeaBase)

public:
    static constexpr int kSlots = 110;
    // The slot that answers names that are not registered; it stays empty.
    static constexpr int kNoSea = 109;
    enum Slot {
        SlotApplication = 0,
        SlotPreference = 1,
        SlotMessages = 2,
        SlotConfiguration = 3,
        SlotStatus = 4
    };

    CSeaBase() = default;
    ~CSeaBase() override = default;

    // ---- Initialisation (false and nothing done when a base sea exists) ----
    bool Init(const wchar_t* baseFile);
    bool InitAppDirect(const wchar_t* applicationFile);
    bool InitMemoryOnly();
    bool InitStatusSea(const wchar_t* file);

    // ---- Access ----
    static CResourceSea* ApplicationSea() { return g_sea[SlotApplication].get(); }
    static CResourceSea* PreferenceSea() { return g_sea[SlotPreference].get(); }
    static CResourceSea* MessagesSea() { return g_sea[SlotMessages].get(); }
    static CResourceSea* ConfigurationSea() { return g_sea[SlotConfiguration].get(); }
    static CResourceSea* StatusSea() { return g_sea[SlotStatus].get(); }
    static CResourceSea* LocalsSea();
    const CResourceSea* BaseSea() const { return g_baseSea.get(); }
    // For the owner of the table, which may change how the base file is stored.
    CResourceSea* BaseSea() { return g_baseSea.get(); }
    static int SeaIndex(const wchar_t* name);
    static bool SeaExists(int slot);
    static const CString& SeaName(int slot);
    static const CString& DefaultPath() { return g_defaultPath; }
    static const CString& DefaultLocalsPath() { return g_defaultLocalsPath; }
    static const CString& ProjectName() { return g_projectName; }
    static const CString& BaseFileName() { return g_baseSeaName; }
    static void SetProjectName(const wchar_t* name) { g_projectName = name; }
    static void SetLocalsRegistryKey(const wchar_t* section) { g_localsRegistryKey = section; }
    static bool GetSyncLocals() { return g_updateLocals; }
    static void SetSyncLocals(bool sync) { g_updateLocals = sync; }
    static bool InMemoryOnly();
    static int GlobalWriteProtectionStatus() { return g_writeProtection; }
    static bool SetGlobalWriteProtectionStatus(int level);
    static bool CheckBaseSeaWriteProtection();
    static bool CheckBaseSea(const CString& file);
    static bool PrWinDump(int slot);
    // The program's registry key below HKEY_CURRENT_USER; the locals section lies below it.
    static void SetApplicationRegistryKey(const wchar_t* key) { g_applicationRegistryKey = key; }

    // ---- Named seas and file settings ----
    CResourceSea* CreateNewSea(const wchar_t* name, const wchar_t* file, const wchar_t* folder, bool reload);
    CResourceSea* GetOrCreateSea(const wchar_t* name, const wchar_t* file, const wchar_t* folder, bool reload) {
        return CreateNewSea(name, file, folder, reload);
    }
    CString SeaFileName(int slot);
    // The buffers hold at least MAX_PATH characters.
    bool LookupFilename(int mode, const wchar_t* name, const wchar_t* fallbackKey, wchar_t* file);
    bool ReadFilename(const wchar_t* name, const wchar_t* fallbackKey, wchar_t* file);
    bool WriteFilename(const wchar_t* name, const wchar_t* fallbackKey, const wchar_t* file);

    // ---- Saving and synchronising ----
    bool LoadApplicationAs(const wchar_t* applicationFile, const wchar_t* preferenceFile);
    bool SaveApplicationAs(const wchar_t* applicationFile, const wchar_t* preferenceFile, bool adoptFolder);
    // Both false when a sea file could not be written (or read back).
    bool SynchronizeLocals(bool force);
    static bool UpdateStatusSea(int mode);
    void Cleanup();

    // ---- Backup and restore ----
    bool Backup(const wchar_t* targetFolder);
    bool Restore(const wchar_t* backupBaseFile, const wchar_t* targetFolder);

    // ---- The whole table, set aside ----
    // Everything the table holds. TakeTable moves it out and leaves the table as the process
    // started with it; PutTable puts a taken table back and drops whatever the table holds then,
    // without writing anything. The seas keep their addresses while set aside.
    struct Table {
        std::array<std::unique_ptr<CResourceSea>, kSlots> seas;
        std::array<CString, kSlots> names;
        std::unique_ptr<CResourceSea> base;
        CString baseName;
        CString defaultPath;
        CString defaultLocalsPath;
        std::unique_ptr<CResourceSea> locals;
        CString localsRegistryKey;
        CString projectName;
        bool updateLocals = false;
        int writeProtection = 1;
        CString applicationRegistryKey = L"Software\\Brenlo\\Sonvara";
    };
    static Table TakeTable();
    static void PutTable(Table table);

protected:
    CResourceSea* operator[](int slot) const;
    CResourceSea* operator[](const wchar_t* name) const;

private:
    static bool CreateSea(CResourceSea* source, const wchar_t* name, int slot);
    static bool ReadName(CResourceSea* source, const wchar_t* name, CString& file);
    static bool ReadPath(CResourceSea* source, const wchar_t* name, const wchar_t* fallbackKey, CString& folder);
    static int GetNextFreeIndex();
    static void CreateLocalsSea();
    static void InsertLocals();
    static void ReadLocalsFromRegistry();
    static void WriteLocalsToRegistry();
    static void PutSea(int slot, std::unique_ptr<CResourceSea> sea, const wchar_t* name);
    // Only the base file's copy replaces a read-only target.
    static bool CopyToTarget(const CString& file, const CString& targetFolder, bool replaceReadOnly = false);
    static CString LocalsSectionKey();

    // The table owns the seas it registered, the base sea and the locals sea.
    static std::array<std::unique_ptr<CResourceSea>, kSlots> g_sea;
    static CString g_seaName[kSlots];
    static std::unique_ptr<CResourceSea> g_baseSea;
    static CString g_baseSeaName;
    static CString g_defaultPath;
    static CString g_defaultLocalsPath;
    static std::unique_ptr<CResourceSea> g_localsSea;
    static CString g_localsRegistryKey;
    static CString g_projectName;
    static bool g_updateLocals;
    static int g_writeProtection;
    static CString g_applicationRegistryKey;
};
