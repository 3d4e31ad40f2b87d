// pellucidart-cli update-info, update-check and wallpaper: run as a separate program in a desktop
// sandbox, with a web server and proxy inside the test and stand-in desktop tools.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QCoreApplication>
#include <QProcess>
#include <cstdlib>

#include "DesktopSandbox.h"
#include "LocalHttp.h"
#include "files/BmpCodec.h"
#include "files/FileIO.h"
#include "workspace/Catalogue.h"
#include "workspace/Replay.h"

namespace pa {
namespace {

namespace fs = std::filesystem;

// -1 stays when the process did not exit normally.
struct Outcome {
    int status = -1;
    std::string out, err;
};

// Runs the tool to its end while this program's event loop serves the web server.
Outcome RunCli(const QStringList& arguments, int milliseconds = 60000) {
    // Failures here are EXPECTs, not ASSERTs. A missing PA_BIN_DIR, a failed start or a timeout is
    // recorded, and the function still returns whatever the process left.
    const char* bin = std::getenv("PA_BIN_DIR");
    EXPECT_NE(bin, nullptr) << "PA_BIN_DIR names the folder of pellucidart-cli";
    QProcess cli;
    cli.start(QString::fromLocal8Bit(bin) + "/pellucidart-cli", arguments);
    EXPECT_TRUE(cli.waitForStarted());
    EXPECT_TRUE(test::WaitFor([&] { return cli.state() == QProcess::NotRunning; }, milliseconds));
    return {cli.exitStatus() == QProcess::NormalExit ? cli.exitCode() : -1,
            cli.readAllStandardOutput().toStdString(), cli.readAllStandardError().toStdString()};
}

QString Text(const fs::path& path) {
    return QString::fromStdString(path.string());
}

class DesktopCli : public ::testing::Test {
  protected:
    void Write(const fs::path& path, const std::string& text) {
        test::WriteBytes(path, std::vector<std::uint8_t>(text.begin(), text.end()));
    }
    test::DesktopSandbox sandbox_;
};

// Section and key names match without regard to case, and blanks around keys and values are
// trimmed. Versions are compared part by part as numbers. 2007.1.5 is therefore older than
// 2007.1.40 and gets "latest", although as text "5" sorts after "4". An empty URL gives "silent",
// a non-web address gives "refused-url", and a body padded by 65536 extra bytes gives
// "refused-body", all with status 0.
TEST_F(DesktopCli, UpdateInfoJudgesAReplyFile) {
    const struct {
        const char* name;
        std::string reply;
        const char* line;
    } kCases[] = {
        {"same", "[Update]\nversion=2007.1.40\nURL=http://a.example/\n", "latest\n"},
        {"newer", "[UPDATE]\n version = 2007.1.100 \nurl =  http://a.example/get  \n",
         "offer http://a.example/get\n"},
        {"older by number", "[Update]\nversion=2007.1.5\nURL=http://a.example/\n", "latest\n"},
        {"blank URL", "[Update]\nversion=2008\nURL=\n", "silent\n"},
        {"not a web address", "[Update]\nversion=2008\nURL=javascript:alert(1)\n", "refused-url\n"},
        {"over the cap", "[Update]\nversion=2008\nURL=http://a.example/\n" + std::string(65536, ';'),
         "refused-body\n"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        const fs::path file = sandbox_.Home() / "reply.ini";
        Write(file, c.reply);
        const Outcome o = RunCli({"update-info", Text(file)});
        EXPECT_EQ(o.status, 0) << o.err;
        EXPECT_EQ(o.out, c.line);
    }
    // rfind at position 0 checks only that the message starts with the text; the rest depends on
    // the system.
    const Outcome missing = RunCli({"update-info", Text(sandbox_.Home() / "none.ini")});
    EXPECT_EQ(missing.status, 1);
    EXPECT_EQ(missing.err.rfind("Cannot open file \"", 0), 0u) << missing.err;
}

// A named pipe with no writer would keep an ordinary read waiting for ever, a device would never
// end: the reply and settings files are read only when they are regular files.
TEST_F(DesktopCli, OnlyRegularFilesAreRead) {
    // A 10-second limit turns a read that hangs on the pipe or device into a test failure, instead
    // of waiting the default minute.
    const fs::path fifo = sandbox_.Home() / "reply.fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const struct {
        const char* name;
        QStringList args;
        const char* reason;
    } kCases[] = {
        {"update-info on a pipe", {"update-info", Text(fifo)}, "No such device"},
        {"update-info on a device", {"update-info", "/dev/zero"}, "No such device"},
        {"update-info on a folder", {"update-info", Text(sandbox_.Home())}, "Is a directory"},
        {"settings on a pipe", {"settings", Text(fifo)}, "Unable to read"},
        {"settings on a device", {"settings", "/dev/zero"}, "Unable to read"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        const Outcome o = RunCli(c.args, 10000);
        EXPECT_EQ(o.status, 1);
        EXPECT_EQ(o.out, "");
        EXPECT_NE(o.err.find(c.reason), std::string::npos) << o.err;
    }
}

// An explicit --url overrides PELLUCIDART_UPDATE_URL, and without --url the variable is used. The
// reply with no URL key still gives "latest". A 404 gives status 1 and the connection message.
// requestLines shows that each address was fetched once, in run order.
TEST_F(DesktopCli, UpdateCheckFetchesFromTheAddressGiven) {
    test::LocalHttpServer server;
    server.Serve("/given.ini", {200, "[Update]\nversion=2008.1.1\nURL=http://get.example/\n"});
    server.Serve("/variable.ini", {200, "[Update]\nversion=2007.1.40\n"});
    server.Serve("/missing.ini", {404, "gone"});
    sandbox_.Set("PELLUCIDART_UPDATE_URL", server.Url("/variable.ini").toString().toStdString());

    Outcome o = RunCli({"update-check", "--url", server.Url("/given.ini").toString()});
    EXPECT_EQ(o.status, 0) << o.err;
    EXPECT_EQ(o.out, "offer http://get.example/\n");
    o = RunCli({"update-check"});
    EXPECT_EQ(o.status, 0) << o.err;
    EXPECT_EQ(o.out, "latest\n");
    o = RunCli({"update-check", "--url", server.Url("/missing.ini").toString()});
    EXPECT_EQ(o.status, 1);
    EXPECT_EQ(o.out, "");
    EXPECT_EQ(o.err, "Fail to connect Internet.\nPlease try later!\n");
    EXPECT_EQ(server.requestLines, QStringList({"GET /given.ini HTTP/1.1", "GET /variable.ini HTTP/1.1",
                                                "GET /missing.ini HTTP/1.1"}));
}

// The request line carries the full address, as sent to a proxy. The .invalid host is therefore
// only ever named, never resolved. A newer version with an empty URL gives "silent".
TEST_F(DesktopCli, UpdateCheckGoesThroughTheProxy) {
    test::LocalHttpServer proxy;
    proxy.ServeByDefault({200, "[Update]\nversion=2008.1.1\nURL=\n"});
    sandbox_.Set("http_proxy", "http://127.0.0.1:" + std::to_string(proxy.Port()));
    const Outcome o = RunCli({"update-check", "--url", "http://update.pellucidart.invalid/u.ini"});
    EXPECT_EQ(o.status, 0) << o.err;
    EXPECT_EQ(o.out, "silent\n");
    EXPECT_EQ(proxy.requestLines, QStringList({"GET http://update.pellucidart.invalid/u.ini HTTP/1.1"}));
}

// With DISPLAY set and feh stood in, the two --step options are replayed and the result is written
// to the data folder. The path is printed, and exactly one feh --bg-scale call is made for the
// stretch style. The expected picture replays the same two steps with an empty fake, so neither
// step needs a template.
TEST_F(DesktopCli, WallpaperReplaysWritesAndSets) {
    const fs::path in = sandbox_.Home() / "in.bmp";
    const Bitmap24 picture = test::MakeGradient(9, 5);
    test::WriteBytes(in, EncodeBmp24(picture));
    sandbox_.Set("DISPLAY", ":99");
    sandbox_.StandIn("feh");
    const Outcome o = RunCli({"wallpaper", Text(in), "--style", "stretch", "--step", "2,4,-1,0", "--step",
                              "3,2,-1,0", "--app-dir", Text(sandbox_.Home())});
    EXPECT_EQ(o.status, 0) << o.err;
    const fs::path file = sandbox_.DataHome() / "Pellucidart Photo" / "QKDesktop.bmp";
    EXPECT_EQ(o.out, file.string() + "\n");
    const test::FakeTemplates none;
    const std::vector<AppliedStep> steps{
        {kColorKind, {.variant = 4, .value = std::nullopt, .edgeColor = 0}},
        {kSketchKind, {.variant = 2, .value = std::nullopt, .edgeColor = 0}}};
    EXPECT_TRUE(test::SamePixels(DecodeBmp(ReadWholeFile(file)), ReplaySteps(picture, steps, none)));
    EXPECT_EQ(sandbox_.Calls(),
              (std::vector<std::vector<std::string>>{{"feh", "--bg-scale", file.string()}}));
}

// With no desktop reachable, the picture is still written and its path printed. The tool then
// explains on standard error and exits with 1. --style fill ends with status 2, the status used
// for wrong usage.
TEST_F(DesktopCli, WallpaperWithNoWayKeepsTheFileAndFails) {
    const fs::path in = sandbox_.Home() / "in.bmp";
    test::WriteBytes(in, EncodeBmp24(test::MakeGradient(3, 3)));
    const Outcome o = RunCli({"wallpaper", Text(in), "--style", "tile"});
    EXPECT_EQ(o.status, 1);
    const fs::path file = sandbox_.DataHome() / "Pellucidart Photo" / "QKDesktop.bmp";
    EXPECT_EQ(o.out, file.string() + "\n");
    EXPECT_EQ(o.err, "No way to set the wallpaper on this desktop was found.\nThe picture is saved as \"" +
                         file.string() + "\"; set it as the wallpaper by hand.\n");
    EXPECT_TRUE(fs::exists(file));
    EXPECT_EQ(RunCli({"wallpaper", Text(in), "--style", "fill"}).status, 2);
}

}  // namespace
}  // namespace pa

// The QCoreApplication must exist before the tests run, because RunCli relies on this program's
// event loop to serve the local web server.
int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
