// The window library of the data side of the archive presentation: its start-up and end, and its
// side of the engine's window hook, registered while the library is loaded.

#include "archive-presentation/PellionWindows.h"
#include "archive-presentation/ui/DarstellOptionenPSheet.h"
#include "archive-presentation/ui/data-dialogs/DatenExtrakionsAssistent.h"
#include "archive-presentation/ui/data-dialogs/EzakeweAuswertungDlg.h"

#include "dialog-toolkit/ui/Clipboard.h"
#include "graphic-modules/GraphMod.h"
#include "result-views/Progress.h"
#include "spectrogram-3d/ui/GArraySectionExporter.h"
#include "spectrogram-3d/ui/GArrayVisualizer.h"
#include "graphic-modules/GSigCurvePlot.h"
#include "spectrogram-3d/ui/GnScope.h"

#include "platform/core/ExtensionLibrary.h"
#include "platform/core/HookRegistration.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Menu.h"

#include "archive-presentation/ui/PellionUiLibrary.h"

AFX_EXTENSION_MODULE PellionUiDLL = {FALSE, nullptr, nullptr, nullptr, nullptr};

namespace {

// Objects of one file are built in the order of their definition and destroyed in reverse, so this
// one exists before g_pellionUiRegistration and outlives it; keep the two in this order.
const platform::ExtensionLibrary g_pellionUiLifetime(PellionUiDLL, L"PellionUi.DLL Initializing!\n",
                                                     L"PellionUi.DLL Terminating!\n");

// Holds no data of its own: each call works only on the objects passed in, so one instance serves
// every caller that knows nothing but the pellion::PellionWindows interface.
class PellionUiWindows : public pellion::PellionWindows {
public:
    int MenuCount(CMenu* menu) override { return menu->GetMenuItemCount(); }

    // A negative position appends at the end. Otherwise the position counts entries from 0, not
    // command ids, because of MF_BYPOSITION: 0 puts the text before the first entry.
    void InsertMenuEntry(CMenu* menu, int position, unsigned id, CString const& text) override {
        if (position < 0)
            menu->AppendMenu(MF_STRING, id, text);
        else
            menu->InsertMenu(static_cast<UINT>(position), MF_BYPOSITION | MF_STRING, id, text);
    }

    void DisableMenuEntry(CMenu* menu, unsigned id) override { menu->EnableMenuItem(id, MF_BYCOMMAND | MF_GRAYED); }

    int DarstellOptionenZeigen(CDarstellOptionen& optionen, CWnd* eltern) override {
        return CDarstellOptionenPSheet::Zeigen(optionen, eltern);
    }

    // Runs the work under a shown progress bar and hands its result through unchanged. The work
    // gets a pointer to a progress object of the local bar, so it must not keep that pointer after
    // it returns.
    int MitFortschrittsbalken(std::function<int(CContainerProgress*)> const& arbeit) override {
        CInterruptibleProgressBar balken;
        // Closes the bar on every way out, also when the work throws. It is declared after the bar
        // and therefore destroyed before it, and it stands before Display so that a failure there
        // is covered too.
        struct Schliessen {
            CInterruptibleProgressBar& balken;
            ~Schliessen() { balken.Close(); }
        } schliessen{balken};
        balken.Display();
        return arbeit(&balken.Progress());
    }

    // An id below 1 means that the caller has no source in the scope yet. With 0 a source is
    // registered and its new id returned; with 3 the content of source 3 is reset, filled again,
    // and 3 comes back. The caller keeps the returned id for the next delivery.
    int ScopeBeliefern(CGnScope* scope, int id, std::vector<CSignal*> const& eintraege) override {
        if (id < 1)
            id = scope->RegisterSource();
        else
            scope->ResetContent(id);
        for (CSignal* eintrag : eintraege)
            scope->EnterCurveDirect(eintrag, id);
        scope->Invalidate(1);
        return id;
    }

    // Replaces the markers instead of adding to them; with an empty list only the reset takes
    // place.
    void ArrayMarkerSetzen(CGArrayVisualizer* modul, std::vector<float> const& positionen,
                           unsigned long farbe) override {
        modul->ResetMarkers();
        for (float position : positionen)
            modul->SetMarker(position, true, farbe);
    }

    bool TextInDieZwischenablage(CString const& text) override { return Clipboard::StringToClipboard(text); }

    int ExtraktionsAssistentZeigen(CDatenBox* box) override {
        CDatenExtrakionsAssistent assistent;
        assistent.BoxSetzen(box);
        return static_cast<int>(assistent.DoModal());
    }

