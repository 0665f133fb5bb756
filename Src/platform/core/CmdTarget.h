#pragma once
// CCmdTarget and message maps: the base of every class that receives messages through a map
// (windows and threads here; documents, views and the application in the windowed layer).
//
// A message map is a static table per class, chained to its base class's table. An entry holds
// the message (or the variable holding a registered message's number), a notification code, a
// control-id range and an invoker. The invoker is a function made from a template for one
// handler signature and bound at compile time to the handler (a pointer to member): it casts
// the target to the handler's class, cracks the message parameters and stores the result. A
// new kind of entry (ON_WM_PAINT, ON_COMMAND, ON_NOTIFY, ...) therefore needs only an invoker
// template and a macro, wherever it is declared:
//
//   template <auto Handler> BOOL AfxInvoke_Paint(CCmdTarget* target, AFX_MSGCALL& call) {
//       (AfxMapTarget<Handler>(target)->*Handler)();
//       return TRUE;
//   }
//   #define ON_WM_PAINT() AFX_MSG_ENTRY(WM_PAINT, 0, 0, 0, AfxInvoke_Paint, void(), OnPaint)

#include "platform/core/Object.h"
#include "platform/core/WindowMessages.h"
#include "platform/core/PlatformCoreExport.h"

class CCmdTarget;

// One call of a handler: the message in, the handler's result out.
struct PLATFORMCORE_EXPORT AFX_MSGCALL {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    UINT nID;        // command routing: the control or command id
    int nCode;       // command routing: the notification code
    void* pExtra;    // command routing: CCmdUI*, notification data ...; null for window messages
    LRESULT result;  // what the handler answered
};

// Calls the bound handler; FALSE when the handler declined (routing then goes on).
using AFX_MSGINVOKE = BOOL (*)(CCmdTarget* target, AFX_MSGCALL& call);

struct PLATFORMCORE_EXPORT AFX_MSGMAP_ENTRY {
    UINT nMessage;            // window message; WM_COMMAND / WM_NOTIFY entries are routed commands
    UINT nCode;               // notification code, 0 for plain messages
    UINT nID;                 // first control or command id, 0 for plain messages
    UINT nLastID;             // last id of the range
    const UINT* pnMessage;    // registered messages: where the number is kept (read at lookup)
    AFX_MSGINVOKE pfnInvoke;  // null ends the table
};

struct PLATFORMCORE_EXPORT AFX_MSGMAP {
    const AFX_MSGMAP* (*pfnGetBaseMap)();  // null at the root
    const AFX_MSGMAP_ENTRY* lpEntries;
};

// What OnCmdMsg reports when asked only whether a handler exists.
struct PLATFORMCORE_EXPORT AFX_CMDHANDLERINFO {
    CCmdTarget* pTarget;
    const AFX_MSGMAP_ENTRY* pEntry;
};

// Command-routing codes: a plain command, and the update of a command's user-interface state.
constexpr int CN_COMMAND = 0;
constexpr int CN_UPDATE_COMMAND_UI = -1;

// The entry of one table that takes a plain message (no code, no id), or null.
PLATFORMCORE_EXPORT const AFX_MSGMAP_ENTRY* AfxFindMessageEntry(const AFX_MSGMAP_ENTRY* lpEntry, UINT nMsg);
// The entry of one table for a routed command or notification, or null.
PLATFORMCORE_EXPORT const AFX_MSGMAP_ENTRY* AfxFindCommandEntry(const AFX_MSGMAP_ENTRY* lpEntry, UINT nMsg, UINT nCode,
                                                                UINT nID);

class PLATFORMCORE_EXPORT CCmdTarget : public CObject {
    DECLARE_DYNAMIC(CCmdTarget)
public:
    CCmdTarget() = default;

    // Routes a command or notification through this object's map chain. nCode: low word the
    // notification code, high word the message (0: WM_COMMAND); CN_UPDATE_COMMAND_UI as is.
    // With pHandlerInfo, only reports the handler found without calling it.
    virtual BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo);

    // Calls the handler of a plain message found along the map chain; FALSE when none.
    BOOL DispatchMapMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult);

    // The wait cursor (defined by the windowed layer, PlatformUi): Begin/End nest, the cursor
    // from before the outermost Begin comes back at its End; Restore shows the wait cursor
    // again while a wait is on.
    void BeginWaitCursor();
    void EndWaitCursor();
    void RestoreWaitCursor();

protected:
    static const AFX_MSGMAP* GetThisMessageMap();
    virtual const AFX_MSGMAP* GetMessageMap() const;
};

// ---- Building blocks of map entries ----

namespace platform {
template <class T>
struct MemberClass;
template <class C, class F>
struct MemberClass<F C::*> {
    using type = C;
};
}  // namespace platform

