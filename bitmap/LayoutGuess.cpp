#include "bitmap/LayoutGuess.h"

#include "bitmap/Packing.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>

namespace {

constexpr std::array kScans{Scan::rows, Scan::columns, Scan::pages, Scan::rowBands};
constexpr std::array kOrders{BitOrder::msbFirst, BitOrder::lsbFirst};

// Enough glyphs or frames, spread over the bytes, to tell readings apart;
// reading every one would only make a large font slow to guess.
constexpr std::size_t kSampled = 32;
// Without a size, every size is first read in this few glyphs, and only the
// likeliest sizes and scans read again in kSampled.
constexpr std::size_t kFirstLook = 12;
constexpr std::size_t kKeptAfterFirstLook = 96;

// The cells fonts for modules are made in (5x7 glyphs sit in 6x8 cells),
// and the screens of common modules: a size that tears no more than one of
// these but is none of them (two glyphs stacked as one, padding read as a
// blank column) comes after it.
constexpr std::array<GuessSize, 15> kCommonCells{{{6, 8},
                                                  {8, 8},
                                                  {6, 12},
                                                  {8, 12},
                                                  {12, 12},
                                                  {8, 16},
                                                  {16, 16},
                                                  {12, 24},
                                                  {24, 24},
                                                  {16, 32},
                                                  {32, 32},
                                                  {24, 48},
                                                  {48, 48},
                                                  {32, 64},
                                                  {64, 64}}};
constexpr std::array<GuessSize, 27> kCommonScreens{
    {{64, 32},   {64, 48},   {72, 40},   {84, 48},   {96, 16},   {96, 64},   {96, 68},
     {128, 32},  {128, 64},  {128, 128}, {128, 160}, {160, 80},  {160, 128}, {192, 64},
     {200, 200}, {212, 104}, {240, 64},  {240, 128}, {240, 160}, {250, 122}, {256, 64},
     {296, 128}, {320, 240}, {240, 320}, {400, 240}, {400, 300}, {480, 320}}};

// An uncommon size must tear this much less than a common one to come
// first.
constexpr double kCommonSizeLead = 0.85;
// Random bytes tear as much as their share of set bits makes likely; a
// reading of glyphs or pictures less than this share of that is sure.
constexpr double kMostTearsOfSure = 0.93;
constexpr std::size_t kSampledForSure = 1024;
// How fast a reading's likelihood falls with its score over the best's.
constexpr double kSureFalloff = 40;
// The tie-break terms below were weighed against a share of torn pairs
// near 0.3; they scale a reading's tears.
constexpr double kTermScale = 1 / 0.3;
constexpr double kEdgeWeight = 0.05;
constexpr double kPaddingLead = 0.4;
// Glyphs stacked as one cell tear about as little as each alone: within
// this share of it, the larger cell comes after.
constexpr double kStackLead = 1.03;
constexpr double kStackPenalty = 1.034;
// Pixels lit in every glyph are no glyph's ink (a blank margin read
// inverted, padding read as pixels): each such pixel of the cell weighs as
// much as this share of a cell's tears.
constexpr double kAlwaysLitWeight = 4;
// Fewer glyphs than this say nothing of which pixels every glyph lights.
constexpr std::size_t kLeastForAlwaysLit = 3;
// A run of this many pixels or more is a stroke.
constexpr int kStrokeLength = 4;

// What one reading shows, summed over the sampled glyphs or frames.
struct Measures {
    std::size_t pairs = 0;     // neighbouring pixels within the cell
    std::size_t tears = 0;     // of them, the pairs that differ
    std::size_t edgeTears = 0; // ink against the paper around the cell
    std::size_t pixels = 0;
    std::size_t lit = 0;
    std::size_t central = 0;    // lit in the middle half of the cell
    std::size_t edgePixels = 0; // on the cell's outer ring
    std::size_t edgeLit = 0;
    std::size_t horizontalRuns = 0; // lit runs of three or more
    std::size_t verticalRuns = 0;
    std::size_t blankSideColumns = 0; // blank from the left and right edges in
    std::size_t blankEndRows = 0;     // blank from the top and bottom edges in
    double lean = 0;                  // the ink's centre right of the cell's, in cells
    std::size_t inked = 0;            // glyphs with ink and paper
    // How many glyphs light each pixel of the cell.
    std::vector<std::uint16_t> litIn;
    // Columns and rows lit, and unlit, in any glyph: lines at the cell's
    // edges the same in all of them are most likely no part of it.
    std::vector<std::uint8_t> columnLit;
    std::vector<std::uint8_t> columnUnlit;
    std::vector<std::uint8_t> rowLit;
    std::vector<std::uint8_t> rowUnlit;
};

// The grid as the reading shows it: a lit pixel is ink, inverted or not.
struct Shown {
    const PixelGrid &grid;
    bool invert;

