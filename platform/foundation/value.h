// Foundation's property-list values (numbers, Booleans, strings, data, dates,
// arrays, dictionaries) as one value type, with the platform's conversions.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace ns {

struct Value;
using Array = std::vector<Value>;
using Dict = std::map<std::string, Value>;
struct Data {
    std::vector<std::uint8_t> bytes;
    bool operator==(const Data&) const = default;
};
struct Date {
    double secondsSince2001 = 0;  // the platform's reference date
    bool operator==(const Date&) const = default;
};

struct Value {
    using Storage = std::variant<bool, std::int64_t, double, std::string, Data, Date, Array, Dict>;
    Storage v;

    Value() : v(false) {}
    Value(bool b) : v(b) {}
    Value(int i) : v(std::int64_t{i}) {}
    Value(std::int64_t i) : v(i) {}
    Value(double d) : v(d) {}
    Value(const char* s) : v(std::string(s)) {}
    Value(std::string s) : v(std::move(s)) {}
    Value(Data d) : v(std::move(d)) {}
    Value(Date d) : v(d) {}
    Value(Array a) : v(std::move(a)) {}
    Value(Dict d) : v(std::move(d)) {}

    bool isBool() const { return std::holds_alternative<bool>(v); }
    bool isInteger() const { return std::holds_alternative<std::int64_t>(v); }
    bool isReal() const { return std::holds_alternative<double>(v); }
    bool isNumber() const { return isInteger() || isReal(); }
    bool isString() const { return std::holds_alternative<std::string>(v); }
    bool isArray() const { return std::holds_alternative<Array>(v); }
    bool isDict() const { return std::holds_alternative<Dict>(v); }
    const std::string* string() const { return std::get_if<std::string>(&v); }
    const Dict* dict() const { return std::get_if<Dict>(&v); }
    const Array* array() const { return std::get_if<Array>(&v); }

    bool operator==(const Value&) const = default;
};

// The platform's conversions of numbers, Booleans and strings. A string's
// boolValue is YES for a leading "Y", "y", "T", "t" or digit 1-9 after optional
// whitespace, one optional sign and any zeros; its intValue and floatValue read
// the leading decimal number, 0 when none, saturating at the type's limits.
// An integer number's intValue keeps its low 32 bits, as a C cast does
// (4294967296 gives 0, 4294967295 gives -1). Reals convert to integers by
// truncation toward zero, saturating at the integer type's limits (NaN gives 0):
// the platform leaves an out-of-range real undefined, and a clamped value is the
// one a reader of a setting would expect.
// Values with no such conversion (arrays, dictionaries, data, dates) read as NO
// or 0 instead of raising as the platform would. A null value reads as NO or 0,
// as a message to nil answers.
bool boolValue(const Value* v);
int intValue(const Value* v);
long long longLongValue(const Value* v);
float floatValue(const Value* v);
double doubleValue(const Value* v);

// The value stored under key, or null.
const Value* objectForKey(const Dict* d, std::string_view key);
inline const Value* objectForKey(const Dict& d, std::string_view key) { return objectForKey(&d, key); }

// The plain insert-or-replace (setObject:forKey:); the insert-only helper is in colour/categories.h.
inline void setObject(Dict& d, std::string key, Value v) { d.insert_or_assign(std::move(key), std::move(v)); }

}  // namespace ns