// The target seen as the class of a bound handler.
template <auto Handler>
typename platform::MemberClass<decltype(Handler)>::type* AfxMapTarget(CCmdTarget* target) {
    return static_cast<typename platform::MemberClass<decltype(Handler)>::type*>(target);
}

// LRESULT (WPARAM, LPARAM)
template <auto Handler>
BOOL AfxInvoke_lwl(CCmdTarget* target, AFX_MSGCALL& call) {
    call.result = (AfxMapTarget<Handler>(target)->*Handler)(call.wParam, call.lParam);
    return TRUE;
}
// void (WPARAM, LPARAM)
template <auto Handler>
BOOL AfxInvoke_vwl(CCmdTarget* target, AFX_MSGCALL& call) {
    (AfxMapTarget<Handler>(target)->*Handler)(call.wParam, call.lParam);
    call.result = 0;
    return TRUE;
}
// void ()
template <auto Handler>
BOOL AfxInvoke_vv(CCmdTarget* target, AFX_MSGCALL& call) {
    (AfxMapTarget<Handler>(target)->*Handler)();
    call.result = 0;
    return TRUE;
}
// void (UINT_PTR): the first message parameter
template <auto Handler>
BOOL AfxInvoke_vW(CCmdTarget* target, AFX_MSGCALL& call) {
    (AfxMapTarget<Handler>(target)->*Handler)(static_cast<UINT_PTR>(call.wParam));
    call.result = 0;
    return TRUE;
}

// The handler named in a map, checked to have the function type F. Overloads are resolved by F;
// the class stays the one that declares the handler (a base of the map's class, perhaps).
template <class F, class X>
constexpr F X::*AfxHandler(F X::*handler) {
    return handler;
}

// One entry. `functionType` is the handler's type without the class, e.g. LRESULT (WPARAM, LPARAM).
#define AFX_MSG_ENTRY(message, code, id, lastId, invoker, functionType, memberFxn)                                     \
    {message, code, id, lastId, nullptr, &invoker<AfxHandler<functionType>(&ThisClass::memberFxn)>},
#define AFX_REGISTERED_MSG_ENTRY(messageVariable, invoker, functionType, memberFxn)                                    \
    {0, 0, 0, 0, &messageVariable, &invoker<AfxHandler<functionType>(&ThisClass::memberFxn)>},

// ---- The map macros ----

#define DECLARE_MESSAGE_MAP()                                                                                          \
protected:                                                                                                             \
    static const AFX_MSGMAP* GetThisMessageMap();                                                                      \
    const AFX_MSGMAP* GetMessageMap() const override;

#define BEGIN_MESSAGE_MAP(theClass, baseClass)                                                                         \
    const AFX_MSGMAP* theClass::GetMessageMap() const { return GetThisMessageMap(); }                                  \
    const AFX_MSGMAP* theClass::GetThisMessageMap() {                                                                  \
        using ThisClass [[maybe_unused]] = theClass;                                                                   \
        using TheBaseClass = baseClass;                                                                                \
        static const AFX_MSGMAP_ENTRY _messageEntries[] = {
#define END_MESSAGE_MAP()                                                                                              \
    { 0, 0, 0, 0, nullptr, nullptr }                                                                                   \
    }                                                                                                                  \
    ;                                                                                                                  \
    static const AFX_MSGMAP messageMap = {&TheBaseClass::GetThisMessageMap, &_messageEntries[0]};                      \
    return &messageMap;                                                                                                \
    }

// Messages with the raw parameters: LRESULT OnXxx(WPARAM, LPARAM).
#define ON_MESSAGE(message, memberFxn)                                                                                 \
    AFX_MSG_ENTRY(message, 0, 0, 0, AfxInvoke_lwl, LRESULT(WPARAM, LPARAM), memberFxn)
#define ON_REGISTERED_MESSAGE(nMessageVariable, memberFxn)                                                             \
    AFX_REGISTERED_MSG_ENTRY(nMessageVariable, AfxInvoke_lwl, LRESULT(WPARAM, LPARAM), memberFxn)
// Thread messages (posted with a null window) in a CWinThread's map: void OnXxx(WPARAM, LPARAM).
#define ON_THREAD_MESSAGE(message, memberFxn)                                                                          \
    AFX_MSG_ENTRY(message, 0, 0, 0, AfxInvoke_vwl, void(WPARAM, LPARAM), memberFxn)
#define ON_REGISTERED_THREAD_MESSAGE(nMessageVariable, memberFxn)                                                      \
    AFX_REGISTERED_MSG_ENTRY(nMessageVariable, AfxInvoke_vwl, void(WPARAM, LPARAM), memberFxn)
