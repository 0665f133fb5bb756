/*
 * Gives window tests a fixture that starts the UI in its constructor, hangs speed sources in the
 * module tree under root and opens their export windows. Source must come before Open, which
 * toggles the window, handles pending messages and then looks it up.
 */
#pragma once
// What the window tests of the speed sources share: combo items and a fixture that makes
// sources in a module tree and opens their export window.

#include "VarnockTestSupport.h"

#include "speed-and-resampling/DrehzahlQuelleStandard.h"
#include "speed-and-resampling/FueGroeSignalRegistry.h"
#include "speed-and-resampling/ui/DrehzahlExportDlg.h"
#include "speed-and-resampling/ui/VarnockUi.h"

#include "Bellcove/ResourceSea.h"
#include "Bellcove/SeaBase.h"

#include "platform/ui/ComboBox.h"
#include "platform/ui/UiTesting.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace varnocktest {

using E = CDrehzahlExportDlg;

inline std::vector<std::wstring> VarnockComboItems(CWnd& window, int id) {
    std::vector<std::wstring> items;
    auto* combo = static_cast<CComboBox*>(window.GetDlgItem(id));
    // A missing control gives an empty list, just as a combo without items does.
    for (int i = 0; combo != nullptr && i < combo->GetCount(); ++i) {
        CString text;
        combo->GetLBText(i, text);
        items.push_back(text.GetString());
    }
    return items;
}

class VarnockWindowsTest : public ResampTest {
protected:
    VarnockWindowsTest() { platform::ui::StartForTests(); }
    ~VarnockWindowsTest() override {
        // The registry is a singleton, so signals left in it would reach the next test.
        for (auto const& entry : CFueGroeSignalRegistry::Instance().Snapshot())
            CFueGroeSignalRegistry::Instance().Unregister(entry.first);
        platform::ui::PumpPending();
    }

    template <class T = CDrehzahlQuelleStandard>
    T* Source(wchar_t const* name, int signal) {
        // The signal has to be in the sea before Lookup reads the settings: Source(L"Wheel", 20)
        // sets entry 0 of "Wheel-ApplicationSignal" to 20.
        CSeaBase::ApplicationSea()->LookupSetInt(CString(name) + L"-ApplicationSignal", signal, 0);
        auto* module = new T;
        module->SetUserIfName(name);
        module->Create(name, &root);
        root.AddModule(module);
        module->Lookup(lookup::read);
        return module;
    }

    // Opens the source's export window.
    E& Open(CDrehzahlQuelleBasis& source) {
        // Toggling an open window closes it, so call this only while it is closed.
        EXPECT_TRUE(source.ToggleExportDialog());
        platform::ui::PumpPending();
        E* window = varnockui::ExportWindowOf(source);
        EXPECT_NE(window, nullptr);
        EXPECT_TRUE(window->IsWindow());
        EXPECT_TRUE(source.IsExportDialogOpen());
        return *window;
    }
};

}  // namespace varnocktest
