/*
 * Copies, compares, merges and formats the catalogue entries for tests and for their data chunks.
 * A test entry exchanges values with a CMessungReferenz in both directions: assignment from the
 * reference fills the entry, and MRefTransfer writes back all but the start position and the
 * running number. Verdict 2, kind 0, property set 0 and empty texts stand for "any", so a merged
 * entry can go on to serve as a filter. Copying a test entry takes more fields than comparing two
 * entries looks at.
 */
#include "archive/GtrChunkInfo.h"

#include "archive/MessungReferenz.h"

#include "Fundrel/DateTimeFormat.h"
#include "Sibrant/SibrantStrings.h"

#include "platform/core/Time.h"

CGtrChunkInfo::CGtrChunkInfo(CGtrChunkInfo const& other) : CObject() { *this = other; }

CGtrChunkInfo::~CGtrChunkInfo() = default;

CGtrChunkInfo& CGtrChunkInfo::operator=(CGtrChunkInfo const& other) {
    if (this == &other)
        return *this;
    m_startInFile = other.m_startInFile;
    m_typeName = other.m_typeName;
    m_baseType = other.m_baseType;
    m_serial = other.m_serial;
    m_bench = other.m_bench;
    m_line = other.m_line;
    m_verdict = other.m_verdict;
    m_kind = other.m_kind;
    m_testProperties = other.m_testProperties;
    m_time = other.m_time;
    m_runningNumber = other.m_runningNumber;
    return *this;
}

bool CGtrChunkInfo::operator==(CGtrChunkInfo const& other) const {
    return m_time == other.m_time && m_verdict == other.m_verdict && m_kind == other.m_kind &&
           m_testProperties == other.m_testProperties && m_typeName == other.m_typeName &&
           m_baseType == other.m_baseType && m_serial == other.m_serial && m_line == other.m_line;
}

// Time, start position and running number are not merged and stay those of the left-hand entry. A
// field that has become "any" stays so: merging verdicts 1, 1 and 0 gives 1 and then 2, and a
// further 1 leaves it at 2.
CGtrChunkInfo& CGtrChunkInfo::operator&=(CGtrChunkInfo const& other) {
    for (auto field : {&CGtrChunkInfo::m_typeName, &CGtrChunkInfo::m_baseType, &CGtrChunkInfo::m_serial,
                       &CGtrChunkInfo::m_bench, &CGtrChunkInfo::m_line})
        if (this->*field != other.*field)
            (this->*field).Empty();
    if (m_verdict != other.m_verdict)
        m_verdict = 2;
    if (m_kind != other.m_kind)
        m_kind = 0;
    if (m_testProperties != other.m_testProperties)
        m_testProperties = 0;
    return *this;
}

CGtrChunkInfo& CGtrChunkInfo::operator=(CMessungReferenz const* reference) {
    // A null reference leaves the entry as it was; it does not empty it.
    if (reference == nullptr)
        return *this;
    m_time = reference->Zeitpunkt();
    m_typeName = reference->TypName();
    m_baseType = reference->BasTypName();
    m_serial = reference->Seriennummer();
    m_bench = reference->PrfstdName();
    m_line = reference->LinienName();
    m_verdict = reference->BewertungCode();
    m_kind = reference->MessArtCode();
    m_testProperties = reference->TestPropsFlags();
    m_startInFile = reference->StartImFile();
    m_runningNumber = int64_t(reference->PkIdent());
    return *this;
}

void CGtrChunkInfo::MRefTransfer(CMessungReferenz* reference) const {
    if (reference == nullptr)
        return;
    reference->EigenschaftenSetzen(m_time, m_serial, m_typeName, m_baseType, m_bench, m_line);
    reference->ErgebnisSetzen(m_verdict, m_kind, int(m_testProperties));
}

bool CGtrChunkInfo::operator==(CMessungReferenz const* reference) const {
    // A null reference equals no entry, so operator!= gives true for it.
    return reference != nullptr && m_time == reference->Zeitpunkt() && m_kind == reference->MessArtCode() &&
           m_serial == reference->Seriennummer() && m_typeName == reference->TypName() &&
           m_bench == reference->PrfstdName();
}

void CGtrChunkInfo::Empty() {
    m_startInFile = 0;
    m_verdict = 2;
    m_kind = 0;
    m_testProperties = 0;
    m_runningNumber = -1;
    m_typeName.Empty();
    m_serial.Empty();
    m_bench.Empty();
    m_line.Empty();
}

CString CGtrChunkInfo::BewertungName(int verdict) { return QuarnStrings::ResultName(verdict); }

CString CGtrChunkInfo::MessArtName(int kind) { return QuarnStrings::MessArtName(kind); }

// The offset is in seconds and is added before formatting: 3600 shows the time one hour later than
// m_time.
CString CGtrChunkInfo::ZeitText(int64_t offset) const {
    return DateTimeFormat_Imp::UserDefaultFormat(CTime(time_t(m_time + offset)), DateTimeFormat_Imp::dtf_date_time_min);
}

CString CGtrChunkInfo::ZeitTextIso(int64_t offset) const {
    return DateTimeFormat_Imp::UserDefaultFormat(CTime(time_t(m_time + offset)), DateTimeFormat_Imp::dtf_sortable);
}

// Unlike assignment, copy construction takes the content word too. Copying an entry with content 1
// gives 1, while assigning it to a fresh entry leaves that one at 0.
CGtrDataChunkInfo::CGtrDataChunkInfo(CGtrDataChunkInfo const& other)
    : CObject(), m_startInFile(other.m_startInFile), m_kind(other.m_kind), m_content(other.m_content),
      m_mode(other.m_mode), m_channel(other.m_channel), m_location(other.m_location), m_instrument(other.m_instrument),
      m_parameter(other.m_parameter), m_sensor(other.m_sensor) {}

CGtrDataChunkInfo::~CGtrDataChunkInfo() = default;

CGtrDataChunkInfo& CGtrDataChunkInfo::operator=(CGtrDataChunkInfo const& other) {
    m_startInFile = other.m_startInFile;
    m_kind = other.m_kind;
    m_mode = other.m_mode;
    m_channel = other.m_channel;
    m_location = other.m_location;
    m_instrument = other.m_instrument;
    m_parameter = other.m_parameter;
    m_sensor = other.m_sensor;
    return *this;
}

// The result is the number 1 or 0. Two entries for chunks at different places in a file are equal
// as long as kind and names agree.
int CGtrDataChunkInfo::operator==(CGtrDataChunkInfo const& other) const {
    return m_kind == other.m_kind && m_mode == other.m_mode && m_channel == other.m_channel &&
                   m_location == other.m_location && m_instrument == other.m_instrument &&
                   m_parameter == other.m_parameter && m_sensor == other.m_sensor
               ? 1
               : 0;
}

void CGtrDataChunkInfo::SetzeTestChunk(uint64_t start, int32_t kind, bool hasData, CString const& moduleName) {
    m_startInFile = start;
    m_kind = kind;
    // The flag becomes the content word 1 or 0, which equality ignores.
    m_content = hasData ? 1 : 0;
    m_mode.Empty();
    m_channel.Empty();
    m_location = moduleName;
    m_instrument = moduleName;
    // The dash is compared like any other text, so this entry differs from one whose parameter is
    // empty.
    m_parameter = L"-";
    m_sensor.Empty();
}
