#pragma once
// A named report: its commands, options and stored parameters, its storage in a report sea, the
// editing operations of the editors and the recorder, and its run against the presentation.
// The report list holds the reports of one report sea.

#include "archive-presentation/PellionExport.h"
#include "archive-presentation/reports/RapportBefehl.h"
#include "archive-presentation/RapportVariable.h"

#include "platform/core/CString.h"
#include "platform/core/Object.h"

#include <vector>

class CCommandDispatcher;
class CResourceList;
class CResourceSea;
class CRapportListe;

namespace rapport {

// What the interpreter and the report sea ask of the presentation module.
class PELLION_EXPORT RapportPraesentation {
public:
    virtual ~RapportPraesentation() = default;
    // The verdict code of the measurement in focus; false without loaded measurements or focus.
    virtual bool FokusBewertung(int& code) const = 0;
    virtual CResourceSea* ApplicationSea() const = 0;
    virtual CResourceSea* MessagesSea() const = 0;
    virtual CString ProjektOrdner() const = 0;
    virtual bool SeesAlsUtf16() const = 0;
    virtual bool MitSedimentfilter() const = 0;
    // Around a run from the report page: the number of loaded measurements, hiding or showing
    // the presentation's windows, the notifications of a run's begin and end, and showing the
    // report page. Without a presentation behind them: no measurements, nothing done.
    virtual int AnzahlMessungen() const { return 0; }
    virtual void FensterVerbergen(bool /*verbergen*/) {}
    virtual void RapportGestartet() {}
    virtual void RapportBeendet() {}
    virtual void RapportSeiteZeigen() {}
    // In borrowed-projects mode the keys of the borrowed reports in list order, and true.
    virtual bool GelieheneRapportSchluessel(std::vector<CString>& /*schluessel*/) const { return false; }

    // What definitions and parameters read of the loaded data. Without a data page: nothing.
    // The value text of the information box (type 3) of that subtype, name and key; false
    // without such a box.
    virtual bool InfoWertText(int /*untertyp*/, CString const& /*name*/, SQuinterTexte const& /*schluessel*/,
                              CString& /*wert*/) {
        return false;
    }
    // The single-value box of that subtype and key below the single-value root, its data loaded
    // first; false without one. A column box answers with its main box's values.
    struct Einzelwert {
        double wert = 0;
        double grenze = 0;
        double position = 0;
        CString einheit;
        CString zusatzText;
    };
    virtual bool EinzelwertLesen(int /*untertyp*/, SQuinterTexte const& /*schluessel*/, Einzelwert& /*wert*/) {
        return false;
    }
    // The distinct information texts, in the order of their first appearance, of the box of that
    // type, subtype, name and key when it has a visible data reference; false otherwise.
    virtual bool InfoTexteSammeln(int /*typ*/, int /*untertyp*/, CString const& /*name*/,
                                  SQuinterTexte const& /*schluessel*/, std::vector<CString>& /*texte*/) {
        return false;
    }
    // The mode and channel texts that have data in the loaded measurements, each once.
    virtual void ModesUndKanaeleSammeln(std::vector<CString>& /*modes*/, std::vector<CString>& /*kanaele*/) {}
    // The report page added, removed or renamed a report.
    virtual void RapportListeGeaendert() {}
    // The preference sea (the parameter query's window position).
    virtual CResourceSea* PreferenceSea() const { return nullptr; }
    // The presentation module's name (the report options' keys).
    virtual CString ModulName() const { return CString(); }
};

// The sea key of a report name.
PELLION_EXPORT CString RapportSchluessel(CString const& name);

}  // namespace rapport

class PELLION_EXPORT CRapport : public CObject {
    DECLARE_DYNAMIC(CRapport)

public:
    // Nested calls below a run started from outside.
    static constexpr int MaxTiefe = 20;

    explicit CRapport(CRapportListe* liste = nullptr);
    ~CRapport() override;
    CRapport(CRapport const&) = delete;
    CRapport& operator=(CRapport const&) = delete;

