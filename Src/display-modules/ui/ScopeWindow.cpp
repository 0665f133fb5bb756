// The scope window: a stand-alone frame of the main frame holding the plot view, one per scope
// module, through the scope modules' window hook.

#include "display-modules/ui/ScopeWindow.h"

#include "display-modules/scope/ScopeModule.h"
#include "display-modules/ui/PanoretUiLibrary.h"
#include "display-modules/ui/ScopeModuleDialog.h"
#include "display-modules/ui/TrackScopeDialog.h"
#include "display-modules/track/TrackScopeModule.h"

#include "dialog-toolkit/ui/Dialog3d.h"
#include "dialog-toolkit/ui/FensterManager.h"
#include "dialog-toolkit/ui/FrameRecords.h"
#include "dialog-toolkit/ui/StandaloneFrame.h"
#include "plot/ui/ScopeView.h"

#include "Bellcove/SeaBase.h"

#include "platform/core/HookRegistration.h"
#include "platform/ui/Window.h"

#include <memory>

namespace {

// The build stops here if the module's exception codes and the plot's drift apart, so a code
// raised on one side keeps its meaning on the other.
static_assert(panoret::kNoDataException == CnScope::KeineDatenExceptionCode);
static_assert(panoret::kIllegalOperationException == CnScope::UnzulaessigeOperationExceptionCode);

// Child, visible, overlapped window.
constexpr DWORD kScopeFrameStyle = 0x50CF0000;

// The plot view as the module uses it.
class ScopeViewPort : public panoret::ScopeView {
public:
    // Null until Open has found the plot view, and null again once the frame has ended. The
    // methods below use it unchecked, so the port may be called only while the window lives.
    CnScopeView* view = nullptr;

