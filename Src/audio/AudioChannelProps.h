#pragma once
// What a WAV measurement file carries besides its samples: the properties of a channel, cue
// points, application signals and CAN decoders, the pools that keep these records for reuse,
// and the names and colours of the cue-point kinds.

#include "Sibrant/MeasuringUnit.h"

#include "platform/core/ByteOrder.h"
#include "platform/core/CString.h"

#include <utility>
#include <vector>
#include "audio/SondrelExport.h"

class CYChannelDescription;
class CResourceEntry;
class CResourceList;

namespace AudioFile {

class SONDREL_EXPORT CAudioChannelProps {
public:
    // Editor flags.
    enum : int {
        efChanged = 1,
        efToAdd = 2,
        efToDelete = 4,
        efToCopy = 8,
        efNoShow = 16
    };
    // The "cInf" record version this build writes.
    static constexpr int32_t recordVersion = 8;

    CAudioChannelProps();
    CAudioChannelProps(CAudioChannelProps const& other) = default;
    CAudioChannelProps& operator=(CAudioChannelProps const& other) = default;
    ~CAudioChannelProps() = default;

    bool operator==(CAudioChannelProps const& other) const;
    bool operator!=(CAudioChannelProps const& other) const { return !(*this == other); }

    void Reset();
    void SetProps(wchar_t const* name, int id, CMeasuringUnit const& unit);
    // At most 19 characters are kept.
    void SetVyrChannelName(wchar_t const* name);
    wchar_t const* VyrChannelName() const { return m_vyrName; }
    void CopyCalib(CAudioChannelProps const& other);
    void CopyDescription(CYChannelDescription const& description);
    void SetToSensorChannel(float calib, float scale);
    void SetToFueGroeExportChannel(float x, bool speed);

    bool IsAnalogChannel() const { return (m_kind & 2) != 0; }
    bool IsCanbusChannel() const { return (m_kind & 8) != 0; }
    bool IsFloatChannel() const { return m_dataType == 2; }
    bool IsFueGroeChannel() const { return (m_signalType & 8) != 0; }
    bool IsIntChannel() const;
    bool IsNormalChannel() const;
    bool IsSpecialChannel() const { return m_dataType == 7 || m_dataType == 8; }
    bool IsSpeedChannel() const { return (m_signalType & 2) != 0; }
    bool IsQrtChannel() const { return m_dataType == 3; }
    bool NoShow() const { return HasEditorFlag(efNoShow); }
    bool ToAdd() const { return HasEditorFlag(efToAdd); }
    bool ToDelete() const { return HasEditorFlag(efToDelete); }
    bool ToCopy() const { return HasEditorFlag(efToCopy); }
    bool ToChange() const { return (m_editorFlags & (efChanged | efToAdd | efToDelete)) != 0; }

    bool HasEditorFlag(unsigned mask) const { return (unsigned(m_editorFlags) & mask) != 0; }
    void SetEditorFlag(unsigned mask, bool on);
    bool HasEditorBit(unsigned n) const { return HasEditorFlag(1u << (n % 32)); }
    void SetEditorBit(unsigned n, bool on) { SetEditorFlag(1u << (n % 32), on); }

    short AppSigIdHW() const { return short(m_signalId / 65536); }
    short AppSigIdLW() const { return short(m_signalId & 0xFFFF); }
    int AppSigId() const;
    float ToAbsoluteFactor() const;
    bool SameChannel(CAudioChannelProps const& other) const;
    bool SimilarSignal(CAudioChannelProps const& other) const;
    bool IsLessThan(CAudioChannelProps const& other, int key) const;
    bool IsLessOrEqual(CAudioChannelProps const& other, int key) const;
    unsigned WaveChannelIdx() const { return m_waveChannelIdx; }

    // The "cInf" record, written with version 8.
    void WriteToFile(platform::le::LeWriter& out) const;
    // Reads a record of any version; false (the record keeps what it had read, the caller drops
    // it) when the record is cut short or a size in it does not fit the record.
    bool ReadFromFile(platform::le::LeReader& in);

