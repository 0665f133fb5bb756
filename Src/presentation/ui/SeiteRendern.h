#pragma once
// The rendering run's page: the layout page is opened in its window, exported as a PNG picture
// and printed through its view onto the PDF printer. Both files are made in a private folder
// first and put in place with the safe writer only when both came out, so a failed run leaves
// whatever stood under the two names as it was.

#include "platform/core/CString.h"

#include "presentation/RevoraraduzoUiExport.h"

class CLayoutViewContainer;

// True when both files were written; otherwise `problem` names what failed (one line each).
REVORARADUZOUI_EXPORT bool RevoraraduzoSeiteRendern(CLayoutViewContainer& page, CString const& png, CString const& pdf,
                                                    CString& problem);
