// C interface of our VISA library (libHvVisa32.so): the types, status codes,
// attribute ids and functions of the VISA standard that the program resolves
// by name. The widths match what a system VISA exports, so either library
// can be loaded behind the same function pointers.
#pragma once

#include <stdint.h>

#if defined(__GNUC__)
#define HVVISA_API __attribute__((visibility("default")))
#else
#define HVVISA_API
#endif

#ifdef __cplusplus
extern "C"
{
#endif

    typedef int32_t ViStatus;
    typedef uint32_t ViUInt32;
    typedef int32_t ViInt32;
    typedef uint16_t ViUInt16;
    typedef uint32_t ViObject;
    typedef ViObject ViSession;
    typedef ViObject ViFindList;
    typedef uint32_t ViAttr;
    typedef uint32_t ViAccessMode;
    typedef uintptr_t ViAttrState; /* 64 bits on 64-bit platforms, 32 bits on 32-bit ones */
    typedef char* ViString;
    typedef const char* ViConstString;
    typedef char* ViRsrc;
    typedef const char* ViConstRsrc;
    typedef unsigned char* ViBuf;
    typedef const unsigned char* ViConstBuf;

#define VI_NULL 0
#define VI_FIND_BUFLEN 256

#define VI_SUCCESS ((ViStatus)0)
#define VI_SUCCESS_TERM_CHAR ((ViStatus)0x3FFF0005)
#define VI_SUCCESS_MAX_CNT ((ViStatus)0x3FFF0006)
#define VI_ERROR_SYSTEM_ERROR ((ViStatus)0xBFFF0000)
#define VI_ERROR_INV_OBJECT ((ViStatus)0xBFFF000E)
#define VI_ERROR_RSRC_LOCKED ((ViStatus)0xBFFF000F)
#define VI_ERROR_INV_EXPR ((ViStatus)0xBFFF0010)
#define VI_ERROR_RSRC_NFOUND ((ViStatus)0xBFFF0011)
#define VI_ERROR_INV_RSRC_NAME ((ViStatus)0xBFFF0012)
#define VI_ERROR_INV_ACC_MODE ((ViStatus)0xBFFF0013)
#define VI_ERROR_TMO ((ViStatus)0xBFFF0015)
#define VI_ERROR_NSUP_ATTR ((ViStatus)0xBFFF001D)
#define VI_ERROR_NSUP_ATTR_STATE ((ViStatus)0xBFFF001E)
#define VI_ERROR_ALLOC ((ViStatus)0xBFFF003C)
#define VI_ERROR_IO ((ViStatus)0xBFFF003E)
#define VI_ERROR_USER_BUF ((ViStatus)0xBFFF0071)
#define VI_ERROR_CONN_LOST ((ViStatus)0xBFFF00A6)

/* Access modes of viOpen: VI_EXCLUSIVE_LOCK takes the resource's exclusive
   lock with the session (waiting for it up to the open time-out); the lock
   goes when the session is closed. */
#define VI_NO_LOCK ((ViAccessMode)0)
#define VI_EXCLUSIVE_LOCK ((ViAccessMode)1)
#define VI_SHARED_LOCK ((ViAccessMode)2)
#define VI_LOAD_CONFIG ((ViAccessMode)4)

#define VI_ATTR_TMO_VALUE ((ViAttr)0x3FFF001A)
#define VI_TMO_IMMEDIATE 0u
#define VI_TMO_INFINITE 0xFFFFFFFFu

#define VI_INTF_TCPIP ((ViUInt16)6)
#define VI_INTF_USB ((ViUInt16)7)

    HVVISA_API ViStatus viOpenDefaultRM(ViSession* resourceManager);
    HVVISA_API ViStatus viFindRsrc(ViSession resourceManager, ViConstString expression, ViFindList* findList,
                                   ViUInt32* count, char description[VI_FIND_BUFLEN]);
    HVVISA_API ViStatus viFindNext(ViFindList findList, char description[VI_FIND_BUFLEN]);
    HVVISA_API ViStatus viParseRsrc(ViSession resourceManager, ViConstRsrc resource, ViUInt16* interfaceType,
                                    ViUInt16* interfaceNumber);
    HVVISA_API ViStatus viParseRsrcEx(ViSession resourceManager, ViConstRsrc resource,
                                      ViUInt16* interfaceType, ViUInt16* interfaceNumber,
                                      char resourceClass[VI_FIND_BUFLEN], char expandedName[VI_FIND_BUFLEN],
                                      char alias[VI_FIND_BUFLEN]);
    HVVISA_API ViStatus viOpen(ViSession resourceManager, ViConstRsrc resource, ViAccessMode mode,
                               ViUInt32 openTimeoutMs, ViSession* session);
    HVVISA_API ViStatus viClose(ViObject object);
    HVVISA_API ViStatus viRead(ViSession session, ViBuf buffer, ViUInt32 count, ViUInt32* returnCount);
    HVVISA_API ViStatus viWrite(ViSession session, ViConstBuf buffer, ViUInt32 count, ViUInt32* returnCount);
    HVVISA_API ViStatus viSetAttribute(ViObject object, ViAttr attribute, ViAttrState value);
    HVVISA_API ViStatus viGetAttribute(ViObject object, ViAttr attribute, void* value);
    HVVISA_API ViStatus viClear(ViSession session);

#ifdef __cplusplus
}
#endif