    // The module counts colours and panes as int, the view as unsigned. The casts keep the bits,
    // so a -1 arrives as 4294967295; the port checks no range.
    int NeueKurveAnmelden(CVisDataItem const* item, bool copy, int colour, int pane, int wishedNumber) override {
        return view->NeueKurveAnmelden(item, copy, static_cast<unsigned>(colour), static_cast<unsigned>(pane),
                                       wishedNumber);
    }
    void NeueDaten(int curve, CVisDataItem const* item, bool compare) override {
        view->NeueDaten(curve, item, compare);
    }
    void KurveAusblenden(int curve, bool hide) override { view->KurveAusblenden(curve, hide); }
    void KurveAbmelden(int curve) override { view->KurveAbmelden(curve); }
    int KurvenFarbe(int curve) const override { return view->KurvenFarbe(curve); }
    int KurvenPane(int curve) const override { return view->KurvenPane(static_cast<unsigned>(curve)); }
    void KurvenFarbeSetzen(int curve, int colour) override {
        view->KurvenFarbeSetzen(curve, static_cast<unsigned>(colour));
    }
    void KurvenPaneSetzen(int curve, int pane) override {
        view->KurvenPaneSetzen(static_cast<unsigned>(curve), static_cast<unsigned>(pane));
    }
    void Einfrieren(bool on) override { view->Einfrieren(on); }
    // Some calls go past the view to the scope it holds (DasScope) instead of the view itself.
    void KurvenNeuMalen() override { view->DasScope()->KurvenNeuMalen(); }
    void Invalidate() override { view->Invalidate(); }
    void DruckTexteSetzen(CString const& title, CString const& text1, CString const& text2) override {
        view->DruckTexteSetzen(title, text1, text2);
    }
    void DirektDrucken(bool direct) override { view->DirektDrucken(direct); }
    // Settings are read under the given name from the preference file. Without one nothing is
    // loaded, the scope stays as it is and the caller is not told; saving works the same way.
    void EinstellungenLaden(CString const& name) override {
        if (CResourceSea* preferences = CSeaBase::PreferenceSea())
            view->DasScope()->EinstellungenLaden(preferences, name);
    }
    void EinstellungenSpeichern(CString const& name) override {
        if (CResourceSea* preferences = CSeaBase::PreferenceSea())
            view->DasScope()->EinstellungenSpeichern(preferences, name);
    }
    // The action is held by value and moved on, so whatever it captures must live as long as the
    // scope can still call it.
    void BesitzerMenuepunktSetzen(std::function<void()> action, CString const& text) override {
        view->DasScope()->BesitzerMenuepunktSetzen(std::move(action), text);
    }
    void BesitzerAbsXAchseMoeglich(bool allowed) override { view->DasScope()->BesitzerAbsXAchseMoeglich(allowed); }
    void SkalierungSetzen(int axes, double min, double max) override {
        view->DasScope()->SkalierungSetzen(axes, min, max);
    }
    void KurvenPaneWischen(int curve) override { view->DasScope()->KurvenPaneWischen(static_cast<unsigned>(curve)); }
    void VorbereitenFuerTracks() override { view->VorbereitenFuerTracks(); }
};

struct ScopeWindowRecord;

// Hears the frame's end and tells the module while the view is still there.
class ScopeFrameUser : public CStandaloneFrameUser {
public:
    // Both references are kept, not copied: the module and the record must outlive this object,
    // and the record must stay at its address.
    ScopeFrameUser(panoret::ScopeFrameOwner& module, ScopeWindowRecord& record) : m_module(module), m_record(record) {}
    void BeiFrameAbleben() override;

private:
    panoret::ScopeFrameOwner& m_module;
    ScopeWindowRecord& m_record;
};

// What is kept for one module: the frame's listener, the frame, the port to its view and the two
// dialogs. The dialogs do not depend on the frame, so they can exist while no plot window is open.
struct ScopeWindowRecord {
    explicit ScopeWindowRecord(panoret::ScopeFrameOwner& module) : user(module, *this) {}
    // Both conditions count: Open sets the pointer only after full success, and the listener says
    // whether that frame still lives.
    bool Alive() const { return frame != nullptr && user.FrameLebt(); }
    // Drops the pointers without closing anything; the dialogs stay.
    void Detach() {
        frame = nullptr;
        port.view = nullptr;
    }
    ScopeFrameUser user;
    CStandaloneFrameWnd* frame = nullptr;
    ScopeViewPort port;
    // Made at the first showing and then reused, so the dialog object keeps its members from one
    // opening to the next.
    std::unique_ptr<CScopeModuleDialog> sources;
    std::unique_ptr<CTrackScopeDialog> trackChoice;
};

// The order matters: the module is told first, while port.view still points to the view, and only
// then are the pointers cleared. Cleared earlier, a port call made by the module from its handler
// would go through null.
void ScopeFrameUser::BeiFrameAbleben() {
    CStandaloneFrameUser::BeiFrameAbleben();
    // A frame that failed while it was made was never the module's window.
    if (m_record.frame != nullptr)
        m_module.BeiFrameAbleben();
    m_record.frame = nullptr;
    m_record.port.view = nullptr;
}

class PanoretScopeWindows : public panoret::ScopeWindows {
public:
    // Returns the port of the living window or makes a new one; null means that no window came
    // about. The port belongs to the record, so the caller must not delete it.
    panoret::ScopeView* Open(panoret::ScopeFrameOwner& module, CString const& title) override {
        ScopeWindowRecord& record = m_records.Get(module);
        if (record.Alive())
            return &record.port;
        auto* frame = new CStandaloneFrameWnd;  // deletes itself with its window
        // Registered before the window is made, so an end during creation is heard too. As
        // record.frame is still null then, the module is not told.
        frame->BitteUmNachricht(&record.user);
        if (!frame->Erzeugen(title, RUNTIME_CLASS(CnScopeView), kScopeFrameStyle)) {
            record.frame = nullptr;
            return nullptr;
        }
        // The cast gives null when there is no active view or when it is of another class.
        auto* view = dynamic_cast<CnScopeView*>(frame->GetActiveView());
        if (view == nullptr) {
            // Gone without telling the module: it never had a window.
            frame->BitteUmNachricht(nullptr);
            frame->DestroyWindow();
            return nullptr;
        }
        // Set last, when frame and view both exist; until here Alive() stays false.
        record.frame = frame;
        record.port.view = view;
        return &record.port;
    }

