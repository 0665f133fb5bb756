#include "module-framework/TestRunState.h"

#include "Bellcove/PrWin.h"
#include "Bellcove/SeaBase.h"

#include "Fundrel/DateTimeFormat.h"

#include <cstdlib>
#include <mutex>

namespace {

constexpr wchar_t kSerial[] = L"CandidateSerial";
constexpr wchar_t kType[] = L"TypeName";
constexpr wchar_t kBaseType[] = L"BaseTypeName";
constexpr wchar_t kOverridePlatform[] = L"OverridePlatformName";
constexpr wchar_t kPlatform[] = L"PlatformName";
constexpr wchar_t kInsertTime[] = L"InsertCandidateTime";
constexpr wchar_t kCandidateOk[] = L"CandidateOK";
constexpr wchar_t kArtDerMessung[] = L"ArtDerMessung";
constexpr wchar_t kArtDerMessungStandard[] = L"ArtDerMessungStandard";
constexpr wchar_t kMessungsFlags[] = L"MessungsFlags";
constexpr wchar_t kTestRunControl[] = L"TestRunControl";
constexpr wchar_t kSpeicherStrategie[] = L"SpeicherStrategie";

constexpr int kDefaultResult = 2;
constexpr int kDefaultKind = 1;
constexpr unsigned int kDefaultStrategy = 0xFFFF;

// The sea itself takes no lock; every accessor of the blackboard goes through this one.
std::recursive_mutex& BlackboardLock() {
    static std::recursive_mutex lock;
    return lock;
}

using Guard = std::lock_guard<std::recursive_mutex>;

CResourceEntry* Existing(CResourceSea* sea, wchar_t const* key, unsigned int field) {
    if (sea == nullptr)
        return nullptr;
    CResourceEntry* entry = sea->FindEntry(key);
    if (entry == nullptr || entry->IsListEntry() || field >= entry->NValues())
        return nullptr;
    return entry;
}

CString ReadText(CResourceSea* sea, wchar_t const* key) {
    CResourceEntry* entry = Existing(sea, key, 0);
    return entry != nullptr ? entry->GetString(0) : CString();
}

int ReadInt(wchar_t const* key, unsigned int field, int fallback) {
    CResourceEntry* entry = Existing(CSeaBase::MessagesSea(), key, field);
    return entry != nullptr ? entry->GetInt(field) : fallback;
}

void WriteText(wchar_t const* key, wchar_t const* text) {
    if (CResourceSea* sea = CSeaBase::MessagesSea())
        sea->LookupSetString(key, text != nullptr ? text : L"", 0);
}

void WriteInt(wchar_t const* key, int value) {
    if (CResourceSea* sea = CSeaBase::MessagesSea())
        sea->LookupSetInt(key, value, 0);
}

// The result entry holds two fields; writing the second keeps (or creates) the first.
void WriteResult(int result, int severity) {
    CResourceSea* sea = CSeaBase::MessagesSea();
    if (sea == nullptr)
        return;
    sea->LookupSetInt(kCandidateOk, result, 0);
    sea->LookupSetInt(kCandidateOk, severity, 1);
}

CString FormatTime(CTime const& time) {
    return DateTimeFormat_Imp::UserDefaultFormat(time, DateTimeFormat_Imp::dtf_sortable);
}

}  // namespace

CString McGetSerial() {
    Guard guard(BlackboardLock());
    return ReadText(CSeaBase::MessagesSea(), kSerial);
}

void McSetSerial(wchar_t const* serial) {
    Guard guard(BlackboardLock());
    WriteText(kSerial, serial);
}

CString McGetType() {
    Guard guard(BlackboardLock());
    return ReadText(CSeaBase::MessagesSea(), kType);
}

void McSetType(wchar_t const* type) {
    Guard guard(BlackboardLock());
    WriteText(kType, type);
}

CString McGetBaseType() {
    Guard guard(BlackboardLock());
    return ReadText(CSeaBase::MessagesSea(), kBaseType);
}

void McSetBaseType(wchar_t const* baseType) {
    Guard guard(BlackboardLock());
    WriteText(kBaseType, baseType);
}

CString McOverridenPlatformName() {
    Guard guard(BlackboardLock());
    return ReadText(CSeaBase::MessagesSea(), kOverridePlatform);
}

CString McGetPlatformName() {
    Guard guard(BlackboardLock());
    CString name = ReadText(CSeaBase::MessagesSea(), kOverridePlatform);
    if (name.IsEmpty())
        name = ReadText(CSeaBase::ApplicationSea(), kPlatform);
    return name;
}

