// The traffic-light module's window side: the frame with the result view, its context menu and
// the program's exit state, through the evaluation library's traffic-light hook.

#include "evaluation/ui/AmpelWindow.h"

#include "evaluation/AmpelModul.h"

#include "dialog-toolkit/ui/FensterManager.h"
#include "dialog-toolkit/ui/StandaloneFrame.h"
#include "result-views/ui/AmpelView.h"

#include "platform/core/HookRegistration.h"
#include "platform/ui/Menu.h"

#include <list>
#include <map>
#include <memory>

namespace {

constexpr DWORD kAmpelFrameStyle =
    WS_CHILD | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;

// The window of one module. The view reads `fields` in place, so the list lives as long as the
// record.
struct AmpelWindowRecord;

// Hears the frame's end and tells the module, then drops the frame and the view.
class AmpelFrameUser : public CStandaloneFrameUser {
public:
    AmpelFrameUser(CAmpelModul& module, AmpelWindowRecord& record) : m_module(module), m_record(record) {}
    void BeiFrameAbleben() override;
    void MenueKommando(int) override {}

private:
    CAmpelModul& m_module;
    AmpelWindowRecord& m_record;
};

struct AmpelWindowRecord {
    explicit AmpelWindowRecord(CAmpelModul& module) : user(module, *this) {}
    AmpelFrameUser user;
    CStandaloneFrameWnd* frame = nullptr;
    CAmpelView* view = nullptr;
    std::list<CAmpelView::ModeErgebnis_t> fields;
};

void AmpelFrameUser::BeiFrameAbleben() {
    CStandaloneFrameUser::BeiFrameAbleben();
    m_record.frame = nullptr;
    m_record.view = nullptr;
    m_module.FrameClosing();
}

class VerdanUiAmpelWindows : public verdan::AmpelWindows {
public:
    bool Open(CAmpelModul& module) override {
        AmpelWindowRecord& record = Record(module);
        if (Alive(record))
            return true;
        auto* frame = new CStandaloneFrameWnd;  // deletes itself with its window
        frame->BitteUmNachricht(&record.user);
        if (!frame->Erzeugen(module.UserIfName(), RUNTIME_CLASS(CAmpelView), kAmpelFrameStyle))
            return false;  // the frame is gone and has told the module
        record.frame = frame;
        record.view = dynamic_cast<CAmpelView*>(frame->GetActiveView());
        if (record.view == nullptr) {
            Close(module);
            return false;
        }
        return true;
    }

    bool IsOpen(CAmpelModul const& module) const override {
        AmpelWindowRecord const* record = Found(module);
        return record != nullptr && Alive(*record);
    }

    void BringToFront(CAmpelModul& module) override {
        if (AmpelWindowRecord* record = Found(module); record != nullptr && Alive(*record))
            record->frame->BringWindowToTop();
    }

    void Close(CAmpelModul& module) override {
        if (AmpelWindowRecord* record = Found(module); record != nullptr && Alive(*record))
            record->frame->DestroyWindow();
    }

    void ShowResults(CAmpelModul& module, bool rowWise, std::list<verdan::AmpelField> const& results) override {
        AmpelWindowRecord* record = Found(module);
        if (record == nullptr || !Alive(*record) || record->view == nullptr)
            return;
        record->fields.clear();
        for (verdan::AmpelField const& field : results)
            record->fields.push_back({field.mode, field.name, field.measured, field.colour});
        record->view->Zeilenweise(rowWise);
        record->view->NeueErgebnisse(&record->fields);
    }

    void SavePosition(CAmpelModul& module) override {
        if (AmpelWindowRecord* record = Found(module); record != nullptr && Alive(*record))
            record->frame->FensterpositionSpeichern();
    }

    void LoadPosition(CAmpelModul& module) override {
        if (AmpelWindowRecord* record = Found(module); record != nullptr && Alive(*record))
            record->frame->FensterpositionLaden();
    }

    void BuildContextMenu(CMenu* menu, std::vector<verdan::AmpelMenuItem> const& items) override {
        if (menu == nullptr)
            return;
        UINT const base = menu->GetMenuItemID(0);
        for (verdan::AmpelMenuItem const& item : items) {
            UINT const flags = MF_STRING | (item.checked ? MF_CHECKED : MF_UNCHECKED);
            UINT const id = base + static_cast<UINT>(item.offset);
            if (item.inFront)
                menu->InsertMenu(0, MF_BYPOSITION | flags, id, item.text);
            else
                menu->AppendMenu(flags, id, item.text);
        }
    }

    void SetCheck(CCmdUI* command, bool checked) override {
        if (command != nullptr)
            command->SetCheck(checked ? 1 : 0);
    }

    bool NowExit() const override { return CFensterManager::NowExit(); }

    // The module goes first: its frame no longer reports to it and closes.
    void Forget(CAmpelModul const& module) override {
        auto const found = m_windows.find(&module);
        if (found == m_windows.end())
            return;
        AmpelWindowRecord& record = *found->second;
        if (Alive(record)) {
            CStandaloneFrameWnd* frame = record.frame;
            frame->BitteUmNachricht(nullptr);
            record.frame = nullptr;
            record.view = nullptr;
            frame->DestroyWindow();
        }
        m_windows.erase(found);
    }

    AmpelWindowRecord* Found(CAmpelModul const& module) const {
        auto const found = m_windows.find(&module);
        return found == m_windows.end() ? nullptr : found->second.get();
    }

private:
    static bool Alive(AmpelWindowRecord const& record) { return record.frame != nullptr && record.user.FrameLebt(); }

    AmpelWindowRecord& Record(CAmpelModul& module) {
        auto& record = m_windows[&module];
        if (!record)
            record = std::make_unique<AmpelWindowRecord>(module);
        return *record;
    }

    std::map<CAmpelModul const*, std::unique_ptr<AmpelWindowRecord>> m_windows;
};

platform::HookRegistration<
    VerdanUiAmpelWindows,
    platform::HookFunctions<verdan::AmpelWindows, verdan::RegisterAmpelWindows, verdan::GetAmpelWindows>>
    g_ampelWindowsRegistration;

}  // namespace

namespace verdanui {

CStandaloneFrameWnd* AmpelFrame(CAmpelModul const& module) {
    if (!g_ampelWindowsRegistration.Hook().IsOpen(module))
        return nullptr;
    return g_ampelWindowsRegistration.Hook().Found(module)->frame;
}

CAmpelView* AmpelView(CAmpelModul const& module) {
    if (!g_ampelWindowsRegistration.Hook().IsOpen(module))
        return nullptr;
    return g_ampelWindowsRegistration.Hook().Found(module)->view;
}

}  // namespace verdanui
