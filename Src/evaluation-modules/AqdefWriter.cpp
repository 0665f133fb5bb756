/*
 * Turns a value description, the parameter tables and the stored final values into the K-field
 * lines of one result file. The description is parsed first and only hands out its items;
 * AqdefFields then joins them with the tables and the store into two ordered maps, and AqdefBytes
 * writes the maps out in their key order. WriteAqdefFile runs this chain between opening and
 * closing the target. A description with another root gives empty lists, so the result then holds
 * header fields only.
 */
#include "evaluation-modules/AqdefWriter.h"

#include "module-framework/TestRunState.h"

#include "evaluation/QEvStoreServer.h"
#include "evaluation/QEvValueStore.h"

#include "Dunmere/QtParamInstance.h"

#include "Bellcove/PrWin.h"
#include "Bellcove/SeaBase.h"

#include "platform/core/AtomicFile.h"
#include "platform/core/CodePage.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cwchar>

namespace {

_bstr_t const kRoot(L"aqdef");

// An absent node and a node without text both give an empty string, so callers need no test of
// their own.
CString NodeText(xmlnode const& node) {
    if (!node)
        return CString();
    _bstr_t const text = static_cast<_bstr_t>(static_cast<_variant_t>(node));
    wchar_t const* chars = static_cast<wchar_t const*>(text);
    // A _bstr_t without a string converts to a null pointer, hence the test.
    return chars != nullptr ? CString(chars) : CString();
}

// The automation-boolean reading of an attribute: "true", "false" or a number (non-zero true);
// absent or anything else is false.
bool NodeBool(xmlnode const& node) {
    if (!node)
        return false;
    // The conversion raises _com_error for a text that is no boolean; caught here, one odd
    // attribute makes its item inactive instead of ending the whole reading.
    try {
        return static_cast<bool>(node);
    } catch (_com_error const&) {
        return false;
    }
}

bool IsItem(xmlnode const& node) { return !!node && node.Name() == _bstr_t(L"item"); }

// Six decimals, rounded: 1.5 becomes "1.500000" and 0.0000004 becomes "0.000000".
CString Fixed(float value) {
    CString text;
    text.Format(L"%.6f", static_cast<double>(value));
    return text;
}

CString Decimal(long long value) {
    CString text;
    text.Format(L"%lld", value);
    return text;
}

// A text from outside as a message shows it: line breaks, tabs and other control characters as
// escapes, so that the message keeps to its own line.
CString Shown(CString const& text) {
    CString shown;
    for (int i = 0; i < text.GetLength(); ++i) {
        wchar_t const c = text[i];
        if (c == L'\r')
            shown += L"\\r";
        else if (c == L'\n')
            shown += L"\\n";
        else if (c == L'\t')
            shown += L"\\t";
        else if (c == L'\\')
            shown += L"\\\\";
        else if (c < 0x20 || (c >= 0x7F && c < 0xA0) || c == 0x2028 || c == 0x2029)
            shown.AppendFormat(L"\\u%04X", static_cast<unsigned>(c));
        else
            shown += c;
    }
    return shown;
}

// Where a head item of the description stands: its file (when it was read from one) and line.
CString Where(CValueDescription const& description, long line) {
    CString where = description.Source().IsEmpty() ? CString(L"The value description")
                                                   : CString(L"'") + description.Source() + L"'";
    if (line > 0)
        where.AppendFormat(L", line %ld", line);
    return where;
}

}  // namespace

// ---- value description ----

bool CValueDescription::RootIsAqdef() const {
    // The comparison is exact, so a root named "Aqdef" is refused.
    xmlnode const root = xmldoc::root();
    return !!root && root.Name() == kRoot;
}

bool CValueDescription::read(const wchar_t* path) {
    // Kept before loading, so the path is known after a failed read as well.
    m_source = path != nullptr ? path : L"";
    return xmldoc::read(path) && RootIsAqdef();
}

bool CValueDescription::read_string(const wchar_t* xml) {
    m_source.Empty();
    return xmldoc::read_string(xml) && RootIsAqdef();
}

const _bstr_t& CValueDescription::rootname() const { return kRoot; }

void CValueDescription::ForEachItem(wchar_t const* listName, std::function<void(xmlnode const&)> const& visit) const {
    if (!RootIsAqdef())
        return;
    xmlnode const list = root()[listName];
    if (!list)
        return;
    // List() has to come before the first list++, which hands out the children one by one until an
    // empty node ends the loop. Children with another name are stepped over and do not end it.
    list.List();
    for (xmlnode item = list++; !!item; item = list++)
        if (IsItem(item))
            visit(item);
}

