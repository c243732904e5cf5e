#pragma once

#include "conversion/CodeValue.h"

#include <string_view>

// Many LCD modules draw Chinese from a GB2312 font only: a controller's
// built-in font or a GB2312 font ROM, whose glyph address exists only for
// GB2312's cells. Such a font shows ASCII (codes below 0x80) and the 7,445
// cells of GB 2312-80; it shows no other single byte, nothing of GBK's
// extension and no user-defined code. Membership is by code, not by Unicode
// mapping: · (A1A4) and — (A1AA) are cells although GB2312 converters map
// those cells to other characters.
bool isShownByGb2312Font(CodeValue code);
