#pragma once
// The item tree of a box: CVyrItem (name, index, parent, owned children), CVyrMuxSrc (an item
// with a place in the sample stream), CVyrModule (a converter module with its address and the
// command I/O of its box), the change consequences a module reports, and CVyrSourceChannel,
// the "Active" and "Signal Source" settings of every source channel. Main thread, except
// AnalyseData (the stream thread).

#include "acquisition-box/VyrParamCollection.h"

#include "Fundrel/DescriptionTree.h"

#include "platform/core/CString.h"

#include <atomic>
#include <bitset>
#include <memory>
#include <vector>
#include "acquisition-box/FenwickExport.h"

class CGridParameter;
class CVyrBox;
class CVyrCommandIo;

// Box flags and system flags of a settings change.
class FENWICK_EXPORT CVyrChangeConsequence {
public:
    enum : unsigned {
        BoxReset = 0,
        BoxStop = 1,
        BoxSettingsPending = 7,
        SystemStart = 2,
        SystemSyncOff = 3,
        SystemSyncOn = 4,
        SystemScalingChanged = 5,
        SystemLayoutChanged = 6
    };
    // True when the flag was not set before.
    bool SetBoxFlag(unsigned flag);
    bool SetSystemFlag(unsigned flag);
    void ClearBoxFlag(unsigned flag) { m_box.reset(flag & 7u); }
    void ClearSystemFlag(unsigned flag) { m_system.reset(flag & 7u); }
    bool BoxFlag(unsigned flag) const { return m_box.test(flag & 7u); }
    bool SystemFlag(unsigned flag) const { return m_system.test(flag & 7u); }
    unsigned BoxFlags() const { return static_cast<unsigned>(m_box.to_ulong()); }
    unsigned SystemFlags() const { return static_cast<unsigned>(m_system.to_ulong()); }
    // True when the other record added a flag.
    bool Merge(CVyrChangeConsequence const& other);
    void Clear() {
        m_box.reset();
        m_system.reset();
    }

private:
    std::bitset<8> m_box;
    std::bitset<8> m_system;
};

class FENWICK_EXPORT CVyrItem {
public:
    explicit CVyrItem(unsigned index = 0) : m_index(index) {}
    CVyrItem(CVyrItem const&) = delete;
    CVyrItem& operator=(CVyrItem const&) = delete;
    virtual ~CVyrItem();

    // Names a nameless item "<parent>.<index + 1>" and attaches the children.
    virtual void Attach(CVyrItem* parent);
    virtual void Clear();
    virtual void RevertToDefaults();
    virtual void ResetModule();
    // 1 when every child gave 1, else the last other result.
    virtual int ReadParams();
    virtual xmlnode ReadXml(xmlnode node);
    virtual xmlnode WriteXml(xmlnode node);
    virtual CString TypeName() const = 0;
    // The box the item hangs under; null while detached.
    virtual CVyrBox* Box();
    // Whether other shown values changed with this one (the parent's answer).
    virtual bool OnParamChanged(CGridParameter* parameter);

    // Each level's code 16 - index, the parent's path shifted by four bits.
    unsigned AddressPath() const;
    // TypeName() + "." + name.
    CString KeyPrefix() const;
    // The child element of `node` whose "Id" is this item's index; missing when there is none.
    xmlnode FindXmlNode(xmlnode node) const;
    xmlnode ReadChildrenXml(xmlnode node);
    // FindXmlNode, or a new child element named TypeName() with this item's "Id".
    xmlnode WriteXmlNode(xmlnode node);

    CString const& Name() const { return m_name; }
    unsigned Index() const { return m_index; }
    CVyrItem* Parent() const { return m_parent; }
    std::vector<std::unique_ptr<CVyrItem>> const& Children() const { return m_children; }
    CVyrItem* Child(size_t index) const { return index < m_children.size() ? m_children[index].get() : nullptr; }
    void AddChild(std::unique_ptr<CVyrItem> child) { m_children.push_back(std::move(child)); }
    // Deletes the child; false when it is not one.
    bool RemoveChild(CVyrItem const* child);

protected:
    void SetName(CString const& name) { m_name = name; }
    void SetIndex(unsigned index) { m_index = index; }
    // The "<parent>.<n>" name.
    static CString ChildName(CVyrItem const* parent, unsigned number);
    // The collection joins its kind's list in this item's box under this item's name.
    void RegisterCollection(CVyrParamCollection& collection);

private:
    CString m_name;
    unsigned m_index;
    CVyrItem* m_parent = nullptr;
    std::vector<std::unique_ptr<CVyrItem>> m_children;
};

class FENWICK_EXPORT CVyrMuxSrc : public CVyrItem {
public:
    enum SourceKind : int {
        SpeedSource = 0,
        AnalogSource = 1
    };
    CVyrMuxSrc(unsigned index, int sourceKind) : CVyrItem(index), m_sourceKind(sourceKind) {}

    void RevertToDefaults() override;
    // The words of this source in one stream block, every `stride`-th word (stream thread).
    virtual void AnalyseData(int const* words, unsigned count, int stride);

