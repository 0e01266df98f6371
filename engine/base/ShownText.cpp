#include "engine/base/ShownText.h"

namespace eng {

namespace {

// The length of the UTF-8 sequence of a printable character that starts at `at`, or 0 when the
// bytes there are no such sequence (a stray or overlong byte, a surrogate, a C1 control).
std::size_t printableSequence(std::string_view text, std::size_t at) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    std::size_t length = 0;
    unsigned char low = 0x80, high = 0xBF; // the range of the second byte
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        if (lead == 0xC2) low = 0xA0; // U+0080 .. U+009F are the C1 controls
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0) low = 0xA0;  // overlong
        if (lead == 0xED) high = 0x9F; // surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0) low = 0x90;  // overlong
        if (lead == 0xF4) high = 0x8F; // past U+10FFFF
    } else {
        return 0;
    }
    if (at + length > text.size()) return 0;
    if (byte(at + 1) < low || byte(at + 1) > high) return 0;
    for (std::size_t i = 2; i < length; ++i)
        if (byte(at + i) < 0x80 || byte(at + i) > 0xBF) return 0;
    return length;
}

void appendEscaped(std::string& out, unsigned char c) {
    static const char kHex[] = "0123456789abcdef";
    if (c == '\t') {
        out += "\\t";
        return;
    }
    out += "\\x";
    out += kHex[c >> 4];
    out += kHex[c & 0xF];
}

} // namespace

std::string shownText(std::string_view text, std::size_t mostPerLine) {
    std::string out;
    out.reserve(text.size());
    std::size_t shown = 0; // characters of the current line
    bool cut = false;
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c == '\n') {
            out += '\n';
            shown = 0;
            cut = false;
            ++i;
            continue;
        }
        std::size_t length = 1;
        if (c >= 0x80) length = printableSequence(text, i);
        if (!cut && mostPerLine && shown >= mostPerLine) {
            out += "...";
            cut = true;
        }
        if (!cut) {
            if (c >= 0x20 && c < 0x7f)
                out += static_cast<char>(c);
            else if (length > 1)
                out.append(text.substr(i, length));
            else
                appendEscaped(out, c);
            ++shown;
        }
        i += length ? length : 1;
    }
    return out;
}

} // namespace eng
