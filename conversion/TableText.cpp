#include "conversion/TableText.h"

#include "conversion/TableLayout.h"

#include <algorithm>
#include <span>
#include <stdexcept>

namespace {

// First pass: the exact length, so the table is written in one allocation;
// the run must stay linear and quick on texts of a million characters.
class LengthCounter {
public:
    std::size_t length = 0;

    void ascii(std::string_view piece) { length += piece.size(); }
    void lineBreak() { ascii(table_layout::kLineBreak); }
    void entry(std::uint16_t bits) { length += 3 + hexLength(static_cast<CodeValue>(bits)); }
    void characters(std::u16string_view text) { length += text.size(); }
};

// Second pass: writes into exactly the space counted. Each write checks its
// room, so a layout that wrote more than it counted stops instead of
// overrunning.
class BoundedWriter {
public:
    explicit BoundedWriter(std::span<char16_t> table)
        : out(table.data()), end(table.data() + table.size()) {}

    void ascii(std::string_view piece) {
        char16_t *at = room(piece.size());
        std::copy(piece.begin(), piece.end(), at);
    }
    void lineBreak() { ascii(table_layout::kLineBreak); }
    void entry(std::uint16_t bits) {
        const auto code = static_cast<CodeValue>(bits);
        // Room for the longest entry is the common case: one check, no count.
        constexpr std::ptrdiff_t kLongestEntry = 7;
        char16_t *at = end - out >= kLongestEntry ? out : room(3 + hexLength(code));
        *at++ = u'0';
        *at++ = u'x';
        at = writeHex(at, code);
        *at++ = u',';
        out = at;
    }
    void characters(std::u16string_view text) {
        std::copy(text.begin(), text.end(), room(text.size()));
    }
    bool filled() const { return out == end; }

private:
    char16_t *room(std::size_t units) {
        if (units > static_cast<std::size_t>(end - out)) {
            throw std::logic_error("code table longer than its counted length");
        }
        char16_t *at = out;
        out += units;
        return at;
    }

    char16_t *out;
    char16_t *const end;
};

} // namespace

std::u16string tableText(std::u16string_view text, const TableFormat &format) {
    LengthCounter counter;
    table_layout::layOut(text, format, counter);
    std::u16string table(counter.length, u'\0');
    BoundedWriter writer(table);
    table_layout::layOut(text, format, writer);
    if (!writer.filled()) {
        throw std::logic_error("code table shorter than its counted length");
    }
    return table;
}
