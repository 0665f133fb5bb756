#pragma once
// Plug-ins that set the kind of the test run ("ArtDerMessung").
// CCommandCenterPluginTestKindSelector looks the text of one flow-control command (chosen by its
// operation mode: test procedure, serial, type or external error codes) up in its associations
// and sets the associated kind; a default kind applies to every run without one. It never takes
// a command over. CCommandCenterPluginSeverityTestKind sets the kind at the end of every test from
// the severities of the errors found: none, all below a threshold, all at or above it, or both.
// Main thread.

#include "command-centre/centre/CommandCenterPlugin.h"

#include "module-framework/CommandDispatcher.h"

#include "Dunmere/QtParamInstance.h"

#include "platform/core/CString.h"

#include <map>
#include <utility>
#include <vector>

namespace pluvet {

// The name of a test kind (0 "(not set)" to 13 "External decision NOK"); empty for others.
PLUVETENGINE_EXPORT CString TestKindName(int kind);

}  // namespace pluvet

class PLUVETENGINE_EXPORT CCommandCenterPluginTestKindSelector : public CCommandCenterPlugin {
    DECLARE_DYNCREATE(CCommandCenterPluginTestKindSelector)
public:
    using Association = std::pair<CString, int>;

    ~CCommandCenterPluginTestKindSelector() override;
    void LookupParams(int mode) override;
    bool OnCommand(int code, void const* data, wchar_t const* text, long* result) override;
    void OnPopupDialog() override;

    // The window's changes: the default kind (below 0: none selected) and the rows; written at
    // once.
    void Apply(int defaultKind, std::vector<Association> const& rows);

    int OperationMode() const { return m_opMode; }
    int DefaultKind() const { return m_defaultKind; }
    bool Chosen() const { return m_chosen; }
    std::vector<Association> const& Associations() const { return m_associations; }

private:
    bool CodeOfMode(int code) const;

    int m_opMode = 0;
    int m_defaultKind = 1;
    std::vector<Association> m_associations;
    bool m_chosen = false;
};

class PLUVETENGINE_EXPORT CCommandCenterPluginSeverityTestKind : public CCommandCenterPlugin,
                                                                 public CCommandDispatcherClient {
    DECLARE_DYNCREATE(CCommandCenterPluginSeverityTestKind)
public:
    ~CCommandCenterPluginSeverityTestKind() override;
    void Create(CString const& name, CModule* parent) override;
    void LookupParams(int mode) override;
    bool OnCommand(int, void const*, wchar_t const*, long*) override { return false; }
    void OnPopupDialog() override;
    long OnEndOfTest(unsigned long number, void const* data, wchar_t const* text, void const* userData);

    // 0 no error, 1 all below the threshold, 2 all at or above it, 3 both; severities at or above
    // the system-error severity do not count.
    int Category(int lowest, int highest) const;
    // The kind of the category: 1 when it has none or 0.
    int KindOf(int category) const;

    int Threshold() const { return m_threshold; }
    void SetThreshold(int threshold) { m_threshold = threshold; }
    int SystemErrorSeverity() const { return m_systemError; }
    void SetSystemErrorSeverity(int severity) { m_systemError = severity; }
    std::map<int, int>& Kinds() { return m_kinds; }
    CString const& LastSeverityText() const { return m_lastSeverity; }
    CString const& LastKindText() const { return m_lastKind; }
    CQtParamInstance& Instance() { return m_instance; }

private:
    int m_threshold = 5;
    int m_systemError = 10;
    std::map<int, int> m_kinds{{0, 1}, {1, 1}, {2, 1}, {3, 1}};
    CString m_lastSeverity;
    CString m_lastKind;
    CQtParamInstance m_instance;
};
