#include "usb-interface/VyrBoxMutex.h"

namespace {

wchar_t const* const kNamePrefix = L"Brenlo.Sonvara.VyrBox";

}  // namespace

CString CVyrBoxMutex::MutexName(CString const& serial) { return CString(kNamePrefix) + L"." + serial; }

bool CVyrBoxMutex::SetBoxSerial(CString const& serial) { return Create(MutexName(serial), 0); }
