// The item tree of a box, the stream sources and modules, change consequences and source
// channels.

#include "acquisition-box/VyrItem.h"
#include "acquisition-box/FenwickStrings.h"
#include "acquisition-box/GridParameter.h"
#include "acquisition-box/VyrBox.h"

#include "acquisition-box/VyrSystemLink.h"

#include "Bellcove/PrWin.h"
#include "Bellcove/ResourceSea.h"
#include "Dunmere/QtParamInstance.h"

#include <cassert>
#include <cwchar>
#include <iterator>

namespace {

// Indexed by the module type code, so the order must follow CVyrModule::TypeCode: code 0 gives
// "VAD 96" and code 6 "S/PDIF". Codes 7 to 10 have a place but an empty text.
wchar_t const* const kTypeTexts[] = {L"VAD 96", L"VDA 96", L"VUI 07", L"QRT 24", L"QRT 25", L"QRT 26",
                                     L"S/PDIF", L"",       L"",       L"",       L""};

}  // namespace

// ---- consequences ----

bool CVyrChangeConsequence::SetBoxFlag(unsigned flag) {
    // The mask keeps the position within the eight bits, as bitset::test and set throw beyond
    // them; a flag of 9 would therefore act as flag 1.
    bool const was = m_box.test(flag & 7u);
    m_box.set(flag & 7u);
    return !was;
}

bool CVyrChangeConsequence::SetSystemFlag(unsigned flag) {
    bool const was = m_system.test(flag & 7u);
    m_system.set(flag & 7u);
    return !was;
}

bool CVyrChangeConsequence::Merge(CVyrChangeConsequence const& other) {
    // Both unions are built before either member is written, so the comparison still sees the old
    // flags and can tell whether anything was added.
    std::bitset<8> const box = m_box | other.m_box;
    std::bitset<8> const system = m_system | other.m_system;
    bool const added = box != m_box || system != m_system;
    m_box = box;
    m_system = system;
    return added;
}

// ---- items ----

CVyrItem::~CVyrItem() = default;

CString CVyrItem::ChildName(CVyrItem const* parent, unsigned number) {
    CString name;
    name.Format(L"%s.%u", parent->Name().GetString(), number);
    return name;
}

void CVyrItem::Attach(CVyrItem* parent) {
    m_parent = parent;
    // The name must be settled before the loop below, because each nameless child builds its own
    // from it: index 0 under "1" becomes "1.1", and its first child "1.1.1". An item that already
    // has a name keeps it when attached again.
    if (parent != nullptr && m_name.IsEmpty())
        m_name = ChildName(parent, m_index + 1);
    for (auto& child : m_children)
        child->Attach(this);
}

bool CVyrItem::RemoveChild(CVyrItem const* child) {
    for (auto at = m_children.begin(); at != m_children.end(); ++at)
        if (at->get() == child) {
            // Erasing destroys the child through its unique_ptr, so the caller's pointer dangles
            // afterwards. The immediate return also avoids stepping the invalidated iterator.
            m_children.erase(at);
            return true;
        }
    return false;
}

void CVyrItem::Clear() {
    // With the name emptied, a later Attach derives a new one from the new parent and index.
    m_name.Empty();
    m_index = 0;
    m_parent = nullptr;
    m_children.clear();
}

void CVyrItem::RevertToDefaults() {
    for (auto& child : m_children)
        child->RevertToDefaults();
}

void CVyrItem::ResetModule() {
    for (auto& child : m_children)
        child->ResetModule();
}

int CVyrItem::ReadParams() {
    int result = 1;
    // A failing child does not stop the loop; the remaining children still read their parameters.
    for (auto& child : m_children) {
        int const read = child->ReadParams();
        if (read != 1)
            result = read;
    }
    return result;
}

// A plain item adds no XML level of its own, so its children look for their elements in the same
// node.
xmlnode CVyrItem::ReadXml(xmlnode node) { return ReadChildrenXml(node); }

xmlnode CVyrItem::ReadChildrenXml(xmlnode node) {
    for (auto& child : m_children)
        child->ReadXml(node);
    return node;
}

xmlnode CVyrItem::WriteXml(xmlnode node) {
    for (auto& child : m_children)
        child->WriteXml(node);
    return node;
}

CVyrBox* CVyrItem::Box() {
    assert(m_parent != nullptr);
    // The question climbs from parent to parent until an override answers. With assertions
    // compiled out, a detached item gets null here.
    return m_parent != nullptr ? m_parent->Box() : nullptr;
}

