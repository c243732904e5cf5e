/*
 * Turns the error and cut records of the glyph code into English phrases for messages. A record
 * carries an enumerator for its kind along with the numbers and strings of that failure, and the
 * switches here pick the sentence and read the fields that belong to it. fontFailureText is the
 * entry for a font: it answers the failures that concern no file itself, and puts the path before
 * what fileFailureText says of the others, which in turn hands decompression failures to
 * unpackFailureText. glyphFailureText and cutText do the same work for a single glyph. Nothing is
 * kept between calls.
 */
#include "jobs/font/GlyphWords.h"

#include "conversion/CodeValue.h"
#include "conversion/TextEncoding.h"
#include "jobs/Screening.h"
#include "jobs/Wording.h"

#include <cstdint>
#include <cstdio>
#include <string_view>
#include <vector>

namespace {

// The singular is for exactly 1, so 2 gives "2 rows".
std::string rowsText(int rows) {
    return std::to_string(rows) + (rows == 1 ? " row" : " rows");
}

// Bytes of a font's own, such as its charset's name: printable ASCII as it
// is, any other byte as \xNN.
std::string printableBytes(std::string_view bytes) {
    std::string text;
    for (const char byte : bytes) {
        // Where char is signed, a byte such as 0xD6 is negative, and widened as it stands it would
        // print as \xFFFFFFD6. Through unsigned char it stays 0xD6 and prints as \xD6.
        const auto code = static_cast<unsigned char>(byte);
        if (code >= 0x20 && code < 0x7F) {
            text += byte;
        } else {
            // An escape takes four characters and the closing null, five bytes of the eight.
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02X", static_cast<unsigned>(code));
            text += escaped;
        }
    }
    return text;
}

// Faces are numbered from 0, so the last index is one less than the count: 2 gives "2 faces (0 to
// 1)".
std::string faceCountText(long count) {
    if (count == 1) {
        return "1 face (index 0)";
    }
    return std::to_string(count) + " faces (0 to " + std::to_string(count - 1) + ")";
}

// "12, 16 px".
std::string strikeSizesText(const std::vector<int> &sizes) {
    std::string text;
    for (std::size_t i = 0; i < sizes.size(); ++i) {
        // The separator goes before each size but the first, and the unit is said once, after the
        // last.
        text += (i == 0 ? "" : ", ") + std::to_string(sizes[i]);
    }
    return text + " px";
}

std::string compressionName(Compression compression) {
    switch (compression) {
    case Compression::gzip:
        return "gzip";
    case Compression::lzw:
        return "LZW (.Z)";
    case Compression::bzip2:
        return "bzip2";
    case Compression::none:
        // An uncompressed file shares the closing return with a value that has no case here.
        break;
    }
    return "plain";
}

// "512 MiB", else in bytes.
std::string bytesText(std::uint64_t bytes) {
    constexpr std::uint64_t mebibyte = std::uint64_t{1} << 20;
    // Only a whole number of mebibytes is shortened, so nothing is rounded: 536870912 is 512 times
    // 1048576 and gives "512 MiB", while 1500000 leaves a remainder and gives "1500000 bytes".
    return bytes % mebibyte == 0 ? std::to_string(bytes / mebibyte) + " MiB"
                                 : std::to_string(bytes) + " bytes";
}

// Gives only the reason; fileFailureText puts "cannot decompress: " before it. The limit and the
// two gzip sizes are read in their own cases alone, so they need to be filled in for those
// failures only.
std::string unpackFailureText(const FontError &error) {
    const std::string name = compressionName(error.compression);
    switch (error.unpackFailure) {
    case UnpackFailure::tooLarge:
        return "the file is too large";
    case UnpackFailure::unreadable:
        return "this build of FreeType reads no " + name;
    case UnpackFailure::damagedHeader:
        return "the " + name + " header is damaged";
    case UnpackFailure::tooManyBytes:
        return "it unpacks to more than " + bytesText(error.limit);
    case UnpackFailure::gzipTruncated:
        return "the gzip data is truncated";
    case UnpackFailure::gzipSizeWrong:
        return "the gzip data is damaged or truncated: it unpacks to " +
               std::to_string(error.unpackedSize) + " bytes where its trailer gives " +
               std::to_string(error.trailerSize);
    case UnpackFailure::gzipChecksum:
        return "the gzip data is damaged: its checksum does not match";
    case UnpackFailure::damagedOrEmpty:
        return "the " + name + " data is damaged or empty";
    case UnpackFailure::compressedThrice:
        return "it is compressed more than twice";
    }
    // Reached only by a value without a case. The switch has no default, so a compiler that warns
    // of unhandled enumerators can point here when one is added.
    return "the " + name + " data cannot be read";
}

// What is wrong with the file, after its path.
std::string fileFailureText(const FontError &error) {
    const std::string &reason = error.freeTypeReason;
    switch (error.kind) {
    case FontFailure::sizeOutOfRange:
        return "a size of " + std::to_string(error.sizePx) + " px is outside " +
               std::to_string(error.smallestSize) + " to " + std::to_string(error.largestSize);
    case FontFailure::cannotUnpack:
        return "cannot decompress: " + unpackFailureText(error);
    case FontFailure::emptyFile:
        return "the file is empty";
    case FontFailure::cannotStart:
        return "cannot start FreeType: " + reason;
    case FontFailure::notAFont:
        return "not a font FreeType reads: " + reason;
    case FontFailure::noSuchFace:
        return "no face " + std::to_string(error.faceIndex) + ": the file holds " +
               faceCountText(error.faceCount);
    case FontFailure::cannotOpenFace:
        return "cannot open face " + std::to_string(error.faceIndex) + ": " + reason;
    // An outline font can be drawn at a range of sizes, so none is suggested; a font of bitmaps
    // alone has a fixed set, and that set is listed for the user to choose from.
    case FontFailure::sizeNeeded:
        return std::string("give a size: the font ") +
               (error.outlines ? "has outlines"
                               : "has bitmaps of " + strikeSizesText(error.strikeSizes));
    case FontFailure::noStrikeOfSize:
        return "no " + std::to_string(error.sizePx) + " px bitmaps: the font's sizes are " +
               strikeSizesText(error.strikeSizes);
    case FontFailure::noUnicodeMap:
        return "the font has no Unicode character map";
    case FontFailure::charsetNotGb:
        return "the font has no Unicode character map, and its charset " +
               printableBytes(error.charsetRegistry) + "-" + printableBytes(error.charsetEncoding) +
               " is not GB2312, GBK or GB18030";
    case FontFailure::noCharacterMap:
        return "the font has no character map";
    case FontFailure::cannotSetSize:
        return "cannot set the size to " + std::to_string(error.sizePx) + " px: " + reason;
    case FontFailure::cannotReopen:
        return "cannot open the font: " + reason;
    // fontFailureText answers these two before it calls this function, so from there they do not
    // arrive; they are named to keep the switch complete.
    case FontFailure::notLoaded:
    case FontFailure::unusableCell:
        break;
    }
    return "cannot load the font";
}

} // namespace

