// Outside text as a message quotes it: a file name, a cell of a CSV file, a
// word of the command line or a value read from a file. A message is one
// line, and nothing in it may reach a terminal as a command: every control
// character (C0, DEL, and C1 in UTF-8), the Unicode line and paragraph
// separators, and every byte that is not part of valid UTF-8 is written as
// an escape, \n, \r, \t or \xHH for each of its bytes. Other text, letters
// of any script included, is kept as it is.
#pragma once

#include <string>
#include <string_view>

namespace orvel {

std::string PrintableText(std::string_view text);

}  // namespace orvel
