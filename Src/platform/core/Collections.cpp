/*
 * Holds the function through which a bad collection argument is reported as std::out_of_range, and
 * the run-time class support of the collection classes.
 */
#include "platform/core/Collections.h"

namespace platform {

void ThrowCollectionArgument(const char* what) { throw std::out_of_range(what); }

}  // namespace platform

// The 0 is the schema number stored with archived objects. Classes under IMPLEMENT_DYNCREATE can
// be created by run-time class but get no archive support from it.
IMPLEMENT_SERIAL(CByteArray, CObject, 0)
IMPLEMENT_SERIAL(CWordArray, CObject, 0)
IMPLEMENT_SERIAL(CDWordArray, CObject, 0)
IMPLEMENT_DYNCREATE(CUIntArray, CObject)
IMPLEMENT_DYNCREATE(CPtrArray, CObject)
IMPLEMENT_SERIAL(CObArray, CObject, 0)
IMPLEMENT_SERIAL(CStringArray, CObject, 0)

IMPLEMENT_DYNCREATE(CPtrList, CObject)
IMPLEMENT_SERIAL(CObList, CObject, 0)
IMPLEMENT_SERIAL(CStringList, CObject, 0)

IMPLEMENT_DYNCREATE(CMapStringToPtr, CObject)
IMPLEMENT_SERIAL(CMapStringToString, CObject, 0)
IMPLEMENT_SERIAL(CMapStringToOb, CObject, 0)
IMPLEMENT_DYNCREATE(CMapPtrToPtr, CObject)
IMPLEMENT_DYNCREATE(CMapWordToPtr, CObject)
IMPLEMENT_DYNCREATE(CMapPtrToWord, CObject)
IMPLEMENT_SERIAL(CMapWordToOb, CObject, 0)
