// The windows of the control-value container and the modules it hosts, made on their first show
// and kept per owner; the hook of Varnock's value windows, filled while the library is loaded.

#include "speed-and-resampling/ui/ValueWindowsUi.h"

#include "speed-and-resampling/ValueWindows.h"
#include "speed-and-resampling/slow-sampling/SlowSink.h"
#include "speed-and-resampling/ui/FueGroeContainerDialog.h"
#include "speed-and-resampling/ui/FueGroeSkaliertDlg.h"
#include "speed-and-resampling/ui/SlowSinkDlg.h"
#include "speed-and-resampling/ui/StartStopMeasmtDlg.h"
#include "speed-and-resampling/ui/SynthesizerDlgs.h"
#include "speed-and-resampling/ui/TriggerPages.h"
#include "speed-and-resampling/ui/ValueView.h"

#include "Dunmere/QtParamInstance.h"

#include "platform/core/HookRegistration.h"
#include "platform/core/Time.h"
#include "platform/ui/Menu.h"

#include <map>
#include <memory>

namespace {

using varnockui::CValueView;
using varnockui::ViewValue;

template <class Owner, class Window>
using Windows = std::map<Owner const*, std::unique_ptr<Window>>;

// Looks up without inserting, so asking for a window that was never shown leaves the map unchanged
// and gives null.
template <class Owner, class Window>
Window* Find(Windows<Owner, Window> const& windows, Owner const& owner) {
    auto const found = windows.find(&owner);
    return found == windows.end() ? nullptr : found->second.get();
}

// The arguments count only on the first call; an existing window is returned as it is. If the
// constructor throws, the entry stays empty and the next call tries again.
template <class Owner, class Window, class... Args>
Window& Make(Windows<Owner, Window>& windows, Owner& owner, Args&&... args) {
    std::unique_ptr<Window>& window = windows[&owner];
    if (!window)
        window = std::make_unique<Window>(std::forward<Args>(args)...);
    return *window;
}

// A value shown fresh while younger than a second, or always during a playback.
bool Fresh(unsigned stamp, bool playback) { return playback || GetTickCount() - stamp < 1000; }

// Methods that show something create the window through Make, SinkView or ContainerView; those
// that report a change mostly use Find and do nothing for an owner whose window was never made.
class ValueWindowsUi : public varnock::ValueWindows {
public:
    // The module is passed twice: once as the key of the map, once as the argument of the window's
    // constructor.
    void ShowScaledSettings(CFueGroeSkaliert& module) override { Make(m_scaled, module, module).Show(); }
    void ScaledRatioChanged(CFueGroeSkaliert& module) override {
        if (CFueGroeSkaliertDlg* window = Find(m_scaled, module))
            window->ShowRatio(module.CalculatedRatio());
    }
    void ShowStartStop(CStartStopMeasmt& module) override { Make(m_startStop, module, module).Show(); }
    void ShowSinkSettings(CSlowSink& sink) override { Make(m_sinkSettings, sink, sink).Show(); }
    void ShowSinkView(CSlowSink& sink) override { SinkView(sink).Show(); }
    // The view is rebuilt whenever it exists, the settings window refilled only while it is shown.
    void SinkChanged(CSlowSink& sink) override {
        RefreshSinkView(sink);
        if (CSlowSinkDlg* window = Find(m_sinkSettings, sink); window != nullptr && window->IsShown())
            window->Fill();
    }
    // A full rebuild, because the regular light update neither resets captions nor removes
    // instruments that no signal refers to any more.
    void RefreshSinkView(CSlowSink& sink) override {
        if (CValueView* view = Find(m_sinkViews, sink))
            view->Rebuild();
    }
    void WriteSinkViewParams(CSlowSink& sink) override {
        if (CValueView* view = Find(m_sinkViews, sink))
            view->WriteParams();
    }
    // Ends the regular updates but keeps the view and its instruments, so SinkReady can take them
    // up again.
    void StopSinkView(CSlowSink& sink) override {
        if (CValueView* view = Find(m_sinkViews, sink))
            view->StopUpdates();
    }
    // Creates the view if needed, since its frames may open again as they were left. Resume does
    // nothing when the view is not visible or is already updating.
    void SinkReady(CSlowSink& sink) override { SinkView(sink).Resume(); }
    void ShowSynthesizer(CSynthesizer& synthesizer) override { Make(m_synthesizers, synthesizer, synthesizer).Show(); }
    void ShowContainer(CFueGroeContainer& container) override { Make(m_containers, container, container).Show(); }
    void ToggleContainerView(CFueGroeContainer& container) override {
        CValueView& view = ContainerView(container);
        if (view.Visible())
            view.Close();
        else
            view.Show();
    }
    bool ContainerViewVisible(CFueGroeContainer const& container) const override {
        auto const found = m_containerViews.find(&container);
        return found != m_containerViews.end() && found->second.view->Visible();
    }
    // Both windows are independent: either may exist without the other.
    void ContainerChanged(CFueGroeContainer& container) override {
        if (CFueGroeContainerDialog* window = Find(m_containers, container))
            window->Refill();
        if (auto found = m_containerViews.find(&container); found != m_containerViews.end())
            found->second.view->Rebuild();
    }
    void ContainerFactor(CFueGroeContainer& container, float factor) override {
        if (CFueGroeContainerDialog* window = Find(m_containers, container))
            window->ShowFactor(factor);
    }
    // While a recording runs, its check mark is set and applying is disabled; the end of the
    // recording reverses both.
    void ContainerRecording(CFueGroeContainer& container, bool running) override {
        if (CFueGroeContainerDialog* window = Find(m_containers, container)) {
            window->EnableApply(!running);
            window->SetRecordingCheck(running);
        }
    }
    void ShowTriggerPages(CTriggerModule& module) override { Make(m_triggerSheets, module, module).Show(); }
    void FillTriggerPage(CTriggerModule& module, int index) override {
        if (CTriggerSheet* sheet = Find(m_triggerSheets, module))
            sheet->FillPage(index);
    }
    // An empty list means that no sheet was made, whereas a sheet reports -1 for a page without a
    // window.
    std::vector<int> RebuildTriggerPages(CTriggerModule& module) override {
        CTriggerSheet* sheet = Find(m_triggerSheets, module);
        return sheet != nullptr ? sheet->Rebuild() : std::vector<int>();
    }
    // The framework's module menu starts with its own entry, whose id the module's ids count from.
    unsigned MenuBase(CMenu* menu) override { return menu->GetMenuItemID(0); }
    // A negative position appends; otherwise the entry goes in front of the one at that zero-based
    // position.
    void InsertMenuEntry(CMenu* menu, int position, unsigned id, CString const& text, bool checked) override {
        UINT const flags = MF_STRING | (checked ? MF_CHECKED : 0u);
        if (position < 0)
            menu->AppendMenu(flags, id, text);
        else
            menu->InsertMenu(static_cast<UINT>(position), MF_BYPOSITION | flags, id, text);
    }
    void AppendSubmenu(CMenu* menu, CString const& text, std::vector<MenuEntry> const& entries) override {
        menu->AppendMenu(MF_POPUP, Popup(entries), text);
    }
    void InsertSubmenu(CMenu* menu, int position, CString const& text, std::vector<MenuEntry> const& entries) override {
        menu->InsertMenu(static_cast<UINT>(position), MF_BYPOSITION | MF_POPUP, Popup(entries), text);
    }
    // Returns the handle in the form the menu calls expect with MF_POPUP. The caller must attach
    // it to a menu, which from then on destroys it together with itself.
    static UINT_PTR Popup(std::vector<MenuEntry> const& entries) {
        CMenu popup;
        popup.CreatePopupMenu();
        for (MenuEntry const& entry : entries)
            popup.AppendMenu(MF_STRING | (entry.checked ? MF_CHECKED : 0u), entry.id, entry.text);
        // Without Detach the local CMenu would destroy the popup on return and leave the caller a
        // dead handle.
        return reinterpret_cast<UINT_PTR>(popup.Detach());
    }
    // The owner's type is not known here, so its address is tried in every map, and maps without
    // that key are unchanged. The casts adjust nothing: the caller must pass the address of the
    // module type itself, not of a base at another offset. It has to come before the owner dies,
    // because the windows and gather functions hold references to it.
    void Forget(void const* owner) override {
        m_triggerSheets.erase(static_cast<CTriggerModule const*>(owner));
        m_scaled.erase(static_cast<CFueGroeSkaliert const*>(owner));
        m_startStop.erase(static_cast<CStartStopMeasmt const*>(owner));
        m_sinkSettings.erase(static_cast<CSlowSink const*>(owner));
        m_sinkViews.erase(static_cast<CSlowSink const*>(owner));
        m_synthesizers.erase(static_cast<CSynthesizer const*>(owner));
        m_containers.erase(static_cast<CFueGroeContainer const*>(owner));
        m_containerViews.erase(static_cast<CFueGroeContainer const*>(owner));
    }

