#pragma once
// The vocabulary of the calculation parameters 0 to 42 of an instrument parameter: display
// names and enumerated value texts (in the user-interface language of the last Fill), the key
// names under which the older database layout stores them as columns, and the display text of
// a stored value (an enumerated text, a name from the id/name service, or the text itself).
//
// CCalcParamValue is one stored value of an entry, as the calculation-parameter tables read it.
//
// Threads: the main thread only.

#include "platform/core/CString.h"

#include <map>
#include "limit-editor/KestrimEngineExport.h"

class CVyrDbIdNameService;
class CIpParamEntry;

// The editor's text for what is not known.
KESTRIMENGINE_EXPORT extern const wchar_t* const kUnknownText;

class KESTRIMENGINE_EXPORT CCalcParamValue {
public:
    CIpParamEntry* Owner = nullptr;
    int Id = -1;
    CString Text;
    CString DisplayText;
    int IntValue = -1;
    float FloatValue = 0;
    bool DisplayResolved = false;
    bool FromFloat = false;

    // The stored text; the numbers are its leading integer (0 without one) and float.
    void SetText(const CString& text);
    void SetInt(int value);
    // A value of a float column: its "%g" text is its display.
    void SetFloat(float value);
    void Reset();
    bool IsPolygonRef() const { return Id == 10 || Id == 31; }
    // Everything but the owner.
    void Assign(const CCalcParamValue& other);
};

class KESTRIMENGINE_EXPORT CCalcParamNameService {
public:
    static constexpr int kParameters = 43;

    explicit CCalcParamNameService(const CVyrDbIdNameService* names) : m_names(names) {}

    void Fill();
    // The display name; "‼ CalcParam № n" for an id without one.
    const CString& GetName(int id);
    // The value's text for the five enumerated parameters ("‼ enum № n" without one), "-?-"
    // for any other id.
    const CString& GetEnumText(int id, int value);
    // Works out the value's display text; true when it is resolved.
    bool ResolveDisplay(CCalcParamValue& value, bool force);
    // The value texts of an enumerated parameter, else the display names of all parameters.
    const std::map<int, CString>& GetChoiceMap(int id) const;
    const CString& GetKeyName(int id) const;
    // The first id whose key name is exactly the name, else -1.
    int FindByKeyName(const CString& name) const;

private:
    // The text map (1 to 5) of an enumerated parameter, 0 for the others.
    static int EnumMap(int id);

    CString m_scratch;
    const CVyrDbIdNameService* m_names;
    std::map<int, CString> m_maps[6];
    std::map<int, CString> m_keyNames;
};
