#pragma once

#include <cstdint>
#include <istream>
#include <map>

// Round-trip mappings of Microsoft's published best-fit description of a code
// page, unit to bytes: the WCTABLE entries whose bytes decode back to the
// same unit.
std::map<std::uint32_t, std::uint32_t> roundTripMappings(std::istream &in);
