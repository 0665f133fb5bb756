#pragma once
// CBuildSetPoints walks through one block of samples and yields its set points: one at the start,
// one at every pulse of up to 15 speed or reference-quantity lists and, with an interval, one at
// every interval step. Component 0 of a set point is the time (when the parameter data name a
// time signal), component i + 1 the value of list i. A value class for one thread.

#include "Sibrant/DzPulsListe.h"
#include "Sibrant/SetPoint.h"

#include "Dunmere/QtParamInstance.h"

#include "processing-modules/TessilExport.h"

class TESSIL_EXPORT CBuildSetPoints {
public:
    static constexpr unsigned int kLists = 15;

    explicit CBuildSetPoints(unsigned int interval_ms = 0);

    // Removes every list; a new layout (frames or delta) puts the position just after one block.
    void SetSignalProps(unsigned int frames, float delta);
    // False, and the list is not taken, for an index from 15 on or a list with an entry of
    // length 0 (which would never move past its pulse).
    bool SetList(unsigned int i, CDzPulsListe const* list);
    CDzPulsListe const* List(unsigned int i) const { return i < kLists ? m_lists[i] : nullptr; }
    void Reset() { m_position = 0; }
    void Init();
    // The block offset of the next set point, or -1 when the block has no further one. The lists
    // stay unchanged while a block is walked (a list set anew is read anew).
    int Process();
    CSetPoint const& Point() const { return m_setPoint; }
    CSetPoint Point(unsigned int offset) const;
    void operator++(int) { m_position += m_frames; }

    float Delta() const { return m_delta; }
    unsigned int Frames() const { return m_frames; }
    // The time just after the current block, in seconds.
    float Time() const { return static_cast<float>(m_position) * m_delta; }

private:
    bool TimeMode() const;
    void ClearLists();
    // The indices of the lists set, in ascending order.
    void CollectActive();

    CQtParamInstance m_params;
    unsigned int m_position = 0;
    float m_delta = 0.0f;
    unsigned int m_frames = 0;
    unsigned int m_interval = 0;
    unsigned int m_intervalSamples = 0;
    unsigned int m_nextPositions[16] = {};
    unsigned int m_entryIndices[16] = {};
    CDzPulsListe const* m_lists[16] = {};
    // The lists set (their indices, ascending); per list, the position where its current entry
    // ends. Bit a of m_stale: the entry of list m_active[a] is still to be read (its value into
    // the set point, its end).
    unsigned int m_active[16] = {};
    unsigned int m_activeCount = 0;
    int m_ends[16] = {};
    unsigned int m_stale = 0;
    int m_current = 0;
    int m_nextEvent = 0;
    CSetPoint m_setPoint;
};
