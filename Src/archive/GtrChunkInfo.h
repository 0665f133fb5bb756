#pragma once
// Catalogue entries: CGtrChunkInfo describes one archived test (and, with its empty fields,
// serves as a filter of tests); CGtrDataChunkInfo describes one data chunk inside a test.
// Neither holds the data itself.

#include "platform/core/CString.h"
#include "platform/core/Object.h"

#include <cstdint>
#include "archive/CairnelExport.h"

class CMessungReferenz;

class CAIRNEL_EXPORT CGtrChunkInfo : public CObject {
public:
    CGtrChunkInfo() = default;
    CGtrChunkInfo(CGtrChunkInfo const& other);
    CGtrChunkInfo& operator=(CGtrChunkInfo const& other);
    ~CGtrChunkInfo() override;

    // Time, verdict, kind, test properties, type name, base type, serial and line equal; the
    // test bench is not compared.
    bool operator==(CGtrChunkInfo const& other) const;
    // Keeps what both entries have in common: a differing text becomes empty, a differing
    // verdict 2 (any), a differing kind or property set 0 (any).
    CGtrChunkInfo& operator&=(CGtrChunkInfo const& other);
    // Takes a measurement reference's test: its texts, verdict, kind, properties, time, the
    // start of its main chunk and its database key as running number.
    CGtrChunkInfo& operator=(CMessungReferenz const* reference);
    // Gives the reference this entry's time, texts, verdict, kind and properties.
    void MRefTransfer(CMessungReferenz* reference) const;
    // Time, kind, serial, type name and test bench equal the reference's.
    bool operator==(CMessungReferenz const* reference) const;
    bool operator!=(CMessungReferenz const* reference) const { return !(*this == reference); }
    void Empty();

    CString Bewertung() const { return BewertungName(m_verdict); }
    CString MessungArt() const { return MessArtName(m_kind); }
    static CString BewertungName(int verdict);
    static CString MessArtName(int kind);
    CString ZeitText(int64_t offset) const;
    CString ZeitTextIso(int64_t offset) const;

    uint64_t m_startInFile = 0;
    CString m_typeName;
    CString m_baseType;
    CString m_serial;
    CString m_bench;
    CString m_line;
    int32_t m_verdict = 2;
    int32_t m_kind = 0;
    uint32_t m_testProperties = 0;
    // Seconds since 1970 (UTC); every producer of an entry sets it.
    int64_t m_time = 0;
    int64_t m_runningNumber = -1;
};

class CAIRNEL_EXPORT CGtrDataChunkInfo : public CObject {
public:
    enum Kind : int32_t {
        SpectrogramArray = 3,
        DefectReport = 4,
        Protocol = 5
    };

    CGtrDataChunkInfo() = default;
    CGtrDataChunkInfo(CGtrDataChunkInfo const& other);
    // The content word stays the target's own.
    CGtrDataChunkInfo& operator=(CGtrDataChunkInfo const& other);
    ~CGtrDataChunkInfo() override;

    // Kind and the six names; neither start nor content word.
    int operator==(CGtrDataChunkInfo const& other) const;
    // A chunk of a whole test's texts (protocol, defect reports): no mode or channel, its module
    // name as location and instrument, "-" as parameter.
    void SetzeTestChunk(uint64_t start, int32_t kind, bool hasData, CString const& moduleName);

    uint64_t m_startInFile = 0;
    int32_t m_kind = 0;
    int32_t m_content = 0;
    CString m_mode;
    CString m_channel;
    CString m_location;
    CString m_instrument;
    CString m_parameter;
    CString m_sensor;
};
