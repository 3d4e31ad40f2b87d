// The update request against a web server and a proxy inside the test: headers, replies, failures,
// the size cap and the time limit.
#include <gtest/gtest.h>

#include "DesktopSandbox.h"
#include "LocalHttp.h"
#include "platform/UpdateCheck.h"

namespace pa::platform {
namespace {

using test::HttpReply;
using test::LocalHttpServer;

UpdateOutcome Check(const QUrl& url, std::chrono::milliseconds timeout = kUpdateTimeout) {
    return JudgeFetch(FetchAndWait(UpdateRequest(url.toString().toStdString(), timeout)));
}

TEST(UpdateRequest, SendsTheProgramsHeadersToTheAddress) {
    test::DesktopSandbox sandbox;
    LocalHttpServer server;
    server.ServeByDefault({200, "[Update]\nversion=2007.1.40\n"});
    const UpdateOutcome outcome = Check(server.Url("/photo/update.ini"));
    EXPECT_TRUE(outcome.connected);
    EXPECT_EQ(outcome.verdict.kind, UpdateVerdict::Kind::Latest);
    ASSERT_EQ(server.requestLines.size(), 1);
    EXPECT_EQ(server.requestLines[0], QStringLiteral("GET /photo/update.ini HTTP/1.1"));
    const QByteArray head = server.requestHeads[0];
    EXPECT_TRUE(head.contains("\r\nAccept: text/html, */*\r\n")) << head.toStdString();
    EXPECT_TRUE(head.contains("\r\nUser-Agent: PellucidartPhotoEditor/2007.1.40 (update check)\r\n"))
        << head.toStdString();
}

TEST(UpdateRequest, RepliesAndFailures) {
    test::DesktopSandbox sandbox;
    LocalHttpServer server;
    const QByteArray atCap =
        "[Update]\nversion=2008.1.1\nURL=http://d.example/x\n;" + QByteArray(65536 - 50, 'x');
    ASSERT_EQ(atCap.size(), 65536);
    server.Serve("/newer", {200, "[Update]\r\nversion=2008.1.1\r\nURL= http://get.example/new \r\n"});
    server.Serve("/missing", {404, "not here"});
    server.Serve("/error", {500, "[Update]\nversion=2099.1.1\nURL=http://x.example/\n"});
    server.Serve("/at-cap", {200, atCap});
    server.Serve("/over-cap", {200, atCap + "x"});
    server.Serve("/over-cap-unannounced", {200, QByteArray(300000, 'x'), false});
    server.Serve("/empty", {200, ""});
    const struct {
        const char* name;
        QUrl url;
        bool connected;
        UpdateVerdict::Kind kind;
    } kCases[] = {
        {"newer", server.Url("/newer"), true, UpdateVerdict::Kind::Offer},
        {"a 404 is a failed connection", server.Url("/missing"), false, {}},
        {"a 500 is one too, whatever the body", server.Url("/error"), false, {}},
        {"exactly the cap is read", server.Url("/at-cap"), true, UpdateVerdict::Kind::Offer},
        {"one byte over the cap", server.Url("/over-cap"), true, UpdateVerdict::Kind::RefusedBody},
        {"over the cap without a length", server.Url("/over-cap-unannounced"), true,
         UpdateVerdict::Kind::RefusedBody},
        {"an empty reply", server.Url("/empty"), true, UpdateVerdict::Kind::Latest},
        {"refused connection",
         QUrl(QStringLiteral("http://127.0.0.1:%1/u.ini").arg(test::ClosedPort())),
         false,
         {}},
        {"not a web address", QUrl(QStringLiteral("file:///etc/hostname")), false, {}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        const UpdateOutcome outcome = Check(c.url);
        EXPECT_EQ(outcome.connected, c.connected);
        if (c.connected) {
            EXPECT_EQ(outcome.verdict.kind, c.kind);
        }
    }
    EXPECT_EQ(Check(server.Url("/newer")).verdict.url, "http://get.example/new");
}

TEST(UpdateRequest, AServerThatNeverAnswersRunsOutOfTime) {
    test::DesktopSandbox sandbox;
    LocalHttpServer server;
    server.ServeByDefault({200, {}, true, true});
    const UpdateOutcome outcome = Check(server.Url(), std::chrono::milliseconds(300));
    EXPECT_FALSE(outcome.connected);
    EXPECT_EQ(server.requestLines.size(), 1);
    EXPECT_EQ(UpdateRequest("http://a.example/").timeout, std::chrono::milliseconds(30000));
}

TEST(UpdateRequest, GoesThroughTheSystemsProxy) {
    const struct {
        const char* name;
        const char* variable;  // the proxy's setting, with PORT for the recording proxy's port
        const char* kioslaverc;
    } kCases[] = {
        {"one proxy for all protocols", "http://127.0.0.1:PORT", nullptr},
        {"http=...;https=... from Plasma", nullptr,
         "[Proxy Settings]\nProxyType=1\nhttpProxy=http://127.0.0.1:PORT\nhttpsProxy=http://127.0.0.2:9\n"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        test::DesktopSandbox sandbox;
        LocalHttpServer proxy;
        proxy.ServeByDefault({200, "[Update]\nversion=2007.1.5\n"});
        const std::string port = std::to_string(proxy.Port());
        const auto withPort = [&](std::string text) { return text.replace(text.find("PORT"), 4, port); };
        if (c.variable) sandbox.Set("http_proxy", withPort(c.variable));
        if (c.kioslaverc) {
            sandbox.Set("XDG_CURRENT_DESKTOP", "KDE");
            std::string text = withPort(c.kioslaverc);
            test::WriteBytes(sandbox.ConfigHome() / "kioslaverc",
                             std::vector<std::uint8_t>(text.begin(), text.end()));
        }
        // The host does not exist: only the proxy can answer.
        const UpdateOutcome outcome =
            Check(QUrl(QStringLiteral("http://update.pellucidart.invalid/photo/update.ini")));
        EXPECT_TRUE(outcome.connected);
        EXPECT_EQ(outcome.verdict.kind, UpdateVerdict::Kind::Latest);
        ASSERT_EQ(proxy.requestLines.size(), 1);
        EXPECT_EQ(proxy.requestLines[0],
                  QStringLiteral("GET http://update.pellucidart.invalid/photo/update.ini HTTP/1.1"));
    }
}

TEST(UpdateRequest, GoesThroughAnIPv6Proxy) {
    test::DesktopSandbox sandbox;
    LocalHttpServer proxy(QHostAddress(QHostAddress::LocalHostIPv6));
    if (!proxy.Listening()) GTEST_SKIP() << "this machine has no IPv6 loopback; the parsing is tested above";
    proxy.ServeByDefault({200, "[Update]\nversion=2007.1.5\n"});
    sandbox.Set("http_proxy", "http://[::1]:" + std::to_string(proxy.Port()));
    EXPECT_EQ(UpdateRequest("http://a.example/").proxy, (ProxyAddress{"::1", proxy.Port()}));
    const UpdateOutcome outcome =
        Check(QUrl(QStringLiteral("http://update.pellucidart.invalid/photo/update.ini")));
    EXPECT_TRUE(outcome.connected);
    ASSERT_EQ(proxy.requestLines.size(), 1);
    EXPECT_EQ(proxy.requestLines[0],
              QStringLiteral("GET http://update.pellucidart.invalid/photo/update.ini HTTP/1.1"));
}

TEST(UpdateRequest, ADirectSettingOrAPortOfZeroGoesDirect) {
    for (const char* setting : {"", "http://127.0.0.1:0"}) {
        SCOPED_TRACE(setting);
        test::DesktopSandbox sandbox;
        if (*setting) sandbox.Set("http_proxy", setting);
        LocalHttpServer server;
        server.ServeByDefault({200, "[Update]\nversion=1\n"});
        EXPECT_TRUE(Check(server.Url()).connected);
        ASSERT_EQ(server.requestLines.size(), 1);
        EXPECT_EQ(server.requestLines[0], QStringLiteral("GET /update.ini HTTP/1.1"));
    }
}

TEST(UpdateInfoAddress, TheVariableReplacesTheBuiltInAddress) {
    test::DesktopSandbox sandbox;
    EXPECT_EQ(UpdateInfoAddress(), kUpdateInfoAddress);
    EXPECT_EQ(UpdateInfoLabel(kUpdateInfoAddress), kUpdateInfoLabel);
    sandbox.Set("PELLUCIDART_UPDATE_URL", "http://mirror.example:8000/u.ini");
    EXPECT_EQ(UpdateInfoAddress(), "http://mirror.example:8000/u.ini");
    EXPECT_EQ(UpdateInfoLabel(UpdateInfoAddress()), "Asking mirror.example");
}

}  // namespace
}  // namespace pa::platform
