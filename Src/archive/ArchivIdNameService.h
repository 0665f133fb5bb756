#pragma once
// Ids and names of the elements of a measurement key (mode, instrument, channel, location,
// parameter, sensor) and of types and benches, in both directions: the primary names of a
// parameter database, additional names that map further names onto its ids, and keys of the
// older five-name naming. Additional names and older keys are kept in a configuration sea.
// No thread of its own; used on its owner's thread.

#include "Sibrant/Clavis.h"

#include "Bellcove/PrWin.h"

#include "platform/core/CString.h"
#include "platform/core/Object.h"

#include <cwchar>
#include <map>
#include <set>
#include <memory>
#include <utility>
#include <vector>

#include "archive/CairnelExport.h"

class CClavisSet;
class CQIdx8Set;
class CResourceSea;

// A key held as six name strings, in element order.
class CAIRNEL_EXPORT CStringClavis : public CObject {
    DECLARE_DYNAMIC(CStringClavis)
public:
    CStringClavis() = default;
    CStringClavis(CStringClavis const& other);
    CStringClavis& operator=(CStringClavis const& other);
    ~CStringClavis() override;

    CString& operator[](unsigned i) { return m_element[i]; }
    CString const& operator[](unsigned i) const { return m_element[i]; }
    CString& Element(unsigned i) { return m_element[i]; }
    CString const& Element(unsigned i) const { return m_element[i]; }
    void Assign(wchar_t const* mode, wchar_t const* instrument, wchar_t const* channel, wchar_t const* location,
                wchar_t const* parameter, wchar_t const* sensor);
    void clear();

private:
    CString m_element[6];
};

class CAIRNEL_EXPORT CArchivIdNameService {
public:
    static constexpr int kElements = 8;
    // Separates the instrument id from an additional parameter name.
    static constexpr wchar_t kParameterSeparator = L'\u00BB';

    struct NameLess {
        bool operator()(CString const& a, CString const& b) const { return std::wcscmp(a, b) < 0; }
    };
    using IdNameMap = std::map<int, CString>;
    using NameIdMap = std::map<CString, int, NameLess>;
    using InstrParamMap = std::map<int, std::pair<int, CString>>;

    CArchivIdNameService();
    CArchivIdNameService(CArchivIdNameService const& other);
    CArchivIdNameService& operator=(CArchivIdNameService const& other);
    ~CArchivIdNameService();

    void InitIdNameMap(int element, IdNameMap const& map);
    void InitInstParamMap(InstrParamMap const& map);
    IdNameMap const& IdNameMapOf(int element) const { return m_idName[element]; }
    NameIdMap const& NameIdMapOf(int element) const { return m_nameId[element]; }
    InstrParamMap const& InstrParamIdMap() const { return m_instrParam; }
    void Neustart();
    void ResetAdditionalNames();

    int GetId(int element, CString const& name) const;
    int GetIpId(CString const& parameter, int instrument) const;
    CString const& GetName(int element, int id) const;
    void GetClavisNames(CClavis const& key, CStringClavis& names) const;
    bool GetClavis(CStringClavis const& names, CClavis& key) const;
    bool GetClavis(CClavis& key, wchar_t const* mode, wchar_t const* instrument, wchar_t const* channel,
                   wchar_t const* location, wchar_t const* parameter, wchar_t const* sensor) const;
    void FormatClavisNames(CClavis const& key, CString& out, wchar_t const* separator) const;
    bool BuildLocaChanName(std::pair<int, int> const& locationChannel, CString& out) const;
    bool BuildInstrParName(std::pair<int, int> const& instrumentParameter, CString& out) const;

    bool AddName(int element, CString const& name, int id, int instrument);
    bool AddQuarnClavis(CClavis const& key, CStringClavis const& names);
    bool GetQuarnClavis(CClavis& key, CStringClavis const& names) const;
    bool GetQuarnNames(CClavis const& key, CStringClavis& names) const;
    std::map<CClavis, CStringClavis*> const& QuarnKeys() const { return m_quarn; }

    void ResSeaExport(CResourceSea* sea, CString const& base) const;
    void ResSeaImport(CResourceSea* sea, CString const& base);

    void PrintClavisNames(CClavisSet const& keys, PrWin::Category category) const;
    void PrintClavisNames(CQIdx8Set const& keys, PrWin::Category category) const;

    // The manager dialog of the additional names over this service (modal); its result.
    int ShowManagerDialog();

protected:
    // The manager dialog clears the additional names of one element.
    friend class CAssignClavisManagerDlg;
    void ResetAdditionalNamesElement(int element);
    void ResSeaExport(CResourceSea* sea, CString const& base, int element) const;
    void ResSeaImport(CResourceSea* sea, CString const& base, int element);

private:
    static CString ParameterText(int instrument, CString const& name);
    void RebuildNames(int element);
    void ClearQuarn();
    CStringClavis* NewQuarnRecord();
    void PrintIds(int element, std::set<int> const& ids, PrWin::Category category) const;

    IdNameMap m_idName[kElements];
    NameIdMap m_nameId[kElements];
    InstrParamMap m_instrParam;
    std::map<CClavis, CStringClavis*> m_quarn;
    std::vector<std::unique_ptr<CStringClavis>> m_quarnRecords;
    size_t m_quarnUsed = 0;
};
