// The window library's side of the archive's progress hook: the progress indicator of the result
// views, with its Cancel button when the work can be cancelled.

#include "archive/ArchivFortschritt.h"

#include "platform/core/HookRegistration.h"
#include "result-views/FortschrittAnzeiger.h"

namespace {

class FortschrittUi : public cairnel::Fortschritt {
public:
    explicit FortschrittUi(bool cancellable) : m_indicator(cancellable) {}
    void Beschriftung(CString const& text) override { m_indicator.Beschriftung(text); }
    void BereichIst(int maximum) override { m_indicator.BereichIst(maximum); }
    void Inkrement(int steps) override { m_indicator.Inkrement(steps); }
    void AufDenSchirm() override { m_indicator.AufDenSchirm(); }
    void Verschwinden() override { m_indicator.Verschwinden(); }
    bool AbbruchGewuenscht() const override { return m_indicator.AbbruchGewuenscht(); }
    HWND Fenster() const override { return m_indicator.DialogWindow(); }

private:
    CFortschrittAnzeiger2 m_indicator;
};

class FortschrittFensterUi : public cairnel::FortschrittFenster {
public:
    std::unique_ptr<cairnel::Fortschritt> Neu(bool cancellable) override {
        return std::make_unique<FortschrittUi>(cancellable);
    }
};

// Fills the hook while the library is loaded.
const platform::HookRegistration<
    FortschrittFensterUi, platform::HookFunctions<cairnel::FortschrittFenster, &cairnel::RegisterFortschrittFenster,
                                                  &cairnel::GetFortschrittFenster>>
    g_fortschrittFenster;

}  // namespace
