// The small picture at the top left of every printed report: the program's
// 32 x 32 icon, encoded as PNG for CReportObject::SetImageData.
#pragma once

#include <cstdint>
#include <vector>

// The PNG bytes, made once (GUI thread); empty when no PNG could be made.
const std::vector<uint8_t>& GetReportLogoPng();
