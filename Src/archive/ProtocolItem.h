#pragma once
// One line of a test protocol (a measured quantity with its value, limit, unit, evaluation mode,
// defect data and optional curves), its light view, and the list that groups protocol lines by
// test step and keeps idle lines for reuse.

#include "archive/QuinterMFC.h"

#include "platform/core/CString.h"
#include "platform/core/File.h"
#include "platform/core/Object.h"

#include <cstdint>
#include <list>
#include <memory>
#include <vector>
#include "archive/CairnelExport.h"

class CProtocolItem;
class CSigCurve;
class CSigCurveExt;
class CSigPairs;
class CDefectReportOrdner;

class CAIRNEL_EXPORT CMiniProtocolItem {
public:
    CMiniProtocolItem() = default;
    CMiniProtocolItem(CMiniProtocolItem const&) = default;
    CMiniProtocolItem& operator=(CMiniProtocolItem const&) = default;
    explicit CMiniProtocolItem(CProtocolItem const& item);
    CMiniProtocolItem(CProtocolItem const& texts, CProtocolItem const& values, void* user);
    ~CMiniProtocolItem() = default;

    void swap(CMiniProtocolItem& other);
    float Value() const { return m_value; }
    float Limit() const { return m_limit; }
    float Position() const { return m_position; }
    // Empty for a default-made item, which refers to no protocol item.
    CString const& Unit() const;
    CString const& Specification() const;
    CQuinterMFC const* Key() const { return m_key; }
    void* User() const { return m_user; }

private:
    float m_value = 0;
    float m_limit = 0;
    float m_position = 0;
    CString const* m_unit = nullptr;
    CString const* m_specification = nullptr;
    CQuinterMFC const* m_key = nullptr;
    void* m_user = nullptr;
};

class CAIRNEL_EXPORT CProtocolItem : public CObject {
public:
    enum EvalBits : int32_t {
        EvalUpper = 1,
        EvalLower = 2
    };
    // Kinds of line with an identification prefix.
    enum TypeCode : int32_t {
        TypeValue = 1,
        TypeSingleCurve = 6,
        TypeCurve = 10,
        TypeNd = 18,
        TypeDefect = 32
    };
    // Texts of an item record take at most this many bytes.
    static constexpr uint32_t kMaxRecordText = 199;

    CProtocolItem();
    CProtocolItem(CProtocolItem const& other);
    ~CProtocolItem() override;
    CProtocolItem& operator=(CProtocolItem const& other);
    CProtocolItem& operator=(CMiniProtocolItem const& mini);

    virtual void ResetValues();

    CString const& Label() const { return m_label; }
    void Label(CString const& text) { m_label = text; }
    CString const& LongInstName() const { return m_longInstName; }
    void LongInstName(CString const& text) { m_longInstName = text; }
    float Value() const { return m_value; }
    float Limit() const { return m_limit; }
    float Average() const { return m_average; }
    float Position() const { return m_position; }
    CString const& Unit() const { return m_unit; }
    void Unit(CString const& text) { m_unit = text; }
    CString const& Specification() const { return m_specification; }
    void Specification(CString const& text) { m_specification = text; }
    CString const& Definition() const { return m_definition; }
    void Definition(CString const& text) { m_definition = text; }
    CString const& MinPolygon() const { return m_minPolygon; }
    void MinPolygon(CString const& text) { m_minPolygon = text; }
    CString const& MaxPolygon() const { return m_maxPolygon; }
    void MaxPolygon(CString const& text) { m_maxPolygon = text; }
    CString const& ECPolygon() const { return m_ecPolygon; }
    void ECPolygon(CString const& text) { m_ecPolygon = text; }
    int32_t DefCode() const { return m_defCode; }
    void DefCode(int32_t code) { m_defCode = code; }
    int32_t ExtCode() const { return m_extCode; }
    int32_t DefGroup() const { return m_defGroup; }
    int32_t Priority() const { return m_priority; }
    CQuinterMFC const& Quinter() const { return m_key; }
    void Quinter(CQuinterMFC const& key) { m_key = key; }
    int32_t EvalMode() const { return m_evalMode; }
    void EvalMode(int32_t mode) { m_evalMode = mode; }
    void EnableEval(int32_t bits) { m_evalMode |= bits; }
    void DisableEval(int32_t bits) { m_evalMode &= ~bits; }
    int32_t Type() const { return m_type; }
    void SetType(int32_t type) { m_type = type; }
    bool IsOfType(int32_t bits) const { return (m_type & bits) == bits; }
    bool IsMeasured() const { return m_measured; }
    void Measured(bool measured) { m_measured = measured; }
    int ToStore() const { return m_store; }
    void Store(int store) { m_store = store; }
    int32_t EntryNumber() const { return m_entryNumber; }
    void EntryNumber(int32_t number) { m_entryNumber = number; }

