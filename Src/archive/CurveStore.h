/*
 * Stores measured curves as file chunks and lets callers ask for a curve by six names instead of
 * by position. The names sit in the common base CQuinterStore, CCurveStore adds the curve data,
 * and CChunkStore holds many such chunks. Labels, curve data and extra data each have virtual read
 * and write steps, so a derived class can replace one step and keep the rest. CChunkStore leaves
 * the concrete chunk class open through NewCurveStore, and CGtrCurveStore settles it with
 * CGtrMCCStore.
 */
#pragma once
// Curve chunks and curve containers: a chunk carrying the six names of a measured quantity
// (CQuinterStore), one curve chunk with up to three sampled curves and three point-pair curves
// (CCurveStore), a container with a directory of its curves that finds, makes, recycles and
// lazily reads them (CChunkStore), the end-spectra container "GtCS" and its end-spectrum chunks
// "GtMC".

#include "archive/QuinterMFC.h"
#include "archive/StoreModule.h"

#include "platform/core/CString.h"
#include "platform/core/File.h"

#include <cstdint>
#include <list>
#include <memory>
#include "archive/CairnelExport.h"

// Declared only, so including this header does not pull in the curve classes. Code that destroys a
// unique_ptr to one of them needs its full definition.
class CChannelInfoChunk;
class CGtrDataChunkInfo;
class CIdNameDoubleMap;
class CQuinTabBaseStore;
class CSigCurve;
class CSigCurveExt;
class CSigPairs;

class CAIRNEL_EXPORT CQuinterStore : public CStoreModule {
    DECLARE_DYNAMIC(CQuinterStore)
public:
    // Array size of a name with its terminator, so a name has at most 254 characters.
    static constexpr unsigned kNameChars = 255;
    // The values are row numbers in m_names, 0 to 5, so a new element also needs a new row there.
    enum Element {
        ElementMode,
        ElementInstrument,
        ElementChannel,
        ElementLocation,
        ElementParameter,
        ElementSensor
    };

    explicit CQuinterStore(char const* type);

    // Each getter returns a pointer into m_names, not a copy, so the text can change with a later
    // setter call and the pointer dies with the chunk. Mode, PrZust and Zustand read the same row,
    // as do Chan, Kanal and Channel.
    wchar_t const* Mode() const { return m_names[ElementMode]; }
    wchar_t const* PrZust() const { return Mode(); }
    wchar_t const* Zustand() const { return Mode(); }
    wchar_t const* Instrument() const { return m_names[ElementInstrument]; }
    wchar_t const* Chan() const { return m_names[ElementChannel]; }
    wchar_t const* Kanal() const { return Chan(); }
    wchar_t const* Channel() const { return Chan(); }
    wchar_t const* Location() const { return m_names[ElementLocation]; }
    wchar_t const* Parameter() const { return m_names[ElementParameter]; }
    wchar_t const* Sensor() const { return m_names[ElementSensor]; }
    void SetMode(wchar_t const* text) { SetClavisElement(ElementMode, text); }
    void SetInstrument(wchar_t const* text) { SetClavisElement(ElementInstrument, text); }
    void SetChan(wchar_t const* text) { SetClavisElement(ElementChannel, text); }
    void SetLocation(wchar_t const* text) { SetClavisElement(ElementLocation, text); }
    void SetParameter(wchar_t const* text) { SetClavisElement(ElementParameter, text); }
    void SetSensor(wchar_t const* text) { SetClavisElement(ElementSensor, text); }
    wchar_t const* ClavisElement(unsigned index) const;
    void SetClavisElement(unsigned index, wchar_t const* text);
    wchar_t* ChanPlusSensor();
    wchar_t* FormatClavisText(wchar_t* buffer, unsigned size) const;

    // A text in a field of `width` bytes, overflowing into the long form (0x01, length, bytes).
    static bool ReadQText(CFile& file, wchar_t* text, unsigned width, unsigned maxChars, bool utf8, char* tailByte);
    static bool WriteQText(CFile& file, wchar_t const* text, unsigned width);

protected:
    // Zero-initialised, so a new chunk has six empty texts and the getters never return null.
    wchar_t m_names[6][kNameChars] = {};
    wchar_t m_chanPlusSensor[kNameChars] = {};
};

