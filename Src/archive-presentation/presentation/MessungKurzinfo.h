#pragma once
// What the short-information window shows of one measurement: the short report of its test,
// read from its archive with the module's second reader, and the additional information the data
// tree holds for it.

#include "archive-presentation/PellionExport.h"

#include "platform/core/CString.h"

#include <vector>

class CDatenBox;
class CGtrArchivPresent;
class CMessungReferenz;

namespace pellion {

struct KurzinfoZeile {
    CString name;
    CString wert;
};

// The report chunk's short report when that chunk holds data, else the report store's text, else
// empty; empty too without an archive file or when it cannot be opened or read. No curve data or
// spectra are read.
PELLION_EXPORT CString KurzinfoBerichtLesen(CGtrArchivPresent& owner, CMessungReferenz const* measurement);

// The information boxes directly under the root, then those directly under the last other box
// there of subtype 17 (the further-information group); each only with a reference for the
// measurement: its name and text value.
PELLION_EXPORT std::vector<KurzinfoZeile> KurzinfoZeilenSammeln(CDatenBox const* root,
                                                                CMessungReferenz const* measurement);

}  // namespace pellion
