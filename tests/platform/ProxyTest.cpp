// The proxy string's parsing, and where the system's proxy string comes from on Linux.
#include <gtest/gtest.h>

#include <fstream>

#include "DesktopSandbox.h"
#include "platform/ProgramRunner.h"
#include "platform/SystemProxy.h"

namespace pa::platform {

void PrintTo(const ProxyAddress& a, std::ostream* out) {
    *out << a.host << " port " << a.port;
}

namespace {

using test::DesktopSandbox;

TEST(FindProxyFor, ParsesTheProxyString) {
    const struct {
        const char* name;
        const char* proxy;
        ProxyAddress want;
    } kCases[] = {
        {"one server for all", "proxy:8080", {"proxy", 8080}},
        {"per protocol", "http=proxy:8080;https=other:443", {"proxy", 8080}},
        {"http in the middle", "ftp=f1:21;http=proxy:8080;https=p2:443", {"proxy", 8080}},
        {"http last", "ftp=f1:21;http=proxy:8080", {"proxy", 8080}},
        {"no http entry: the whole string", "https=other:443", {"https=other", 443}},
        {"empty: direct", "", {"", 0}},
        {"no colon: direct", "proxy", {"", 0}},
        {"port not a number", "proxy:80a", {"proxy", 0}},
        {"no port", "proxy:", {"proxy", 0}},
        {"port too large for an integer", "proxy:99999999999", {"proxy", 0}},
        {"only the first colon", "proxy:80:81", {"proxy", 0}},
        {"IPv6 host in brackets", "[::1]:3128", {"::1", 3128}},
        {"IPv6 per protocol", "http=[2001:db8::7]:8080;https=[::2]:443", {"2001:db8::7", 8080}},
        {"IPv6 without a port: direct", "[::1]", {"", 0}},
        {"IPv6 without its bracket: direct", "[::1:3128", {"", 0}},
        {"IPv6 port not after the bracket: direct", "[::1]3128", {"", 0}},
        {"IPv6 port not a number", "[::1]:31a", {"::1", 0}},
        {"IPv6 with a zone", "[fe80::1%eth0]:3128", {"fe80::1%eth0", 3128}},
        {"IPv6 empty brackets: direct", "[]:3128", {"", 0}},
        {"a bracket inside the brackets: direct", "[::1[::1]:3128", {"", 0}},
        {"a blank inside the brackets: direct", "[::1 x]:3128", {"", 0}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(FindProxyFor("http", c.proxy), c.want);
    }
}

TEST(ReadSystemProxy, TakesTheEnvironmentFirst) {
    const struct {
        const char* name;
        const char* variable;
        const char* value;
        const char* want;
    } kCases[] = {
        {"URL with port", "http_proxy", "http://proxy.lan:3128/", "proxy.lan:3128"},
        {"upper-case name", "HTTP_PROXY", "http://proxy.lan:3128", "proxy.lan:3128"},
        {"credentials dropped", "http_proxy", "http://me:secret@proxy.lan:8080", "proxy.lan:8080"},
        {"no scheme", "http_proxy", "proxy.lan:8000", "proxy.lan:8000"},
        {"no port: the scheme's", "http_proxy", "http://proxy.lan", "proxy.lan:80"},
        {"blank: not set", "http_proxy", "  ", ""},
        {"IPv6 with port", "http_proxy", "http://[::1]:3128", "[::1]:3128"},
        {"IPv6 with credentials", "http_proxy", "http://me:secret@[2001:db8::7]:8080/", "[2001:db8::7]:8080"},
        {"IPv6 without port: the scheme's", "http_proxy", "http://[::1]/", "[::1]:80"},
        {"IPv6 without its bracket: none", "http_proxy", "http://[::1:3128", ""},
        {"a bracket inside the brackets: none", "http_proxy", "http://[::1[::1]:3128", ""},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        DesktopSandbox sandbox;
        sandbox.Set(c.variable, c.value);
        EXPECT_EQ(ReadSystemProxy(), c.want);
    }
}

TEST(ReadSystemProxy, ReadsGnomesManualSetting) {
    DesktopSandbox sandbox;
    sandbox.Set("XDG_CURRENT_DESKTOP", "GNOME");
    EXPECT_EQ(ReadSystemProxy(), "");  // the default mode is none
    const auto set = [](const std::string& schema, const std::string& key, const std::string& value) {
        ASSERT_TRUE(RunProgram({"gsettings", {"set", schema, key, value}}).Succeeded());
    };
    set("org.gnome.system.proxy.http", "host", "'gproxy.lan'");
    set("org.gnome.system.proxy.http", "port", "8081");
    EXPECT_EQ(ReadSystemProxy(), "");  // still not in manual mode
    set("org.gnome.system.proxy", "mode", "'manual'");
    EXPECT_EQ(ReadSystemProxy(), "http=gproxy.lan:8081");
    EXPECT_EQ(FindProxyFor("http"), (ProxyAddress{"gproxy.lan", 8081}));
    set("org.gnome.system.proxy.https", "host", "'sproxy.lan'");
    set("org.gnome.system.proxy.https", "port", "443");
    EXPECT_EQ(ReadSystemProxy(), "http=gproxy.lan:8081;https=sproxy.lan:443");
    set("org.gnome.system.proxy.http", "host", "'::1'");
    EXPECT_EQ(ReadSystemProxy(), "http=[::1]:8081;https=sproxy.lan:443");
    EXPECT_EQ(FindProxyFor("http"), (ProxyAddress{"::1", 8081}));
    sandbox.Set("http_proxy", "http://env.lan:1");
    EXPECT_EQ(ReadSystemProxy(), "env.lan:1");
}

TEST(ReadSystemProxy, ReadsPlasmasManualSetting) {
    const struct {
        const char* name;
        const char* kioslaverc;
        const char* want;
    } kCases[] = {
        {"manual", "[Proxy Settings]\nProxyType=1\nhttpProxy=http://kproxy.lan:3128\n",
         "http=kproxy.lan:3128"},
        {"older form with a blank", "[Proxy Settings]\nProxyType=1\nhttpProxy=http://kproxy.lan 8080\n",
         "http=kproxy.lan:8080"},
        {"both", "[Proxy Settings]\nProxyType=1\nhttpProxy=http://a:1\nhttpsProxy=http://b:2\n",
         "http=a:1;https=b:2"},
        {"no proxy", "[Proxy Settings]\nProxyType=0\nhttpProxy=http://kproxy.lan:3128\n", ""},
        {"a script", "[Proxy Settings]\nProxyType=2\nProxy Config Script=http://wpad/wpad.dat\n", ""},
        {"IPv6", "[Proxy Settings]\nProxyType=1\nhttpProxy=http://[::1]:3128\n", "http=[::1]:3128"},
        {"IPv6, older form", "[Proxy Settings]\nProxyType=1\nhttpProxy=http://[::1] 3128\n",
         "http=[::1]:3128"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        DesktopSandbox sandbox;
        sandbox.Set("XDG_CURRENT_DESKTOP", "KDE");
        std::ofstream(sandbox.ConfigHome() / "kioslaverc") << c.kioslaverc;
        EXPECT_EQ(ReadSystemProxy(), c.want);
    }
}

}  // namespace
}  // namespace pa::platform
