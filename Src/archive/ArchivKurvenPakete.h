#pragma once
// The drawable curves of archived data references, kept ready for display: one package per data
// reference (measured and limit curve as vector, polygon, array and grid, read lazily from the
// reference's archive), one list of packages per data-reference box, kept in step with the box
// and coloured by the state of the measurements, and a container owning pools of both, one
// archive reader for all of them and the six colour codes. Used on its owner's thread; nothing
// locks.

#include "archive/GtrExtraktor.h"
#include "archive/PoolArray.h"

#include "Sibrant/VisData3dObject.h"
#include "Sibrant/VisDataPolygon.h"
#include "Sibrant/VisDataVector.h"

#include "platform/core/List.h"
#include "platform/core/Object.h"

#include <cstdint>

#include "archive/CairnelExport.h"

class CArchivKurvenContainer;
class CDatenReferenz;
class CDatenReferenzBox;

class CAIRNEL_EXPORT CArchivKurvenPaket : public CObject {
    DECLARE_DYNAMIC(CArchivKurvenPaket)
public:
    CArchivKurvenPaket();
    ~CArchivKurvenPaket() override;
    CArchivKurvenPaket(CArchivKurvenPaket const&) = delete;
    CArchivKurvenPaket& operator=(CArchivKurvenPaket const&) = delete;

    // Attaches the package to the reference (none: back in the pool), not loaded, items empty.
    void Reset(CDatenReferenz* reference);

    CDatenReferenz* DieDRef() const { return m_reference; }
    bool IstGeladen() const { return m_loaded; }
    CVisDataVector& VektorMessung() { return m_vector; }
    CVisDataVector& VektorGrenze() { return m_limitVector; }
    CVisDataPolygon& PolygonMessung() { return m_polygon; }
    CVisDataPolygon& PolygonGrenze() { return m_limitPolygon; }
    CVisDataArray& ArrayMessung() { return m_array; }
    CVisDataArray& ArrayGrenze() { return m_limitArray; }
    CVisDataGrid& GridMessung() { return m_grid; }
    CVisDataGrid& GridGrenze() { return m_limitGrid; }
    // Further curves of the user's, owned by the package and coloured with the measured curve.
    CTypedPtrList<CObList, CVisDataVector*>& ExtraVektoren() { return m_extraVectors; }
    CTypedPtrList<CObList, CVisDataPolygon*>& ExtraPolygone() { return m_extraPolygons; }

protected:
    friend class CArchivKurvenListe;
    // Reads the reference's data chunk once; true when the package is loaded.
    bool ArchivDatenLaden(CGtrExtraktor& reader);
    // Loaded from another measurement or place than the reference now names.
    bool HerkunftVeraltet() const;

private:
    void ExtrasLoeschen();

    CDatenReferenz* m_reference = nullptr;
    bool m_loaded = false;
    bool m_inUse = false;
    CVisDataVector m_vector;
    CVisDataVector m_limitVector;
    CTypedPtrList<CObList, CVisDataVector*> m_extraVectors{10};
    CVisDataPolygon m_polygon;
    CVisDataPolygon m_limitPolygon;
    CTypedPtrList<CObList, CVisDataPolygon*> m_extraPolygons{10};
    CVisDataArray m_array;
    CVisDataArray m_limitArray;
    CVisDataGrid m_grid;
    CVisDataGrid m_limitGrid;
    // Where the data came from: a pooled reference reused for another measurement is read anew.
    int m_loadedMeasurement = -1;
    uint64_t m_loadedPosition = 0;
};

class CAIRNEL_EXPORT CArchivKurvenListe : public CObject {
public:
    using PaketListe_t = CTypedPtrList<CObList, CArchivKurvenPaket*>;

    CArchivKurvenListe();
    ~CArchivKurvenListe() override;
    CArchivKurvenListe(CArchivKurvenListe const&) = delete;
    CArchivKurvenListe& operator=(CArchivKurvenListe const&) = delete;

    // Gives every package back to the container it had and attaches the list anew.
    void Reset(CArchivKurvenContainer* container, CDatenReferenzBox* box);
    // The package of the reference (first in list order), or null.
    CArchivKurvenPaket* FindePaketZu(CDatenReferenz const* reference) const;
    // One package per reference of the box, loaded; packages of references gone are given back.
    // A synchronised list is left alone unless forced.
    void DRefPaketAbgleich(bool force);
    void FokusMarkenAktualisieren();
    void SetzeAufNichtAbgeglichen() { m_synchronised = false; }
    bool IstAbgeglichen() const { return m_synchronised; }

    bool IsEmpty() const { return m_packages.IsEmpty(); }
    POSITION GetHeadPosition() const { return m_packages.GetHeadPosition(); }
    CArchivKurvenPaket* GetNext(POSITION& position) const { return m_packages.GetNext(position); }
    PaketListe_t const& PaketListe() const { return m_packages; }
    CDatenReferenzBox* DieDRefBox() const { return m_box; }

private:
    CArchivKurvenContainer* m_container = nullptr;
    CDatenReferenzBox* m_box = nullptr;
    PaketListe_t m_packages{10};
    bool m_synchronised = false;
};

class CAIRNEL_EXPORT CArchivKurvenContainer {
public:
    // Positions of the colour codes.
    enum Farbe {
        MessungNormal,
        MessungFokus,
        MessungMarkiert,
        GrenzeNormal,
        GrenzeFokus,
        GrenzeMarkiert,
        Farben
    };

    CArchivKurvenContainer();
    ~CArchivKurvenContainer();
    CArchivKurvenContainer(CArchivKurvenContainer const&) = delete;
    CArchivKurvenContainer& operator=(CArchivKurvenContainer const&) = delete;

    CArchivKurvenPaket* NeuesPaket(CDatenReferenz* reference);

    CArchivKurvenListe* FindeListeZu(CDatenReferenzBox const* box) const;
    CArchivKurvenListe* LiefereListeZu(CDatenReferenzBox* box);
    void ListeEntfernenZu(CDatenReferenzBox const* box);
    void KomplettReset();
    void SetzeAufNichtAbgeglichen();
    void FokusMarkenAktualisieren();
    // Six codes in the order of Farbe.
    void FarbwerteSetzen(int const* codes);
    int Farbwert(Farbe which) const { return m_colours[which]; }

    unsigned NListen() const { return unsigned(m_lists.Anzahl()); }
    // No bounds check.
    CArchivKurvenListe* Liste(unsigned index) const { return m_lists[index]; }
    CGtrExtraktor& Leser() { return m_reader; }

protected:
    friend class CArchivKurvenListe;
    void PaketZurueckgeben(CArchivKurvenPaket* package);
    void PaketeZurueckgeben(CArchivKurvenListe::PaketListe_t& packages);

private:
    CPoolArray<CArchivKurvenPaket> m_packages{1024};
    CPoolArray<CArchivKurvenListe> m_lists{16};
    CGtrExtraktor m_reader;
    int m_colours[Farben] = {0, 22, 3, 2, 15, 17};
};