class CAIRNEL_EXPORT CCurveStore : public CQuinterStore {
    DECLARE_DYNAMIC(CCurveStore)
public:
    // Content bits.
    enum Bits : uint32_t {
        // Each kind of content has its own bit, so a mask can hold any mixture: a curve with its
        // limit curve is 1 + 2 = 3, a curve with a limit polygon 1 + 8 = 9, all six together 63.
        BitCurve = 1,
        BitLimit = 2,
        BitPairs = 4,
        BitLimitPolygon = 8,
        BitReference = 16,
        BitReferencePolygon = 32
    };

    explicit CCurveStore(char const* type = "    ");
    // Defined out of line because deleting the unique_ptr members needs the complete curve types,
    // which are only declared here.
    ~CCurveStore() override;

    void Create(CString const& name, CModule* parent) override;
    void OnPopupDialog() override;
    int ReadChunk(CFile& file) override;
    int WriteChunk(CFile& file, int withSubchunks) override;
    void ResetContent() override;

    // ReadLabels, WriteLabels and NrLabels must agree on one label layout; CGtrMCCStore therefore
    // overrides all three together.
    virtual int ReadLabels(CFile& file, CStoreLabel* label);
    virtual int WriteLabels(CFile& file, CStoreLabel* label);
    virtual int NrLabels(int reading) const;
    virtual int ReadOneCurve(CFile& file, CSigCurveExt* curve, wchar_t const* name, wchar_t const* xUnit,
                             wchar_t const* yUnit, CSigPairs* pairs);
    virtual int WriteOneCurve(CFile& file, CSigCurveExt* curve, CSigPairs const* pairs);
    // Reads nothing and reports 1, so a chunk without extra data needs no override. An override
    // must consume exactly what WriteExtraData wrote, or anything after it is read from the wrong
    // place.
    virtual int ReadExtraData(CFile&) { return 1; }
    virtual int WriteExtraData(CFile&) { return 1; }
    virtual void ChunkInfoSetzen(CGtrDataChunkInfo* info);
    virtual int ReadCurveData(CFile& file);
    virtual int WriteCurveData(CFile& file);

    // Borrowed pointers: the unique_ptr members keep ownership, so callers must not delete the
    // result. Each is null as long as the chunk holds no such curve.
    CSigCurveExt* Kurve() const { return m_curve.get(); }
    CSigCurveExt* Grenze() const { return m_limit.get(); }
    CSigCurveExt* RefSpektrum() const { return m_reference.get(); }
    CSigPairs* DieDaten() const { return m_pairs.get(); }
    CSigPairs* GrenzPolygon() const { return m_limitPolygon.get(); }
    CSigPairs* RefPolygon() const { return m_referencePolygon.get(); }

    bool KurveVorhanden(int bits) const;
    bool KurvenWirklichVorhanden() const;
    // Only stores the flag and neither loads nor drops a curve, so set it before the read it is
    // meant to affect.
    void SollKurvenAuslesen(bool read) { m_readCurves = read; }
    int MeinTyp() const { return m_typeCode; }
    CString MeineKurvenSind() const { return m_kindText; }
    CString MeineKurvenIntern() const { return m_internalName; }
    uint32_t ContentMask() const { return m_contentMask; }
    uint32_t LoadedMask() const { return m_loadedMask; }
    uint32_t CurveFileVersion() const { return m_curveFileVersion; }
    uint32_t Version() const { return m_version; }
    char ChannelTailByte() const { return m_channelTail; }

    // The instrument is the fourth argument here but the second value in Element. All six are
    // plain wide strings, so the compiler does not notice two that are swapped.
    void Zuordnen(wchar_t const* mode, wchar_t const* channel, wchar_t const* location, wchar_t const* instrument,
                  wchar_t const* parameter, wchar_t const* sensor);
    bool GehoertZu(wchar_t const* mode, wchar_t const* channel, wchar_t const* location, wchar_t const* instrument,
                   wchar_t const* parameter, wchar_t const* sensor) const;
    CString Bezeichnung() const;
    CString StandardTitel() const;