    CSigCurveExt* Curve() const { return m_curve.get(); }
    CSigCurveExt* GetCurve() const { return m_curve.get(); }
    void SetCurve(CSigCurveExt const* curve);
    void SetStdCurve(CSigCurve const* curve);
    CSigCurveExt* CurveLimit() const { return m_curveLimit.get(); }
    CSigCurveExt* GetCurveLimit() const { return m_curveLimit.get(); }
    void SetCurveLimit(CSigCurveExt const* curve);
    void SetStdCurveLimit(CSigCurve const* curve);
    CSigPairs* Track() const { return m_track.get(); }
    CSigPairs* GetTrack() const { return m_track.get(); }
    void SetTrack(CSigPairs const* track);
    CSigPairs* TrackLimit() const { return m_trackLimit.get(); }
    CSigPairs* GetTrackLimit() const { return m_trackLimit.get(); }
    void SetTrackLimit(CSigPairs const* track);

    void SetValues(float value, float limit, float average, float position, bool measured);
    void SetDefectValues(int defCode, int extCode, int defGroup, int priority);
    // 1 passed, 0 failed, -1 not evaluated; with both bits the lower-limit test decides.
    int EvalOK() const;
    void LetzteMessungLernen(float) {}
    void NeueLernparameter(int, int, float) {}

    CString IdentificationString() const;
    static void ParseIdentificationString(CString const& text, CString& typeText, CQuinterMFC& key);
    static CQuinterMFC::Flags pattern(CString const& identification);

    void InDateiSchreiben(CFile& file, int layout) const;
    // False when a text or a number of the record is missing or a text count is out of range.
    bool AusDateiLesen(CFile& file, int layout);

    bool operator==(CProtocolItem const& other) const;
    bool operator<(CProtocolItem const& other) const;
    bool operator>(CProtocolItem const& other) const { return other < *this; }
    int operator%(CProtocolItem const& other) const;

private:
    void CleanEntries();
    friend class CProtocolItemList;

    int32_t m_entryNumber = 0;
    CString m_label;
    CString m_longInstName;
    float m_value = 0;
    float m_limit = 0;
    float m_average = 0;
    float m_position = 0;
    CString m_unit;
    CString m_specification;
    CString m_definition;
    CString m_minPolygon;
    CString m_maxPolygon;
    CString m_ecPolygon;
    int32_t m_defCode = 0;
    int32_t m_extCode = 0;
    int32_t m_defGroup = 0;
    int32_t m_priority = 0;
    CQuinterMFC m_key;
    int32_t m_evalMode = 0;
    int32_t m_type = 1;
    bool m_measured = false;
    int32_t m_store = 1;
    std::unique_ptr<CSigCurveExt> m_curve;
    std::unique_ptr<CSigCurveExt> m_curveLimit;
    std::unique_ptr<CSigPairs> m_track;
    std::unique_ptr<CSigPairs> m_trackLimit;
};

class CAIRNEL_EXPORT CProtocolItemList {
public:
    // One group: the mode name of its items and the items in order (owned by the list).
    class CIdObList {
    public:
        explicit CIdObList(CString id) : m_id(id) {}
        CString m_id;
        std::list<CProtocolItem*> m_items;
    };
    using GroupList = std::list<std::unique_ptr<CIdObList>>;

    struct Position {
        GroupList::const_iterator group;
        std::list<CProtocolItem*>::iterator item;
        bool groupSet = false;
        bool itemSet = false;
        bool IsValid() const { return groupSet; }
    };

    CProtocolItemList() = default;
    CProtocolItemList(CProtocolItemList const&) = delete;
    CProtocolItemList& operator=(CProtocolItemList const&) = delete;
    virtual ~CProtocolItemList();

    CProtocolItem* AddNewItem(CQuinterMFC const& key);
    CProtocolItem* FindOrAdd(CQuinterMFC const& key);
    CProtocolItem* Find(CQuinterMFC const& key) const;
    void FindItems(std::vector<CProtocolItem const*>& out, CQuinterMFC const& patternKey, bool measuredOnly,
                   int typeMask, bool storeOnly) const;
    Position GetHeadPosition() const;
    CProtocolItem* GetAt(Position& pos) const;
    CProtocolItem* GetNext(Position& pos) const;
    bool NextPositionLike(Position& pos, CQuinterMFC const& patternKey, bool measuredOnly, int typeMask,
                          bool storeOnly) const;
    bool NextPositionValid(Position& pos) const;
    bool RemoveAt(Position& pos, bool deleteItem);
    void CleanAll();
    void ResetAll();
    int GetCount() const;
    int GetMeasuredCount() const;
    int GetUnusedCount() const { return int(m_pool.size()); }
    void SetDefectOrdner(CDefectReportOrdner* folder) { m_defectFolder = folder; }
    CDefectReportOrdner* GetDefectOrdner() const { return m_defectFolder; }
    void SetValues(CProtocolItem*, float, float, float, float, CString const&, unsigned long, bool) {}

private:
    static bool Passes(CProtocolItem const& item, CQuinterMFC const& patternKey, bool measuredOnly, int typeMask,
                       bool storeOnly, bool testNames);

    GroupList m_groups;
    std::vector<CProtocolItem*> m_pool;
    CDefectReportOrdner* m_defectFolder = nullptr;
};
