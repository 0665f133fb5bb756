#pragma once
// CVyrParamDbServices: what concerns a parameter database as a whole: whether an open database
// is one (and which optional tables it has), its language, its version numbers and their raise
// after an edit, and configuration seas stored in tables, one row per sea line.
//
// Every change is one transaction, rolled back when any statement of it fails: a version raise,
// a sea save (lines too long for their columns are refused before anything is deleted). The
// services neither open nor own a connection; the caller's is used inside one session per call.

#include "Bellcove/ResSeaTableInterface.h"

#include "databases/VyrDbRowSet.h"

#include "platform/core/CString.h"

#include <initializer_list>
#include <set>
#include <string>
#include <vector>
#include "databases/FenmarkExport.h"

class CResourceSea;
class CVyrDbConnection;

class FENMARK_EXPORT CVyrParamDbServices : public CResSeaTableInterface {
public:
    // Widths of the sea table's text columns, in characters.
    static constexpr unsigned kSeaNameChars = 128;
    static constexpr unsigned kSeaValueChars = 255;

    CVyrParamDbServices();
    ~CVyrParamDbServices() override;
    CVyrParamDbServices(const CVyrParamDbServices& other);
    CVyrParamDbServices& operator=(const CVyrParamDbServices& other);

    static bool CheckIsParamDb(CVyrDbConnection* connection, bool* hasIpParamAndStore, bool* hasIpLearnParams);
    // 1024 when no language can be read.
    static unsigned short GetParamDbLanguage(CVyrDbConnection* connection);
    static void SetParamDbLanguage(unsigned short language, CVyrDbConnection* connection);

    // -1 a statement failed or found nothing, -2 no connection or session.
    long GetDbVersion(CVyrDbConnection* connection);
    long GetGeneralDataVersion(CVyrDbConnection* connection);
    long GetTypeDataVersion(CVyrDbConnection* connection, const wchar_t* typeName);
    // The new database version; 0 when nothing was recorded (no session, or a statement failed
    // and the change was rolled back). -1 in `types` stamps every type.
    unsigned long IncreaseDbVersion(const CString& comment, CVyrDbConnection* connection, bool generalData,
                                    const std::set<int>& types);

    bool SaveResSeaAs(CResourceSea* sea, const wchar_t* table, CVyrDbConnection* connection);
    bool LoadResSeaAs(CResourceSea* sea, const wchar_t* table, CVyrDbConnection* connection);
    bool SaveSeabaseAs(const wchar_t* prefix, CVyrDbConnection* connection);
    bool LoadSeabaseAs(const wchar_t* prefix, CVyrDbConnection* connection);

    bool StartTableSave() override;
    void SaveNextLine(const wchar_t* name, const wchar_t* values, unsigned int listCounter) override;
    void FinishTableSave() override;
    bool StartTableRead() override;
    bool ReadNextLine() override;
    void FinishTableRead() override;

protected:
    // Makes the sea table ready for a save inside the open transaction: emptied when the
    // catalogue lists it, created otherwise.
    bool PreapreSeaTable();

private:
    struct SeaRow {
        int line;
        int sea;
        std::wstring name;
        unsigned listIndex;
        std::wstring values;
    };

    static CString SeaBaseTable(const wchar_t* prefix);
    bool TransferSeas(std::initializer_list<CResourceSea*> seas, const CString& table, CVyrDbConnection* connection,
                      bool save);
    bool SaveSeas(std::initializer_list<CResourceSea*> seas);
    bool LoadSeas(std::initializer_list<CResourceSea*> seas);
    bool WriteSeaRows(const wchar_t* table);
    bool CopyCurrentRow();
    bool LoadSea(CResourceSea* sea, int seaIndex);

    CVyrDbConnection* m_connection = nullptr;
    CString m_tableName;
    int m_seaIndex = 0;
    int m_lineIndex = 0;
    int m_firstLineIndex = 5;
    CVyrDbRowSet m_command;
    std::vector<SeaRow> m_rows;
    bool m_tooLong = false;
};
