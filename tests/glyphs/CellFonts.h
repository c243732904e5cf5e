#pragma once

#include "tests/support/TestFonts.h"

// Fonts of cells other than the hanzi's: fixed-width ASCII fonts as firmware
// keeps beside its hanzi, and WenQuanYi's 9 point font, a 12 pixel strike.
inline constexpr TestFont kWenQuanYi12{"/usr/share/fonts/X11/misc/wenquanyi_9pt.pcf", "xfonts-wqy"};
inline constexpr TestFont kFixed6x12{"/usr/share/fonts/X11/misc/6x12.pcf.gz", "xfonts-base"};
inline constexpr TestFont kFixed8x16{"/usr/share/fonts/X11/misc/8x16.pcf.gz", "xfonts-base"};
inline constexpr TestFont kClean6x8{"/usr/share/fonts/X11/misc/clR6x8.pcf.gz", "xfonts-base"};
