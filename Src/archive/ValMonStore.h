/*
 * Lays out a test's monitored values as nested archive chunks. A CGtrValMonStore holds two kinds
 * of children: tracks sit in the curve list it inherits and come from NewCurveStore, spectrograms
 * in a CModuleList of its own. Callers reach either kind by its labels through the Liefere and
 * Finde methods, or walk it with a POSITION that starts at StartVMCs or StartVMSs and is passed by
 * reference to the matching Naechstes method. The inline reading switches only set a member, so
 * they leave content already held as it is.
 */
#pragma once
// The value monitor of a test: the container "GtVS" of its tracks ("GtVC", a curve and its
// limit as sampled curves or point pairs, with an order table and track information) and of its
// spectrogram arrays ("GtVs"); and the chunk kind "SNDC" of n-dimensional data, which is only
// skipped.

#include "archive/CurveStore.h"

#include "platform/core/CString.h"

#include <cstdint>
#include <list>
#include <memory>
#include "archive/CairnelExport.h"

class CSigCurveArray;
class CTrackInfoChunk;

class CAIRNEL_EXPORT CGtrVMCStore : public CCurveStore {
    DECLARE_DYNCREATE(CGtrVMCStore)
public:
    static constexpr int kOrders = 24;
    // Track flags.
    enum TrackFlags : uint32_t {
        // Single bits combined in m_trackFlags: pairs without a limit give 1 | 4 = 5. Two of the
        // bits record an absence, so the initial 0 marks neither curve nor limit as missing.
        FlagPairs = 1,
        FlagNoCurve = 2,
        FlagNoLimit = 4,
        FlagLimitPolygon = 8
    };

    // Has to stay callable without arguments, because DECLARE_DYNCREATE creates objects through
    // the default constructor; name and parent follow in Create.
    CGtrVMCStore();

    void Create(CString const& name, CModule* parent) override;
    int WriteChunk(CFile& file, int withSubchunks) override;
    int ReadLabels(CFile& file, CStoreLabel* label) override;
    int WriteLabels(CFile& file, CStoreLabel* label) override;
    int NrLabels(int reading) const override;
    int ReadOneCurve(CFile& file, CSigCurveExt* curve, wchar_t const* name, wchar_t const* xUnit, wchar_t const* yUnit,
                     CSigPairs* pairs) override;
    int WriteOneCurve(CFile& file, CSigCurveExt* curve, CSigPairs const* pairs) override;
    int ReadCurveData(CFile& file) override;

    void FillDataContent(CSigPairs const* pairs, CSigPairs const* limitPairs, CSigCurve const* curve,
                         CSigCurve const* limitCurve);
    // The array bounds in this signature are not enforced: both parameters are plain pointers to
    // the compiler, so a shorter array passes without a message.
    void OrdnungenEingeben(int first, int second, float const orders[kOrders], int const numbers[kOrders]);
    uint32_t TrackFlagsOf() const { return m_trackFlags; }
    // The index is not checked here or in OrderNumber; it must lie between 0 and kOrders - 1, that
    // is 0 to 23.
    float Order(int i) const { return m_orders[i]; }
    int OrderNumber(int i) const { return m_orderNumbers[i]; }
    int FirstValue() const { return m_first; }
    int SecondValue() const { return m_second; }
    // Ignores its argument: the count is 4 in either direction.
    static int NrLabelsStat(int) { return 4; }

    // Null until a track information chunk has been set, so test it before use. The class declares
    // no destructor of its own, and destroying the raw pointer member does not delete the chunk.
    CTrackInfoChunk* TrackInfo() const { return m_trackInfo; }
    bool HatTrackInfo() const;
    bool HatTriggerInfo() const;
    CString TInfoBaseOrderName() const;
    CString TInfoOrderDef() const;
    CString TInfoRefRotor() const;
    CString TInfoOrdnungsWerte() const;
    CString TInfoOrdnungsWerteIK() const;
    CString TInfoDatenName() const;
    bool TInfoAlsIntervalle() const;
    float TInfoBaseOrderValue() const;
    float TInfoBaseOderAbsolute() const;
    float TInfoTriggerStart() const;
    float TInfoTriggerEnd() const;

private:
    bool ReadOrderTable(CFile& file, bool withNumbers);
    void WriteOrderTable(CFile& file);

    uint32_t m_trackFlags = 0;
    float m_orders[kOrders] = {};
    int32_t m_orderNumbers[kOrders] = {};
    int32_t m_first = 0;
    int32_t m_second = 0;
    CTrackInfoChunk* m_trackInfo = nullptr;
};

class CAIRNEL_EXPORT CGtrVMSStore : public CQuinterStore {
    DECLARE_DYNCREATE(CGtrVMSStore)
public:
    static constexpr uint32_t kMarker = 0xFEDC;
    static constexpr uint8_t kDataVersion = 2;
    static constexpr uint8_t kWithLimits = 0x80;

    CGtrVMSStore();
    // Defined out of line because CSigCurveArray is only forward-declared here: the unique_ptr
    // members need the complete type to delete their arrays. An inline or defaulted destructor in
    // this header would not compile for users who lack that type.
    ~CGtrVMSStore() override;

    void Create(CString const& name, CModule* parent) override;
    void OnPopupDialog() override;
    int ReadChunk(CFile& file) override;
    int WriteChunk(CFile& file, int withSubchunks) override;
    void ResetContent() override;

