#pragma once
// Kinematic networks: for one physical gear and kinematics family, how a speed encoder drives
// rotors at measuring locations and how convertors (order sources, gear meshes) join rotors.
// Nodes are run-time classes created by name through the registry of node kinds; networks are
// held in memory only.

#include "limit-editor/IpCalcParamTables.h"

#include "platform/core/CString.h"
#include "platform/core/Object.h"

#include <vector>
#include "limit-editor/KestrimEngineExport.h"

class KNetzInstance;
class KNetzKnoten;

// A link of a node to another node; empty while its node is null.
class KESTRIMENGINE_EXPORT KNetzVerknüpfung : public CObject {
    DECLARE_DYNCREATE(KNetzVerknüpfung)

public:
    KNetzVerknüpfung();
    KNetzVerknüpfung(CRuntimeClass* kind, bool required, KNetzKnoten* node = nullptr);

    bool IsFilled() const { return m_node != nullptr; }
    // 0 every link, 1 required links, -1 links that are not required.
    bool Matches(int which) const;
    // A node of the kind or of a class derived from it.
    bool Accepts(const KNetzKnoten& node) const;

    CRuntimeClass* m_kind;
    bool m_required = false;
    KNetzKnoten* m_node = nullptr;
};

class KESTRIMENGINE_EXPORT KNetzKnoten : public CObject {
    DECLARE_DYNCREATE(KNetzKnoten)

public:
    KNetzKnoten();
    ~KNetzKnoten() override;

    virtual CString Name() const { return m_name; }
    // Appends the links whose filled state is `filled` and that match `which`; the list's size.
    virtual int GetLinks(std::vector<KNetzVerknüpfung*>& list, bool filled, int which) const;

    void SetName(const CString& name) { m_name = name; }
    KNetzVerknüpfung* FindLinkTo(const KNetzKnoten* node) const;
    // Joins the two nodes both ways; a pair already joined stays as it is.
    void Connect(KNetzKnoten* other);

    int Id() const { return m_id; }
    KNetzInstance* Network() const { return m_network; }
    const CPooledPtrArray<KNetzVerknüpfung>& Links() const { return m_links; }
    int MinLinks() const { return m_minLinks; }
    int MaxLinks() const { return m_maxLinks; }

protected:
    KNetzVerknüpfung* AddLink(CRuntimeClass* kind, bool required);
    // The node's first link, which some kinds change after their base made it.
    KNetzVerknüpfung* FirstLink() const { return m_links.Count() ? m_links.At(0) : nullptr; }

    CString m_name;
    int m_id = -1;
    KNetzInstance* m_network = nullptr;
    CPooledPtrArray<KNetzVerknüpfung> m_links{16};
    int m_minLinks = 0;
    int m_maxLinks = 1000;

    friend class KNetzInstance;
};

// The speed source of a network, or a fixed point with speed 0.
class KESTRIMENGINE_EXPORT KNetzDrehgeber : public KNetzKnoten {
    DECLARE_DYNCREATE(KNetzDrehgeber)

public:
    KNetzDrehgeber();

    int m_speedSourceId = -1;
    bool m_fixedPoint = false;
};

class KESTRIMENGINE_EXPORT KNetzRotor : public KNetzKnoten {
    DECLARE_DYNCREATE(KNetzRotor)

public:
    KNetzRotor();

    int m_locationId = -1;
};

// An idler-gear rotor: it hangs on a convertor, not on an encoder.
class KESTRIMENGINE_EXPORT KNetzLosradRotor : public KNetzRotor {
    DECLARE_DYNCREATE(KNetzLosradRotor)

public:
    KNetzLosradRotor();
};

class KESTRIMENGINE_EXPORT KNetzConvertor : public KNetzKnoten {
    DECLARE_DYNCREATE(KNetzConvertor)

public:
    static constexpr int kSlots = 20;

    KNetzConvertor();

    int OpenRequiredLinks() const;
    // Slots in use whose location is still -1.
    int OpenLocationSlots() const;

    int m_locations[kSlots];
    float m_factors[kSlots];
    int m_slotsInUse = 0;
};

class KESTRIMENGINE_EXPORT KNetzOrdnungsgeber : public KNetzConvertor {
    DECLARE_DYNCREATE(KNetzOrdnungsgeber)

public:
    KNetzOrdnungsgeber();
};

class KESTRIMENGINE_EXPORT KNetzVerzahnung : public KNetzConvertor {
    DECLARE_DYNCREATE(KNetzVerzahnung)

public:
    KNetzVerzahnung();
};

