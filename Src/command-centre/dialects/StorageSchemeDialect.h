#pragma once
// CVyrDecoderPluginSpeicherStrategie chooses the storage scheme of every test run: the standard
// scheme at each insert, or in automatic mode a sample scheme every n-th run and a normal scheme
// otherwise; an aborted run gives its turn back. The PLC overrides the scheme of the current run
// with "SetStorageScheme" (a number or a choice's name), and the scheme's name can be written
// into the archive's additional information. Main thread.

#include "command-centre/decoders/VyrDecoderPlugin.h"

#include "module-framework/CommandDispatcher.h"

#include <map>

class PLUVETENGINE_EXPORT CVyrDecoderPluginSpeicherStrategie : public CVyrDecoderPlugin,
                                                               public CCommandDispatcherClient {
    DECLARE_DYNCREATE(CVyrDecoderPluginSpeicherStrategie)
public:
    struct Settings {
        int standard = 0;
        bool automatic = false;
        int interval = 100;
        int normal = 0;
        int sample = 0;
        bool labelling = true;
        CString label;
    };

    CVyrDecoderPluginSpeicherStrategie();
    ~CVyrDecoderPluginSpeicherStrategie() override;
    void Create(CString const& name, CModule* parent) override;
    void OnPopupDialog() override;
    int DecodeCommand(CString const& command, CString const& arguments) override;

    long OnInsertCandidate(unsigned long, void const*, wchar_t const*, void const*);
    long OnAbortTestRun(unsigned long, void const*, wchar_t const*, void const*);

    std::map<int, CString> const& Choices() const { return m_choices; }
    Settings const& GetSettings() const { return m_settings; }
    int CurrentScheme() const { return m_current; }
    // The current scheme's name: the choice's, or "(n)".
    CString SchemeName(int scheme) const;
    int Countdown() const { return m_countdown; }
    // The window's Apply: the settings (and countdown) taken; an interval of 0 becomes 100, a
    // standard other than 0 is applied at once; every setting but the choices is written.
    void Apply(Settings const& settings, int countdown);
    void ApplyScheme(int scheme);

private:
    void WriteSettings();
    void PublishCountdown();

    std::map<int, CString> m_choices;
    Settings m_settings;
    int m_current = 0;
    int m_countdown = 0;
};
