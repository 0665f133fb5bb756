#pragma once
// The AQDEF result file (K-field records, ".dfq") of one test object, and the XML value
// description that selects its characteristics: root "aqdef", a list "values" of "item"
// elements (text: a quantity's user name; "mode": the test step; "active": true or a non-zero
// number) and a list "head" of "item" elements (attribute "key": an extra K-field key such as
// "K1086" or "K2003/2"; text: its value). The file holds the header fields, then nine fields per
// characteristic, each line "key value" ending in CR LF, in Windows-1252.
//
// Threads: main thread (the parameter tables and the value store are read unguarded).

#include "Fundrel/DescriptionTree.h"

#include "Dunmere/QtKeys.h"

#include "platform/core/CString.h"

#include <functional>
#include <map>
#include <optional>
#include <vector>
#include "evaluation-modules/OstrelExport.h"

class CQEvValueStore;
class CQtParamInstance;

class OSTREL_EXPORT CValueDescription : public xmldoc {
public:
    struct ValueItem {
        CString name;  // trimmed
        CString mode;
        bool active = false;
    };
    struct HeadItem {
        CString key;
        CString value;  // trimmed
        long line = 0;  // of the item in the document's text; 0 when not known
    };

    // Succeeds only for a loaded document whose root element is "aqdef".
    bool read(const wchar_t* path) override;
    bool read_string(const wchar_t* xml) override;
    const _bstr_t& rootname() const override;
    // The file last read; empty after reading a text.
    const CString& Source() const { return m_source; }

    // The "item" elements of the lists, in document order; other elements are skipped.
    std::vector<ValueItem> Values() const;
    std::vector<HeadItem> Head() const;

private:
    bool RootIsAqdef() const;
    // The "item" elements of the root's list of that name, in document order.
    void ForEachItem(wchar_t const* listName, std::function<void(xmlnode const&)> const& visit) const;

    CString m_source;
};

// A K-field key: "K2002" (index -1) or "K2002/3". Ordered by index, then by name.
struct OSTREL_EXPORT KFieldKey {
    CString name;
    int index = -1;

    // "K" and four digits, then optionally '/' and the index in digits (up to the largest int);
    // nothing else, so that a key can never hold a line of its own.
    static std::optional<KFieldKey> Parse(CString const& text);
    CString Text() const;
    bool operator<(KFieldKey const& other) const;
    bool operator==(KFieldKey const& other) const { return index == other.index && name == other.name; }
};

struct OSTREL_EXPORT SCharacteristic {
    QIdx5 key;
    CString mode;
    CString name;
};

using KFieldMap = std::map<KFieldKey, CString>;

// The maker named in "K2406", unless configured otherwise ("AqdefMaker" in the application sea).
OSTREL_EXPORT CString AqdefMakerName();
// A text from outside (the PLC's serial or type, a description's value) as one field value:
// every CR and LF becomes a blank, so that it cannot start a line of its own.
OSTREL_EXPORT CString AqdefFieldText(CString const& text);

// The characteristics of the description's active items whose user names the tables know.
OSTREL_EXPORT std::vector<SCharacteristic> AqdefCharacteristics(CValueDescription const& description,
                                                                CQtParamInstance const& params);
// The header map and the characteristic map of the file, from the tables and the store (none:
// every characteristic without a value). A head item whose key is no K-field key is left out
// with a message naming the key and where in the description it stands.
OSTREL_EXPORT void AqdefFields(CValueDescription const& description, CQtParamInstance const& params,
                               CQEvValueStore const* store, KFieldMap& header, KFieldMap& characteristics);
// The file's bytes for the two maps.
OSTREL_EXPORT std::string AqdefBytes(KFieldMap const& header, KFieldMap const& characteristics);

// Writes the file whole from the current tables and the default value store, replacing one of
// that name; false when it cannot be created or written whole (nothing reported), and then what
// stood under the name stays as it was.
OSTREL_EXPORT bool WriteAqdefFile(CString const& path, CValueDescription const& description);
