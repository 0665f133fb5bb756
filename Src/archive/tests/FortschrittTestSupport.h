/*
 * Registers itself as the source of progress windows for as long as it lives and keeps one record
 * per window asked for. The window objects write into these records, which remain after the
 * windows are gone, so the recorder must outlive every window it has made.
 */
#pragma once
// A progress hook for tests: records every window it is asked for and asks to cancel a
// cancellable one after `cancelAfter` steps.

#include "archive/ArchivFortschritt.h"

#include <memory>
#include <string>
#include <vector>

namespace cairnel_test {

class RecordedProgress : public cairnel::FortschrittFenster {
public:
    struct Record {
        bool cancellable = false;
        std::wstring caption;
        int range = 0;
        int steps = 0;
        bool shown = false;
        bool hidden = false;
    };

    RecordedProgress() { cairnel::RegisterFortschrittFenster(this); }
    ~RecordedProgress() override { cairnel::RegisterFortschrittFenster(nullptr); }
    RecordedProgress(RecordedProgress const&) = delete;
    RecordedProgress& operator=(RecordedProgress const&) = delete;

    // The window gets an index, not a pointer: a later push_back may move the records while
    // earlier windows are still in use.
    std::unique_ptr<cairnel::Fortschritt> Neu(bool cancellable) override {
        windows.push_back({});
        windows.back().cancellable = cancellable;
        return std::make_unique<Window>(*this, windows.size() - 1);
    }

    std::vector<Record> windows;
    // A negative number never cancels; 0 asks for it at once.
    int cancelAfter = -1;

private:
    class Window : public cairnel::Fortschritt {
    public:
        Window(RecordedProgress& owner, size_t index) : m_owner(owner), m_index(index) {}
        void Beschriftung(CString const& text) override { W().caption = text.GetString(); }
        void BereichIst(int maximum) override { W().range = maximum; }
        void Inkrement(int steps) override { W().steps += steps; }
        void AufDenSchirm() override { W().shown = true; }
        void Verschwinden() override { W().hidden = true; }
        // With cancelAfter at 3, two steps give false and the third gives true.
        bool AbbruchGewuenscht() const override {
            Record const& window = m_owner.windows[m_index];
            return window.cancellable && m_owner.cancelAfter >= 0 && window.steps >= m_owner.cancelAfter;
        }

    private:
        Record& W() { return m_owner.windows[m_index]; }
        RecordedProgress& m_owner;
        size_t m_index;
    };
};

}  // namespace cairnel_test
