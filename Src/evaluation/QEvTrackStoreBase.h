#pragma once
// The part of the track stores that does not depend on the kind of point: compact track numbers
// for quantity keys (0, 1, 2, ... in order of first use, kept until a purge), the way back from
// numbers to keys, the newest history entry of each track, a track's trigger interval and the
// limit kinds of an instrument parameter. The key table alone has a file form.

#include "evaluation/QEvFileTable.h"
#include "evaluation/QEvValueStoreDefs.h"

#include "Dunmere/DbMaps.h"
#include "Dunmere/TriggerStore.h"

#include <cstdint>
#include <map>
#include <tuple>
#include <utility>
#include "evaluation/VerdanExport.h"

class CFile;

class VERDAN_EXPORT CQEvTrackStoreBase : public CValueStoreBase {
public:
    // The key of history entries: track number, then history sequence number.
    class VERDAN_EXPORT Qiqi : public QValueBase {
    public:
        Qiqi() = default;
        Qiqi(int32_t track, int32_t sequence) : Track(track), Sequence(sequence) {}
        bool operator<(Qiqi const& other) const {
            return Track != other.Track ? Track < other.Track : Sequence < other.Sequence;
        }
        bool operator==(Qiqi const& other) const { return Track == other.Track && Sequence == other.Sequence; }
        auto tuple() { return std::tie(Track, Sequence); }
        auto tuple() const { return std::tie(Track, Sequence); }

        int32_t Track = -1;
        int32_t Sequence = -1;
    };

    using KeyTable = CQParamFileTypedTable<CUniqueTreeMap<QClavis, QIdx1>>;

    explicit CQEvTrackStoreBase(wchar_t const* keyTableTag);
    virtual ~CQEvTrackStoreBase();

    // The track number of a key; a shared -1 when the key has none.
    QIdx1 const& KeyOfQuinter(QClavis const& key) const;
    unsigned GenerateKeyOfQuinter(QClavis const& key);
    // The key of a track number; a shared key of six -1 parts when there is none.
    QClavis const& QuinterOfKey(QIdx1 const& track) const;
    std::pair<KeyTable::iterator, KeyTable::iterator> QuinterKeyRange(int mode);
    std::pair<KeyTable::const_iterator, KeyTable::const_iterator> QuinterKeyRange(int mode) const;

    // The dimension of the key's trigger (0 or more) with its interval; -1 without a dimension
    // for the mode, -2 without an interval.
    int GetTrackInterval(QClavis const& key, CTriggerStore::CInterval& interval) const;
    // Side 1: an upper limit; side 2: a lower limit.
    bool HasValidLimit(int instrumentParameter, int side) const;

    // A map whose numbers are not exactly 0 to n - 1, or that cannot be read whole, is refused
    // and leaves the store as it was: numbers in use would be handed out again.
    bool ReadKeyMap(CFile& file);
    bool WriteKeyMap(CFile& file) const;
    void AssignStructure(CQEvTrackStoreBase const& other);

    void PurgeStore() override;
    void DismissHistory() override;

    KeyTable const& KeyMap() const { return m_keyTable; }
    std::map<QIdx1, int32_t> const& NewestEntries() const { return m_newest; }

protected:
    KeyTable m_keyTable;
    std::map<QIdx1, QClavis> m_reverse;
    std::map<QIdx1, int32_t> m_newest;
};