    bool lit(int x, int y) const {
        return (grid.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(grid.width) +
                            static_cast<std::size_t>(x)] != 0) != invert;
    }
};

std::size_t runsOfThree(const Shown &shown, bool horizontal) {
    std::size_t runs = 0;
    const int lines = horizontal ? shown.grid.height : shown.grid.width;
    const int along = horizontal ? shown.grid.width : shown.grid.height;
    for (int line = 0; line < lines; ++line) {
        int length = 0;
        for (int at = 0; at <= along; ++at) {
            const bool on = at < along && (horizontal ? shown.lit(at, line) : shown.lit(line, at));
            if (on) {
                ++length;
                continue;
            }
            runs += length >= 3 ? 1u : 0u;
            length = 0;
        }
    }
    return runs;
}

// The paper goes on around the cell: ink at a cell's edge tears from it, as
// a glyph cut by a wrong size or mirrored by a wrong bit order does.
void measure(const Shown &shown, Measures &m) {
    const int w = shown.grid.width;
    const int h = shown.grid.height;
    const auto area = static_cast<std::size_t>(w) * static_cast<std::size_t>(h);
    m.columnLit.resize(static_cast<std::size_t>(w));
    m.columnUnlit.resize(static_cast<std::size_t>(w));
    m.rowLit.resize(static_cast<std::size_t>(h));
    m.rowUnlit.resize(static_cast<std::size_t>(h));
    m.litIn.resize(area);
    std::size_t lit = 0;
    std::size_t central = 0;
    double sumX = 0;
    int left = w;
    int right = -1;
    int top = h;
    int bottom = -1;
    const std::uint8_t flip = shown.invert ? 1 : 0;
    const std::uint8_t *pixels = shown.grid.pixels.data();
    m.edgePixels += w < 2 || h < 2 ? area : 2 * static_cast<std::size_t>(w + h) - 4;
    for (int y = 0; y < h; ++y) {
        const std::uint8_t *row =
            pixels + static_cast<std::size_t>(y) * static_cast<std::size_t>(w);
        const std::uint8_t *below = y + 1 < h ? row + w : nullptr;
        std::uint16_t *litIn = m.litIn.data() + (row - pixels);
        std::uint8_t rowOn = 0;
        std::uint8_t rowOff = 0;
        for (int x = 0; x < w; ++x) {
            const std::uint8_t on = static_cast<std::uint8_t>((row[x] != 0) ^ flip);
            if (x + 1 < w) {
                m.tears += (row[x] != 0) != (row[x + 1] != 0) ? 1u : 0u;
            }
            if (below != nullptr) {
                m.tears += (row[x] != 0) != (below[x] != 0) ? 1u : 0u;
            }
            rowOn |= on;
            rowOff |= static_cast<std::uint8_t>(on ^ 1);
            m.columnLit[static_cast<std::size_t>(x)] |= on;
            m.columnUnlit[static_cast<std::size_t>(x)] |= static_cast<std::uint8_t>(on ^ 1);
            if (on == 0) {
                continue;
            }
            const bool edge = x == 0 || y == 0 || x == w - 1 || y == h - 1;
            if (edge) {
                m.edgeTears +=
                    static_cast<std::size_t>((x == 0) + (y == 0) + (x == w - 1) + (y == h - 1));
                ++m.edgeLit;
            }
            ++litIn[x];
            ++lit;
            const bool inside = 4 * x >= w && 4 * x < 3 * w && 4 * y >= h && 4 * y < 3 * h;
            central += inside ? 1u : 0u;
            sumX += x;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
        m.rowLit[static_cast<std::size_t>(y)] |= rowOn;
        m.rowUnlit[static_cast<std::size_t>(y)] |= rowOff;
    }
    m.pairs += 2 * area - static_cast<std::size_t>(w) - static_cast<std::size_t>(h);
    m.pixels += area;
    m.lit += lit;
    m.central += central;
    if (lit == 0 || lit == area) {
        return;
    }
    ++m.inked;
    m.horizontalRuns += runsOfThree(shown, true);
    m.verticalRuns += runsOfThree(shown, false);
    m.lean += (sumX / static_cast<double>(lit) - (w - 1) / 2.0) / w;
    m.blankSideColumns += static_cast<std::size_t>(left + (w - 1 - right));
    m.blankEndRows += static_cast<std::size_t>(top + (h - 1 - bottom));
}

// What a first look needs of a glyph, as read not inverted: its tears,
// ink and ink against the paper around it. The sides of the cell's edge
// pixels add up to `sides`, so that the inverted reading's follow.
void glance(const PixelGrid &grid, Measures &m, std::size_t &sides) {
    const int w = grid.width;
    const int h = grid.height;
    const auto area = static_cast<std::size_t>(w) * static_cast<std::size_t>(h);
    m.litIn.resize(area);
    const std::uint8_t *pixels = grid.pixels.data();
    for (int y = 0; y < h; ++y) {
        const std::uint8_t *row =
            pixels + static_cast<std::size_t>(y) * static_cast<std::size_t>(w);
        const std::uint8_t *below = y + 1 < h ? row + w : nullptr;
        std::uint16_t *litIn = m.litIn.data() + (row - pixels);
        const bool edgeRow = y == 0 || y == h - 1;
        for (int x = 0; x < w; ++x) {
            const bool on = row[x] != 0;
            if (x + 1 < w) {
                m.tears += on != (row[x + 1] != 0) ? 1u : 0u;
            }
            if (below != nullptr) {
                m.tears += on != (below[x] != 0) ? 1u : 0u;
            }
            if (edgeRow || x == 0 || x == w - 1) {
                const auto edgeSides =
                    static_cast<std::size_t>((x == 0) + (y == 0) + (x == w - 1) + (y == h - 1));
                sides += edgeSides;
                m.edgeTears += on ? edgeSides : 0;
            }
            litIn[x] = static_cast<std::uint16_t>(litIn[x] + (on ? 1 : 0));
            m.lit += on ? 1u : 0u;
        }
    }
    m.pairs += 2 * area - static_cast<std::size_t>(w) - static_cast<std::size_t>(h);
    m.pixels += area;
}

// The bits of a glyph's bytes that hold no pixel of the reading and are
// set, and how many there are: the walk of the scan says which bits its
// runs fill.
std::pair<std::size_t, std::size_t> paddingOf(std::span<const std::uint8_t> bytes, Scan scan,
                                              BitOrder order, GuessSize size) {
    std::size_t set = 0;
    std::size_t padding = 0;
    std::size_t next = 0;
    forEachByteRun(scan, size.width, size.height, [&](const ByteRun &run) {
        unsigned held = 0;
        for (int k = 0; k < run.count; ++k) {
            held |= 1u << bitOf(order, k);
        }
        set += static_cast<std::size_t>(std::popcount(bytes[next++] & ~held & 0xFFu));
        padding += static_cast<std::size_t>(kPixelsPerByte - run.count);
    });
    return {set, padding};
}

bool isCommon(GuessSize size, GuessedKind kind) {
    const auto same = [size](GuessSize common) {
        return common.width == size.width && common.height == size.height;
    };
    return kind == GuessedKind::glyphs
               ? std::any_of(kCommonCells.begin(), kCommonCells.end(), same)
               : std::any_of(kCommonScreens.begin(), kCommonScreens.end(), same);
}

double share(std::size_t part, std::size_t whole) {
    return whole == 0 ? 0.0 : static_cast<double>(part) / static_cast<double>(whole);
}

// Lines at the cell's edges that are the same in every glyph, counted from
// each edge in.
std::size_t sameAtEdges(const std::vector<std::uint8_t> &lit,
                        const std::vector<std::uint8_t> &unlit) {
    std::vector<bool> varies(lit.size());
    for (std::size_t i = 0; i < lit.size(); ++i) {
        varies[i] = lit[i] != 0 && unlit[i] != 0;
    }
    const auto first = std::find(varies.begin(), varies.end(), true);
    const auto last = std::find(varies.rbegin(), varies.rend(), true);
    return first == varies.end() ? varies.size()
                                 : static_cast<std::size_t>(first - varies.begin()) +
                                       static_cast<std::size_t>(last - varies.rbegin());
}

// The small terms, each far below a tear's share, so that they only order
// readings that tear alike.
double tieBreak(const Measures &m, GuessSize size, GuessedKind kind, bool sizeGiven) {
    double terms = 0;
    // Ink is the smaller part of a glyph or a picture, and stands in the
    // middle of its cell.
    terms += share(m.lit, m.pixels) > 0.5 ? 0.01 : 0;
    terms += 0.02 * (1 - share(m.central, m.lit));
    // A glyph leaves its cell's edges paper more than its middle; a wrong
    // size cuts through strokes there.
    // Pictures fill the screen to its edges.
    const double density = share(m.lit, m.pixels);
    if (density > 0 && kind == GuessedKind::glyphs) {
        terms += kEdgeWeight * share(m.edgeLit, m.edgePixels) / density;
    }
    // Glyphs use their cell's height more than its width, Chinese ones have
    // more horizontal strokes than vertical ones, and ink leans left.
    terms += m.blankSideColumns < m.blankEndRows ? 0.002 : 0;
    terms += m.verticalRuns > m.horizontalRuns ? 0.001 : 0;
    terms += m.lean > 0 ? 0.0005 : 0;
    if (!sizeGiven) {
        const std::size_t blank =
            sameAtEdges(m.columnLit, m.columnUnlit) + sameAtEdges(m.rowLit, m.rowUnlit);
        terms += 0.1 * static_cast<double>(blank) / static_cast<double>(size.width + size.height);
    }
    return terms;
}

std::vector<GuessSize> sizesToTry(GuessedKind kind, std::optional<GuessSize> size) {
    if (size) {
        return {*size};
    }
    std::vector<GuessSize> sizes;
    if (kind == GuessedKind::glyphs) {
        for (int height = 8; height <= 64; ++height) {
            for (int width = 6; width <= 64; ++width) {
                sizes.push_back({width, height});
            }
        }
    } else {
        sizes.assign(kCommonScreens.begin(), kCommonScreens.end());
    }
    return sizes;
}

// A cell one byte wide reads alike by rows and by row bands, one byte high
// alike by columns and by pages: the plainer scan stands for both.
bool readsAsAnother(Scan scan, GuessSize size) {
    return (scan == Scan::rowBands && size.width <= kPixelsPerByte) ||
           (scan == Scan::pages && size.height <= kPixelsPerByte);
}

Scan plainScan(Scan scan, GuessSize size) {
    if (scan == Scan::rowBands && size.width <= kPixelsPerByte) {
        return Scan::rows;
    }
    if (scan == Scan::pages && size.height <= kPixelsPerByte) {
        return Scan::columns;
    }
    return scan;
}

struct Scored {
    LayoutReading reading;
};

// The glyphs to read of a size: spread over the bytes, passing over those
// all 0 or all 1, which show nothing of a layout.
std::vector<std::size_t> sampledGlyphs(std::span<const std::uint8_t> bytes, std::size_t each,
                                       std::size_t count, std::size_t most) {
    std::vector<std::size_t> sampled;
    // A step of 2 or 3 would read the same part of a glyph a wrong size
    // cuts in two or three, and never the others.
    std::size_t step = std::max<std::size_t>(1, count / most);
    while (step > 1 && (step % 2 == 0 || step % 3 == 0)) {
        --step;
    }
    for (std::size_t i = 0; i < count && sampled.size() < most; i += step) {
        const auto glyph = bytes.subspan(i * each, each);
        const bool uniform = std::all_of(glyph.begin(), glyph.end(),
                                         [&glyph](std::uint8_t b) { return b == glyph[0]; });
        if (!uniform || (glyph[0] != 0 && glyph[0] != 0xFF)) {
            sampled.push_back(i);
        }
    }
    return sampled;
}

void scoreSize(std::span<const std::uint8_t> bytes, GuessedKind kind, GuessSize cell, Scan scan,
               bool sizeGiven, std::size_t most, bool firstLook, std::vector<Scored> &scored) {
    const std::size_t each = bytesPerGlyph(scan, cell.width, cell.height);
    if (each == 0 || bytes.size() < each || (!sizeGiven && bytes.size() % each != 0)) {
        return;
    }
    const std::size_t count = bytes.size() / each;
    const std::vector<std::size_t> sampled = sampledGlyphs(bytes, each, count, most);
    if (sampled.empty()) {
        return;
    }
    for (const BitOrder order : kOrders) {
        std::array<Measures, 2> inverts;
        std::size_t paddingSet = 0;
        std::size_t padding = 0;
        std::size_t sides = 0;
        for (const std::size_t i : sampled) {
            const auto glyph = bytes.subspan(i * each, each);
            const PixelGrid grid =
                unpackGlyph(glyph, {scan, order, false}, cell.width, cell.height);
            if (firstLook) {
                glance(grid, inverts[0], sides);
            } else {
                measure({grid, false}, inverts[0]);
                measure({grid, true}, inverts[1]);
            }
            const auto [set, bits] = paddingOf(glyph, scan, order, cell);
            paddingSet += set;
            padding += bits;
        }
        if (firstLook) {
            // Inverted, ink is the paper: what is ink in none is ink in all.
            Measures &inverted = inverts[1];
            inverted = inverts[0];
            inverted.lit = inverted.pixels - inverted.lit;
            inverted.edgeTears = sides - inverted.edgeTears;
            for (std::uint16_t &in : inverted.litIn) {
                in = static_cast<std::uint16_t>(sampled.size() - in);
            }
        }
        for (const bool invert : {false, true}) {
            const Measures &m = inverts[invert ? 1 : 0];
            // Pixels lit in every glyph are no glyph's ink (a blank margin
            // read inverted, padding read as pixels): they tear where they
            // meet the glyphs but do not count as ink that could.
            // The same for pixels lit in none where paper is the smaller
            // part: padding read as pixels beside an inverted glyph.
            std::size_t always = 0;
            std::size_t never = 0;
            if (sampled.size() >= kLeastForAlwaysLit) {
                always = static_cast<std::size_t>(std::count(
                    m.litIn.begin(), m.litIn.end(), static_cast<std::uint16_t>(sampled.size())));
                never = static_cast<std::size_t>(
                    std::count(m.litIn.begin(), m.litIn.end(), std::uint16_t{0}));
            }
            const std::size_t fewer = std::min(m.lit - always * sampled.size(),
                                               m.pixels - m.lit - never * sampled.size());
            if (fewer == 0) {
                continue;
            }
            // Tears for each pixel of the smaller colour: blank lines a
            // wrong size adds do not thin them out.
            const double tears =
                static_cast<double>(m.tears + m.edgeTears) / static_cast<double>(fewer);
            double score =
                tears * (1 + (firstLook ? 0 : kTermScale * tieBreak(m, cell, kind, sizeGiven)));
            // Bits a reading leaves out are 0 where it is right, as the
            // writer left them: a set one weighs as a tear of every pair.
            score *= 1 + kTermScale * share(paddingSet, padding);
            // Inverted, the paper's bits are set but the padding's stay 0:
            // padding all 0 among bytes mostly set marks the reading that
            // leaves it out.
            const double setBits = share(invert ? m.pixels - m.lit : m.lit, m.pixels);
            if (padding >= sampled.size() && setBits > 0.5) {
                score *= 1 - kPaddingLead * (1 - share(paddingSet, padding) / setBits);
            }
            score *= 1 + kAlwaysLitWeight * share(always, m.litIn.size());
            if (!sizeGiven && !isCommon(cell, kind)) {
                score /= kCommonSizeLead;
            }

            scored.push_back({{{plainScan(scan, cell), order, invert}, cell, count, score}});
        }
    }
}

// Glyphs one above the other, or side by side, read as one cell as well as
// each alone: the smaller cell is the glyph.
void preferWholeGlyphs(std::vector<Scored> &scored) {
    const std::vector<Scored> read = scored;
    for (Scored &each : scored) {
        LayoutReading &reading = each.reading;
        const std::size_t bytes =
            bytesPerGlyph(reading.layout.scan, reading.size.width, reading.size.height);
        for (const Scored &other : read) {
            const LayoutReading &part = other.reading;
            const bool sameLayout = part.layout.scan == reading.layout.scan &&
                                    part.layout.bitOrder == reading.layout.bitOrder &&
                                    part.layout.invert == reading.layout.invert;
            const bool halves =
                (part.size.width == reading.size.width && part.size.height < reading.size.height &&
                 reading.size.height % part.size.height == 0) ||
                (part.size.height == reading.size.height && part.size.width < reading.size.width &&
                 reading.size.width % part.size.width == 0);
            // Glyphs read in another scan as one cell that tiles them keep
            // their strokes about as whole, each byte's pixels together.
            const std::size_t partBytes =
                bytesPerGlyph(part.layout.scan, part.size.width, part.size.height);
            const bool tiles = part.layout.bitOrder == reading.layout.bitOrder &&
                               part.layout.invert == reading.layout.invert &&
                               reading.size.width % part.size.width == 0 &&
                               reading.size.height % part.size.height == 0 && partBytes < bytes &&
                               bytes % partBytes == 0;
            if (((sameLayout && halves) || tiles) && part.score <= reading.score * kStackLead) {
                reading.score *= kStackPenalty;
                break;
            }
        }
    }
}

// How much one reading tears against what random bytes of its share of
// ink would, over many more glyphs than were sampled to rank it: the best
// of many readings of random bytes tears less than most only by chance.
double tornShareOf(std::span<const std::uint8_t> bytes, const LayoutReading &reading) {
    const std::size_t each =
        bytesPerGlyph(reading.layout.scan, reading.size.width, reading.size.height);
    const std::size_t step = std::max<std::size_t>(1, reading.count / kSampledForSure);
    std::size_t tears = 0;
    std::size_t pairs = 0;
    std::size_t lit = 0;
    std::size_t pixels = 0;
    for (std::size_t i = 0; i < reading.count; i += step) {
        const PixelGrid grid = unpackGlyph(bytes.subspan(i * each, each), reading.layout,
                                           reading.size.width, reading.size.height);
        const int w = grid.width;
        for (int y = 0; y < grid.height; ++y) {
            for (int x = 0; x < w; ++x) {
                const bool on = grid.lit(x, y);
                lit += on ? 1u : 0u;
                if (x + 1 < w) {
                    tears += on != grid.lit(x + 1, y) ? 1u : 0u;
                    ++pairs;
                }
                if (y + 1 < grid.height) {
                    tears += on != grid.lit(x, y + 1) ? 1u : 0u;
                    ++pairs;
                }
            }
        }
        pixels += grid.pixels.size();
    }
    const double p = share(lit, pixels);
    const double likely = 2 * p * (1 - p) * static_cast<double>(pairs);
    return likely > 0 ? static_cast<double>(tears) / likely : 1.0;
}

// A square cell read by rows and by columns, or by pages and by row bands,
// shows the glyph and the glyph transposed.
Scan transposed(Scan scan) {
    switch (scan) {
    case Scan::rows:
        return Scan::columns;
    case Scan::columns:
        return Scan::rows;
    case Scan::pages:
        return Scan::rowBands;
    case Scan::rowBands:
        return Scan::pages;
    }
    return scan;
}

// How much the glyphs stand as fonts draw them rather than transposed, over
// many more glyphs than were sampled: Chinese glyphs have more of their
// strokes across than down. A stroke counts its length along one edge, so
// that a thick one weighs as a thin one. Transposed, it is the same but
// negative.
long standingOf(std::span<const std::uint8_t> bytes, const LayoutReading &reading) {
    const std::size_t each =
        bytesPerGlyph(reading.layout.scan, reading.size.width, reading.size.height);
    const std::size_t step = std::max<std::size_t>(1, reading.count / kSampledForSure);
    const int w = reading.size.width;
    const int h = reading.size.height;
    const auto area = static_cast<std::size_t>(w) * static_cast<std::size_t>(h);
    std::vector<int> across(area);
    std::vector<int> down(area);
    long standing = 0;
    for (std::size_t i = 0; i < reading.count; i += step) {
        const PixelGrid grid = unpackGlyph(bytes.subspan(i * each, each), reading.layout, w, h);
        const auto at = [w](int x, int y) {
            return static_cast<std::size_t>(y) * static_cast<std::size_t>(w) +
                   static_cast<std::size_t>(x);
        };
        // Each lit pixel's run across and down, its whole length.
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w;) {
                int end = x;
                while (end < w && grid.lit(end, y)) {
                    ++end;
                }
                for (int k = x; k < end; ++k) {
                    across[at(k, y)] = end - x;
                }
                x = end == x ? x + 1 : end;
            }
        }
        for (int x = 0; x < w; ++x) {
            for (int y = 0; y < h;) {
                int end = y;
                while (end < h && grid.lit(x, end)) {
                    ++end;
                }
                for (int k = y; k < end; ++k) {
                    down[at(x, k)] = end - y;
                }
                y = end == y ? y + 1 : end;
            }
        }
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                if (!grid.lit(x, y)) {
                    continue;
                }
                const bool topEdge = y == 0 || !grid.lit(x, y - 1);
                const bool leftEdge = x == 0 || !grid.lit(x - 1, y);
                standing += topEdge && across[at(x, y)] >= kStrokeLength ? 1 : 0;
                standing -= leftEdge && down[at(x, y)] >= kStrokeLength ? 1 : 0;
            }
        }
    }
    return standing;
}

