// The exported vi... functions over a table of open objects (resource
// managers, find lists, instrument sessions). Each instrument session has its
// own mutex, so calls on one session from several threads run one after the
// other while different sessions work in parallel.
#include "HvVisa.h"

#include "FindPattern.h"
#include "HislipClient.h"
#include "ResourceConfig.h"
#include "ResourceName.h"

#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace HvVisa
{
namespace
{
struct CObject
{
    explicit CObject(ViSession owner) : owner(owner) {}
    virtual ~CObject() = default;
    ViSession owner; // the resource manager that made it; 0 for a manager
};

struct CResourceManager : CObject
{
    CResourceManager() : CObject(0) {}
};

struct CFindList : CObject
{
    using CObject::CObject;
    std::mutex mutex;
    std::vector<std::string> names;
    std::size_t next = 0;
};

struct CInstrument : CObject
{
    using CObject::CObject;
    std::mutex mutex;
    CHislipClient client;
};

class CObjectTable
{
public:
    ViObject Add(std::shared_ptr<CObject> object)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        ViObject handle = 0;
        do
        {
            handle = m_nextHandle++;
        } while (handle == 0 || m_objects.count(handle) != 0);
        m_objects[handle] = std::move(object);
        return handle;
    }

    template <class T> std::shared_ptr<T> Find(ViObject handle)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        const auto found = m_objects.find(handle);
        return found == m_objects.end() ? nullptr : std::dynamic_pointer_cast<T>(found->second);
    }

    // Removes the object and, for a resource manager, everything it made.
    std::vector<std::shared_ptr<CObject>> Remove(ViObject handle)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        std::vector<std::shared_ptr<CObject>> removed;
        const auto found = m_objects.find(handle);
        if (found == m_objects.end())
            return removed;
        removed.push_back(found->second);
        m_objects.erase(found);
        if (std::dynamic_pointer_cast<CResourceManager>(removed.front()))
        {
            for (auto it = m_objects.begin(); it != m_objects.end();)
            {
                if (it->second->owner == handle)
                {
                    removed.push_back(it->second);
                    it = m_objects.erase(it);
                }
                else
                {
                    ++it;
                }
            }
        }
        return removed;
    }

private:
    std::mutex m_mutex;
    std::map<ViObject, std::shared_ptr<CObject>> m_objects;
    ViObject m_nextHandle = 0x1000;
};

CObjectTable& Table()
{
    // Destroyed when the library is unloaded, so nothing it holds outlives
    // the library's code.
    static CObjectTable table;
    return table;
}

void CopyName(const std::string& name, char* out)
{
    if (!out)
        return;
    const std::size_t length = std::min<std::size_t>(name.size(), VI_FIND_BUFLEN - 1);
    std::memcpy(out, name.data(), length);
    out[length] = '\0';
}

bool IsManager(ViSession session)
{
    return Table().Find<CResourceManager>(session) != nullptr;
}
} // namespace
} // namespace HvVisa

using namespace HvVisa;

