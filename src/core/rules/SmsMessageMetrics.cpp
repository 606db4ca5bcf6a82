#include "core/rules/SmsMessageMetrics.h"

#include <algorithm>
#include <array>

namespace halvo {

namespace {

// The default alphabet's basic table outside printable ASCII, and the ASCII it leaves out.
constexpr std::array<char32_t, 41> kGsmBasicExtra{
    0x00A3, 0x00A5, 0x00E8, 0x00E9, 0x00F9, 0x00EC, 0x00F2, 0x00C7, 0x00D8, 0x00F8, 0x00C5,
    0x00E5, 0x0394, 0x03A6, 0x0393, 0x039B, 0x03A9, 0x03A0, 0x03A8, 0x03A3, 0x0398, 0x039E,
    0x00C6, 0x00E6, 0x00DF, 0x00C9, 0x00A4, 0x00A1, 0x00C4, 0x00D6, 0x00D1, 0x00DC, 0x00A7,
    0x00BF, 0x00E4, 0x00F6, 0x00F1, 0x00FC, 0x00E0, 0x000A, 0x000D};
constexpr std::array<char32_t, 10> kGsmExtension{0x000C, 0x005E, 0x007B, 0x007D, 0x005C,
                                                 0x005B, 0x005D, 0x007E, 0x007C, 0x20AC};

template <std::size_t N>
bool gsmHolds(const std::array<char32_t, N>& table, char32_t c) {
    return std::find(table.begin(), table.end(), c) != table.end();
}

}  // namespace

int SmsMessageMetrics::gsmCost(char32_t c) {
    if (gsmHolds(kGsmExtension, c)) return 2;
    // Printable ASCII is in the basic table except the backtick, which it lacks, and the
    // extension characters above.
    if (c >= 0x20 && c <= 0x7E) return c == 0x60 ? 0 : 1;
    return gsmHolds(kGsmBasicExtra, c) ? 1 : 0;
}

SmsMessageMetrics SmsMessageMetrics::analyze(const QString& text) {
    SmsMessageMetrics m;
    for (qsizetype i = 0; i < text.size(); ++i) {
        char32_t c = text.at(i).unicode();
        if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            c = QChar::surrogateToUcs4(text.at(i), text.at(i + 1));
            ++i;
        }
        const int cost = gsmCost(c);
        if (cost == 0) return {true, int(text.size()), 70};
        m.units += cost;
    }
    return m;
}

}  // namespace halvo
