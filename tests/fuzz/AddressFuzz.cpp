// A server's address with a password in it, of any bytes the address may
// hold there: the address as messages show it never holds the password,
// nor does a library's message once it is cleaned.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "log/LogStoreText.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    // The parts after the first byte, cut at the zero bytes: user, password,
    // host and database, query.
    std::vector<std::string> parts(1);
    for (std::size_t i = 1; i < size; ++i) {
        if (data[i] == 0 && parts.size() < 4) parts.emplace_back();
        else parts.back() += static_cast<char>(data[i]);
    }
    parts.resize(4);
    // What an address may hold where, as libpq reads it: the user part ends
    // at the first '@' before any '/', a parameter at the next '&'. (And no
    // '*' in the password, so that the "***" put in place of another secret
    // cannot spell it again.)
    const auto without = [](const std::string& s, std::string_view bytes) {
        std::string out;
        for (const char c : s)
            if (bytes.find(c) == std::string_view::npos) out += c;
        return out;
    };
    const bool inQuery = data[0] & 1;
    const std::string user = without(parts[0], ":@/?&"), host = without(parts[2], "@?&"),
                      query = without(parts[3], "@?&"), password = without(parts[1], inQuery ? "@/&*" : "@/*");
    const std::string scheme = (data[0] & 2) ? "postgres://" : "postgresql://";
    const auto addressWith = [&](const std::string& secret) {
        if (inQuery)
            return scheme + (user.empty() ? "" : user + "@") + host + "?" + (query.empty() ? "" : query + "&") +
                   "password=" + secret;
        return scheme + user + ":" + secret + "@" + host + (query.empty() ? "" : "?" + query);
    };
    // A password that the rest of the address shows anyway is no test.
    if (password.size() < 4 || orvel::store::RedactedAddress(addressWith("")).find(password) != std::string::npos)
        return 0;
    const std::string address = addressWith(password);
    if (orvel::store::RedactedAddress(address).find(password) != std::string::npos) std::abort();
    const std::string said = orvel::store::WithoutPassword("refused " + password + " for " + address, address);
    if (said.find(password) != std::string::npos) std::abort();
    return 0;
}