// Between a reading and its transpose, which tear alike, the one where the
// glyphs stand comes first: the two swap places where the later stands.
void standGlyphsUp(std::span<const std::uint8_t> bytes, std::vector<Scored> &scored,
                   std::size_t looked) {
    std::vector<bool> done(scored.size());
    for (std::size_t i = 0; i < scored.size() && i < looked; ++i) {
        const LayoutReading &reading = scored[i].reading;
        if (done[i] || reading.size.width != reading.size.height) {
            continue;
        }
        for (std::size_t j = i + 1; j < scored.size(); ++j) {
            const LayoutReading &other = scored[j].reading;
            if (other.size.width == reading.size.width &&
                other.size.height == reading.size.height &&
                other.layout.scan == transposed(reading.layout.scan) &&
                other.layout.bitOrder == reading.layout.bitOrder &&
                other.layout.invert == reading.layout.invert) {
                if (standingOf(bytes, reading) < 0) {
                    std::swap(scored[i].reading.score, scored[j].reading.score);
                    std::swap(scored[i], scored[j]);
                }
                done[j] = true;
                break;
            }
        }
    }
}

} // namespace

LayoutGuess guessLayout(std::span<const std::uint8_t> bytes, GuessedKind kind,
                        std::optional<GuessSize> size, std::size_t best) {
    const auto byScore = [](const Scored &a, const Scored &b) {
        return a.reading.score < b.reading.score;
    };
    // Each size and scan to read closely: all of them at the size given,
    // the likeliest at a first look without one.
    std::vector<std::pair<GuessSize, Scan>> close;
    if (size) {
        for (const Scan scan : kScans) {
            if (!readsAsAnother(scan, *size)) {
                close.emplace_back(*size, scan);
            }
        }
    } else {
        std::vector<Scored> first;
        const auto look = [&](std::size_t least) {
            for (const GuessSize cell : sizesToTry(kind, size)) {
                for (const Scan scan : kScans) {
                    const std::size_t each = bytesPerGlyph(scan, cell.width, cell.height);
                    if (!readsAsAnother(scan, cell) && each > 0 && bytes.size() / each >= least) {
                        scoreSize(bytes, kind, cell, scan, false, kFirstLook, true, first);
                    }
                }
            }
        };
        // A font holds several glyphs: a cell that makes it one or two
        // shows too little of them to trust, where a smaller one fits.
        look(kind == GuessedKind::glyphs ? kLeastForAlwaysLit : 1);
        if (first.empty()) {
            look(1);
        }
        std::stable_sort(first.begin(), first.end(), byScore);
        for (const Scored &each : first) {
            const std::pair<GuessSize, Scan> read{each.reading.size, each.reading.layout.scan};
            const bool seen = std::any_of(close.begin(), close.end(), [&read](const auto &other) {
                return other.first.width == read.first.width &&
                       other.first.height == read.first.height && other.second == read.second;
            });
            if (!seen) {
                close.push_back(read);
            }
            if (close.size() == kKeptAfterFirstLook) {
                break;
            }
        }
    }
    std::vector<Scored> scored;
    for (const auto &[cell, scan] : close) {
        scoreSize(bytes, kind, cell, scan, size.has_value(), kSampled, false, scored);
    }
    if (!size && kind == GuessedKind::glyphs) {
        preferWholeGlyphs(scored);
    }
    std::stable_sort(scored.begin(), scored.end(), byScore);
    if (kind == GuessedKind::glyphs) {
        standGlyphsUp(bytes, scored, 2 * best);
    }
    LayoutGuess guess;
    if (scored.empty()) {
        return guess;
    }
    guess.sure = tornShareOf(bytes, scored.front().reading) < kMostTearsOfSure;
    // How sure of each: its weight among all readings, that of one tearing
    // a share more falling off steeply.
    const double first = scored.front().reading.score;
    double weights = 0;
    for (const Scored &each : scored) {
        weights += std::exp(-kSureFalloff * (each.reading.score / first - 1));
    }
    for (std::size_t i = 0; i < scored.size() && i < best; ++i) {
        LayoutReading reading = scored[i].reading;
        reading.likelihood = std::exp(-kSureFalloff * (reading.score / first - 1)) / weights;
        guess.readings.push_back(reading);
    }
    return guess;
}