// The network of one physical gear and kinematics family; it owns its nodes.
class KESTRIMENGINE_EXPORT KNetzInstance : public CObject {
    DECLARE_DYNCREATE(KNetzInstance)

public:
    KNetzInstance();
    ~KNetzInstance() override;

    // A node of the class (a plain node when the class makes none) with the id, or the next
    // free id when it is negative.
    KNetzKnoten* CreateNode(CRuntimeClass* kind, int id = -1);
    KNetzKnoten* CreateNodeByName(const wchar_t* name, int id = -1);
    // Deletes every node and the root; ids keep counting on.
    void Reset(int physicalGearId, int familyId);
    bool IsEmpty() const { return m_nodes.empty(); }
    KNetzKnoten* Root() const { return m_root; }
    void SetRoot(KNetzKnoten* node) { m_root = node; }
    // True when a source is given; what a copy should carry is not settled, so nothing is copied.
    bool CopyFrom(const KNetzInstance* source);

    int PhysicalGearId() const { return m_physicalGearId; }
    int FamilyId() const { return m_familyId; }
    int NextNodeId() const { return m_nextNodeId; }
    const std::vector<KNetzKnoten*>& Nodes() const { return m_nodes; }

private:
    int m_physicalGearId = -1;
    int m_familyId = 0;
    std::vector<KNetzKnoten*> m_nodes;
    KNetzKnoten* m_root = nullptr;
    int m_nextNodeId = 1;
};

// An entry of a candidate list of the kinematics dialog.
class KESTRIMENGINE_EXPORT KNetzLocation : public CObject {
    DECLARE_DYNCREATE(KNetzLocation)

public:
    KNetzLocation() = default;

    int m_id = -1;
    CString m_name;
    float m_baseOrder = 0.0f;
};

KESTRIMENGINE_EXPORT void ResetPooled(KNetzVerknüpfung& link);
KESTRIMENGINE_EXPORT void ResetPooled(KNetzInstance& network);
KESTRIMENGINE_EXPORT void ResetPooled(KNetzLocation& location);

// Every network and the three candidate lists of the kinematics dialog.
class KESTRIMENGINE_EXPORT KNetzSammlung {
public:
    KNetzSammlung() = default;
    KNetzSammlung(const KNetzSammlung&) = delete;
    KNetzSammlung& operator=(const KNetzSammlung&) = delete;

    KNetzInstance* Find(int physicalGearId, int familyId) const;
    KNetzInstance* FindOrCreate(int physicalGearId, int familyId);
    KNetzLocation* FindSpeedSource(int id) const;
    KNetzLocation* FindRotorLocation(int id) const;

    CPooledPtrArray<KNetzInstance>& Networks() { return m_networks; }
    CPooledPtrArray<KNetzLocation>& RotorLocations() { return m_rotorLocations; }
    CPooledPtrArray<KNetzLocation>& ConvertorLocations() { return m_convertorLocations; }
    CPooledPtrArray<KNetzLocation>& SpeedSources() { return m_speedSources; }

private:
    CPooledPtrArray<KNetzInstance> m_networks{16};
    CPooledPtrArray<KNetzLocation> m_rotorLocations{16};
    CPooledPtrArray<KNetzLocation> m_convertorLocations{16};
    CPooledPtrArray<KNetzLocation> m_speedSources{16};
};

// A node kind known by name; entries chain in the order they are made and leave the chain when
// destroyed.
class KESTRIMENGINE_EXPORT KNetzKlassenEintrag {
public:
    static constexpr int kMaxName = 99;

    KNetzKlassenEintrag(CRuntimeClass* kind, const wchar_t* name);
    ~KNetzKlassenEintrag();
    KNetzKlassenEintrag(const KNetzKlassenEintrag&) = delete;
    KNetzKlassenEintrag& operator=(const KNetzKlassenEintrag&) = delete;

    static const KNetzKlassenEintrag* First();
    const KNetzKlassenEintrag* Next() const { return m_next; }
    CRuntimeClass* Kind() const { return m_kind; }
    const CString& Name() const { return m_name; }

private:
    CRuntimeClass* m_kind;
    CString m_name;
    KNetzKlassenEintrag* m_next = nullptr;
};

// The class of the first entry with exactly this name, or null.
KESTRIMENGINE_EXPORT CRuntimeClass* FindKNetzClass(const wchar_t* name);