    // The container's view keeps an instrument id per record of the table.
    struct ContainerViewState {
        std::vector<int> items;
        // Declared after the ids so that it is destroyed first, as its gather function writes to
        // them.
        std::unique_ptr<CValueView> view;
    };

    // The gather function captures the sink by reference and runs on every update, so the view
    // must not outlive the sink.
    CValueView& SinkView(CSlowSink& sink) {
        std::unique_ptr<CValueView>& view = m_sinkViews[&sink];
        if (!view)
            view = std::make_unique<CValueView>(sink.Name(), [&sink] {
                std::vector<ViewValue> values;
                CQtParamInstance params(nullptr);
                // Keeps the clients and their signals from changing while the loops read them.
                auto const guard = sink.Lock();
                for (SlowSampling::CClient const& client : sink.clients())
                    if (client.signals != nullptr)
                        for (SlowSampling::CSignal& signal : *client.signals) {
                            ViewValue v;
                            v.item = &signal.item;
                            v.caption = signal.signalName != nullptr ? signal.signalName : L"";
                            v.value = signal.value();
                            // Without initialised parameters the unit keeps its default value.
                            if (params.Initialized())
                                v.unit = params.ApplicationSignalUnit(signal.id);
                            // A signal with id -1 is not shown even when marked; if it still has
                            // an instrument, the next update deletes it.
                            v.show = signal.show && signal.id != -1;
                            // An age of 999 counts as fresh, 1000 does not, unless a playback
                            // runs.
                            v.fresh = signal.age() < 1000 || sink.playback();
                            values.push_back(v);
                        }
                return values;
            });
        return *view;
    }

