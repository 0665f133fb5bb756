#pragma once
// The module that copies the test system's error-code catalogue into the production database:
// another module sends the path of a sea file on its input wire; every entry whose key is a
// decimal number and nothing else is an error code (value 0 its category, value 1 its text), the
// list "ErrorCategories" holds the categories (value 0 the code, value 1 the text). The outcome
// (1 imported, 0 not) and the path go on over its output wire. Needs a CDatabaseSettingsModule
// above it.
//
// Threads: the main thread.

#include "module-framework/LifeCycleClient.h"

#include "platform/core/CString.h"

#include <memory>
#include <optional>
#include <vector>
#include "production-database/HolletExport.h"

class CDatabaseSettingsModule;
class CErrorCategoryCodes;
class CErrorCategoryMapping;
class CErrorCodeTable;
class CModuleOutputWire;

// What an error-code file holds, in the order of its lines.
struct HOLLET_EXPORT CErrorCodeFile {
    // Texts keep at most this many characters (with the terminator one more).
    static constexpr int kMaxText = 998;
    struct Code {
        int code;
        int category;
        CString text;
    };
    struct Category {
        int code;
        CString text;
    };
    std::vector<Code> codes;
    std::vector<Category> categories;

    // The file's codes and categories; none when the file is missing or cannot be read as a sea.
    static std::optional<CErrorCodeFile> Read(const wchar_t* path);
    // The code of a key that is a decimal number and nothing else (an optional sign, then
    // digits) within the range of int; none for any other key.
    static std::optional<int> ParseKey(const wchar_t* key);
};

class HOLLET_EXPORT CErrorcodeCollector : public CSpecialModeClient {
    DECLARE_DYNCREATE(CErrorcodeCollector)
public:
    CErrorcodeCollector();
    ~CErrorcodeCollector() override;

    void Create(CString const& name, CModule* parent) override;
    long OnSpecialCreate() override;

    // The wire handler: imports the file at `path`; always 1.
    long OnErrorCodeFile(unsigned long number, void const* data, wchar_t const* path, void const* userData);
    void StoreErrorCode(int code, int category, wchar_t const* text);

private:
    // 1 when the file was imported.
    long Import(const wchar_t* path);

    CDatabaseSettingsModule* m_settingsModule = nullptr;
    std::unique_ptr<CErrorCodeTable> m_codes;
    std::unique_ptr<CErrorCategoryCodes> m_categories;
    std::unique_ptr<CErrorCategoryMapping> m_mapping;
    CModuleOutputWire* m_outputWire = nullptr;
};
