#pragma once
// CVyrParamCollection: a grid collection of the box model (a channel, or the base clock's
// setting) that knows its kind, persists itself in the box system's configuration sea,
// registers with its box, spells its values out as one line and takes a value by parameter
// name. Main thread.

#include "acquisition-box/GridParameter.h"

#include "acquisition-box/FenwickExport.h"

class FENWICK_EXPORT CVyrParamCollection : public CGridParamCollection {
public:
    // The sea is the box system's at construction (none without one).
    CVyrParamCollection(int kind, CString const& name, unsigned columns);

    int Kind() const { return m_kind; }
    // Takes the name as key prefix and joins the list of its kind in box `boxIndex`; false for
    // an unknown kind or box.
    bool Register(unsigned boxIndex, CString const& name);
    // Per parameter: column title, ": ", value text and a tab.
    virtual CString ParamText() const;
    // Whether the name was handled; the base handles none.
    virtual bool SetByName(CString const& name, CString const& text);

private:
    int const m_kind;
};
