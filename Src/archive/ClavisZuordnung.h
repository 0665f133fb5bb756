#pragma once
// What the key-assignment dialog decides, without its window: the key of six archive names as
// the id/name service knows it, the choices it opens with (instrument by kind of data, the single
// parameter of an instrument, the parts an older five-name location text carries), and the
// assignment it commits as additional names. The dialog of the window library shows and edits
// these choices. One thread at a time.

#include "archive/ArchivIdNameService.h"

#include "platform/core/CString.h"

#include "archive/CairnelExport.h"

class CAIRNEL_EXPORT CClavisZuordnung {
public:
    // Kinds of data the entry belongs to.
    enum DatenArt {
        ArtMesskurven = 4,
        ArtEndSpektren = 5,
        ArtSpektrogramme = 6
    };

    explicit CClavisZuordnung(CArchivIdNameService* service) : m_service(service) {}

    // Stores the names, clears the result flags and resolves the key; true when all six ids are
    // known (the dialog need not open).
    bool NamenSetzen(CStringClavis const& names, bool quarn);
    void DatenArtSetzen(int kind);
    int DatenArt() const { return m_kind; }
    // "Messkurven", "End-Spektren", "Spektrogramme" or "?".
    CString DatenArtText() const;

    // The choices the dialog opens with: the instrument by kind of data when unknown, the single
    // parameter of the instrument, and for an older key the parts its location text carries.
    void Vorbelegen();
    // A new instrument chosen: it enters the key and the two-entry rule of the parameter applies.
    void InstrumentWaehlen(int instrument);
    // The parameters of an instrument as its combo box lists them: none (-1) first.
    std::vector<int> ParameterAuswahl(int instrument) const;

    // Commits the assignment as additional names (or as an older five-name key).
    void Uebernehmen();

    CClavis& Clavis() { return m_key; }
    CClavis const& Clavis() const { return m_key; }
    CClavis const& LetzteZuordnung() const { return m_last; }
    CArchivIdNameService* Service() const { return m_service; }
    CStringClavis const& Namen() const { return m_names; }
    bool IstQuarn() const { return m_quarn; }

    bool m_ignorieren = false;
    bool m_alleIgnorieren = false;
    bool m_abbrechen = false;

private:
    // The channel, sensor and parameter an older key's location text carries, for parts unknown.
    void QuarnOrtAuswerten();

    CArchivIdNameService* m_service;
    CClavis m_key;
    CClavis m_last;
    CStringClavis m_names;
    bool m_quarn = false;
    int m_kind = 0;
};