    CValueView& ContainerView(CFueGroeContainer& container) {
        ContainerViewState& state = m_containerViews[&container];
        // Capturing the state by reference works because a std::map does not move its elements
        // when others are added or erased.
        if (!state.view)
            state.view = std::make_unique<CValueView>(container.Name(), [&container, &state] {
                std::vector<ViewValue> values;
                auto guard = container.Table().Lock();
                auto const& records = container.Table().Records();
                // Comes before the addresses of the elements are taken below, since growing may
                // move them. New records start with -1, no instrument; ids beyond a shorter table
                // are cut off, and the next rebuild removes their instruments. Ids belong to
                // positions: with ids 4, 7 and 9, removing the middle record leaves 4 and 7, and 7
                // then shows the former third record once its caption is reset.
                state.items.resize(records.size(), -1);
                for (size_t i = 0; i < records.size(); ++i) {
                    ViewValue v;
                    v.item = &state.items[i];
                    v.caption = records[i].name;
                    v.value = records[i].value;
                    // Both low bits of the channel type: a magnitude, shown positive.
                    if ((records[i].propertyCode & 3) == 3 && v.value < 0.0f)
                        v.value = -v.value;
                    v.unit = records[i].unit;
                    v.show = records[i].show;
                    // The unsigned difference stays right when the tick counter wraps: a stamp 256
                    // ticks before the wrap, read 100 ticks after it, gives 356 and counts as
                    // fresh.
                    v.fresh = Fresh(records[i].time, container.WavePlaybackRunning());
                    values.push_back(v);
                }
                return values;
            });
        return *state.view;
    }

    Windows<CFueGroeSkaliert, CFueGroeSkaliertDlg> m_scaled;
    Windows<CStartStopMeasmt, CStartStopMeasmtDlg> m_startStop;
    Windows<CSlowSink, CSlowSinkDlg> m_sinkSettings;
    Windows<CSlowSink, CValueView> m_sinkViews;
    Windows<CSynthesizer, CSynthesizerMainDlg> m_synthesizers;
    Windows<CFueGroeContainer, CFueGroeContainerDialog> m_containers;
    Windows<CTriggerModule, CTriggerSheet> m_triggerSheets;
    std::map<CFueGroeContainer const*, ContainerViewState> m_containerViews;
};

using ValueWindowsHook =
    platform::HookFunctions<varnock::ValueWindows, &varnock::RegisterValueWindows, &varnock::GetValueWindows>;

// Owns the single instance whose maps the functions below read directly.
platform::HookRegistration<ValueWindowsUi, ValueWindowsHook> g_valueWindows;

}  // namespace

namespace varnockui {

CFueGroeSkaliertDlg* ScaledSettingsWindowOf(CFueGroeSkaliert const& module) {
    return Find(g_valueWindows.Hook().m_scaled, module);
}
CStartStopMeasmtDlg* StartStopWindowOf(CStartStopMeasmt const& module) {
    return Find(g_valueWindows.Hook().m_startStop, module);
}
CSlowSinkDlg* SinkSettingsWindowOf(CSlowSink const& sink) { return Find(g_valueWindows.Hook().m_sinkSettings, sink); }
CValueView* SinkViewOf(CSlowSink const& sink) { return Find(g_valueWindows.Hook().m_sinkViews, sink); }
CSynthesizerMainDlg* SynthesizerWindowOf(CSynthesizer const& synthesizer) {
    return Find(g_valueWindows.Hook().m_synthesizers, synthesizer);
}
CFueGroeContainerDialog* ContainerWindowOf(CFueGroeContainer const& container) {
    return Find(g_valueWindows.Hook().m_containers, container);
}
CTriggerSheet* TriggerSheetOf(CTriggerModule const& module) {
    return Find(g_valueWindows.Hook().m_triggerSheets, module);
}
CValueView* ContainerViewOf(CFueGroeContainer const& container) {
    // Searches by itself because Find expects a map of plain window pointers, while here the view
    // sits beside its ids.
    auto const& views = g_valueWindows.Hook().m_containerViews;
    auto const found = views.find(&container);
    return found == views.end() ? nullptr : found->second.view.get();
}

}  // namespace varnockui
