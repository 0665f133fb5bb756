#pragma once
// The workings of the "Graphik zuordnen" dialog without its window: which graphic modules of the
// loaded layout pages can show one data box, the tree of them with its pictures and states, the
// list of modules the box is assigned to, adding and removing a module, the box's two colours
// with their announced codes, and the announcements of the user's actions. The dialog
// (PellionUi) shows it. Main thread only.

#include "archive-presentation/PellionExport.h"

#include "platform/core/CString.h"

#include <vector>

class CCommandDispatcher;
class CDatenBox;
class CGraphMod;
class CLayoutViewContainer;
class CModule;
struct SFernbedienungTexte;

class PELLION_EXPORT CGraphikZuordnung {
public:
    // Outcome of an add.
    enum Ergebnis : int {
        Fertig = 0,
        KeineLayoutWurzel = 1,
        NichtsSelektiert = 2,
        KeinGrafikmodul = 3,
        TypNichtUnterstuetzt = 4,
        NichtAufLayout = 5
    };
    // Tree pictures: a layout, a module of no use or any in report mode, then per class; the
    // selected picture is the picture plus kGewaehlt.
    enum Bild : int {
        BildLayout = 1,
        BildNeutral = 2,
        BildTextBox = 3,
        BildKurven = 4,
        BildSpektrogramm = 5,
        BildTabelle = 6,
        BildMehrfachwert = 7,
        BildOpenGl = 8,
        BildAndere = 10
    };
    static constexpr int kGewaehlt = 9;
    // Leaf states: free, shown by this box, shown by another box (one box at a time), shown by
    // other boxes.
    enum Status : int {
        KeinStatus = 0,
        Frei = 1,
        DieseBox = 2,
        AndereBoxEinzeln = 3,
        AndereBoxen = 4
    };
    static constexpr int kFarben = 29;

    struct Knoten {
        CString text;
        int bild = 0;
        int status = KeinStatus;
        // Null for a layout and for a module that only holds usable ones.
        CGraphMod* modul = nullptr;
        std::vector<Knoten> kinder;
    };
    struct Zeile {
        CString text;
        CGraphMod* modul = nullptr;
    };

    explicit CGraphikZuordnung(CCommandDispatcher* dispatcher) : m_dispatcher(dispatcher) {}

    // Takes over a box (null forgets the current one): title, data type, colours.
    void Vorgabe(CDatenBox* box);
    CDatenBox* Box() const { return m_box; }

    // One node per layout page ("[n]: name", counted from 1) with the modules below it that
    // support the box's data type, and those holding such modules.
    std::vector<Knoten> Baum() const;
    static int BildZuGM(CGraphMod const* modul);
    // The leaf state of the module for the current box; KeinStatus without a box or root box.
    int BlattStatus(CGraphMod const* modul) const;
    // The box's assignments in code order, "[layout number] name"; entries whose module is gone
    // or does not support the data type are dropped from the box.
    std::vector<Zeile> Liste();
    static CString ZeilenText(CString const& code, CGraphMod const* modul);

    // Adds the module to the box (knotenSelektiert: a tree item was selected at all). A text box,
    // and an array visualiser unless the box is of type 35, is first released from every box of
    // the tree. Failures: in report mode to the output window. Announced outside report mode.
    int Hinzunehmen(CGraphMod* modul, bool knotenSelektiert);
    // Withdraws the box's data from the module of list row `index` and drops the assignment;
    // false without a module (reported in report mode).
    bool Entfernen(CGraphMod* modul, int index);
    // The box takes both colours; announced outside report mode ("GraphMod:OnApply"), or
    // whenever there is a dispatcher ("GraphMod:OnOK").
    void Anwenden(bool ok);
    void Abbrechen();

    // A colour code of an announcement and its replay.
    static int FarbCode(int erste, int zweite);
    static void FarbCodeLesen(int code, int& erste, int& zweite);
    // Both colours from a replayed code, as the code gives them.
    void FarbenAusCode(int code);
    // The ranges of the colour spins, and a spin step kept inside them.
    static constexpr int kErsteFarbeVon = -1, kErsteFarbeBis = kFarben;
    static constexpr int kZweiteFarbeVon = 1, kZweiteFarbeBis = kFarben;
    static int ErsteFarbeBegrenzt(long long farbe);
    static int ZweiteFarbeBegrenzt(long long farbe);

    // The layout page a remote add names: by name or layout name, else named "Layout-" + text.
    CLayoutViewContainer* LayoutZu(CString const& text) const;
    CString PositionsCode(CGraphMod const* modul) const;

    void RapportModus(bool an);
    bool ImRapport() const { return m_rapportZaehler > 0; }
    int RapportZaehler() const { return m_rapportZaehler; }

    CCommandDispatcher* Dispatcher() const { return m_dispatcher; }

    CModule* layoutWurzel = nullptr;
    CDatenBox* wurzelBox = nullptr;
    CString titel;
    unsigned datenTyp = 0;
    int ersteFarbe = 0;
    int zweiteFarbe = 1;
    bool geaendert = false;
    int letztesErgebnis = Fertig;
    CString letzterFernName;

private:
    int BaumFortsetzen(Knoten& eltern, CGraphMod* modul) const;
    void Melden(wchar_t const* deutsch, wchar_t const* englisch, SFernbedienungTexte const* texte) const;

    CCommandDispatcher* m_dispatcher = nullptr;
    CDatenBox* m_box = nullptr;
    int m_rapportZaehler = 0;
};