bool CVyrItem::OnParamChanged(CGridParameter* parameter) {
    return m_parent != nullptr && m_parent->OnParamChanged(parameter);
}

unsigned CVyrItem::AddressPath() const {
    assert(m_index < 16);
    // For example, index 2 at the top gives 14 (0xE), and a child with index 1 adds 15 (0xF),
    // which makes the path 0xEF.
    unsigned const code = 16u - (m_index & 15u);
    return m_parent == nullptr ? code : (m_parent->AddressPath() << 4) | code;
}

CString CVyrItem::KeyPrefix() const { return TypeName() + L"." + m_name; }

xmlnode CVyrItem::FindXmlNode(xmlnode node) const {
    if (!node)
        return xmlnode();
    CString path;
    // The path matches direct children by "Id" alone, whatever their element name.
    path.Format(L"./*[@Id='%u']", m_index);
    xmlnode const& constNode = node;
    // The const lookup asks first, so the non-const one runs only on a path known to match.
    if (!constNode[path.GetString()])
        return xmlnode();
    return node[path.GetString()];
}

xmlnode CVyrItem::WriteXmlNode(xmlnode node) {
    // An existing element is reused, so writing repeatedly into the same tree updates it instead
    // of adding a second one with the same "Id".
    xmlnode element = FindXmlNode(node);
    if (!element) {
        element = node.Append(_bstr_t(TypeName().GetString()));
        element.Attribute(L"Id") = m_index;
    }
    return element;
}

void CVyrItem::RegisterCollection(CVyrParamCollection& collection) {
    // The parent is tested first because Box() asserts on a detached item; such an item registers
    // under box index ~0u.
    CVyrBox* box = m_parent != nullptr ? Box() : nullptr;
    collection.Register(box != nullptr ? box->Index() : ~0u, m_name);
}

// ---- stream sources ----

void CVyrMuxSrc::RevertToDefaults() {
    // Both flags are written atomically, since the stream thread may read them during the revert.
    SetAppliedState(false);
    m_analysisEnabled.store(0);
    CVyrItem::RevertToDefaults();
}

void CVyrMuxSrc::AnalyseData(int const*, unsigned, int) {}

unsigned CVyrMuxSrc::MuxCode() {
    assert(Index() <= 1);
    unsigned const path = Parent() != nullptr ? Parent()->AddressPath() : 0u;
    assert(path <= 0xFFFFu);
    unsigned const half = Index() == 0 ? 1u : 0u;
    // With parent path 0xEF and an analog source, index 0 gives 0x1100EF and index 1 gives
    // 0x0100EF. StoredMuxCode() returns the result of the last call here, so it is stale after the
    // item moves until this runs again.
    m_muxCode = (((half << 4) | static_cast<unsigned>(m_sourceKind & 0xF)) << 16) | (path & 0xFFFFu);
    return m_muxCode;
}

// ---- modules ----

void CVyrModule::Attach(CVyrItem* parent) {
    // Set before the base call, which would otherwise name a nameless module with index + 1 and
    // would name the children from the old name. Slot 2 under box "1" becomes "1.2".
    if (parent != nullptr)
        SetName(ChildName(parent, Index()));
    CVyrItem::Attach(parent);
}

CString CVyrModule::TypeText(int typeCode) {
    return typeCode >= 0 && typeCode < static_cast<int>(std::size(kTypeTexts)) ? kTypeTexts[typeCode] : L"";
}

CString CVyrModule::Description() const { return Name() + L": " + TypeText(m_typeCode); }

bool CVyrModule::ChangeConsequences(CVyrChangeConsequence&) { return false; }

bool CVyrModule::HasActiveChild() const {
    // Only direct children that are stream sources count; the cast skips other items.
    for (auto const& child : Children())
        if (auto const* source = dynamic_cast<CVyrMuxSrc const*>(child.get()); source && source->AppliedState())
            return true;
    return false;
}

xmlnode CVyrModule::FindModuleElement(xmlnode node) const {
    if (!node)
        return xmlnode();
    CString path;
    // Address and type code must both match, so settings stored for another type of module in the
    // same slot are not picked up.
    path.Format(L"./*[@%s='%s' and @%s='%d']", fenwick::XmlName(fenwick::XmlAddress), Name().GetString(),
                fenwick::XmlName(fenwick::XmlKind), m_typeCode);
    xmlnode const& constNode = node;
    if (!constNode[path.GetString()])
        return xmlnode();
    return node[path.GetString()];
}

