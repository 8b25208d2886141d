#pragma once
// libc++ 13 (the browser build's) has std::from_chars for integers only; the game also reads
// floating-point numbers with it. Forced into every source of the browser build.
#ifdef __cplusplus
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <string>

namespace std {
namespace web_detail {
template <class T, class Parse>
from_chars_result FromCharsFloat(const char* first, const char* last, T& value, Parse parse) {
    // As from_chars: no leading space, no '+', no hex prefix; the value is kept on failure.
    const char* digits = first != last && *first == '-' ? first + 1 : first;
    if (first == last || isspace(static_cast<unsigned char>(*first)) || *first == '+' ||
        (last - digits >= 2 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X')))
        return {first, errc::invalid_argument};
    const string text(first, last);
    char* end = nullptr;
    errno = 0;
    const T v = parse(text.c_str(), &end);
    if (end == text.c_str()) return {first, errc::invalid_argument};
    const char* ptr = first + (end - text.c_str());
    if (errno == ERANGE) return {ptr, errc::result_out_of_range};
    value = v;
    return {ptr, errc()};
}
}  // namespace web_detail

inline from_chars_result from_chars(const char* first, const char* last, double& value) {
    return web_detail::FromCharsFloat(first, last, value,
                                      [](const char* s, char** e) { return strtod(s, e); });
}
inline from_chars_result from_chars(const char* first, const char* last, float& value) {
    return web_detail::FromCharsFloat(first, last, value,
                                      [](const char* s, char** e) { return strtof(s, e); });
}
}  // namespace std
#endif
