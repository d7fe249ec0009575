#include "log/LogStoreText.h"

#include <algorithm>
#include <vector>

namespace orvel::store {

namespace {

// ASCII alone, whatever the user's locale: SQL's words and URI's names are ASCII.
char AsciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
bool IsAsciiDigit(char c) { return c >= '0' && c <= '9'; }
bool IsAsciiSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }
bool IsWordByte(char c) {
    return IsAsciiDigit(c) || (AsciiLower(c) >= 'a' && AsciiLower(c) <= 'z') || c == '_';
}

bool SameLetters(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (AsciiLower(a[i]) != AsciiLower(b[i])) return false;
    return true;
}

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// %XX unescaped, as libpq unescapes the parts of an address.
std::string Unescaped(std::string_view s) {
    std::string out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '%' && i + 2 < s.size()) {
            const int hi = HexValue(s[i + 1]), lo = HexValue(s[i + 2]);
            if (hi >= 0 && lo >= 0) {
                out += static_cast<char>(hi * 16 + lo);
                i += 2;
                continue;
            }
        }
        out += s[i];
    }
    return out;
}

bool NamesAPassword(std::string_view key) {
    const std::string name = Unescaped(key);
    for (std::size_t i = 0; i + 8 <= name.size(); ++i)
        if (SameLetters(std::string_view(name).substr(i, 8), "password")) return true;
    return false;
}

// An address as messages show it, and the passwords it holds.
struct Parts {
    std::string Scheme;               // "postgresql://", or empty when it has none
    std::optional<std::string> User;  // before its password
    std::string Rest;                 // host, database and the query but its passwords
    std::vector<std::string> Secrets;  // each as written
};

Parts Split(std::string_view address) {
    Parts parts;
    const std::size_t schemeEnd = address.find("://");
    std::string_view rest = address;
    if (schemeEnd != std::string_view::npos) {
        parts.Scheme = std::string(address.substr(0, schemeEnd + 3));
        rest = address.substr(schemeEnd + 3);
    }
    const auto takeUserInfo = [&](std::string_view userInfo) {
        const std::size_t colon = userInfo.find(':');
        if (!parts.User) parts.User = std::string(userInfo.substr(0, colon));
        else if (colon == std::string_view::npos) parts.Secrets.emplace_back(userInfo);
        if (colon != std::string_view::npos) parts.Secrets.emplace_back(userInfo.substr(colon + 1));
    };
    // libpq's rule: user[:password] up to an '@' that comes before any '/'.
    const std::size_t end = rest.find_first_of("@/");
    if (end != std::string_view::npos && rest[end] == '@') {
        takeUserInfo(rest.substr(0, end));
        rest = rest.substr(end + 1);
    }
    // The query, without the parameters that name a password.
    const std::size_t query = rest.find('?');
    std::string_view head = rest.substr(0, query);
    std::string kept;
    if (query != std::string_view::npos) {
        std::string_view params = rest.substr(query + 1);
        while (true) {
            const std::size_t amp = params.find('&');
            const std::string_view param = params.substr(0, amp);
            const std::size_t eq = param.find('=');
            if (NamesAPassword(param.substr(0, eq))) {
                if (eq != std::string_view::npos) parts.Secrets.emplace_back(param.substr(eq + 1));
            } else if (!param.empty()) {
                kept += kept.empty() ? "?" : "&";
                kept += param;
            }
            if (amp == std::string_view::npos) break;
            params = params.substr(amp + 1);
        }
    }
    // An '@' still before the query ends a user and password written
    // wrongly (a '/' or another '@' in the password, unescaped): all of it
    // goes, but for the user when none was found.
    const std::size_t at = head.rfind('@');
    if (at != std::string_view::npos) {
        const std::string_view wrong = head.substr(0, at);
        if (parts.User && !parts.Secrets.empty()) parts.Secrets.push_back(parts.Secrets.front() + "@" + std::string(wrong));
        takeUserInfo(wrong);
        head = head.substr(at + 1);
    }
    parts.Rest = std::string(head) + kept;
    return parts;
}

void ReplaceAll(std::string& text, const std::string& what) {
    if (what.empty()) return;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 3))
        text.replace(at, what.size(), "***");
}

