// What a downloaded update reply means: its INI reading, the version comparison, the address
// check, the size cap and the line pellucidart-cli prints.
#include <gtest/gtest.h>

#include "GuardedText.h"
#include "platform/UpdateInfo.h"

namespace pa {
namespace {

// Each case runs the whole text through ParseUpdateInfo and compares both fields, with an empty
// expected string meaning the field was not found. The cases show that section and key names match
// in any case and that blanks, tabs and a CR are trimmed around names and values. Keys count only
// under [Update], so a version under [Other] or a URL under [More] is not read. The first of two
// equal keys wins, only the first = splits key from value, and a leading byte-order mark or a
// missing final line end is accepted.
TEST(ParseUpdateInfo, ReadsTheReplyByTheSettingsFilesRules) {
    const struct {
        const char* name;
        std::string text;
        const char* version;
        const char* url;
    } kCases[] = {
        {"plain", "[Update]\nversion=2008.1.1\nURL=http://a.example/get\n", "2008.1.1",
         "http://a.example/get"},
        {"names in any case, blanks around",
         "  [ uPDATE ]  \r\n  VERSION =  2008.1.1 \r\n url\t= http://b.example \r\n", "2008.1.1",
         "http://b.example"},
        {"other sections and keys ignored",
         "[Other]\nversion=9\n[Update]\nnotes=x\nversion=2007.2.0\n[More]\nURL=http://c.example\n",
         "2007.2.0", ""},
        {"no section", "version=2008.1.1\nURL=http://a.example\n", "", ""},
        {"an HTML page", "<html><body>[Update] version=2008</body></html>", "", ""},
        {"a byte-order mark before the section", "\xEF\xBB\xBF[Update]\nversion=2008.1.1\n", "2008.1.1", ""},
        {"the first of two keys", "[Update]\nversion=1.1\nversion=2.2\n", "1.1", ""},
        {"a value with = in it", "[Update]\nURL=http://a.example/?a=b\n", "", "http://a.example/?a=b"},
        {"no line end at the end", "[Update]\nversion=3", "3", ""},
    };
    for (const auto& c : kCases) {
        // All cases share one body, so the case name is attached to any failure to show which row
        // broke.
        SCOPED_TRACE(c.name);
        const UpdateInfo info = ParseUpdateInfo(c.text);
        EXPECT_EQ(info.version, c.version);
        EXPECT_EQ(info.url, c.url);
    }
}

// A 3000-character value keeps only its first 2047 characters. A value of exactly 2047 characters
// followed by blanks comes back whole, with the blanks dropped.
TEST(ParseUpdateInfo, KeepsAtMost2047CharactersOfAValue) {
    const std::string value(3000, 'v');
    EXPECT_EQ(ParseUpdateInfo("[UPDATE]\nurl=" + value + "\n").url, std::string(2047, 'v'));
    EXPECT_EQ(ParseUpdateInfo("[update]\nURL=" + std::string(2047, 'w') + "  \n").url,
              std::string(2047, 'w'));
}

// The table implies the running version is 2007.1.40, since that version itself is not newer.
// Parts compare as integers, so 2007.1.100 beats 2007.1.40 and 2007.1.040 or 2007.1.40.0 equals
// it. Malformed text is never newer: empty, letters, an empty part, a leading v or minus, or a
// trailing word. A twenty-digit first part still counts as newer rather than failing.
TEST(IsNewerVersion, ComparesDottedNumbers) {
    const struct {
        const char* version;
        bool newer;
    } kCases[] = {
        {"2007.1.40", false},     {"2007.1.41", true},    {"2007.2.0", true},
        {"2008", true},           {"2007.1.100", true},   {"2007.1.5", false},
        {"2007.1.040", false},    {"2007.1.40.0", false}, {"2007.1.40.1", true},
        {"2007.1", false},        {"2006.99.99", false},  {"", false},
        {"abc", false},           {"2008.1.x", false},    {"2008..1", false},
        {"2008.1.", false},       {".2008", false},       {"v2008", false},
        {"2008.1.1 beta", false}, {"-2008", false},       {"99999999999999999999.0", true},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.version);
        EXPECT_EQ(IsNewerVersion(c.version), c.newer);
    }
}

// Accepted are http or https in any letter case, then ://, a non-empty host (a name or a bracketed
// IPv6 literal), and an optional user, numeric port, path, query and fragment. Rejected are other
// schemes, bare paths, text starting with -, an empty host, a non-numeric port, and any blank or
// backslash.
TEST(IsWebAddress, OnlyAbsoluteHttpAddressesWithAHost) {
    const struct {
        const char* text;
        bool web;
    } kCases[] = {
        {"http://a.example/get", true},
        {"HTTPS://a.example", true},
        {"http://user@a.example:8080/x?y#z", true},
        {"http://[2001:db8::1]/x", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"data:text/html,hi", false},
        {"/usr/bin/xterm", false},
        {"\\\\server\\share\\setup.exe", false},
        {"-new-window", false},
        {"--help http://a.example", false},
        {"http:///path", false},
        {"http://", false},
        {"hTtp://", false},
        {"https://", false},
        {"http://@", false},
        {"http://user@", false},
        {"http://[", false},
        {"http://[]", false},
        {"http://[]:80", false},
        {"http://a", true},
        {"http://:80/", false},
        {"http://a.example:port/", false},
        {"http://a.example/two words", false},
        {"http://a.example\\..\\x", false},
        {"ftp://a.example/", false},
        {"www.a.example", false},
        {"", false},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.text);
        // Nothing after the text can be read: a look one byte too far faults.
        const test::GuardedText text(c.text);
        EXPECT_EQ(IsWebAddress(text.View()), c.web);
    }
}

