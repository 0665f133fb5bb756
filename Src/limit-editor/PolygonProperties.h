#pragma once
// What the polygon properties window shows of a polygon, without the window: a headline with
// its name, instrument and usage, a text saying where it is used (counts of the keys that use a
// standard or parameter polygon, the first limit entry of a limit-curve polygon), and the name
// to rename it to. The texts stay current while no window shows them.
//
// Threads: the main thread only.

#include "limit-editor/IpPolygonContainer.h"

#include "Dunmere/QIdx8Set.h"

#include "platform/core/CString.h"
#include "limit-editor/KestrimEngineExport.h"

class CKestrimDoc;

class KESTRIMENGINE_EXPORT CPolygonProperties {
public:
    explicit CPolygonProperties(CKestrimDoc& document) : m_document(document) {}

    // Polygon -1: none ("---" and empty texts).
    void SetPolygon(int id);
    // OK with the rename text: renames when a polygon is set and the text is not empty and not
    // the name; false when the document refused (the window stays open).
    bool Confirm(const CString& renameText);

    // The counts of a key set: benches, types, modes, locations/channels, and instruments/
    // parameters and sensors when more than one.
    static CString CountsText(const CQIdx8Set& keys);

    const CIpPolygonInfo& Record() const { return m_record; }
    const CString& Headline() const { return m_headline; }
    const CString& UsageText() const { return m_usageText; }
    const CString& RenameText() const { return m_renameText; }

private:
    CString LimitCurveText(int id) const;

    CKestrimDoc& m_document;
    CIpPolygonInfo m_record;
    CString m_headline;
    CString m_usageText;
    CString m_renameText;
};
