/*
 * Registers the run-time class and defines the destructor, nothing more.
 */
#include "archive-presentation/data-boxes/DatenBoxExtra.h"

IMPLEMENT_DYNAMIC(CDatenBoxExtra, CDatenBox)

CDatenBoxExtra::~CDatenBoxExtra() = default;