    // Static, so it cannot see m_channelTail or the version: the caller passes in the place for
    // the tail byte and the choice of encoding.
    static int ReadLabelsStat(CFile& file, CStoreLabel* label, char* tailByte, bool utf8);
    static int WriteLabelsStat(CFile& file, CStoreLabel* label);
    // The argument is ignored; the answer is 3 for reading and for writing.
    static int NrLabelsStat(int) { return 3; }

    // The label set over this chunk's own names, in the standard arrangement.
    CStoreLabel OwnLabel(int count);

protected:
    bool UnicodeVersion() const;
    void ReadUnitField(CFile& file, CString& unit);
    void WriteUnitField(CFile& file, CString const& unit);

    uint32_t m_version = 0;
    uint32_t m_maxVersion = 0;
    bool m_versionAlwaysStored = true;
    uint32_t m_contentMask = 0;
    uint32_t m_curveFileVersion = 0;
    // Kept apart from m_contentMask, so a kind of curve can be marked in one mask and not in the
    // other.
    uint32_t m_loadedMask = 0;
    // The initial 1 equals BitCurve, so none of the other five kinds is marked at the start.
    uint32_t m_preallocationMask = 1;
    bool m_readCurves = true;
    CString m_kindText;
    CString m_internalName = L"Kurven";
    int m_typeCode = 9;
    char m_channelTail = 0;
    CQuinTabBaseStore* m_unitNames = nullptr;

    // All six are optional and owned by this chunk alone, which also means that a chunk cannot be
    // copied.
    std::unique_ptr<CSigCurveExt> m_curve;
    std::unique_ptr<CSigCurveExt> m_limit;
    std::unique_ptr<CSigCurveExt> m_reference;
    std::unique_ptr<CSigPairs> m_pairs;
    std::unique_ptr<CSigPairs> m_limitPolygon;
    std::unique_ptr<CSigPairs> m_referencePolygon;
};

class CAIRNEL_EXPORT CChunkStore : public CStoreModule {
    DECLARE_DYNAMIC(CChunkStore)
public:
    explicit CChunkStore(char const* type = "    ");
    ~CChunkStore() override;

    void Create(CString const& name, CModule* parent) override;
    void OnPopupDialog() override;
    int ReadChunk(CFile& file) override;
    int WriteChunk(CFile& file, int withSubchunks) override;
    void ResetContent() override;

    // Lets this class work with chunks as CCurveStore while the derived container picks the real
    // class. The result is a plain pointer, in CGtrCurveStore fresh from new, so the caller has to
    // hand it to an owner.
    virtual CCurveStore* NewCurveStore() = 0;
    virtual int NrLabels(int reading) const;
    virtual int ReadLabels(CFile& file, CStoreLabel* label);
    virtual int WriteLabels(CFile& file, CStoreLabel* label);
    virtual int Marken(CFile& file, int read);
    virtual int ReadExtraData(CFile&) { return 1; }
    virtual int WriteExtraData(CFile&) { return 1; }

    CCurveStore* NeueKurve(wchar_t const* mode, wchar_t const* channel, wchar_t const* location,
                           wchar_t const* instrument, wchar_t const* parameter, wchar_t const* sensor);
    CCurveStore* FindeKurve(wchar_t const* mode, wchar_t const* channel, wchar_t const* location,
                            wchar_t const* instrument, wchar_t const* parameter, wchar_t const* sensor);
    CCurveStore* FindeKurve(CGtrDataChunkInfo const* info);
    unsigned KurvenZaehlen(wchar_t const* mode, wchar_t const* channel, wchar_t const* location,
                           wchar_t const* instrument, wchar_t const* parameter, wchar_t const* sensor);
    CCurveStore* LiefereKurveZu(wchar_t const* mode, wchar_t const* channel, wchar_t const* location,
                                wchar_t const* instrument, wchar_t const* parameter, wchar_t const* sensor);
    CCurveStore* LiefereKurveZu(CQuinterMFC const& key);
    CCurveStore* LiefereKurveZu(CGtrDataChunkInfo const* info);
    // Start a walk here and pass the same POSITION variable to NaechsteKurve, which takes it by
    // reference so that it can move it on.
    POSITION StartKurven() const;
    CCurveStore* NaechsteKurve(POSITION& pos) const;
    // Spare chunks in m_spares are not counted.
    int KurvenAnzahl() const { return int(m_curves.GetCount()); }
    void SollKurvenDatenLesen(bool read);
    void LadeAllesUnbesehen(bool all) { m_loadAllUnseen = all; }
    bool LadeAllesUnbesehen() const { return m_loadAllUnseen; }
    void ListeLeeren();
    void InhaltBereinigen();
    uint32_t ContainerVersion() const { return m_containerVersion; }
    bool Utf8Labels() const { return m_utf8Labels; }

protected:
    // Moves a curve out of the list and the sub-modules into the spare list, reset.
    void Park(CCurveStore* curve);