xmlnode CVyrModule::ReadXml(xmlnode node) {
    xmlnode element = FindModuleElement(node);
    // Without a stored element the children are not visited and keep their values.
    if (!element)
        return element;
    element.Attribute(fenwick::XmlName(fenwick::XmlTouched)) = L"true";
    ReadChildrenXml(element);
    return element;
}

xmlnode CVyrModule::WriteXml(xmlnode node) {
    xmlnode element = FindModuleElement(node);
    if (!element)
        element = node.Append(_bstr_t(TypeName().GetString()));
    // Address and kind are the keys FindModuleElement searches by, so a newly appended element is
    // found again on the next write or read.
    element.Attribute(fenwick::XmlName(fenwick::XmlAddress)) = Name();
    element.Attribute(fenwick::XmlName(fenwick::XmlKind)) = m_typeCode;
    element.Attribute(fenwick::XmlName(fenwick::XmlTouched)) = L"true";
    element.Attribute(L"Id") = Index();
    CVyrItem* box = Parent();
    element.Attribute(L"Box") = box != nullptr ? static_cast<int>(box->Index()) : -1;
    element.Attribute(L"Module") = Index();
    CVyrItem::WriteXml(element);
    return element;
}

// ---- source channels ----

CVyrSourceChannel::CVyrSourceChannel(int kind, CString const& name, unsigned columns)
    : CVyrParamCollection(kind, name, columns), m_active(std::make_unique<CGridParameter>()),
      m_signal(std::make_unique<CGridParameter>()) {
    // The one entry with id 0 means "no signal" and gives the list a valid selection before
    // RebuildSignalList() runs.
    int const none = 0;
    wchar_t const* const dash = L"-";
    m_signal->DefineList(this, L"Signal Source", 1, &none, &dash, nullptr);
    m_signal->Select(0);
}

void CVyrSourceChannel::DefineSourceParameters(bool* bound) {
    if (bound != nullptr)
        m_active->DefineFlag(this, L"Active", bound);
    else
        m_active->DefineFlag(this, L"Active", false);
    // The two go to the front so that they line up with titles 0 and 1 below. The list receives
    // plain pointers while the channel keeps ownership, and a second call would insert them twice.
    Parameters().insert(Parameters().begin(), {m_active.get(), m_signal.get()});
    std::vector<CString>& titles = ColumnTitles();
    if (titles.size() >= 2) {
        titles[0] = FenwickLoadString(fenwick_text::ColumnActive);
        titles[1] = FenwickLoadString(fenwick_text::ColumnSignalSource);
    }
}

bool CVyrSourceChannel::OnParamChanged(CGridParameter* parameter) {
    if (parameter == m_active.get() || parameter == m_signal.get())
        m_layoutChanged = true;
    return false;
}

void CVyrSourceChannel::RevertToDefaults() {
    // A bound flag shows a value kept elsewhere, so it is left to that value's owner.
    if (!m_active->Bound())
        m_active->DefineFlag(this, L"Active", false);
    m_signal->Select(0);
    // Cleared last, so a mark set during the steps above does not survive the revert.
    m_layoutChanged = false;
}

bool CVyrSourceChannel::SetByName(CString const& name, CString const& text) {
    if (name == L"Active") {
        // Only the exact text "true" switches the channel on; anything else switches it off.
        m_active->SetFlag(text == L"true");
        return true;
    }
    if (name == L"Signal Source") {
        long long id = 0;
        // The limit keeps the cast to int lossless. Refused text leaves the selection alone, yet
        // the result is still true, as it only says that the name is known.
        if (fenwick::ParseWholeNumber(text, id) && id >= 0 && id <= 0x7FFFFFFF)
            m_signal->SetListValue(static_cast<int>(id));
        return true;
    }
    return false;
}

int CVyrSourceChannel::SignalSource() const {
    CGridParameterItem const* selected = m_signal->Selected();
    // The "-" entry's id 0 is turned into -1 here.
    return selected != nullptr && selected->id != 0 ? selected->id : -1;
}

