// The resources this library knows of: LAN resources and USB resources mapped
// to a LAN endpoint, read from HVVISA_RESOURCES (entries separated by ";"),
// from the file named by HVVISA_CONFIG (one entry a line, "#" comments), or,
// when neither is set, from ~/.config/HvVisa/resources.conf. An entry is a
// TCPIP HiSLIP resource, or "USB resource = TCPIP HiSLIP resource".
#pragma once

#include "ResourceName.h"

#include <string>
#include <vector>

namespace HvVisa
{
struct ConfiguredResource
{
    std::string name;         // as listed by viFindRsrc
    ResourceAddress address;  // parsed name
    ResourceAddress endpoint; // the HiSLIP server that serves it
};

constexpr const char* kResourcesVariable = "HVVISA_RESOURCES";
constexpr const char* kConfigFileVariable = "HVVISA_CONFIG";

// Entries that do not parse are skipped; a name listed twice counts once.
std::vector<ConfiguredResource> ParseResourceEntries(const std::string& text);
// Read afresh at every call, so a changed configuration takes effect at the
// next search or open.
std::vector<ConfiguredResource> LoadConfiguredResources();

// The HiSLIP server to connect to for a requested resource: a TCPIP
// resource is its own endpoint, a USB one needs a mapping. False when there
// is none or the endpoint does not speak HiSLIP.
bool ResolveEndpoint(const ResourceAddress& requested, const std::vector<ConfiguredResource>& configured,
                     ResourceAddress& endpoint);
} // namespace HvVisa
