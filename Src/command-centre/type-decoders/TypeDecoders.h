#pragma once
// Type decoders name the type of the next test object and hand it to the command centre, which
// asks "CandidateTypeQuery" when an insert comes without a type. CTypeDecoderModule keeps the
// type chosen last (at start the type of the last insert); CTypeIdDecoderModule adds the
// identification (typed, or from a scanner on the input wire "SerialInput") that becomes the
// serial, and can start the test run; CTypeIdCntDecoderModule numbers the objects of one
// identification and warns beyond a maximum count. Their windows are in PluvetUi. Main thread.

#include "command-centre/decoders/MainThreadLines.h"

#include "module-framework/LifeCycleClient.h"

#include "platform/core/CString.h"

#include "command-centre/PluvetEngineExport.h"

#include <functional>
#include <vector>

class PLUVETENGINE_EXPORT CTypeDecoderModule : public CSpecialModeClient {
    DECLARE_DYNCREATE(CTypeDecoderModule)
public:
    // The centre's answer buffer holds this many wide characters, the terminator included.
    static constexpr int kTypeBuffer = 200;

    CTypeDecoderModule();
    ~CTypeDecoderModule() override;

    void Create(CString const& name, CModule* parent) override;
    void OnPopupDialog() override;
    void OnUserIfCommand(int command) override;

    long OnCandidateTypeQuery(unsigned long number, void const* data, wchar_t const* text, void const* userData);
    // The type names for the type box; the tables are read again first unless an object is inserted.
    // `aroundReload`, when given, runs that reading (the window shows the wait cursor meanwhile).
    std::vector<CString> TypeNames(std::function<void(std::function<void()> const&)> const& aroundReload = {});
    // The dialog's OK with the selected type.
    virtual void Ok();
    virtual void OnTypeChanged() {}

    CString const& FinalTypeName() const { return m_finalTypeName; }
    CString const& SelectedType() const { return m_selectedType; }
    void SetSelectedType(CString const& type) { m_selectedType = type; }

protected:
    long Flow(unsigned long code, wchar_t const* text);
    CString m_finalTypeName;
    CString m_selectedType;
};

class PLUVETENGINE_EXPORT CTypeIdDecoderModule : public CTypeDecoderModule {
    DECLARE_DYNCREATE(CTypeIdDecoderModule)
public:
    void Create(CString const& name, CModule* parent) override;
    long OnSpecialPostCreate() override;
    void Ok() override;

    long OnSerialInput(unsigned long number, void const* data, wchar_t const* text, void const* userData);

    CString const& Identification() const { return m_identification; }
    void SetIdentification(CString const& identification) { m_identification = identification; }
    bool AutoStart() const { return m_autoStart != 0; }
    void SetAutoStart(bool on) { m_autoStart = on ? 1 : 0; }

protected:
    void WriteAutoStart();
    CString m_identification;
    int m_autoStart = 0;

private:
    void TakeIdentification(wchar_t const* received);
    // Codes from a port's thread are handled on the main thread.
    pluvet::CMainThreadLines m_codes{*this, [this](wchar_t const* code) { TakeIdentification(code); }};
};

class PLUVETENGINE_EXPORT CTypeIdCntDecoderModule : public CTypeIdDecoderModule {
    DECLARE_DYNCREATE(CTypeIdCntDecoderModule)
public:
    void Create(CString const& name, CModule* parent) override;
    void Ok() override;
    void LookupCounts(int mode);

    long OnInsertCandidate(unsigned long number, void const* data, wchar_t const* text, void const* userData);
    long OnRemoveCandidate(unsigned long number, void const* data, wchar_t const* text, void const* userData);

    int CurrentCount() const { return m_count; }
    int MaximumCount() const { return m_maximum; }
    void SetMaximumCount(int maximum) { m_maximum = maximum; }
    CString WarningText() const;

private:
    bool OverLimit() const { return m_maximum > 0 && m_count > m_maximum; }
    int m_count = 0;
    int m_maximum = 0;
    // The identification as last taken over, against which OK sees a change.
    CString m_confirmedIdentification;
};
