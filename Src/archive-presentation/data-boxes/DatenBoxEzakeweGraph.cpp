// The single-value box on graphic modules: text boxes, keys text boxes, the value-over-limit
// scatter in curve plots with its rectangle selection, and multi-value displays.

#include "archive-presentation/data-boxes/DarstellOptionen.h"
#include "archive-presentation/data-boxes/DatenBoxEzakewe.h"

#include "archive/DatenReferenz.h"
#include "archive/MessungReferenz.h"

#include "Sibrant/SigPairs.h"
#include "graphic-modules/GKeysTextBox.h"
#include "graphic-modules/GMultiValueDisplay.h"
#include "graphic-modules/GSigCurvePlot.h"
#include "graphic-modules/GTextBox.h"
#include "graphic-modules/GTextBoxNumeric.h"
#include "module-framework/Module.h"

#include <cstring>

namespace {

// The label options: mode, location and channel, instrument and parameter, sensor.
constexpr uint32_t EgLabelStandard = 0x3;

// Null for a box without a root, so each caller tests the result before using it.
CDatenBoxUmgebung const* EgUmgebung(CDatenBox const* box) {
    return box->wurzel != nullptr ? box->wurzel->umgebung : nullptr;
}

}  // namespace

// The selection rectangle as x from, x to, y from, y to. It is static because one drag in a plot
// applies to all boxes: the begin message fills it once, and each box then checks its own points
// against it.
double CDatenBoxEzakewe::selektion[4] = {0, 0, 0, 0};

// Returns 1 when the module was supplied and 0 for null. The limit sub-box shows the limit colour,
// other sub-types the normal one.
int CDatenBoxEzakewe::TextBoxBeliefern(CGTextBox* modul, int) {
    if (modul == nullptr)
        return 0;
    modul->SetTextColorIndex(static_cast<int>(untertyp == SpalteGrenze ? grenzFarbe : farbe));
    // Both tests must succeed for the mean to go in as a number; a module that passes only the
    // first falls through and gets the protocol text.
    if (modul->SupportsDataSource(0x800) != 0) {
        if (auto* zahl = dynamic_cast<CGTextBoxNumeric*>(modul)) {
            zahl->SetTextValue(static_cast<float>(mittelwert));
            return 1;
        }
    }
    modul->SetTextStr(protokollText);
    return 1;
}

int CDatenBoxEzakewe::KeysTextBoxBeliefern(CGKeysTextBox* modul, int) {
    if (modul == nullptr)
        return 0;
    // Old keys are cleared before the lines are appended, and AddKeysCompleted closes the sequence
    // once all are in.
    modul->ClearKeys(nullptr);
    KeysZeilenAnfuegen(modul, zeilen, true);
    modul->AddKeysCompleted();
    return 1;
}

// Only a main box with at least one point supplies a plot. The key stands for one place of use, so
// the same box can be a separate source in several plots.
int CDatenBoxEzakewe::SigCurvePlotBeliefern(CGSigCurvePlot* plot, int flags, CString schluessel) {
    if (plot == nullptr || untertyp != 0 || allePunkte == nullptr || allePunkte->NPaare() == 0)
        return 0;
    int id = QuellenId(schluessel);
    // An id below 1 means not yet registered under this key. The first delivery registers and
    // stores the id; later ones find it and empty that source first, so points are replaced and
    // not added twice.
    if (id < 1) {
        if ((flags & 0x20) != 0)
            return 1;
        id = plot->RegisterSource();
        QuellenIdSetzen(schluessel, id);
    } else {
        plot->ResetContent(id);
    }
    plot->EnterCurve(allePunkte, id);
    plot->EnterSpecialPoints(markiertePunkte, id);
    plot->SetPlotTitle(titel, false);
    return 1;
}

