// The texts the server engine of the log's storage works on, as pure
// functions: an address with its password taken out, the placeholders of
// the program's SQL in the server's form, and the program's table
// definitions in the server's types.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace orvel::store {

// The address as messages show it: "postgresql://user:secret@host/db?password=x"
// gives "postgresql://user@host/db". The user and password end where libpq
// ends them, at an '@' before any '/'; every query parameter whose name
// holds "password" goes; and an '@' still before the query is taken as the
// end of a password written wrongly (a '/' or a second '@' in it, not
// escaped), which goes too.
std::string RedactedAddress(std::string_view address);

// `text` with every occurrence of the address's password, as written and as
// unescaped, replaced by "***": for the words of a library that may have
// quoted it.
std::string WithoutPassword(std::string text, std::string_view address);

// The program's SQL with its placeholders ?1, ?2, ... written $1, $2, ...,
// outside quoted texts, quoted names and comments. Empty when it holds a
// placeholder without a number, or ?0, which the program never writes.
std::optional<std::string> DollarPlaceholders(std::string_view sql);

// The program's table definitions, written for SQLite, in the server's
// types: an INTEGER PRIMARY KEY is a BIGINT that the server numbers when
// an insert leaves it out; every other INTEGER is a BIGINT, as SQLite's
// integers are 64-bit; REAL is DOUBLE PRECISION. Quoted texts, quoted
// names and comments are left as they are.
std::string PostgresDefinitions(std::string_view sqliteDefinitions);

}  // namespace orvel::store