    // The curves in use; each is also a sub-module, owned there.
    CModuleList m_curves{true};
    // Owns its chunks, whereas those in m_curves belong to the sub-modules. A chunk may be in only
    // one of the two places, or it would be deleted twice.
    std::list<std::unique_ptr<CCurveStore>> m_spares;
    uint32_t m_containerVersion = 0;
    uint32_t m_maxVersion = 0;
    bool m_readCurveData = true;
    bool m_loadAllUnseen = false;
    bool m_utf8Labels = true;
};

// One end spectrum with its limit curve.
class CAIRNEL_EXPORT CGtrMCCStore : public CCurveStore {
    // Creating objects from the runtime class needs a constructor without arguments and a class
    // that is not abstract.
    DECLARE_DYNCREATE(CGtrMCCStore)
public:
    CGtrMCCStore();

    void Create(CString const& name, CModule* parent) override;
    int WriteChunk(CFile& file, int withSubchunks) override;
    int ReadLabels(CFile& file, CStoreLabel* label) override;
    int WriteLabels(CFile& file, CStoreLabel* label) override;
    int NrLabels(int reading) const override;
    int ReadCurveData(CFile& file) override;

    void FillDataContent(CSigCurve const* spectrum, CSigCurve const* limit);

    // Ask this first: m_channelInfo starts as null, and ChannelInfo() passes that null on.
    bool HatChannelInfo() const { return m_channelInfo != nullptr; }
    CChannelInfoChunk const* ChannelInfo() const { return m_channelInfo; }
    CString ChanRotorName() const;
    unsigned ChanNumRaeder() const;
    CString ChanRadName(unsigned i) const;
    float ChanRadH1(unsigned i) const;
    float ChanRatio() const;
    float ChanInvRatio() const;
    bool ChanIsSync() const;
    bool ChanIsMix() const;
    bool ChanIsFx() const;

private:
    // Destroying this object does not delete the channel info.
    CChannelInfoChunk* m_channelInfo = nullptr;
};

// The end spectra of a test.
class CAIRNEL_EXPORT CGtrCurveStore : public CChunkStore {
    DECLARE_DYNCREATE(CGtrCurveStore)
public:
    CGtrCurveStore();

    // Chunks made through this factory are CGtrMCCStore objects, which is what allows the methods
    // below to return that type instead of CCurveStore.
    CCurveStore* NewCurveStore() override { return new CGtrMCCStore; }
    int NrLabels(int reading) const override;
    int ReadLabels(CFile& file, CStoreLabel* label) override;
    int WriteLabels(CFile& file, CStoreLabel* label) override;

    CGtrMCCStore* LiefereMccZu(wchar_t const* mode, wchar_t const* channel, wchar_t const* location,
                               wchar_t const* instrument, wchar_t const* parameter, wchar_t const* sensor);
    CGtrMCCStore* NeuesMcc(wchar_t const* mode, wchar_t const* channel);
    CGtrMCCStore* FindeMcc(CGtrDataChunkInfo const* info);
    // Same start as StartKurven, because end spectra are kept in the inherited curve list and not
    // in a second one.
    POSITION StartMCCs() const { return StartKurven(); }
    CGtrMCCStore* NaechstesMCC(POSITION& pos) const;
};