std::vector<CValueDescription::ValueItem> CValueDescription::Values() const {
    std::vector<ValueItem> items;
    ForEachItem(L"values", [&](xmlnode const& item) {
        ValueItem value;
        value.name = NodeText(item);
        // Trimmed because AqdefCharacteristics looks the name up by exact comparison; the mode is
        // taken as it stands. Inactive items stay in the list and are left out there.
        value.name.Trim();
        value.mode = NodeText(item.Attribute(L"mode"));
        value.active = NodeBool(item.Attribute(L"active"));
        items.push_back(value);
    });
    return items;
}

std::vector<CValueDescription::HeadItem> CValueDescription::Head() const {
    std::vector<HeadItem> items;
    ForEachItem(L"head", [&](xmlnode const& item) {
        HeadItem head;
        head.key = NodeText(item.Attribute(L"key"));
        head.value = NodeText(item);
        head.value.Trim();
        head.line = item.Line();
        items.push_back(head);
    });
    return items;
}

// ---- K-field keys ----

std::optional<KFieldKey> KFieldKey::Parse(CString const& text) {
    auto const digit = [](wchar_t c) { return c >= L'0' && c <= L'9'; };
    wchar_t const* const chars = text.GetString();
    int const length = text.GetLength();
    // The length is tested first, so the four characters behind the K exist when they are read.
    if (length < 5 || chars[0] != L'K' || !std::all_of(chars + 1, chars + 5, digit))
        return std::nullopt;
    KFieldKey key;
    key.name = text.Left(5);
    if (length == 5)
        return key;
    // A slash without digits, as in "K2002/", is refused.
    if (chars[5] != L'/' || length == 6)
        return std::nullopt;
    // Tested after each digit, so the value is at most INT_MAX before the next multiplication and
    // cannot overflow a long long. "K2002/2147483647" passes, one more is refused. Leading zeros
    // vanish: "K2002/03" is the same key as "K2002/3".
    long long index = 0;
    for (int i = 6; i < length; ++i) {
        if (!digit(chars[i]))
            return std::nullopt;
        index = index * 10 + (chars[i] - L'0');
        if (index > INT_MAX)
            return std::nullopt;
    }
    key.index = static_cast<int>(index);
    return key;
}

CString KFieldKey::Text() const {
    if (index == -1)
        return name;
    CString text;
    text.Format(L"%s/%d", name.GetString(), index);
    return text;
}

bool KFieldKey::operator<(KFieldKey const& other) const {
    // The index decides first and numerically: keys without one (-1) lead, then index 0, then all
    // fields of characteristic 1 before those of 2, and 2 before 10.
    if (index != other.index)
        return index < other.index;
    return std::wcscmp(name.GetString(), other.name.GetString()) < 0;
}

// ---- the file ----

CString AqdefMakerName() {
    CResourceSea* sea = CSeaBase::ApplicationSea();
    return sea != nullptr ? sea->LookupGetString(L"AqdefMaker", 0, CString(L"Brenlo")) : CString(L"Brenlo");
}

CString AqdefFieldText(CString const& text) {
    // Each character is replaced singly, so a CR LF pair leaves two blanks.
    CString clean = text;
    clean.Replace(L'\r', L' ');
    clean.Replace(L'\n', L' ');
    return clean;
}

std::vector<SCharacteristic> AqdefCharacteristics(CValueDescription const& description,
                                                  CQtParamInstance const& params) {
    // When two keys share a user name, emplace keeps the first one in table order.
    std::map<std::wstring, QIdx5> byName;
    for (auto const& [key, names] : params.ClavisUserNames())
        byName.emplace(std::wstring(names.UserName), key);
    std::vector<SCharacteristic> characteristics;
    for (CValueDescription::ValueItem const& item : description.Values()) {
        if (!item.active)
            continue;
        auto const found = byName.find(std::wstring(item.name.GetString()));
        // Unknown names drop out here, before any numbering, so the characteristics are counted
        // without gaps.
        if (found == byName.end())
            continue;
        characteristics.push_back(SCharacteristic{found->second, item.mode, item.name});
    }
    return characteristics;
}