    void NamenSetzen(CString const& name);
    void Neu(CString const& name);
    void AlleBefehleEntfernen();
    CRapportBefehl* NeuerBefehl();
    CRapportBefehl* BefehlAnhaengen(CString const& text, SFernbedienungTexte const& texte,
                                    SQuinterTexte const& quinter);
    CRapportBefehl* BefehlEinfuegen(CRapportBefehl const* hinter);
    void BefehlEntfernen(CRapportBefehl* befehl);
    bool BefehlHoch(CRapportBefehl* befehl);
    bool BefehlRunter(CRapportBefehl* befehl);
    bool BefehlNachOben(CRapportBefehl* befehl);
    bool BefehlNachUnten(CRapportBefehl* befehl);

    int BefehleLesen(CResourceList& liste);
    void BefehleSchreiben(CResourceList& liste);
    int Laden(CResourceSea* sea, CString const& name);
    void Speichern(CResourceSea* sea);
    void Loeschen(CResourceSea* sea);
    void ParameterLaden(CResourceSea* sea, CString const& listenName);
    void ParameterSpeichern(CResourceSea* sea, CString const& listenName);
    void AltBefehleZusammenfassen();

    bool Ausfuehren(CCommandDispatcher const* dispatcher, CRapportVariablenListe& variablen, int anzeigeflags);
    long Zeigen(CCommandDispatcher const* dispatcher, CRapportBefehl const& befehl, int anzeigeflags);
    long Aufrufen(CCommandDispatcher const* dispatcher, CRapportBefehl const& befehl, CRapportVariablenListe& variablen,
                  int anzeigeflags);
    bool Bedingung(CCommandDispatcher const* dispatcher, CRapportBefehl const& befehl,
                   CRapportVariablenListe const& variablen);
    long Definieren(CRapportBefehl const& befehl, CRapportVariablenListe& variablen);
    // The automatic parameters of this report and of the reports it calls, with their choices.
    void AutoParameterSammeln(CRapportVariablenListe& liste);
    // The stored parameters of the reports this report calls, less those the calls set.
    void AufrufParameterSammeln(CRapportVariablenListe& liste);
    void ErgebnisMelden(CRapportBefehl const& befehl, long code) const;
    static void Abbrechen();
    static bool Abgebrochen();

    std::vector<CRapportBefehl*> Befehle;
    std::vector<CRapportBefehl*> Vorrat;
    CString Name;
    int Optionen = 0;
    int Merkmale = 0;
    int Ablaufbericht = 0;
    CString Schluessel;
    CRapportVariablenListe Parameter;
    int Tiefe = 0;
    CRapportListe* Liste = nullptr;
    rapport::RapportPraesentation* Praesentation = nullptr;

private:
    void AutoParameterSammeln(CRapportVariablenListe& liste, std::vector<CRapport const*>& besucht);
    void AufrufParameterSammeln(CRapportVariablenListe& liste, std::vector<CRapport const*>& besucht);
    bool Lauf(CCommandDispatcher const* dispatcher, CRapportVariablenListe& variablen, int anzeigeflags);
    long Fernbedienen(CCommandDispatcher const* dispatcher, CString const& text, SFernbedienungTexte const& texte,
                      SQuinterTexte const& quinter) const;
    int Stelle(CRapportBefehl const* befehl) const;

    bool m_letzteBedingungFalsch = false;
};

class PELLION_EXPORT CRapportListe {
public:
    CRapportListe() = default;
    virtual ~CRapportListe();
    CRapportListe(CRapportListe const&) = delete;
    CRapportListe& operator=(CRapportListe const&) = delete;

    CRapport* NeuerRapport();
    CRapport* NeuerRapport(CString const& name);
    CRapport* RapportSuchen(CString const& name) const;
    void RapportEntfernen(CString const& name);
    void AlleEntfernen();

    // Why the name cannot be a report's: its key, or one of the keys stored with it, is a key of
    // the report sea's own lists or of another report (`ausser` is passed over), or the sea cannot
    // name an entry so (empty, control characters: "\"\""); empty when free.
    CString NamensKonflikt(CString const& name, CRapport const* ausser = nullptr) const;

    std::vector<CRapport*> Rapporte;
    std::vector<CRapport*> Vorrat;
};