    void FillDataContent(CSigCurveArray const* curves, CSigCurveArray const* limits);
    // The store keeps ownership of the array returned here and by Grenzen, so callers must not
    // delete it. Both are null while nothing is held.
    CSigCurveArray* Kurven() const { return m_curves.get(); }
    CSigCurveArray* Grenzen() const { return m_limits.get(); }
    // Answers from m_hasData and not from the pointer, so a non-zero result alone does not prove
    // that Kurven() is non-null.
    int KurvenVorhanden() const { return int(m_hasData); }
    void SollKurvenAuslesen(int read) { m_readCurves = read; }
    void Zuordnen(wchar_t const* mode, wchar_t const* channel, wchar_t const* location, wchar_t const* instrument,
                  wchar_t const* parameter, wchar_t const* sensor);
    bool GehoertZu(wchar_t const* mode, wchar_t const* channel, wchar_t const* location = nullptr,
                   wchar_t const* instrument = nullptr, wchar_t const* parameter = nullptr,
                   wchar_t const* sensor = nullptr) const;
    void ChunkInfoSetzen(CGtrDataChunkInfo* info) const;
    int TestReadChunk(CFile& file);

private:
    std::unique_ptr<CSigCurveArray> m_curves;
    std::unique_ptr<CSigCurveArray> m_limits;
    uint8_t m_flags = 0;
    uint32_t m_hasData = 0;
    int m_readCurves = 1;
};

class CAIRNEL_EXPORT CGtrValMonStore : public CChunkStore {
    DECLARE_DYNCREATE(CGtrValMonStore)
public:
    enum VersionBits : uint32_t {
        WithSpectrograms = 1,
        VyrMeasurement = 2
    };

    CGtrValMonStore();
    ~CGtrValMonStore() override;

    void Create(CString const& name, CModule* parent) override;
    int WriteChunk(CFile& file, int withSubchunks) override;
    void ResetContent() override;
    // Makes the base class work with this container's own track type wherever it asks for a new
    // curve store. The object comes from a bare new, so whoever calls this takes charge of it.
    CCurveStore* NewCurveStore() override { return new CGtrVMCStore; }
    int NrLabels(int reading) const override;
    int ReadLabels(CFile& file, CStoreLabel* label) override;
    int WriteLabels(CFile& file, CStoreLabel* label) override;
    int ReadExtraData(CFile& file) override;
    int WriteExtraData(CFile& file) override;

    CGtrVMCStore* LiefereVmcZu(wchar_t const* mode, wchar_t const* channel, wchar_t const* location,
                               wchar_t const* instrument, wchar_t const* parameter, wchar_t const* sensor);
    CGtrVMCStore* LiefereVmcZu(CQuinterMFC const& key);
    CGtrVMCStore* LiefereVmcZu(wchar_t const* mode, wchar_t const* channel, wchar_t const* location);
    CGtrVMCStore* FindeVmc(CGtrDataChunkInfo const* info);
    CGtrVMCStore* FindeVmc(wchar_t const* mode, wchar_t const* channel, wchar_t const* location,
                           wchar_t const* instrument, wchar_t const* parameter);
    CGtrVMCStore* FindeVmc(wchar_t const* mode, wchar_t const* channel, wchar_t const* location);
    POSITION StartVMCs() const { return StartKurven(); }
    CGtrVMCStore* NaechstesVMC(POSITION& pos) const;

    CGtrVMSStore* LiefereVmsZu(wchar_t const* mode, wchar_t const* channel, wchar_t const* location,
                               wchar_t const* instrument, wchar_t const* parameter, wchar_t const* sensor);
    CGtrVMSStore* FindeVms(wchar_t const* mode, wchar_t const* channel, wchar_t const* location,
                           wchar_t const* instrument, wchar_t const* parameter, wchar_t const* sensor);
    CGtrVMSStore* FindeVms(CGtrDataChunkInfo const* info);
    POSITION StartVMSs() const { return m_spectrograms.GetHeadPosition(); }
    CGtrVMSStore* NaechstesVMS(POSITION& pos) const;
    int SpektrogrammAnzahl() const { return int(m_spectrograms.GetCount()); }
    void VmsInhaltBereinigen();
    CString VmsName() const { return m_spectrogramText; }
    // Reduces any non-zero value to true, so setting 2 reads back as 1; SollKurvenAuslesen of a
    // single spectrogram keeps its number unchanged.
    void SpektrenAuslesen(int read) { m_readSpectrograms = read != 0; }
    int SpektrenAuslesen() const { return m_readSpectrograms ? 1 : 0; }
    void IstVyrMessung(bool vyr);
    // Tests one bit of the container version, which therefore is a set of flags and not a rising
    // number: 3 & 2 gives 2, hence true, while 1 & 2 gives 0.
    bool IstVyrMessung() const { return (m_containerVersion & VyrMeasurement) != 0; }

protected:
    int ScanSubModules(CFile& file, CModuleList& list, int* found) override;

private:
    void ParkSpectrogram(CGtrVMSStore* spectrogram);

    CModuleList m_spectrograms{true};
    // Owns its entries and deletes them when they are erased or the list goes. A spectrogram
    // placed here must therefore have no other owner, or it would be deleted twice.
    std::list<std::unique_ptr<CGtrVMSStore>> m_spectrogramSpares;
    CString m_spectrogramText;
    bool m_readSpectrograms = true;
};

// n-dimensional data this library does not show: skipped with a report, never written.
class CAIRNEL_EXPORT CSigNDChunkStore : public CStoreModule {
    DECLARE_DYNCREATE(CSigNDChunkStore)
public:
    CSigNDChunkStore();

    // Returns a reference, so the string behind it has to outlive the call; a local one would
    // dangle.
    CString const& InfoText() const override;
    int ReadChunk(CFile& file) override;
    int WriteChunk(CFile& file, int withSubchunks) override;
};
