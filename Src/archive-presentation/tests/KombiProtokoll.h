/*
 * Copies each filling of a combo box into a list that a test compares afterwards, and answers the
 * other window calls with fixed values. Construction puts the object in place of the current hook
 * and keeps that one, so nested objects must end in reverse order.
 */
#pragma once
// A window hook that notes what the engine puts into a caller's combo box, registered for the
// lifetime of the object; the hook registered before comes back afterwards.

#include "archive-presentation/PellionWindows.h"

#include <string>
#include <vector>

namespace pelliontest {

class KombiProtokoll : public pellion::PellionWindows {
public:
    // texte and daten run in parallel: the same index in both belongs to one entry.
    struct Fuellung {
        CComboBox* combo = nullptr;
        std::vector<std::wstring> texte;
        std::vector<void*> daten;
        int auswahl = -1;
    };

    KombiProtokoll() : m_vorher(pellion::GetPellionWindows()) { pellion::RegisterPellionWindows(this); }
    ~KombiProtokoll() override { pellion::RegisterPellionWindows(m_vorher); }
    KombiProtokoll(KombiProtokoll const&) = delete;
    KombiProtokoll& operator=(KombiProtokoll const&) = delete;

    int MenuCount(CMenu*) override { return 0; }
    void InsertMenuEntry(CMenu*, int, unsigned, CString const&) override {}
    void DisableMenuEntry(CMenu*, unsigned) override {}
    int DarstellOptionenZeigen(CDarstellOptionen&, CWnd*) override { return 2; }
    int MitFortschrittsbalken(std::function<int(CContainerProgress*)> const& arbeit) override {
        return arbeit(nullptr);
    }
    // The combo pointer is stored without being followed, so a test may pass any address to
    // recognise later.
    void KombiFuellen(CComboBox* combo, std::vector<pellion::KombiEintrag> const& eintraege, int auswahl) override {
        Fuellung f;
        f.combo = combo;
        for (pellion::KombiEintrag const& e : eintraege) {
            f.texte.emplace_back(e.text.GetString());
            f.daten.push_back(e.daten);
        }
        f.auswahl = auswahl;
        fuellungen.push_back(f);
    }

    std::vector<Fuellung> fuellungen;

private:
    pellion::PellionWindows* m_vorher;
};

}  // namespace pelliontest
