// Outside text as a message quotes it: one line, with nothing a terminal
// would take for a command, and every other character as it was.
#include <gtest/gtest.h>

#include <string>

#include "foundation/PrintableText.h"

TEST(PrintableText, EscapesControlsAndWhatIsNotUtf8) {
    struct Case {
        const char* what;
        std::string text, shown;
    };
    const Case cases[] = {
        {"plain text", "orvellog.sqlite", "orvellog.sqlite"},
        {"letters of other scripts and signs", "\u00c5ngstr\u00f6m 5\u00b0 \u65e5", "\u00c5ngstr\u00f6m 5\u00b0 \u65e5"},
        {"line breaks and a tab", "a\nb\r\nc\td", "a\\nb\\r\\nc\\td"},
        {"NUL and ESC", std::string("x\0\x1b[31my", 8), "x\\x00\\x1B[31my"},
        {"DEL", "a\x7f", "a\\x7F"},
        {"a C1 control in UTF-8 (CSI)", "a\xc2\x9b" "2J", "a\\xC2\\x9B2J"},
        {"the line and paragraph separators", "a\u2028b\u2029c", "a\\xE2\\x80\\xA8b\\xE2\\x80\\xA9c"},
        {"a byte that is not UTF-8", "a\xff" "b", "a\\xFFb"},
        {"a stray continuation byte", "\x80", "\\x80"},
        {"an overlong slash", "\xc0\xaf", "\\xC0\\xAF"},
        {"a sequence cut short", "a\xe2\x82", "a\\xE2\\x82"},
        {"a surrogate", "\xed\xa0\x80", "\\xED\\xA0\\x80"},
        {"a backslash stays one", "a\\nb", "a\\nb"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string shown = orvel::PrintableText(c.text);
        EXPECT_EQ(shown, c.shown);
        EXPECT_EQ(orvel::PrintableText(shown), shown);  // escaping twice changes nothing
    }
}