// The GB code is written by HexText, as code values are elsewhere, and turned to UTF-8 because the
// message is a byte string.
std::string glyphName(const GlyphCharacter &character) {
    const auto code = static_cast<CodeValue>(character.gbCode);
    return characterName(character.codePoint, "GB " + text_encoding::toUtf8(HexText(code)),
                         CharacterNaming::numberFirst);
}

std::string glyphFailureText(const GlyphError &error) {
    const std::string glyph = "the glyph of " + glyphName(error.character);
    switch (error.kind) {
    // This sentence says "no glyph for", so it names the character anew instead of using the
    // phrase "the glyph of" made above.
    case GlyphFailure::missing:
        return "no glyph for " + glyphName(error.character);
    case GlyphFailure::misfit: {
        std::string misfit;
        // Joins the parts that apply, in the order width, above, below: a glyph 18 wide that
        // stands 2 rows too high gives "18 pixels wide, 2 rows above it". A measure of 0 is left
        // out.
        const auto add = [&misfit](const std::string &part) {
            misfit += (misfit.empty() ? "" : ", ") + part;
        };
        if (error.misfit.width > 0) {
            add(std::to_string(error.misfit.width) + " pixels wide");
        }
        if (error.misfit.above > 0) {
            add(rowsText(error.misfit.above) + " above it");
        }
        if (error.misfit.below > 0) {
            add(rowsText(error.misfit.below) + " below it");
        }
        // A Chinese font's Latin letters are often wider than half its
        // size: a font of the half cell's size is the remedy.
        const bool singleByte = error.character.gbCode <= 0xFF && !error.fromHalfFont;
        // The advice on --half-font is given only for codes up to 0xFF, and not when the glyph
        // already came from a half font, where it would tell the user to do what was done.
        return glyph + " does not fit its " + wording::sizeText(error.cellWidth, error.cellHeight) +
               " cell: " + misfit +
               (singleByte ? "; --half-font draws single-byte characters from a font of the "
                             "half cell's size"
                           : "");
    }
    case GlyphFailure::cannotLoad:
        return "cannot load " + glyph + ": " + error.freeTypeReason;
    case GlyphFailure::cannotRender:
        return "cannot render " + glyph + ": " + error.freeTypeReason;
    case GlyphFailure::unusableBitmap:
        return glyph + " is neither a 1 nor an 8 bit bitmap";
    }
    return glyph;
}

// The two kinds answered first must stay ahead of the last line, which would put a path before a
// failure that has nothing to do with that file.
std::string fontFailureText(const std::string &path, const FontError &error) {
    if (error.kind == FontFailure::notLoaded) {
        return error.fromHalfFont ? "no half font loaded" : "no font loaded";
    }
    if (error.kind == FontFailure::unusableCell) {
        return "a cell of " + wording::sizeText(error.cellWidth, error.cellHeight) +
               " pixels cannot be drawn";
    }
    return path + ": " + fileFailureText(error);
}

// A side with nothing cut is left out, so a glyph cut nowhere gives an empty text.
std::string cutText(const GlyphCut &cut) {
    std::string text;
    // named says that an earlier side of the same kind has already given the noun. With 1 row cut
    // above and 3 below, the first call writes "1 row above" and the second, with named true, ", 3
    // below".
    const auto add = [&text](int amount, std::string_view noun, bool named, std::string_view side) {
        if (amount > 0) {
            text += wording::joined({text.empty() ? "" : ", ", std::to_string(amount)});
            if (!named) {
                text += wording::joined({" ", noun, amount == 1 ? "" : "s"});
            }
            text += side;
        }
    };
    add(cut.left, "column", false, " on the left");
    // The noun is dropped only when the left side was really said: with nothing cut on the left, 1
    // on the right gives "1 column on the right".
    add(cut.right, "column", cut.left > 0, " on the right");
    add(cut.above, "row", false, " above");
    add(cut.below, "row", cut.above > 0, " below");
    return text;
}
