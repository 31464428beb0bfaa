/*
 * Gathers configuration text from the environment or a file, cuts it into entries and keeps those
 * whose name parses and whose endpoint is a HiSLIP resource. ResolveEndpoint then turns a
 * requested address into the server to connect to, using that list for USB resources only.
 */
#include "ResourceConfig.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace HvVisa
{
namespace
{
bool SameName(const std::string& a, const std::string& b)
{
    return Upper(a) == Upper(b);
}

void AddEntry(const std::string& rawEntry, std::vector<ConfiguredResource>& resources)
{
    const std::string entry = Trim(rawEntry);
    if (entry.empty() || entry[0] == '#')
        return;
    ConfiguredResource resource;
    // Without "=" the position is npos, so substr yields the whole entry and the resource serves
    // as its own endpoint.
    const std::size_t equals = entry.find('=');
    resource.name = Trim(entry.substr(0, equals));
    if (!ParseResource(resource.name, resource.address))
        return;
    const std::string endpoint = equals == std::string::npos ? resource.name : Trim(entry.substr(equals + 1));
    if (!ParseResource(endpoint, resource.endpoint) || !resource.endpoint.IsHislip())
        return;
    for (const ConfiguredResource& known : resources)
    {
        // The first entry of a name wins, compared without regard to case.
        if (SameName(known.name, resource.name))
            return;
    }
    resources.push_back(resource);
}

// A file that cannot be opened gives an empty string, hence no entries.
std::string ReadFile(const std::string& path)
{
    std::ifstream file(path);
    std::stringstream content;
    content << file.rdbuf();
    return content.str();
}
} // namespace

std::vector<ConfiguredResource> ParseResourceEntries(const std::string& text)
{
    std::vector<ConfiguredResource> resources;
    std::string entry;
    for (char c : text)
    {
        if (c == ';' || c == '\n' || c == '\r')
        {
            AddEntry(entry, resources);
            entry.clear();
        }
        else
        {
            entry += c;
        }
    }
    // The last entry may lack a separator; an empty one is ignored by AddEntry.
    AddEntry(entry, resources);
    return resources;
}

std::vector<ConfiguredResource> LoadConfiguredResources()
{
    const char* list = std::getenv(kResourcesVariable);
    const char* file = std::getenv(kConfigFileVariable);
    std::string text;
    // The line break keeps the last listed entry from merging with the file's first line.
    if (list)
        text += std::string(list) + "\n";
    if (file && *file)
        text += ReadFile(file);
    // A variable that is set but empty still counts as set and suppresses the default file.
    if (!list && !file)
    {
        const char* configHome = std::getenv("XDG_CONFIG_HOME");
        const char* home = std::getenv("HOME");
        if (configHome && *configHome)
            text = ReadFile(std::string(configHome) + "/HvVisa/resources.conf");
        else if (home && *home)
            text = ReadFile(std::string(home) + "/.config/HvVisa/resources.conf");
    }
    return ParseResourceEntries(text);
}

bool ResolveEndpoint(const ResourceAddress& requested, const std::vector<ConfiguredResource>& configured,
                     ResourceAddress& endpoint)
{
    if (requested.kind == ResourceAddress::Kind::Tcpip)
    {
        if (!requested.IsHislip())
            return false;
        endpoint = requested;
        return true;
    }
    for (const ConfiguredResource& resource : configured)
    {
        if (SameUsbDevice(resource.address, requested))
        {
            endpoint = resource.endpoint;
            return true;
        }
    }
    return false;
}
} // namespace HvVisa