void CVyrSourceChannel::RebuildSignalList() {
    // Remembered before DefineList replaces the entries. If the signal is no longer listed, the
    // selection falls back to "-".
    int const was = m_signal->Selected() != nullptr ? m_signal->Selected()->id : 0;
    std::vector<int> ids = {0};
    std::vector<CString> texts = {L"-"};
    CQtParamInstance instance(nullptr);
    int const mask = SignalKindMask();
    // Without an initialized instance or any accepted type bit, the list shrinks to "-" alone and
    // an earlier selection is lost.
    if (instance.Initialized() && mask != 0)
        for (auto const& [key, property] : instance.AppSignalProperty())
            if ((property.SensorType & mask) != 0) {
                wchar_t const* name = instance.ApplicationSignalName(key.part[0]);
                ids.push_back(key.part[0]);
                texts.emplace_back(name != nullptr ? name : L"");
            }
    // Collected only once `texts` has its final size, as growth could move the strings the
    // pointers refer to.
    std::vector<wchar_t const*> pointers;
    for (CString const& text : texts)
        pointers.push_back(text.GetString());
    m_signal->DefineList(this, L"Signal Source", static_cast<unsigned>(ids.size()), ids.data(), pointers.data(),
                         nullptr);
    if (!m_signal->Select(was))
        m_signal->Select(0);
}

bool CVyrSourceChannel::TakeLayoutChanged() {
    // Reading also clears the mark, so one change is reported to one caller only.
    bool const was = m_layoutChanged;
    m_layoutChanged = false;
    return was;
}

// ---- attributes ----

namespace fenwick {

bool HasAttribute(xmlnode const& element, wchar_t const* name) {
    if (!element)
        return false;
    xmlnode const attribute = element.Attribute(name);
    return !!attribute;
}

CString AttributeText(xmlnode const& element, wchar_t const* name) {
    if (!HasAttribute(element, name))
        return CString();
    return NodeText(element.Attribute(name));
}

bool IntAttribute(xmlnode const& element, wchar_t const* name, long long& value) {
    CString const text = AttributeText(element, name);
    return ParseWholeNumber(text, value);
}

bool BoolAttribute(xmlnode const& element, wchar_t const* name, bool& value) {
    CString const text = AttributeText(element, name);
    // The comparison is exact, unlike ReadSeaBool, which trims and ignores case. Other text must
    // be a whole number, so "2" reads as true; on failure `value` is untouched.
    if (text == L"true" || text == L"false") {
        value = text == L"true";
        return true;
    }
    long long number = 0;
    if (!ParseWholeNumber(text, number))
        return false;
    value = number != 0;
    return true;
}

}  // namespace fenwick

namespace fenwick {

void ReportBadSetting(CString const& where, CString const& text) {
    // The cuts bound the message length. The temporary strings live until the call ends, so their
    // pointers stay valid for it.
    PrWin::Output(PrWin::CatInternal, PrWin::StyleWarning, L"%s: the stored value '%s' is refused.\n",
                  where.Left(120).GetString(), text.Left(40).GetString());
}

int ReadSeaNumber(CString const& key, unsigned index, long long minimum, long long maximum, long long& value) {
    CResourceSea* sea = SystemConfigurationSea();
    // The result 1 does not prove that `value` was written, so callers must set a default
    // beforehand.
    if (sea == nullptr)
        return 1;
    CString text;
    if (sea->LookupString(lookup::readonly, key.GetString(), text, index) == lookup::none)
        return 0;
    // Parsed into a local, so a refused or out-of-range number never reaches the caller's
    // variable.
    long long read = 0;
    if (!ParseWholeNumber(text, read) || read < minimum || read > maximum) {
        ReportBadSetting(key, text);
        return 0;
    }
    value = read;
    return 1;
}

int ReadSeaBool(CString const& key, bool& value) {
    CResourceSea* sea = SystemConfigurationSea();
    if (sea == nullptr)
        return 1;
    CString text;
    if (sea->LookupString(lookup::readonly, key.GetString(), text, 0) == lookup::none)
        return 0;
    // Blanks around the text are dropped before the comparison, so " True " is accepted as true.
    text.Trim();
    long long number = 0;
    if (text.CompareNoCase(L"true") == 0 || text.CompareNoCase(L"false") == 0)
        value = text.CompareNoCase(L"true") == 0;
    else if (ParseWholeNumber(text, number))
        value = number != 0;
    else {
        ReportBadSetting(key, text);
        return 0;
    }
    return 1;
}

}  // namespace fenwick
