#pragma once
// The error-code catalogue: "ErrorCodes" (an internal code with its text, and in databases that
// have them the external code and group, written as 0), "ErrorCategoryCodes" (category ids with
// their texts) and "ErrorCategoryMapping" (the category of each code). Texts are stored with
// apostrophes as U+2032, so that an unchanged text read again compares equal; a changed text is
// reported and overwrites the stored one.
//
// Threads: one thread per object.

#include "production-database/DatabaseTableAccessor.h"

#include "production-database/HolletExport.h"

class HOLLET_EXPORT CErrorCategoryCodes : public CDatabaseTableAccessor {
public:
    static const CString TABLE;
    explicit CErrorCategoryCodes(const CDatabaseConnectionData& settings);
    ~CErrorCategoryCodes() override;
    void AddNewRow() override;
    bool GetText(long id, CString& text);
    // Inserts the category, or updates its text when it differs.
    void SetText(long id, const CString& text);

private:
    CDatabaseColumnLong m_id{L"ID"};
    CDatabaseColumnString m_text{L"Text"};
};

class HOLLET_EXPORT CErrorCategoryMapping : public CDatabaseTableAccessor {
public:
    static const CString TABLE;
    explicit CErrorCategoryMapping(const CDatabaseConnectionData& settings);
    ~CErrorCategoryMapping() override;
    void AddNewRow() override;
    // Removes the code's mapping and maps it to the category when the category is known; false
    // (and no mapping) for an unknown category or without the table.
    bool SetCategory(long internCode, long category);
    bool GetCategory(long internCode, long& category);
    CErrorCategoryCodes& Categories() { return m_categories; }

private:
    CDatabaseColumnLong m_code{L"FkInternCode"};
    CDatabaseColumnLong m_category{L"FkCategoryCode"};
    CErrorCategoryCodes m_categories;
};

class HOLLET_EXPORT CErrorCodeTable : public CDatabaseTableAccessor {
public:
    static const CString TABLE;
    // Longer texts are cut.
    static constexpr int kMaxText = 999;
    explicit CErrorCodeTable(const CDatabaseConnectionData& settings);
    ~CErrorCodeTable() override;
    // Inserts the code held with external code and group 0, mapped to category 0.
    void AddNewRow() override;
    // Learns again, after the settings changed, whether the table has the external columns.
    void RefreshColumns();
    // Enters the code, or updates its text when it differs (reported).
    void Store(long code, const wchar_t* text);
    bool GetText(long code, CString& text);
    CErrorCategoryMapping& Mapping() { return m_mapping; }

private:
    CDatabaseColumnLong m_code{L"PkInternCode"};
    CDatabaseColumnLong m_extern{L"ExternCode"};
    CDatabaseColumnLong m_group{L"ErrorGroup"};
    CDatabaseColumnString m_text{L"Text"};
    CDatabaseColumnList m_written;
    int m_checkedVersion = -1;
    CErrorCategoryMapping m_mapping;
};
