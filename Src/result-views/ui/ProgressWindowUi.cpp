// The result views' side of the progress-window hook: their progress indicator, with its Cancel
// button when the work can be cancelled.

#include "result-views/ProgressWindow.h"

#include "platform/core/HookRegistration.h"
#include "result-views/FortschrittAnzeiger.h"

namespace {

class FortschrittUi : public ravelin::Fortschritt {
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

class FortschrittFensterUi : public ravelin::FortschrittFenster {
public:
    std::unique_ptr<ravelin::Fortschritt> Neu(bool cancellable) override {
        return std::make_unique<FortschrittUi>(cancellable);
    }
};

// Fills the hook while the library is loaded.
const platform::HookRegistration<
    FortschrittFensterUi, platform::HookFunctions<ravelin::FortschrittFenster, &ravelin::RegisterFortschrittFenster,
                                                  &ravelin::GetFortschrittFenster>>
    g_fortschrittFenster;

}  // namespace