// A newer version's reply padded with a comment line to exactly `size` bytes.
std::string PaddedReply(std::size_t size) {
    // The head ends with ; so the x padding forms one comment line the parser skips. The size must
    // not be below the head's length.
    std::string text = "[Update]\nversion=2008\nURL=http://a.example\n;";
    return text + std::string(size - text.size(), 'x');
}

// VerdictLine gives latest when the version is not newer or there is no section. It gives offer
// with the URL, blanks trimmed, for a newer version with a web address, and silent when a newer
// version's URL is blank or absent. It gives refused-url when the URL is not a web address and
// refused-body for a body over 65536 bytes; exactly 65536 bytes is still judged.
TEST(JudgeUpdateReply, EachOutcomeAndItsLine) {
    const struct {
        const char* name;
        std::string body;
        const char* line;
    } kCases[] = {
        {"same version", "[Update]\nversion=2007.1.40\nURL=http://a.example\n", "latest"},
        {"older by number", "[Update]\nversion=2007.1.5\nURL=http://a.example\n", "latest"},
        {"newer by number", "[Update]\nversion=2007.1.100\nURL= http://a.example/get \n",
         "offer http://a.example/get"},
        {"no section", "<html>Not found</html>", "latest"},
        {"newer, blank URL", "[Update]\nversion=2008.1.1\nURL=   \n", "silent"},
        {"newer, no URL", "[Update]\nversion=2008.1.1\n", "silent"},
        {"newer, a file address", "[Update]\nversion=2008.1.1\nURL=file:///bin/sh\n", "refused-url"},
        {"newer, an option", "[Update]\nversion=2008.1.1\nURL=--no-sandbox\n", "refused-url"},
        {"exactly the cap", PaddedReply(65536), "offer http://a.example"},
        {"over the cap", PaddedReply(65537), "refused-body"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(VerdictLine(JudgeUpdateReply(c.body)), c.line);
    }
}

// The \r is the line break in the question, so the bracketed version ends the first line.
TEST(NewVersionQuestion, NamesTheVersionOnTheFirstLine) {
    EXPECT_EQ(NewVersionQuestion("2008.1.1"),
              "The lastest version is [2008.1.1],\rdo you want to download it?");
}

}  // namespace
}  // namespace pa
