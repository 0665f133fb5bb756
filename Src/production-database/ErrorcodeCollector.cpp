/*
 * Reads an error-code file into memory and copies its codes and categories into the database. A
 * path arriving on the input wire goes through OnErrorCodeFile to Import, which has
 * CErrorCodeFile::Read parse the whole file before the first write. The outcome is then sent on,
 * whether or not the import worked. The three table objects exist only after OnSpecialCreate, and
 * StoreErrorCode relies on them.
 */
#include "production-database/ErrorcodeCollector.h"

#include "production-database/DatabaseSettingsModule.h"
#include "production-database/ErrorCodeTables.h"
#include "production-database/HolletWindows.h"

#include "Bellcove/PrWin.h"
#include "Bellcove/ResourceEntry.h"
#include "Bellcove/ResourceList.h"
#include "Bellcove/ResourceSea.h"
#include "file-services/FileOperations.h"
#include "module-framework/RawDataWires.h"

#include <climits>

IMPLEMENT_DYNCREATE(CErrorcodeCollector, CSpecialModeClient)

namespace {

constexpr wchar_t kCategoryList[] = L"ErrorCategories";

CString TextValue(CResourceEntry& entry, unsigned int index) {
    wchar_t text[CErrorCodeFile::kMaxText + 1] = {};
    // A longer text is cut; the buffer ends in a zero either way.
    entry.GetString(text, CErrorCodeFile::kMaxText + 1, index);
    return CString(text);
}

}  // namespace

// ---- the file ----

std::optional<int> CErrorCodeFile::ParseKey(const wchar_t* key) {
    if (key == nullptr)
        return std::nullopt;
    const wchar_t* p = key;
    const bool negative = *p == L'-';
    if (*p == L'-' || *p == L'+')
        ++p;
    // An empty key or a lone sign has no digits and is no code.
    if (*p == 0)
        return std::nullopt;
    // Accumulated towards the negative side, which holds INT_MIN as well.
    long long value = 0;
    // For "-12" value runs 0, -1, -12. Checking the range after each digit keeps value small
    // enough that long long cannot overflow, however long the key is.
    for (; *p != 0; ++p) {
        if (*p < L'0' || *p > L'9')
            return std::nullopt;
        value = value * 10 - (*p - L'0');
        if (value < INT_MIN)
            return std::nullopt;
    }
    // The positive range is one shorter: 2147483648 passes the loop as INT_MIN and is turned down
    // here.
    if (!negative) {
        value = -value;
        if (value > INT_MAX)
            return std::nullopt;
    }
    return static_cast<int>(value);
}

// A readable file without codes gives an empty result, not none, and Import counts it as imported.
std::optional<CErrorCodeFile> CErrorCodeFile::Read(const wchar_t* path) {
    // The sea would make a missing file, empty.
    if (path == nullptr || !FileIO::FileExists(path))
        return std::nullopt;
    CResourceSea sea(CResourceSea::kDefaultHashSize);
    if (!sea.Create(path))
        return std::nullopt;
    CErrorCodeFile file;
    for (int i = 0; i < sea.NrLines(); ++i) {
        CResourceEntry* entry = sea.GetLineAt(i);
        // List entries are left out here; those of the category list are read through
        // CResourceList below.
        if (entry == nullptr || entry->IsComment() || entry->IsListEntry())
            continue;
        if (const std::optional<int> code = ParseKey(entry->Name().GetString()))
            file.codes.push_back({*code, entry->GetInt(0), TextValue(*entry, 1)});
    }
    CResourceList list(&sea, kCategoryList);
    for (bool more = list.GotoHead(); more; more = list.GotoNext())
        if (CResourceEntry* line = list.GetCurrentLine())
            file.categories.push_back({line->GetInt(0), TextValue(*line, 1)});
    return file;
}

// ---- the module ----

CErrorcodeCollector::CErrorcodeCollector() = default;
CErrorcodeCollector::~CErrorcodeCollector() = default;

void CErrorcodeCollector::Create(CString const& name, CModule* parent) { CSpecialModeClient::Create(name, parent); }

// Import takes a set m_codes as the sign that this has run.
long CErrorcodeCollector::OnSpecialCreate() {
    CModuleInputWire::FindAndConnectInWire(this, AsCommandHandler(&CErrorcodeCollector::OnErrorCodeFile), nullptr,
                                           nullptr, false);
    m_outputWire = CModuleOutputWire::FindAndConnectOutWire(this, nullptr, false);
    m_settingsModule = &CDatabaseSettingsModule::GetDatabaseSettingsModule(*this);
    CDatabaseConnectionData& settings = m_settingsModule->GetSettings();
    m_codes = std::make_unique<CErrorCodeTable>(settings);
    m_categories = std::make_unique<CErrorCategoryCodes>(settings);
    m_mapping = std::make_unique<CErrorCategoryMapping>(settings);
    return 0;
}

long CErrorcodeCollector::OnErrorCodeFile(unsigned long, void const*, wchar_t const* path, void const*) {
    const hollet::WaitCursor wait;
    // A null path is replaced, so that Import, its messages and the output wire get a valid
    // string.
    const wchar_t* shown = path != nullptr ? path : L"";
    const long result = Import(shown);
    if (m_outputWire != nullptr)
        m_outputWire->SendData(nullptr, static_cast<unsigned long>(result), shown);
    return 1;
}

// An exception ends the import at the entry that raised it: it is logged here, does not reach the
// wire handler, and the result is 0.
long CErrorcodeCollector::Import(const wchar_t* path) {
    try {
        const std::optional<CErrorCodeFile> file = CErrorCodeFile::Read(path);
        if (!file) {
            PrWin::Output(PrWin::CatInternal, PrWin::StyleAlarm, L"Datei \"%s\" ungültig, in CResourceSea::Create().",
                          path);
            return 0;
        }
        if (!m_codes)
            return 0;  // not started in a tree: no settings to write with
        // Held across both loops, so the connection is requested once for the whole import.
        COpenConnection connection = m_categories->GetOpenConnection();
        // Codes come before categories. A code of the still unknown category 3 enters 3 with an
        // empty text, and the second loop fills in the text if the file lists it.
        for (const CErrorCodeFile::Code& code : file->codes)
            StoreErrorCode(code.code, code.category, code.text.GetString());
        for (const CErrorCodeFile::Category& category : file->categories)
            m_categories->SetText(category.code, category.text);
        return 1;
    } catch (CDatabaseAccessorException& e) {
        CDatabaseAccessor::LogError(e, Name().GetString(), nullptr);
    } catch (...) {
        PrWin::Output(PrWin::CatInternal, PrWin::StyleAlarm, L"Datei \"%s\" ungültig, Absturz in Bellcove.", path);
    }
    return 0;
}

void CErrorcodeCollector::StoreErrorCode(int code, int category, wchar_t const* text) {
    PrWin::Output(PrWin::CatParameterDataBase, PrWin::StyleLine, L"Code %d, External Code %d, Text \"%s\"", code,
                  category, text);
    m_codes->Store(code, text);
    CString known;
    // SetCategory refuses an unknown category, so a missing one is entered first, with an empty
    // text. A known category keeps its text.
    if (!m_categories->GetText(category, known))
        m_categories->SetText(category, CString());
    // Replaces the mapping to category 0 that a newly inserted code starts with.
    m_mapping->SetCategory(code, category);
}
