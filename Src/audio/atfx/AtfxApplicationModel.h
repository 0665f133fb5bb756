#pragma once
// The application model that every ATFX file of this writer declares: fifteen elements on the
// ASAM ODS base elements, their attributes and relations, and the enumeration "axistype". The
// model is fixed; it does not depend on what a file exports.

#include "audio/SondrelExport.h"

class CXmlNode;

namespace AsamAtf {

class SONDREL_EXPORT CAtfxApplicationModel {
public:
    CAtfxApplicationModel() = default;
    virtual ~CAtfxApplicationModel() = default;

    // Appends the "application_model" block under `parent` (the root "atfx_file").
    void Write(CXmlNode* parent);

private:
    CXmlNode* m_parent = nullptr;  // not owned
};

}  // namespace AsamAtf