    // ((((1 - index) << 4) | kind) << 16) | the parent's address path; stored.
    unsigned MuxCode();
    unsigned StoredMuxCode() const { return m_muxCode; }
    int SourceKindCode() const { return m_sourceKind; }
    // Read by the stream thread while the main thread may change the setting.
    bool AppliedState() const {
        return std::atomic_ref<bool>(const_cast<bool&>(m_applied)).load(std::memory_order_relaxed);
    }
    void SetAnalysisEnabled(bool enabled) { m_analysisEnabled.store(enabled ? 1 : 0); }
    bool AnalysisEnabled() const { return m_analysisEnabled.load() != 0; }

protected:
    void SetAppliedState(bool applied) { std::atomic_ref<bool>(m_applied).store(applied, std::memory_order_relaxed); }

    // Channels keep the "Active" value last taken over here, speed sets their active flag.
    bool m_applied = false;

private:
    unsigned m_muxCode = 0;
    int const m_sourceKind;
    std::atomic<int> m_analysisEnabled{0};
};

class FENWICK_EXPORT CVyrModule : public CVyrItem {
public:
    enum TypeCode : int {
        Adc96Type = 0,
        DacType = 1,
        ClockType = 2,
        Qrt24Type = 3,
        Qrt25Type = 4,
        Qrt26Type = 5,
        SpdifType = 6,
        SporxType = 7,
        Ads127Type = 8
    };
    CVyrModule(CVyrCommandIo* io, unsigned slot, int address, int typeCode)
        : CVyrItem(slot), m_typeCode(typeCode), m_address(address), m_io(io) {}

    // Names the module "<box>.<slot>" whatever its name was.
    void Attach(CVyrItem* parent) override;
    // The element among the children of `node` with this module's "Address" and "Kind".
    xmlnode ReadXml(xmlnode node) override;
    xmlnode WriteXml(xmlnode node) override;

    // True when the module added a flag.
    virtual bool ChangeConsequences(CVyrChangeConsequence& consequence);
    // Writes what changed since the last send.
    virtual void SendSettings() = 0;
    virtual void InvalidateSettings() {}
    // Name, ": " and the type text.
    virtual CString Description() const;

    int TypeCodeValue() const { return m_typeCode; }
    int Address() const { return m_address; }
    unsigned Slot() const { return Index(); }
    CVyrCommandIo* CommandIo() const { return m_io; }
    bool HasActiveChild() const;
    // The type text of a type code; empty beyond the table.
    static CString TypeText(int typeCode);

protected:
    // The module's element, missing when it has none.
    xmlnode FindModuleElement(xmlnode node) const;

private:
    int const m_typeCode;
    int const m_address;
    CVyrCommandIo* const m_io;
};

// A module that delivers samples.
class FENWICK_EXPORT CVyrSrcModule : public CVyrModule {
public:
    using CVyrModule::CVyrModule;
};

// "Active" and "Signal Source" of every source channel.
class FENWICK_EXPORT CVyrSourceChannel : public CVyrParamCollection {
public:
    CVyrSourceChannel(int kind, CString const& name, unsigned columns);

    // Sets the layout-changed mark for "Active" and "Signal Source"; false.
    bool OnParamChanged(CGridParameter* parameter) override;
    // "Active" and "Signal Source" off; the mark cleared.
    virtual void RevertToDefaults();
    // The application-signal type bits the channel accepts.
    virtual int SignalKindMask() const = 0;
    bool SetByName(CString const& name, CString const& text) override;

    // The selected signal id; -1 for none.
    int SignalSource() const;
    // "-", then every application signal of the current instance whose types share a bit
    // with SignalKindMask(), in table order; the selection is kept where it still exists.
    void RebuildSignalList();
    bool TakeLayoutChanged();
    bool LayoutChanged() const { return m_layoutChanged; }
    CGridParameter& ActiveParameter() { return *m_active; }
    CGridParameter& SignalParameter() { return *m_signal; }

protected:
    // "Active" as an own flag or bound to `bound`; both placed first.
    void DefineSourceParameters(bool* bound);
    void MarkLayoutChanged() { m_layoutChanged = true; }

private:
    std::unique_ptr<CGridParameter> m_active;
    std::unique_ptr<CGridParameter> m_signal;
    bool m_layoutChanged = false;
};

namespace fenwick {

FENWICK_EXPORT bool HasAttribute(xmlnode const& element, wchar_t const* name);
// The attribute's text; empty when it is missing.
FENWICK_EXPORT CString AttributeText(xmlnode const& element, wchar_t const* name);
// The value of attribute `name` of `element` as a whole decimal number; false when it is
// missing or holds anything else.
FENWICK_EXPORT bool IntAttribute(xmlnode const& element, wchar_t const* name, long long& value);
// "true"/"false" or a whole number; false when missing or of another kind.
FENWICK_EXPORT bool BoolAttribute(xmlnode const& element, wchar_t const* name, bool& value);
// Value `index` of the sea entry `key` as a whole number in [minimum, maximum]: 1 when it was
// read; 0 when the entry is missing, and (with a message) when the value is of another kind or
// out of range, leaving `value` as it was. Without a configuration sea 1 and nothing read.
FENWICK_EXPORT int ReadSeaNumber(CString const& key, unsigned index, long long minimum, long long maximum,
                                 long long& value);
FENWICK_EXPORT int ReadSeaBool(CString const& key, bool& value);
// The one message for a stored setting that is refused.
FENWICK_EXPORT void ReportBadSetting(CString const& where, CString const& text);

}  // namespace fenwick
