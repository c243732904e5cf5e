#pragma once

#include "images/Luminance.h"

// Otsu's threshold: of t = 1 to 255, the one that makes w0 w1 (m0 - m1)^2
// largest for the classes Y < t (w0 pixels, mean m0) and Y >= t (w1, m1); the
// smallest such t on ties, and 1 when no t splits the pixels. Exact: the
// scores are compared as fractions in integers, so that equal scores tie.
// At most 2^40 pixels.
int otsuThreshold(const Histogram &histogram);