void AqdefFields(CValueDescription const& description, CQtParamInstance const& params, CQEvValueStore const* store,
                 KFieldMap& header, KFieldMap& characteristics) {
    header.clear();
    characteristics.clear();
    std::vector<SCharacteristic> const list = AqdefCharacteristics(description, params);
    // emplace never overwrites: the first value put under a key stays. The fixed header fields
    // come first, so a head item "K1001" or "K2004/0" changes nothing, while "K1001/0" is a
    // different key and is added.
    auto put = [](KFieldMap& map, wchar_t const* name, int index, CString const& value) {
        map.emplace(KFieldKey{name, index}, value);
    };
    // Taken from the same list that the loop below numbers: with three characteristics it is 3 and
    // the indices run from 1 to 3.
    put(header, L"K0100", -1, Decimal(static_cast<long long>(list.size())));
    put(header, L"K1001", -1, AqdefFieldText(McGetSerial()));
    put(header, L"K2004", 0, L"0");
    put(header, L"K2005", 0, L"3");
    put(header, L"K2006", 0, L"0");
    put(header, L"K2022", 0, L"6");
    put(header, L"K2406", 0, AqdefFieldText(AqdefMakerName()));
    put(header, L"K2410", 0, AqdefFieldText(McGetPlatformName()));
    CString time = McGetInsertCandidateTime();
    time.Replace(L'.', L'/');
    put(header, L"K0004", 0, AqdefFieldText(time));
    for (CValueDescription::HeadItem const& item : description.Head()) {
        if (item.key.IsEmpty())
            continue;
        if (std::optional<KFieldKey> const key = KFieldKey::Parse(item.key))
            header.emplace(*key, AqdefFieldText(item.value));
        else
            PrWin::Output(PrWin::CatInternal, PrWin::StyleWarning,
                          L"%s: the head item's key \"%s\" is no K-field key (K, four digits, then '/' and an "
                          L"index if any); the field is not written.\n",
                          Where(description, item.line), Shown(item.key));
    }

    int number = 0;
    for (SCharacteristic const& c : list) {
        int const i = ++number;
        QEvStoreSValue const* value = nullptr;
        QClavis full;
        // An unknown step gives -1. The characteristic then has no value, but its nine fields are
        // still written, so that K0100 stays right.
        int const mode = params.ModeId(c.mode);
        if (mode != -1 && store != nullptr) {
            // The store is keyed by step and quantity together: the step goes into part 0, and
            // Clavis brings in the quantity's key.
            full.part[0] = mode;
            QVClavisUserNames::Clavis(c.key, full);
            auto const& map = store->FinalScalarStore().ValueMap();
            auto const found = map.find(full);
            // A value that is not a finite number counts as none.
            if (found != map.end() && std::isfinite(found->second.Value))
                value = &found->second;
        }
        // K0002 tells a missing value from a measured zero: none is "0" with 255, a real zero is
        // "0.000000" with 0.
        put(characteristics, L"K0001", i, value != nullptr ? Fixed(value->Value) : CString(L"0"));
        put(characteristics, L"K0002", i, value != nullptr ? CString(L"0") : CString(L"255"));
        put(characteristics, L"K2001", i, Decimal(i));
        put(characteristics, L"K2002", i, AqdefFieldText(c.name + L" " + c.mode));
        // One stored limit cannot be both bounds: a value that names both has no usable limit.
        int const direction = value != nullptr ? value->LimitState : 0;
        // Direction is 0 without a value, so the pointer is read only when it is set. A limit of
        // 5.5 with LimitState 1 gives 5.500000 in both K2110 and K2111, with K2120 at 1 and K2121
        // at 0; LimitState 3 gives "0" in all four.
        bool const limited = (direction == 1 || direction == 2) && std::isfinite(value->Limit);
        CString const limit = limited ? Fixed(value->Limit) : CString(L"0");
        put(characteristics, L"K2110", i, limit);
        put(characteristics, L"K2111", i, limit);
        put(characteristics, L"K2120", i, limited && direction == 1 ? CString(L"1") : CString(L"0"));
        put(characteristics, L"K2121", i, limited && direction == 2 ? CString(L"1") : CString(L"0"));
        // A value implies a store and a completed key, which is why the unit is asked for only
        // then.
        put(characteristics, L"K2142", i,
            value != nullptr ? AqdefFieldText(store->GetMeasuringUnit(full).prefixunit(false)) : CString());
    }
}

std::string AqdefBytes(KFieldMap const& header, KFieldMap const& characteristics) {
    std::wstring text;
    for (KFieldMap const* map : {&header, &characteristics})
        for (auto const& [key, value] : *map) {
            text += key.Text().GetString();
            text += L' ';
            text += value.GetString();
            text += L"\r\n";
        }
    return platform::WideToCp1252(text);
}

bool WriteAqdefFile(CString const& path, CValueDescription const& description) {
    // Written beside the target and renamed over it: a quality system that takes the file from
    // its folder never reads half of one.
    CAtomicFile file;
    // An empty path is refused before anything is opened.
    if (path.IsEmpty() || !file.Open(path, CFile::modeCreate | CFile::modeWrite | CFile::shareDenyWrite))
        return false;
    CQtParamInstance const params(nullptr);
    // May be null; AqdefFields then treats every characteristic as having no value.
    CQEvValueStore const* store = CEvStoreServer<CQEvValueStore>::Object().Store(-1);
    KFieldMap header;
    KFieldMap characteristics;
    AqdefFields(description, params, store, header, characteristics);
    std::string const bytes = AqdefBytes(header, characteristics);
    // Close stands inside the try as well, because the file counts as written only once it has
    // succeeded. MFC throws exceptions as pointers, so the caught one has to be released with
    // Delete.
    try {
        file.Write(bytes.data(), static_cast<UINT>(bytes.size()));
        file.Close();
    } catch (CFileException* error) {
        error->Delete();
        file.Abort();
        return false;
    }
    return true;
}
