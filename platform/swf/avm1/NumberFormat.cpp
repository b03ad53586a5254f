#include "platform/swf/avm1/NumberFormat.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace swf::avm1 {

QString numberToString(double n) {
    if (std::isnan(n)) return QStringLiteral("NaN");
    if (std::isinf(n)) return n > 0 ? QStringLiteral("Infinity") : QStringLiteral("-Infinity");
    if (n == 0) return QStringLiteral("0");
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.14e", n);
    // Rounded up past the largest number, the text would read back as
    // infinity: the player cuts the digits there instead.
    if (std::isinf(std::strtod(buf, nullptr))) {
        std::snprintf(buf, sizeof buf, "%.20e", n);
        std::string cut(buf);
        size_t e = cut.find('e');
        cut.erase(cut.find('.') + 15, e - cut.find('.') - 15);
        std::snprintf(buf, sizeof buf, "%s", cut.c_str());
    }
    // buf is [-]d.dddddddddddddde[+-]xx
    std::string s(buf);
    size_t e = s.find('e');
    int exponent = std::atoi(s.c_str() + e + 1);
    bool negative = s[0] == '-';
    std::string digits;
    for (size_t i = negative ? 1 : 0; i < e; ++i)
        if (s[i] != '.') digits += s[i];
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
    std::string out = negative ? "-" : "";
    if (exponent >= 15 || exponent < -5) {
        out += digits[0];
        if (digits.size() > 1) out += "." + digits.substr(1);
        out += exponent >= 0 ? "e+" : "e-";
        out += std::to_string(std::abs(exponent));
    } else if (exponent < 0) {
        out += "0." + std::string(size_t(-exponent - 1), '0') + digits;
    } else if (size_t(exponent) + 1 >= digits.size()) {
        out += digits + std::string(size_t(exponent) + 1 - digits.size(), '0');
    } else {
        out += digits.substr(0, size_t(exponent) + 1) + "." + digits.substr(size_t(exponent) + 1);
    }
    return QString::fromStdString(out);
}

QString numberToRadix(double n, int radix) {
    if (radix == 10 || radix < 2 || radix > 36) return numberToString(n);
    // Only the integer part, as a 32-bit value, the way the player does it;
    // NaN and the infinities become the lowest one.
    int32_t v = INT32_MIN;
    if (std::isfinite(n)) {
        double t = std::trunc(std::fmod(n, 4294967296.0));
        auto w = static_cast<int64_t>(t);
        if (w >= 2147483648LL) w -= 4294967296LL;
        if (w < -2147483648LL) w += 4294967296LL;
        v = int32_t(w);
    }
    // The lowest value has no positive twin: its digits come out negative
    // and print as the characters before '0', as the player's do.
    bool negative = v < 0;
    if (negative && v != INT32_MIN) v = -v;
    QString out;
    do {
        int d = v % radix;
        out.prepend(QChar(char16_t(d < 10 ? '0' + d : 'a' + d - 10)));
        v /= radix;
    } while (v);
    if (negative) out.prepend('-');
    return out;
}

}  // namespace swf::avm1
