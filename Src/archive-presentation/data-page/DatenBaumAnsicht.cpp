/*
 * Flattens the tree of data boxes into a list of tree-view items in the order they are to be
 * inserted. Parents come before their children and the nesting is carried only by a depth number,
 * so the order of the calls is the order on screen. Eintraege lays down the fixed upper part and
 * hands each container to UnterboxenEintragen, which calls itself for deeper levels and picks text
 * and images by box type. The items hold plain pointers to the boxes, so the list must not outlive
 * the tree.
 */
#include "archive-presentation/data-page/DatenBaumAnsicht.h"

#include "archive-presentation/data-boxes/DatenBox.h"
#include "archive-presentation/data-page/GtrArPrDatenBaum.h"

namespace {

void DatenBaumAnsichtNeu(std::vector<SDatenBaumEintrag>& eintraege, CDatenBox* box, int tiefe, CString const& text,
                         int bild, int bildSelektiert) {
    SDatenBaumEintrag eintrag;
    eintrag.box = box;
    eintrag.tiefe = tiefe;
    eintrag.text = text;
    eintrag.bild = bild;
    eintrag.bildSelektiert = bildSelektiert;
    eintraege.push_back(eintrag);
}

}  // namespace

bool CDatenBaumAnsicht::Technisch(CDatenBox const* box) {
    // The emptiness test has to come first, because the first character is read right after it.
    // The two version names must match as a whole.
    return (!box->name.IsEmpty() && box->name[0] == L'{') || box->name == L"GeneralDbVersion" ||
           box->name == L"CandidateDbVersion";
}

CString CDatenBaumAnsicht::Text(CDatenBox* box, bool sternOhneWert) {
    if (box->typ != CDatenBox::TypInfo)
        return box->name;
    CString const wert = box->WertText();
    // With `sternOhneWert` false, "***" is shown like a value: a box "X" then reads "X:  ***"
    // instead of "X".
    if (wert.IsEmpty() || (sternOhneWert && wert == L"***"))
        return box->name;
    CString text;
    text.Format(L"%s:  %s", box->name.GetString(), wert.GetString());
    return text;
}

void CDatenBaumAnsicht::UnterboxenEintragen(CGtrArPrDatenBaum& baum, CDatenBox* box, int tiefe, bool alleInfos,
                                            std::vector<SDatenBaumEintrag>& eintraege) {
    for (POSITION pos = box->unterboxen.GetHeadPosition(); pos != nullptr;) {
        auto* unter = static_cast<CDatenBox*>(box->unterboxen.GetNext(pos));
        // Skipping here drops the whole branch, since sub-boxes are reached only through the item
        // of their parent.
        if (!unter->HatDaten(true))
            continue;
        switch (unter->typ) {
        case CDatenBox::TypZKT: {
            SQuinterTexte const t = unter->QuinterTexte();
            struct Wahl {
                CString const* text;
                int bild, selektiert;
            };
            // A subtype other than 0 changes only the images of the location entry, 18 and 23
            // instead of 6 and 22.
            bool const blatt = unter->untertyp != 0;
            // The order is the priority: the first key part that is not empty names the item. With
            // parameter and instrument empty, location "A", channel "B" and subtype 0, the item
            // reads "A" with images 6 and 22. The entries point into `t`, which must live as long
            // as the loop.
            Wahl const wahlen[] = {{&t.parameter, 9, 24},
                                   {&t.instrument, 9, 24},
                                   {&t.location, blatt ? 18 : 6, blatt ? 23 : 22},
                                   {&t.channel, 3, 21},
                                   {&t.mode, 10, 15}};
            // These values stay when all five key parts are empty; the sensor is not looked at.
            CString text = unter->name;
            int bild = 11;
            int selektiert = 17;
            for (Wahl const& w : wahlen)
                if (!w.text->IsEmpty()) {
                    text = *w.text;
                    bild = w.bild;
                    selektiert = w.selektiert;
                    break;
                }
            DatenBaumAnsichtNeu(eintraege, unter, tiefe + 1, text, bild, selektiert);
            UnterboxenEintragen(baum, unter, tiefe + 1, alleInfos, eintraege);
            break;
        }
        case CDatenBox::TypEzakewe:
            // Leaves only the switch; the loop goes on with the next sibling.
            if (unter->untertyp != 0)
                break;
            DatenBaumAnsichtNeu(eintraege, unter, tiefe + 1, unter->name, 9, 24);
            // The parts are listed without a data check of their own and without going deeper.
            for (POSITION p = unter->unterboxen.GetHeadPosition(); p != nullptr;) {
                auto* teil = static_cast<CDatenBox*>(unter->unterboxen.GetNext(p));
                DatenBaumAnsichtNeu(eintraege, teil, tiefe + 2, teil->name, 20, 20);
            }
            break;
        case CDatenBox::TypInfo: {
            if (!alleInfos && Technisch(unter))
                break;
            bool const kanal = unter->IstTypImBereich(CDatenBox::TypInfo, 32, 42) ||
                               unter->IstTypImBereich(CDatenBox::TypInfo, 48, 49);
            // The subtype ranges win over the list flag: a box in one of them gets image 20 even
            // if the flag is set.
            int const bild = kanal ? 20 : baum.ListenFlag(unter) ? 19 : 18;
            DatenBaumAnsichtNeu(eintraege, unter, tiefe + 1, Text(unter, false), bild, 16);
            UnterboxenEintragen(baum, unter, tiefe + 1, alleInfos, eintraege);
            break;
        }
        default:
            DatenBaumAnsichtNeu(eintraege, unter, tiefe + 1, unter->name, 19, 16);
            UnterboxenEintragen(baum, unter, tiefe + 1, alleInfos, eintraege);
            break;
        }
    }
}

