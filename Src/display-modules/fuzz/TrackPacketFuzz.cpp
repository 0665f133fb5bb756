// Track packets of any bytes: the key and the index are read only where the record announces
// them and the buffer holds them; the same packet handed to an open track scope (one measured,
// one limit, one mean and one curve-track entry, an empty value store) is handled or refused
// without reading past it, and the scope's mode follows only step packets.

#include "display-modules/track/TrackScopeModule.h"

#include "evaluation/QEvStoreServer.h"
#include "evaluation/QEvValueStore.h"

#include "Runcible/SimpleDataPacket.h"

#include "platform/core/fuzz/FuzzSupport.h"

#include <map>

namespace {

// A plot that keeps only which curves exist.
class CountingView : public panoret::ScopeView {
public:
    // Numbers count up from 0 and are not given out again after a curve is signed off, so a stale
    // number fails the checks below instead of hitting a newer curve.
    int NeueKurveAnmelden(CVisDataItem const*, bool, int colour, int pane, int) override {
        curves[next] = {colour, pane};
        return next++;
    }
    void NeueDaten(int curve, CVisDataItem const*, bool) override { FUZZ_CHECK(curves.count(curve) == 1); }
    void KurveAusblenden(int, bool) override {}
    // erase returns the number of removed entries, so signing off an unknown curve, or the same
    // one twice, stops the run.
    void KurveAbmelden(int curve) override { FUZZ_CHECK(curves.erase(curve) == 1); }
    // at() throws for an unknown number, so a wrong curve is noticed here too.
    int KurvenFarbe(int curve) const override { return curves.at(curve).first; }
    int KurvenPane(int curve) const override { return curves.at(curve).second; }
    void KurvenFarbeSetzen(int curve, int colour) override { curves.at(curve).first = colour; }
    void KurvenPaneSetzen(int curve, int pane) override { curves.at(curve).second = pane; }
    void Einfrieren(bool) override {}
    void KurvenNeuMalen() override {}
    void Invalidate() override {}
    void DruckTexteSetzen(CString const&, CString const&, CString const&) override {}
    void DirektDrucken(bool) override {}
    void EinstellungenLaden(CString const&) override {}
    void EinstellungenSpeichern(CString const&) override {}
    void BesitzerMenuepunktSetzen(std::function<void()>, CString const&) override {}
    void BesitzerAbsXAchseMoeglich(bool) override {}
    void SkalierungSetzen(int, double, double) override {}
    void KurvenPaneWischen(int curve) override { FUZZ_CHECK(curves.count(curve) == 1); }
    void VorbereitenFuerTracks() override {}

    std::map<int, std::pair<int, int>> curves;
    int next = 0;
};

class OneWindow : public panoret::ScopeWindows {
public:
    panoret::ScopeView* Open(panoret::ScopeFrameOwner&, CString const&) override { return &view; }
    void BringToFront(panoret::ScopeFrameOwner&) override {}
    // Tells the owner at once that its frame is gone; the view itself is a member and lives on.
    void Close(panoret::ScopeFrameOwner& owner) override { owner.BeiFrameAbleben(); }
    void SavePosition(panoret::ScopeFrameOwner&) override {}
    void LoadPosition(panoret::ScopeFrameOwner&) override {}
    bool NowExit() const override { return false; }
    void SetCheck(CCmdUI*, bool) override {}
    void PumpPaintMessages() override {}
    void ShowSources(CScopeModule&, CString const&) override {}
    void ShowTrackChoice(CTrackScopeModule&) override {}
    void AddSourcesMenuItem(CMenu*, CString const&) override {}
    void Forget(panoret::ScopeFrameOwner const&) override {}

    CountingView view;
};

// The module is declared last, so it would be destroyed before the windows and the value store it
// was given.
struct Scope {
    Scope() {
        // The windows and the store are registered before ViewZeigen opens the scope, which gets
        // its view through them.
        panoret::RegisterScopeWindows(&windows);
        CEvStoreServer<CQEvValueStore>::Object().RegisterDefault(nullptr, &values);
        CClavis const key(0, 2001, 1, 2, 152, 7);
        module.AddTrack(key, false);
        module.AddTrack(CTrackScopeModule::EntryKey(key, CTrackScopeModule::typeLimit), false);
        module.AddTrack(CTrackScopeModule::EntryKey(key, CTrackScopeModule::typeMean), false);
        module.AddTrack(CClavis(0, 3500, 1, 5, 180, 1), true);
        module.ViewZeigen();
    }
    OneWindow windows;
    CQEvValueStore values;
    CTrackScopeModule module;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 4096)
        return 0;
    // Kept for the whole process and never deleted. Tracks and mode carry over from one input to
    // the next, which is why the mode is read afresh before each packet.
    static Scope* scope = new Scope;
    CSimpleDataPacket const packet(3, size == 0 ? nullptr : data, static_cast<unsigned>(size));
    panoret::TrackPacket got;
    bool const ok = panoret::ReadTrackPacket(packet, got);
    int const before = scope->module.CurrentMode();
    scope->module.OnTrackData(1, &packet, nullptr, nullptr);
    // The first three bytes are the counts, so a shorter packet must be refused and leave the mode
    // alone.
    if (size < 3) {
        FUZZ_CHECK(!ok);
        FUZZ_CHECK(scope->module.CurrentMode() == before);
        return 0;
    }
    // Counts of 1, 6 and 2 need 3 + 4 + 24 + 4 = 35 bytes. The largest counts, 255 each, need
    // 2553, which still fits the input limit of 4096, so both outcomes can be reached for any
    // counts. With a second count of 6 there is a key but no index; from 7 on there is an index.
    size_t const needed = 3 + 4u * data[0] + 4u * data[1] + 2u * data[2];
    FUZZ_CHECK(ok == (needed <= size && data[1] >= 6));
    if (ok) {
        FUZZ_CHECK(got.hasIndex == (data[1] > 6));
        FUZZ_CHECK(got.index >= 0 && got.index <= 0xFFFF);
    }
    // A refused packet, or one that is no step change, must leave the mode as it was.
    FUZZ_CHECK(scope->module.CurrentMode() == (ok && got.StepChange() ? got.key.Mode() : before));
    // A negative curve number marks an entry without a curve; any other must be known to the plot.
    for (auto const& [key, entry] : scope->module.AllTracks())
        FUZZ_CHECK(entry.curve < 0 || scope->windows.view.curves.count(entry.curve) == 1);
    return 0;
}