extern "C"
{

    ViStatus viOpenDefaultRM(ViSession* resourceManager)
    {
        if (!resourceManager)
            return VI_ERROR_USER_BUF;
        *resourceManager = Table().Add(std::make_shared<CResourceManager>());
        return VI_SUCCESS;
    }

    ViStatus viFindRsrc(ViSession resourceManager, ViConstString expression, ViFindList* findList,
                        ViUInt32* count, char description[VI_FIND_BUFLEN])
    {
        if (findList)
            *findList = 0;
        if (count)
            *count = 0;
        if (description)
            description[0] = '\0';
        if (!IsManager(resourceManager))
            return VI_ERROR_INV_OBJECT;
        CFindPattern pattern;
        if (!expression || !pattern.Compile(expression))
            return VI_ERROR_INV_EXPR;

        auto list = std::make_shared<CFindList>(resourceManager);
        for (const ConfiguredResource& resource : LoadConfiguredResources())
        {
            if (pattern.Matches(resource.name))
                list->names.push_back(resource.name);
        }
        if (list->names.empty())
            return VI_ERROR_RSRC_NFOUND;
        if (count)
            *count = static_cast<ViUInt32>(list->names.size());
        CopyName(list->names[0], description);
        list->next = 1;
        if (findList)
            *findList = Table().Add(list);
        return VI_SUCCESS;
    }

    ViStatus viFindNext(ViFindList findList, char description[VI_FIND_BUFLEN])
    {
        if (description)
            description[0] = '\0';
        const std::shared_ptr<CFindList> list = Table().Find<CFindList>(findList);
        if (!list)
            return VI_ERROR_INV_OBJECT;
        std::lock_guard<std::mutex> lock(list->mutex);
        if (list->next >= list->names.size())
            return VI_ERROR_RSRC_NFOUND;
        CopyName(list->names[list->next++], description);
        return VI_SUCCESS;
    }

    ViStatus viParseRsrcEx(ViSession resourceManager, ViConstRsrc resource, ViUInt16* interfaceType,
                           ViUInt16* interfaceNumber, char resourceClass[VI_FIND_BUFLEN],
                           char expandedName[VI_FIND_BUFLEN], char alias[VI_FIND_BUFLEN])
    {
        if (!IsManager(resourceManager))
            return VI_ERROR_INV_OBJECT;
        ResourceAddress address;
        if (!resource || !ParseResource(resource, address))
            return VI_ERROR_INV_RSRC_NAME;
        if (interfaceType)
            *interfaceType = address.kind == ResourceAddress::Kind::Tcpip ? VI_INTF_TCPIP : VI_INTF_USB;
        if (interfaceNumber)
            *interfaceNumber = static_cast<ViUInt16>(address.board);
        CopyName("INSTR", resourceClass);
        CopyName(Upper(Trim(resource)), expandedName);
        CopyName("", alias);
        return VI_SUCCESS;
    }

    ViStatus viParseRsrc(ViSession resourceManager, ViConstRsrc resource, ViUInt16* interfaceType,
                         ViUInt16* interfaceNumber)
    {
        return viParseRsrcEx(resourceManager, resource, interfaceType, interfaceNumber, nullptr, nullptr,
                             nullptr);
    }

    ViStatus viOpen(ViSession resourceManager, ViConstRsrc resource, ViAccessMode mode,
                    ViUInt32 openTimeoutMs, ViSession* session)
    {
        if (session)
            *session = 0;
        if (!IsManager(resourceManager))
            return VI_ERROR_INV_OBJECT;
        if (!session)
            return VI_ERROR_USER_BUF;
        // A shared lock is taken after the open, never with it.
        if ((mode & ~(VI_EXCLUSIVE_LOCK | VI_LOAD_CONFIG)) != 0)
            return VI_ERROR_INV_ACC_MODE;
        ResourceAddress requested;
        if (!resource || !ParseResource(resource, requested))
            return VI_ERROR_INV_RSRC_NAME;
        ResourceAddress endpoint;
        if (!ResolveEndpoint(requested, LoadConfiguredResources(), endpoint))
            return VI_ERROR_RSRC_NFOUND;

        auto instrument = std::make_shared<CInstrument>(resourceManager);
        const std::uint16_t port = endpoint.port != 0 ? endpoint.port : HvHislip::kDefaultPort;
        const ViStatus status = instrument->client.Open(endpoint.host, port, endpoint.device, openTimeoutMs,
                                                        (mode & VI_EXCLUSIVE_LOCK) != 0);
        if (status < VI_SUCCESS)
            return status;
        *session = Table().Add(instrument);
        return VI_SUCCESS;
    }

    ViStatus viClose(ViObject object)
    {
        const std::vector<std::shared_ptr<CObject>> removed = Table().Remove(object);
        if (removed.empty())
            return VI_ERROR_INV_OBJECT;
        for (const std::shared_ptr<CObject>& entry : removed)
        {
            if (auto instrument = std::dynamic_pointer_cast<CInstrument>(entry))
            {
                // A call still running on the session ends within its time-out.
                std::lock_guard<std::mutex> lock(instrument->mutex);
                instrument->client.Close();
            }
        }
        return VI_SUCCESS;
    }

    ViStatus viRead(ViSession session, ViBuf buffer, ViUInt32 count, ViUInt32* returnCount)
    {
        if (returnCount)
            *returnCount = 0;
        const std::shared_ptr<CInstrument> instrument = Table().Find<CInstrument>(session);
        if (!instrument)
            return VI_ERROR_INV_OBJECT;
        if (!buffer && count > 0)
            return VI_ERROR_USER_BUF;
        std::lock_guard<std::mutex> lock(instrument->mutex);
        return instrument->client.Read(buffer, count, returnCount);
    }

    ViStatus viWrite(ViSession session, ViConstBuf buffer, ViUInt32 count, ViUInt32* returnCount)
    {
        if (returnCount)
            *returnCount = 0;
        const std::shared_ptr<CInstrument> instrument = Table().Find<CInstrument>(session);
        if (!instrument)
            return VI_ERROR_INV_OBJECT;
        if (!buffer && count > 0)
            return VI_ERROR_USER_BUF;
        std::lock_guard<std::mutex> lock(instrument->mutex);
        return instrument->client.Write(buffer, count, returnCount);
    }

    ViStatus viClear(ViSession session)
    {
        const std::shared_ptr<CInstrument> instrument = Table().Find<CInstrument>(session);
        if (!instrument)
            return VI_ERROR_INV_OBJECT;
        std::lock_guard<std::mutex> lock(instrument->mutex);
        return instrument->client.Clear();
    }

    ViStatus viSetAttribute(ViObject object, ViAttr attribute, ViAttrState value)
    {
        const std::shared_ptr<CInstrument> instrument = Table().Find<CInstrument>(object);
        if (!instrument)
            return Table().Find<CObject>(object) ? VI_ERROR_NSUP_ATTR : VI_ERROR_INV_OBJECT;
        if (attribute != VI_ATTR_TMO_VALUE)
            return VI_ERROR_NSUP_ATTR;
        if (value > VI_TMO_INFINITE)
            return VI_ERROR_NSUP_ATTR_STATE;
        instrument->client.SetTimeout(static_cast<ViUInt32>(value));
        return VI_SUCCESS;
    }

    ViStatus viGetAttribute(ViObject object, ViAttr attribute, void* value)
    {
        const std::shared_ptr<CInstrument> instrument = Table().Find<CInstrument>(object);
        if (!instrument)
            return Table().Find<CObject>(object) ? VI_ERROR_NSUP_ATTR : VI_ERROR_INV_OBJECT;
        if (attribute != VI_ATTR_TMO_VALUE)
            return VI_ERROR_NSUP_ATTR;
        if (!value)
            return VI_ERROR_USER_BUF;
        const ViUInt32 timeout = instrument->client.Timeout();
        std::memcpy(value, &timeout, sizeof timeout);
        return VI_SUCCESS;
    }
} // extern "C"