void McOverridePlatformName(wchar_t const* name, bool absolute) {
    Guard guard(BlackboardLock());
    CResourceSea* sea = CSeaBase::MessagesSea();
    if (sea == nullptr)
        return;
    if (name == nullptr || *name == L'\0') {
        sea->Delete(kOverridePlatform);
        return;
    }
    CString value = name;
    if (!absolute)
        value = ReadText(CSeaBase::ApplicationSea(), kPlatform) + L"." + name;
    sea->LookupSetString(kOverridePlatform, value, 0);
}

void McSetInsertCandidateTime(CTime const& time) {
    Guard guard(BlackboardLock());
    CResourceSea* sea = CSeaBase::MessagesSea();
    if (sea == nullptr)
        return;
    sea->LookupSetString(kInsertTime, FormatTime(time), 0);
    sea->LookupSetHex(kInsertTime, static_cast<uint64_t>(time.GetTime()), 1);
}

CString McGetInsertCandidateTime() {
    Guard guard(BlackboardLock());
    if (CResourceEntry* entry = Existing(CSeaBase::MessagesSea(), kInsertTime, 0))
        return entry->GetString(0);
    return FormatTime(CTime::GetCurrentTime());
}

int64_t McGetInsertCandidateTimeX() {
    Guard guard(BlackboardLock());
    if (CResourceEntry* entry = Existing(CSeaBase::MessagesSea(), kInsertTime, 1))
        return static_cast<int64_t>(entry->GetHex(1));
    return static_cast<int64_t>(CTime::GetCurrentTime().GetTime());
}

int McGetGlobalResult() {
    Guard guard(BlackboardLock());
    return ReadInt(kCandidateOk, 0, kDefaultResult);
}

void McSetGlobalResult(int result) {
    Guard guard(BlackboardLock());
    WriteResult(result, ReadInt(kCandidateOk, 1, 0));
}

int McGetGlobalSeverity() {
    Guard guard(BlackboardLock());
    return ReadInt(kCandidateOk, 1, 0);
}

void McSetGlobalSeverity(int severity) {
    Guard guard(BlackboardLock());
    WriteResult(ReadInt(kCandidateOk, 0, kDefaultResult), severity);
}

void McSetGlobalResult(int result, int severity) {
    Guard guard(BlackboardLock());
    WriteResult(result, severity);
}

int McGetArtDerMessung() {
    Guard guard(BlackboardLock());
    return ReadInt(kArtDerMessung, 0, kDefaultKind);
}

void McSetArtDerMessung(int kind) {
    Guard guard(BlackboardLock());
    if (kind < 0)
        kind = ReadInt(kArtDerMessungStandard, 0, kDefaultKind);
    WriteInt(kArtDerMessung, kind);
}

void McSetDefaultArtDerMessung(int kind) {
    Guard guard(BlackboardLock());
    WriteInt(kArtDerMessungStandard, kind);
}

int McGetTestPropertyFlags() {
    Guard guard(BlackboardLock());
    return ReadInt(kMessungsFlags, 0, 0);
}

void McSetTestPropertyFlags(int flags) {
    Guard guard(BlackboardLock());
    WriteInt(kMessungsFlags, flags);
}

void McAddTestPropertyFlags(int bits) {
    Guard guard(BlackboardLock());
    WriteInt(kMessungsFlags, ReadInt(kMessungsFlags, 0, 0) | bits);
}

void McRemoveTestPropertyFlags(int bits) {
    Guard guard(BlackboardLock());
    WriteInt(kMessungsFlags, ReadInt(kMessungsFlags, 0, 0) & ~bits);
}

int McGetTestRunControl() {
    Guard guard(BlackboardLock());
    return ReadInt(kTestRunControl, 0, 0);
}

void McSetTestRunControl(int control) {
    Guard guard(BlackboardLock());
    WriteInt(kTestRunControl, control);
}

unsigned int McGetSpeicherstrategie() {
    Guard guard(BlackboardLock());
    return static_cast<unsigned int>(ReadInt(kSpeicherStrategie, 0, static_cast<int>(kDefaultStrategy)));
}

void McSetSpeicherstrategie(unsigned int strategy) {
    Guard guard(BlackboardLock());
    WriteInt(kSpeicherStrategie, static_cast<int>(strategy));
}

AppIsInteractive& AppIsInteractive::Instance() {
    static AppIsInteractive flag;
    return flag;
}

bool AppIsInteractive::Get() {
    AppIsInteractive& flag = Instance();
    flag.m_queried = true;
    return flag.m_interactive;
}

void AppIsInteractive::Set(bool interactive) {
    AppIsInteractive& flag = Instance();
    if (flag.m_queried) {
        PrWin::Output(PrWin::CatDebugging, PrWin::StyleAlarm,
                      L"Aufruf von AppIsInteractive::Set() erst nach Aufruf von AppIsInteractive::Get() ist ein "
                      L"schwerer Fehler");
        std::exit(1);
    }
    flag.m_interactive = interactive;
}