    // The order matters: the further spectrograms are restarted before the new ones are entered,
    // and the section is set only after the main pair has been plotted.
    void SpektrogrammBeliefern(CGArrayVisualizer* modul, pellion::SpektrogrammLieferung const& lieferung) override {
        modul->WeitereSpektrogrammeNeustart();
        modul->SchnittFarbenSetzen(lieferung.schnittFarben[0], lieferung.schnittFarben[1], lieferung.schnittFarben[2]);
        for (CSigCurveArray* array : lieferung.weitere)
            modul->WeiteresSpektrogramm(array);
        // The pair lives for the call.
        CSigCurveArray* paar[2] = {lieferung.daten, lieferung.grenzen};
        CGraphModCommand zeichnen(L"PlotArrayAndLimits", 0);
        zeichnen.pointerArgument = paar;
        zeichnen.secondIntArgument = 1;
        modul->ProcessGMCommand(&zeichnen);
        // Without mitSchnitt no section command is sent at all; with it the position travels as
        // the first of the three values.
        if (lieferung.mitSchnitt) {
            CGraphModCommand schnitt(L"SetZSection", 0);
            schnitt.SetValues(lieferung.schnitt, 0.0, 0.0);
            modul->ProcessGMCommand(&schnitt);
        }
    }

    void CheckMenuEntry(CMenu* menu, unsigned id, bool check) override {
        menu->CheckMenuItem(id, MF_BYCOMMAND | (check ? MF_CHECKED : MF_UNCHECKED));
    }

    void ArrayMitGrenzenZeigen(CGArrayVisualizer* modul, CSigCurveArray* daten, CSigCurveArray* grenzen) override {
        // The pair lives for the call.
        CSigCurveArray* paar[2] = {daten, grenzen};
        CGraphModCommand zeichnen(L"PlotArrayAndLimits", 0);
        zeichnen.pointerArgument = paar;
        zeichnen.secondIntArgument = 1;
        modul->ProcessGMCommand(&zeichnen);
    }

    // An exporter that is null or of another class makes the cast yield null, which gives the id
    // -1 and ends the call without any change. Id 0 counts as valid.
    void SchnittMarkenSetzen(CGraphMod* exporter, std::vector<pellion::SchnittMarke> const& marken) override {
        auto* schnitte = dynamic_cast<CGArraySectionExporter*>(exporter);
        CGSigCurvePlot* plot = schnitte != nullptr ? schnitte->SchnittPlotZ() : nullptr;
        int const id = schnitte != nullptr ? schnitte->SchnittPlotIdZ() : -1;
        if (plot == nullptr || id < 0)
            return;
        // Removing the old markers of this curve first lets repeated calls replace the marks
        // rather than pile them up.
        plot->RemoveMarkers(id);
        for (pellion::SchnittMarke const& marke : marken)
            plot->EnterMarker(id, marke.x, marke.text, marke.farbe);
    }

    void KombiFuellen(CComboBox* combo, std::vector<pellion::KombiEintrag> const& eintraege, int auswahl) override {
        combo->ResetContent();
        for (pellion::KombiEintrag const& eintrag : eintraege) {
            // AddString returns the place where the item landed, which in a sorting box can differ
            // from the loop's count, so the data pointer is attached to that place. A negative
            // result means that the item was not added.
            int const stelle = combo->AddString(eintrag.text);
            if (stelle >= 0 && eintrag.daten != nullptr)
                combo->SetItemDataPtr(stelle, eintrag.daten);
        }
        // Nothing chosen stays so, whatever the box did while it was filled.
        if (auswahl < 0 || auswahl >= static_cast<int>(eintraege.size())) {
            combo->SetCurSel(-1);
            return;
        }
        // A sorting box has placed the item elsewhere: it is found by its text.
        bool const sortiert = (combo->GetStyle() & CBS_SORT) != 0;
        // Example: "B" and "A" with auswahl 0 stand as "A", "B" in a sorting box, so "B" is found
        // at 1, while an unsorted box takes 0 directly. The start value -1 searches from the top,
        // and equal texts resolve to the first match.
        combo->SetCurSel(sortiert ? combo->FindStringExact(-1, eintraege[static_cast<size_t>(auswahl)].text) : auswahl);
    }

    // The new window is handed over as a raw pointer; nothing here keeps or deletes it.
    CEzakeweAuswertungFenster* EzakeweAuswertungErzeugen(CDatenBoxEzakewe* box) override {
        return new CEzakeweAuswertungDlg(box);
    }
};

platform::HookRegistration<
    PellionUiWindows,
    platform::HookFunctions<pellion::PellionWindows, pellion::RegisterPellionWindows, pellion::GetPellionWindows>>
    g_pellionUiRegistration;

}  // namespace