std::vector<SDatenBaumEintrag> CDatenBaumAnsicht::Eintraege(CGtrArPrDatenBaum& baum, bool alleInfos) {
    std::vector<SDatenBaumEintrag> eintraege;
    DatenBaumAnsichtNeu(eintraege, &baum.wurzel, 0, baum.wurzel.name, 0, 0);
    DatenBaumAnsichtNeu(eintraege, &baum.allgemeineDaten, 1, baum.allgemeineDaten.name, 1, 1);
    // These five items stand in the tree whether they have data or not, and each pointer must be
    // set, as Text reads the box at once.
    for (CDatenBox* box : {baum.zeitpunkt, baum.seriennummer, baum.typBox, baum.bewertung, baum.pruefstand})
        DatenBaumAnsichtNeu(eintraege, box, 2, Text(box, true), baum.ListenFlag(box) ? 12 : 18, 16);
    // Asks for sub-boxes, not for data, so the heading can stand with nothing below it.
    if (!baum.weitereInfos.unterboxen.IsEmpty()) {
        DatenBaumAnsichtNeu(eintraege, &baum.weitereInfos, 2, baum.weitereInfos.name, 2, 2);
        UnterboxenEintragen(baum, &baum.weitereInfos, 2, alleInfos, eintraege);
    }
    if (baum.berichtsTexte.HatDaten(true)) {
        DatenBaumAnsichtNeu(eintraege, &baum.berichtsTexte, 1, baum.berichtsTexte.name, 1, 1);
        for (CDatenBox* box :
             {static_cast<CDatenBox*>(baum.messBericht), static_cast<CDatenBox*>(baum.alleBerichte),
              static_cast<CDatenBox*>(baum.langerBericht), static_cast<CDatenBox*>(baum.fehlerBerichte)})
            DatenBaumAnsichtNeu(eintraege, box, 2, box->name, 8, 13);
    }
    for (CDatenBox* kategorie : {&baum.einzahlKennwerte, &baum.messKurven, &baum.spektren, &baum.spektrogramme,
                                 &baum.schaltKraefte, &baum.extraktionen})
        if (kategorie->HatDaten(true)) {
            DatenBaumAnsichtNeu(eintraege, kategorie, 1, kategorie->name, 1, 1);
            UnterboxenEintragen(baum, kategorie, 1, alleInfos, eintraege);
        }
    return eintraege;
}
