#pragma once
// The report page's hold on its report sea, without its window: opening the sea named in the
// application sea, switching to another one, loading the report list and the global
// definitions, and saving them with the question for a write-protected file.

#include "archive-presentation/PellionExport.h"
#include "archive-presentation/reports/Rapport.h"

#include "platform/core/CString.h"

#include <memory>

class PELLION_EXPORT CGtrArPrRapport {
public:
    static constexpr int MaxPfad = 259;
    static constexpr unsigned SeeTabelle = 4001;

    CGtrArPrRapport();
    // Writes the sea once more when allowed and its file exists.
    virtual ~CGtrArPrRapport();
    CGtrArPrRapport(CGtrArPrRapport const&) = delete;
    CGtrArPrRapport& operator=(CGtrArPrRapport const&) = delete;

    void Initialisieren(rapport::RapportPraesentation* praesentation);
    bool RapportSeeLaden(CString const& pfad);
    void RapportListeLaden();
    void RapportSeeSpeichern();
    bool SpeichernErlaubt() const;

    std::unique_ptr<CResourceSea> RapportSee;
    CString RapportSeePfad;
    CRapportListe RapportListe;
    CRapportVariablenListe GlobaleDefinitionen;
    bool BearbeitenErlaubt = false;
    rapport::RapportPraesentation* Praesentation = nullptr;

private:
    // Writes the sea to its file, asking first when the file is write-protected.
    void Schreiben(bool dateiMussBestehen);
};
