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
    if (!std::isfinite(n)) return numberToString(n);
    // Only the integer part, as a 32-bit value, the way the player does it.
    double t = std::trunc(std::fmod(n, 4294967296.0));
    auto v = static_cast<int64_t>(t);
    if (v >= 2147483648LL) v -= 4294967296LL;
    if (v < -2147483648LL) v += 4294967296LL;
    bool negative = v < 0;
    uint64_t u = negative ? uint64_t(-v) : uint64_t(v);
    QString out;
    do {
        int d = int(u % uint64_t(radix));
        out.prepend(QChar(d < 10 ? '0' + d : 'a' + d - 10));
        u /= uint64_t(radix);
    } while (u);
    if (negative) out.prepend('-');
    return out;
}

}  // namespace swf::avm1