    void WriteToSeaList(CResourceEntry* entry) const;
    bool ReadFromSeaList(CResourceEntry const* entry);

    CString m_name;
    int m_signalId;
    CMeasuringUnit m_unit;
    float m_calibFactor;
    float m_dcOffset;
    int m_signalType;
    int m_dataType;
    int m_kind;
    float m_logRef;
    float m_scaleFactor;
    int m_pulsesPerRev;
    float m_rangeValue;
    wchar_t m_vyrName[20];
    int m_sourceIdx;
    int m_editorFlags;
    unsigned m_waveChannelIdx;

private:
    bool ReadNameAndUnit(platform::le::LeReader& in, int version);
};

struct SONDREL_EXPORT CuePointInfo {
    unsigned m_sample = 0;
    int m_kind = 0;
    int m_param = 0;
};

class SONDREL_EXPORT CAppSigInfo {
public:
    void reset() { *this = CAppSigInfo(); }
    void set(int id, wchar_t const* name, int a, int b, int c);

    CString m_name;
    int m_id = -1;
    int m_attr[3] = {0, 0, 0};
    int m_further = 0;
    float m_factor = 1.0f;
};

class SONDREL_EXPORT CCanDecoderInfo {
public:
    void Reset() { *this = CCanDecoderInfo(); }
    // The "DcaN" record.
    bool WriteToFile(platform::le::LeWriter& out) const;
    // False when the record is cut short or a text length is negative.
    bool ReadFromFile(platform::le::LeReader& in);

    int m_id = -1;
    int m_number = 0;
    CString m_text1;
    CString m_xmlPath;
    CString m_text3;
};

SONDREL_EXPORT wchar_t const* CueSourceText(int kind);
// The colour of a cue kind (the scope colour of its index).
SONDREL_EXPORT unsigned long CueSourceColor(int kind);

// Owned records that stay allocated when released, so that refilling does not allocate.
template <typename T>
class CRecordPool {
public:
    explicit CRecordPool(unsigned capacity = 16) { m_records.reserve(capacity); }
    CRecordPool(CRecordPool const&) = delete;
    CRecordPool& operator=(CRecordPool const&) = delete;
    ~CRecordPool() {
        for (T* record : m_records)
            delete record;
    }

    T* Next() {
        if (m_count == m_records.size()) {
            if (m_records.size() == m_records.capacity())
                m_records.reserve(m_records.empty() ? 16 : 2 * m_records.size());
            m_records.push_back(new T());
        }
        return m_records[m_count++];
    }
    bool Release(T* record) {
        for (unsigned i = 0; i < m_count; ++i) {
            if (m_records[i] == record) {
                std::swap(m_records[i], m_records[m_count - 1]);
                --m_count;
                return true;
            }
        }
        return false;
    }
    void Clear() { m_count = 0; }
    void Resize(unsigned n) {
        while (m_records.size() < n)
            m_records.push_back(new T());
        m_count = n;
        for (unsigned i = 0; i < n; ++i)
            *m_records[i] = T();
    }
    T* At(unsigned i) const { return m_records[i]; }
    unsigned Count() const { return m_count; }
    unsigned Capacity() const { return unsigned(m_records.capacity()); }

private:
    std::vector<T*> m_records;
    unsigned m_count = 0;
};

// The channel settings of the wave recorder's channels page, kept as a list in the sea.
class SONDREL_EXPORT CAudioChannelPropsList : public CRecordPool<CAudioChannelProps> {
public:
    CAudioChannelPropsList() = default;
    CAudioChannelPropsList& operator=(CAudioChannelPropsList const& other);
    bool operator==(CAudioChannelPropsList const& other) const;

    void WriteToSeaList(CResourceList& list) const;
    void ReadFromSeaList(CResourceList& list);
};

}  // namespace AudioFile