void CDatenBoxEzakewe::MultiValueDisplayBeliefern(CGMultiValueDisplay* anzeige, int, CString schluessel) {
    if (anzeige == nullptr)
        return;
    int id = QuellenId(schluessel);
    // The label is put together only at registration, so a later change of the label options does
    // not reach a source that already exists. Values and colours below are set on each call.
    if (id < 1) {
        CDatenBoxUmgebung const* umgebung = EgUmgebung(this);
        CDarstellOptionen const* optionen = umgebung != nullptr ? umgebung->DarstellOptionen() : nullptr;
        uint32_t const bits = optionen != nullptr ? optionen->MvdLabelFlags() : EgLabelStandard;
        CString label;
        // Puts a blank between parts but none in front of the first. Without options, mode "A",
        // location "B" and channel "C" give "A B, C".
        auto teil = [&label](CString const& text) {
            if (!label.IsEmpty())
                label += L" ";
            label += text;
        };
        if ((bits & 0x1) != 0)
            teil(texte.mode);
        if ((bits & 0x2) != 0)
            teil(texte.location + L", " + texte.channel);
        if ((bits & 0x4) != 0)
            teil(texte.parameter.IsEmpty() ? texte.instrument : texte.instrument + L" " + texte.parameter);
        if ((bits & 0x8) != 0)
            teil(texte.sensor);
        if (label.IsEmpty())
            label = titel;
        id = anzeige->RegisterSource(label);
        QuellenIdSetzen(schluessel, id);
    }
    anzeige->SetValue(id, static_cast<float>(mittelwert));
    anzeige->SetColour(id, static_cast<int>(farbe));
    anzeige->SetColour2(id, static_cast<int>(grenzFarbe));
    // The number of points comes from the main box, even when a sub-box is shown. A deviation
    // needs at least two points; with a single one the mean limit takes its place, and without
    // points a zero is set.
    CSigPairs const* punkte = Haupt()->allePunkte;
    unsigned const anzahl = punkte != nullptr ? punkte->NPaare() : 0;
    if (anzahl >= 2)
        anzeige->Set2ndValue(id, static_cast<float>(standardAbw), 1);
    else if (anzahl == 1)
        anzeige->Set2ndValue(id, grenzMittel, 4);
    else
        anzeige->Set2ndValue(id, 0.0f, 0);
}

int CDatenBoxEzakewe::WeiteresModulBeliefern(CGraphMod* modul, int flags, CString schluessel) {
    auto* anzeige = dynamic_cast<CGMultiValueDisplay*>(modul);
    if (anzeige == nullptr)
        return CDatenBox::WeiteresModulBeliefern(modul, flags, schluessel);
    MultiValueDisplayBeliefern(anzeige, flags, schluessel);
    return 1;
}

// Handles a selection in three steps: the begin message clears old marks and stores the rectangle,
// the selection message marks the hits of one source, and the end message shows the list. The
// return value is 0 in every case.
long CDatenBoxEzakewe::OnMessageFromGraphMod(unsigned long quellenId, void* daten, wchar_t const* text,
                                             CGraphMod* modul) {
    if (text == nullptr)
        return 0;
    CDatenBoxUmgebung const* umgebung = EgUmgebung(this);
    CString const nachricht(text);
    if (nachricht == L"BeginnKurvenPlotSelektion" && quellenId == 0) {
        if (umgebung != nullptr)
            umgebung->ListeAlleMarkenLoeschen();
        // Copies four doubles, so the sender must provide at least that many behind `daten`.
        if (daten != nullptr)
            std::memcpy(selektion, daten, sizeof selektion);
    } else if (nachricht == L"KurvenPlotSelektion") {
        if (untertyp != 0 || layoutWurzel == nullptr || modul == nullptr || allePunkte == nullptr ||
            allePunkte->NPaare() == 0)
            return 0;
        // The module's position in the layout gives the key under which this box registered. A
        // message for another source, or from a plot without a registration, changes nothing.
        int const id = QuellenId(layoutWurzel->SubModules().ModulePositionCode(modul));
        if (id < 1 || static_cast<unsigned long>(id) != quellenId)
            return 0;
        // The i-th point belongs to the i-th measurement line of the protocol.
        unsigned punkt = 0;
        // Lines without a reference are skipped without counting a point. With a heading followed
        // by two measurement lines, point 0 belongs to the second line and point 1 to the third.
        for (auto const& [referenz, zeile] : zeilen) {
            if (referenz == nullptr)
                continue;
            if (punkt >= allePunkte->NPaare())
                break;
            double const x = allePunkte->Punkt(punkt);
            double const y = allePunkte->Wert(punkt);
            // Counted before the rectangle test, so that points outside it also keep lines and
            // points in step.
            ++punkt;
            // The borders count as inside: with x from 0 to 10, a point at 10 is marked and one at
            // 10.1 is not. Marks are only set here, never removed, so hits from several boxes add
            // up.
            if (selektion[0] <= x && x <= selektion[1] && selektion[2] <= y && y <= selektion[3])
                if (CMessungReferenz* messung = referenz->Messung())
                    messung->Markieren(true);
        }
    } else if (nachricht == L"EndeKurvenPlotSelektion" && quellenId == 0 && umgebung != nullptr) {
        // The list is redrawn once at the end and not after each mark.
        umgebung->ZeigeListenSeite();
        umgebung->ListeNeuDarstellen(true);
    }
    return 0;
}