    void BringToFront(panoret::ScopeFrameOwner& module) override { m_records.BringToFront(module); }
    void Close(panoret::ScopeFrameOwner& module) override { m_records.Close(module); }
    void SavePosition(panoret::ScopeFrameOwner& module) override { m_records.SavePosition(module); }
    void LoadPosition(panoret::ScopeFrameOwner& module) override { m_records.LoadPosition(module); }

    bool NowExit() const override { return CFensterManager::NowExit(); }

    void SetCheck(CCmdUI* command, bool checked) override {
        if (command != nullptr)
            command->SetCheck(checked ? 1 : 0);
    }

    void PumpPaintMessages() override { CDialog3d::PumpPaintMessages(false); }

    // Needs no open plot window. The title is set at each call, before the window shows, so a
    // reused dialog carries the current one.
    void ShowSources(CScopeModule& module, CString const& title) override {
        ScopeWindowRecord& record = m_records.Get(module);
        if (!record.sources)
            record.sources = std::make_unique<CScopeModuleDialog>(module);
        record.sources->SetDialogTitle(title);
        record.sources->Show();
    }

    void ShowTrackChoice(CTrackScopeModule& module) override {
        ScopeWindowRecord& record = m_records.Get(module);
        if (!record.trackChoice)
            record.trackChoice = std::make_unique<CTrackScopeDialog>(module);
        record.trackChoice->ShowDialog();
    }

    void AddSourcesMenuItem(CMenu* menu, CString const& text) override {
        if (menu == nullptr)
            return;
        // The new item goes on top and takes the id one above that of the item that was first: 40
        // gives 41, and an empty menu gives 1.
        UINT const first = menu->GetMenuItemCount() > 0 ? menu->GetMenuItemID(0) : 0;
        menu->InsertMenu(0, MF_BYPOSITION | MF_STRING, first + 1, text);
    }

    // The module goes first: its frame no longer reports to it and closes.
    void Forget(panoret::ScopeFrameOwner const& module) override { m_records.Forget(module); }

    // Null in two cases: the module has no record, or its dialog was never shown. A closed dialog
    // is still returned, because the record keeps the object.
    CScopeModuleDialog* Sources(CScopeModule const& module) const {
        ScopeWindowRecord* record = m_records.Found(module);
        return record != nullptr ? record->sources.get() : nullptr;
    }

    CTrackScopeDialog* TrackChoice(CTrackScopeModule const& module) const {
        ScopeWindowRecord* record = m_records.Found(module);
        return record != nullptr ? record->trackChoice.get() : nullptr;
    }

    // Asks for a live record, unlike the two dialog lookups, so a frame that has ended is not
    // handed out.
    CStandaloneFrameWnd* Frame(panoret::ScopeFrameOwner const& module) const {
        ScopeWindowRecord* record = m_records.Live(module);
        return record != nullptr ? record->frame : nullptr;
    }

private:
    using Records = facetta::FrameRecords<panoret::ScopeFrameOwner, ScopeWindowRecord>;
    Records m_records;
};

// Registers the windows object as the hook while the library's static objects are built. The
// functions below reach the same object through Hook(), because Frame, Sources and TrackChoice are
// not part of the hook's interface.
platform::HookRegistration<
    PanoretScopeWindows,
    platform::HookFunctions<panoret::ScopeWindows, panoret::RegisterScopeWindows, panoret::GetScopeWindows>>
    g_scopeWindowsRegistration;

}  // namespace

namespace panoretui {

CStandaloneFrameWnd* ScopeFrame(panoret::ScopeFrameOwner const& module) {
    return g_scopeWindowsRegistration.Hook().Frame(module);
}

CScopeModuleDialog* SourcesDialog(CScopeModule const& module) {
    return g_scopeWindowsRegistration.Hook().Sources(module);
}

CTrackScopeDialog* TrackChoiceDialog(CTrackScopeModule const& module) {
    return g_scopeWindowsRegistration.Hook().TrackChoice(module);
}

// Takes the view from the frame afresh instead of from the port, and gives null without a live
// frame or when the active view is of another class.
CnScopeView* ScopeViewOf(panoret::ScopeFrameOwner const& module) {
    CStandaloneFrameWnd* frame = ScopeFrame(module);
    return frame != nullptr ? dynamic_cast<CnScopeView*>(frame->GetActiveView()) : nullptr;
}

}  // namespace panoretui