// Calls `code` with each stretch of the SQL that is neither a quoted text,
// a quoted name nor a comment, and `other` with each that is.
template <typename Code, typename Other>
void ForEachStretch(std::string_view sql, Code&& code, Other&& other) {
    std::size_t i = 0, start = 0;
    const auto flush = [&](std::size_t end) {
        if (end > start) code(sql.substr(start, end - start));
    };
    while (i < sql.size()) {
        const char c = sql[i];
        std::size_t end = std::string_view::npos;
        if (c == '\'' || c == '"' || c == '`') {
            // A doubled quote stands for itself.
            std::size_t j = i + 1;
            while (j < sql.size()) {
                if (sql[j] == c) {
                    if (j + 1 < sql.size() && sql[j + 1] == c) {
                        j += 2;
                        continue;
                    }
                    break;
                }
                ++j;
            }
            end = j < sql.size() ? j + 1 : sql.size();
        } else if (c == '-' && i + 1 < sql.size() && sql[i + 1] == '-') {
            const std::size_t nl = sql.find('\n', i);
            end = nl == std::string_view::npos ? sql.size() : nl;
        } else if (c == '/' && i + 1 < sql.size() && sql[i + 1] == '*') {
            const std::size_t close = sql.find("*/", i + 2);
            end = close == std::string_view::npos ? sql.size() : close + 2;
        }
        if (end == std::string_view::npos) {
            ++i;
            continue;
        }
        flush(i);
        other(sql.substr(i, end - i));
        i = start = end;
    }
    flush(sql.size());
}

}  // namespace

std::string RedactedAddress(std::string_view address) {
    const Parts parts = Split(address);
    return parts.Scheme + (parts.User ? *parts.User + "@" : std::string()) + parts.Rest;
}

std::string WithoutPassword(std::string text, std::string_view address) {
    std::vector<std::string> secrets = Split(address).Secrets;
    // The unescaped forms too, longest first so that no part of one is left.
    for (std::size_t i = 0, n = secrets.size(); i < n; ++i) secrets.push_back(Unescaped(secrets[i]));
    std::sort(secrets.begin(), secrets.end(),
              [](const std::string& a, const std::string& b) { return a.size() > b.size(); });
    for (const std::string& s : secrets) ReplaceAll(text, s);
    return text;
}

std::optional<std::string> DollarPlaceholders(std::string_view sql) {
    std::string out;
    out.reserve(sql.size());
    bool ok = true;
    ForEachStretch(
        sql,
        [&](std::string_view code) {
            for (std::size_t i = 0; i < code.size(); ++i) {
                if (code[i] != '?') {
                    out += code[i];
                    continue;
                }
                std::size_t j = i + 1;
                bool nonZero = false;
                while (j < code.size() && IsAsciiDigit(code[j])) nonZero |= code[j++] != '0';
                if (!nonZero) ok = false;
                out += '$';
                out.append(code.substr(i + 1, j - i - 1));
                i = j - 1;
            }
        },
        [&](std::string_view other) { out.append(other); });
    if (!ok) return std::nullopt;
    return out;
}

std::string PostgresDefinitions(std::string_view sqliteDefinitions) {
    std::string out;
    out.reserve(sqliteDefinitions.size() + sqliteDefinitions.size() / 4);
    ForEachStretch(
        sqliteDefinitions,
        [&](std::string_view code) {
            std::size_t i = 0;
            // The word at `at` and the position after it, or an empty word.
            const auto wordAt = [&](std::size_t at) {
                std::size_t end = at;
                while (end < code.size() && IsWordByte(code[end])) ++end;
                return code.substr(at, end - at);
            };
            const auto skipSpace = [&](std::size_t at) {
                while (at < code.size() && IsAsciiSpace(code[at])) ++at;
                return at;
            };
            while (i < code.size()) {
                if (!IsWordByte(code[i])) {
                    out += code[i++];
                    continue;
                }
                const std::string_view word = wordAt(i);
                std::size_t next = i + word.size();
                if (SameLetters(word, "INTEGER")) {
                    const std::size_t second = skipSpace(next);
                    const std::string_view primary = wordAt(second);
                    const std::size_t third = skipSpace(second + primary.size());
                    const std::string_view key = wordAt(third);
                    if (second > next && third > second + primary.size() && SameLetters(primary, "PRIMARY") &&
                        SameLetters(key, "KEY")) {
                        out += "BIGINT GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY";
                        next = third + key.size();
                    } else {
                        out += "BIGINT";
                    }
                } else if (SameLetters(word, "REAL")) {
                    out += "DOUBLE PRECISION";
                } else {
                    out.append(word);
                }
                i = next;
            }
        },
        [&](std::string_view other) { out.append(other); });
    return out;
}

}  // namespace orvel::store
