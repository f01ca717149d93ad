#include "platform/foundation/value.h"

#include <cfloat>
#include <climits>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "platform/foundation/text_scan.h"

namespace ns {
namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// The leading decimal integer of a string after whitespace and an optional
// sign, as NSString reads it; the magnitude saturates just past the 64-bit range.
struct LeadingInteger {
    bool negative = false;
    unsigned long long magnitude = 0;
};
LeadingInteger leadingInteger(std::string_view s) {
    LeadingInteger out;
    std::size_t i = detail::skipWhitespace(s, 0);
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) out.negative = s[i++] == '-';
    constexpr unsigned long long kCap = 1ULL << 63;  // anything above overflows either way
    for (; i < s.size() && isDigit(s[i]); ++i) {
        if (out.magnitude <= kCap) out.magnitude = out.magnitude * 10 + static_cast<unsigned>(s[i] - '0');
    }
    return out;
}

template <class T>
T saturate(const LeadingInteger& n) {
    constexpr auto max = static_cast<unsigned long long>(std::numeric_limits<T>::max());
    if (!n.negative) return n.magnitude > max ? std::numeric_limits<T>::max() : static_cast<T>(n.magnitude);
    if (n.magnitude > max) return std::numeric_limits<T>::min();
    return static_cast<T>(-static_cast<T>(n.magnitude));
}

// The leading decimal number of a string (sign, digits, optional fraction,
// optional exponent) after whitespace, as NSString's doubleValue reads it: no
// hexadecimal, infinities or NaNs; 0 when there is none. Overflow gives
// +-HUGE_VAL, underflow 0.
double leadingDouble(std::string_view s) {
    std::size_t i = detail::skipWhitespace(s, 0);
    const std::size_t start = i;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    std::size_t digits = 0;
    for (; i < s.size() && isDigit(s[i]); ++i) ++digits;
    if (i < s.size() && s[i] == '.') {
        ++i;
        for (; i < s.size() && isDigit(s[i]); ++i) ++digits;
    }
    if (digits == 0) return 0.0;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        std::size_t j = i + 1;
        if (j < s.size() && (s[j] == '+' || s[j] == '-')) ++j;
        if (j < s.size() && isDigit(s[j])) {
            while (j < s.size() && isDigit(s[j])) ++j;
            i = j;
        }
    }
    // The text is validated above, so strtod reads exactly it; the C locale
    // keeps "." as the decimal point whatever the process locale is.
    static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", locale_t{});
    const std::string number(s.substr(start, i - start));
    return cLocale ? strtod_l(number.c_str(), nullptr, cLocale) : std::strtod(number.c_str(), nullptr);
}

template <class T>
T fromDouble(double d) {
    // Truncates toward zero; out of range saturates and NaN gives 0, where a
    // plain cast would be undefined.
    if (std::isnan(d)) return 0;
    constexpr double lo = static_cast<double>(std::numeric_limits<T>::min());  // exact: a power of two
    constexpr double hiExclusive = -lo;
    if (d >= hiExclusive) return std::numeric_limits<T>::max();
    if (d <= lo) return std::numeric_limits<T>::min();
    return static_cast<T>(d);
}

float toFloat(double d) {
    if (d > FLT_MAX) return HUGE_VALF;
    if (d < -FLT_MAX) return -HUGE_VALF;
    return static_cast<float>(d);
}

}  // namespace

bool boolValue(const Value* v) {
    if (!v) return false;
    if (const auto* b = std::get_if<bool>(&v->v)) return *b;
    if (const auto* i = std::get_if<std::int64_t>(&v->v)) return *i != 0;
    if (const auto* d = std::get_if<double>(&v->v)) return *d != 0.0;
    if (const auto* s = std::get_if<std::string>(&v->v)) {
        // Whitespace, one optional sign, any zeros, then "Y", "y", "T", "t" or 1-9.
        std::size_t i = detail::skipWhitespace(*s, 0);
        if (i < s->size() && ((*s)[i] == '+' || (*s)[i] == '-')) ++i;
        while (i < s->size() && (*s)[i] == '0') ++i;
        if (i == s->size()) return false;
        const char c = (*s)[i];
        return c == 'Y' || c == 'y' || c == 'T' || c == 't' || (c >= '1' && c <= '9');
    }
    return false;
}

long long longLongValue(const Value* v) {
    if (!v) return 0;
    if (const auto* b = std::get_if<bool>(&v->v)) return *b ? 1 : 0;
    if (const auto* i = std::get_if<std::int64_t>(&v->v)) return *i;
    if (const auto* d = std::get_if<double>(&v->v)) return fromDouble<long long>(*d);
    if (const auto* s = std::get_if<std::string>(&v->v)) return saturate<long long>(leadingInteger(*s));
    return 0;
}

int intValue(const Value* v) {
    if (!v) return 0;
    if (const auto* d = std::get_if<double>(&v->v)) return fromDouble<int>(*d);
    if (const auto* s = std::get_if<std::string>(&v->v)) return saturate<int>(leadingInteger(*s));
    // An integer number keeps its low 32 bits, as the platform's number object
    // converts with a plain C cast: intValue of 4294967296 is 0.
    const auto n = static_cast<std::uint64_t>(longLongValue(v));
    return static_cast<int>(static_cast<std::uint32_t>(n));
}

double doubleValue(const Value* v) {
    if (!v) return 0.0;
    if (const auto* b = std::get_if<bool>(&v->v)) return *b ? 1.0 : 0.0;
    if (const auto* i = std::get_if<std::int64_t>(&v->v)) return static_cast<double>(*i);
    if (const auto* d = std::get_if<double>(&v->v)) return *d;
    if (const auto* s = std::get_if<std::string>(&v->v)) return leadingDouble(*s);
    return 0.0;
}

float floatValue(const Value* v) { return toFloat(doubleValue(v)); }

const Value* objectForKey(const Dict* d, std::string_view key) {
    if (!d) return nullptr;
    auto it = d->find(std::string(key));
    return it == d->end() ? nullptr : &it->second;
}

}  // namespace ns
