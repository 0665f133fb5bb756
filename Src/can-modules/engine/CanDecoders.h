#pragma once
// The decoders of the CAN sink: each turns the CAN frame records of one channel into values of
// application signals, handed to the sink's callback with the frame position of the record.
// CCanDbcDecoder decodes by a DBC description through Cormant's decoder. The sink offers the
// decoder classes of a process-wide registry.

#include "can-modules/engine/ComponentRuntimeGuard.h"

#include "can-libraries/Cormant/DbcDecoder.h"

#include "Sibrant/CanMessageFinder.h"

#include "platform/core/CString.h"
#include "platform/core/Object.h"

#include <functional>
#include <map>
#include <memory>
#include <set>
#include "can-modules/KorvidEngineExport.h"

struct QVAppSignalProperty;

class KORVIDENGINE_EXPORT CCanDecoder : public CObject {
    DECLARE_DYNAMIC(CCanDecoder)
public:
    using ValueFn = std::function<void(int appSignalId, float value, int frame)>;

    CCanDecoder() = default;
    ~CCanDecoder() override = default;
    CCanDecoder(CCanDecoder const&) = delete;
    CCanDecoder& operator=(CCanDecoder const&) = delete;

    virtual bool decode(CanMessageBlock_s const& record, unsigned frame) = 0;
    virtual bool has_settings() const { return false; }
    virtual void open_settings() {}
    virtual void set_modified_callback(std::function<void()> fn) { (void)fn; }
    virtual bool file_name(CString& name) const {
        (void)name;
        return false;
    }
    virtual bool xml_content(CString& text) const {
        (void)text;
        return false;
    }

    void set_callback(ValueFn fn) { m_callback = std::move(fn); }
    std::map<int, CString> const& signals() const { return m_signals; }
    CString class_name() const;

protected:
    ValueFn m_callback;
    std::map<int, CString> m_signals;
};

class KORVIDENGINE_EXPORT CCanDbcDecoder : public CCanDecoder {
    DECLARE_DYNCREATE(CCanDbcDecoder)
public:
    CCanDbcDecoder() = default;
    ~CCanDbcDecoder() override;

    bool decode(CanMessageBlock_s const& record, unsigned frame) override;
    bool has_settings() const override { return true; }
    void open_settings() override;
    void set_modified_callback(std::function<void()> fn) override { m_modified = std::move(fn); }
    bool file_name(CString& name) const override;
    bool xml_content(CString& text) const override;

    bool init(int channel);
    void on_decoded(int dataId, int appSignalId, float value, int time);
    void on_signal(Cormant::CDbcSignal& signal);
    void on_decoder_modified();
    // The instance name of a channel's description.
    static CString instance_name(int channel);
    Cormant::CDbcDecoder* dbc() { return m_dbc.get(); }

private:
    korvid::ComponentRuntimeGuard m_guard;
    std::unique_ptr<Cormant::CDbcDecoder> m_dbc;
    std::function<void()> m_modified;
};

namespace korvid {

struct ClassOrder {
    bool operator()(CRuntimeClass const* a, CRuntimeClass const* b) const { return std::less<>()(a, b); }
};
using DecoderClasses = std::set<CRuntimeClass*, ClassOrder>;

// The decoder classes offered (main thread).
KORVIDENGINE_EXPORT DecoderClasses& decoder_classes();
// The registered class of that name, exactly; null when none.
KORVIDENGINE_EXPORT CRuntimeClass* decoder_class(CString const& name);
// The unit text of an application-signal property (its measuring unit for codes 0 and 2 to 29).
KORVIDENGINE_EXPORT CString unit_text(QVAppSignalProperty& property);

}  // namespace korvid
