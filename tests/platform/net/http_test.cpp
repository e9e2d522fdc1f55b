/*
 * Runs real downloads through net::Http against a small server on the loopback address. A test
 * sets its routes, starts a request with get(), and then runUntil() alternates between waiting for
 * network activity and running a frame until a callback has filled the Outcome. Http and the frame
 * loop are shared by the whole process, so each test clears what the last one left. Covered are
 * delivery, failures with their reasons, redirects, refused addresses, cancelling, and starting a
 * request from a callback.
 */
#include "platform/net/http.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "platform/core/frame_loop.h"
#include "tests/platform/files/test_support.h"
#include "tests/platform/net/loopback_server.h"

namespace {

using testsupport::LoopbackServer;

// Both callbacks add to calls, so a request that reports twice, or reports both success and
// failure, shows up as a count above 1.
struct Outcome {
    std::optional<net::HttpResponse> response;
    std::optional<std::string> error;
    int calls = 0;
};

class HttpTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ::setenv("no_proxy", "127.0.0.1,localhost", 1);
        core::FrameLoop::instance().clear();
    }
    void TearDown() override {
        // Cancelled here because the callbacks point at Outcome variables of the test body, which
        // are gone by now. The server is a member and still running at this point, as members are
        // destroyed after TearDown.
        net::Http::instance().cancelAll();
        core::FrameLoop::instance().clear();
    }

    // The callbacks keep a reference to out, so it must stay alive until the request has reported
    // or been cancelled.
    net::Http::RequestId get(const std::string& url, Outcome& out, net::HttpOptions options = {}) {
        return net::Http::instance().get(
            url,
            [&out](const net::HttpResponse& r) {
                out.response = r;
                ++out.calls;
            },
            [&out](const std::string& e) {
                out.error = e;
                ++out.calls;
            },
            options);
    }
    // Runs frames until the outcome has arrived; bounded by a few seconds of real waiting.
    void runUntil(const Outcome& out) {
        // 400 rounds of at most 10 ms make about 4 seconds. If nothing arrives, calls stays 0 and
        // the caller's own check fails.
        for (int i = 0; i < 400 && out.calls == 0; ++i) {
            net::Http::instance().waitForActivity(10);
            core::FrameLoop::instance().runFrame();
        }
    }

    LoopbackServer server;
    testsupport::LogRecorder log;
};

TEST_F(HttpTest, ASuccessfulDownloadDeliversItsBodyOnAFrame) {
    // The server's thread looks routes up without a lock when a request comes in, so a route is
    // set before the request that uses it.
    server.route("/list.xml", LoopbackServer::ok("<Apps><Version>7</Version></Apps>", "text/xml"));
    Outcome out;
    get(server.url("/list.xml"), out);
    EXPECT_EQ(out.calls, 0) << "callbacks never run inside get()";
    runUntil(out);
    ASSERT_TRUE(out.response.has_value()) << out.error.value_or("");
    EXPECT_EQ(out.response->status, 200);
    EXPECT_EQ(out.response->text(), "<Apps><Version>7</Version></Apps>");
    EXPECT_EQ(out.calls, 1);
    EXPECT_EQ(net::Http::instance().active(), 0u);
}

TEST_F(HttpTest, BinaryBodiesArriveUnchanged) {
    // The length is given because the bytes contain zeros: without it the string would end after 8
    // of its 11 bytes.
    std::string bytes("\x89PNG\r\n\x1a\n\0\0\xff", 11);
    server.route("/icon.png", LoopbackServer::ok(bytes, "image/png"));
    Outcome out;
    get(server.url("/icon.png"), out);
    runUntil(out);
    ASSERT_TRUE(out.response.has_value());
    EXPECT_EQ(out.response->body, std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
}

struct FailureCase {
    const char* label;
    std::string path;
    std::string reply;  // empty: the server's default for the path
    std::string expected;
};

class HttpFailureTest : public HttpTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(HttpFailureTest, FailsWithAReasonAndNoBody) {
    const FailureCase& c = GetParam();
    std::string reply = c.reply;
    // The cases are built before any server has a port, so they carry the word PORT, filled in
    // here. The loop runs until the key is gone, so a value must not contain its own key.
    auto replace = [&](const std::string& key, const std::string& value) {
        for (std::size_t at; (at = reply.find(key)) != std::string::npos;)
            reply.replace(at, key.size(), value);
    };
    replace("PORT", std::to_string(server.port()));
    // With no route set, the server answers 404, or nothing at all for "/silent".
    if (!reply.empty()) server.route(c.path, reply);
    Outcome out;
    net::HttpOptions options;
    // Well below the 4 seconds that runUntil() waits, so the time-out is reported before the test
    // gives up.
    options.totalTimeoutMs = 300;
    options.maxBytes = 1000;
    get(server.url(c.path), out, options);
    runUntil(out);
    ASSERT_EQ(out.calls, 1);
    ASSERT_FALSE(out.response.has_value());
    ASSERT_TRUE(out.error.has_value());
    EXPECT_NE(out.error->find(c.expected), std::string::npos) << *out.error;
}

// The two bodies of 5000 bytes test the cap of 1000 in different ways. The first announces its
// size in Content-Length, while the second announces none, so the excess shows only as the bytes
// come in.
INSTANTIATE_TEST_SUITE_P(
    Cases, HttpFailureTest,
    ::testing::Values(
        FailureCase{"notFound", "/missing.xml", "", "HTTP 404"},
        FailureCase{"serverError", "/boom",
                    "HTTP/1.1 500 Oops\r\nContent-Length: 0\r\nConnection: close\r\n\r\n",
                    "HTTP 500"},
        FailureCase{"timeOut", "/silent", "", "timed out"},
        FailureCase{"bodyOverTheCap", "/big", LoopbackServer::ok(std::string(5000, 'x')),
                    "larger than 1000"},
        FailureCase{"unannouncedBodyOverTheCap", "/stream",
                    "HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n" + std::string(5000, 'y'),
                    "larger than 1000"},
        FailureCase{"redirectToFtp", "/to-ftp",
                    LoopbackServer::redirect("ftp://127.0.0.1:PORT/list.xml"), "refused a scheme"},
        FailureCase{"redirectToFile", "/to-file", LoopbackServer::redirect("file:///etc/passwd"),
                    "refused a scheme"},
        FailureCase{"redirectLoop", "/loop", LoopbackServer::redirect("/loop"), "redirect"}),
    [](const auto& tested) { return std::string(tested.param.label); });

TEST_F(HttpTest, FollowsAnHttpRedirectAndReportsWhereItEnded) {
    server.route("/old", LoopbackServer::redirect(server.url("/new")));
    server.route("/new", LoopbackServer::ok("moved"));
    Outcome out;
    get(server.url("/old"), out);
    runUntil(out);
    ASSERT_TRUE(out.response.has_value()) << out.error.value_or("");
    EXPECT_EQ(out.response->text(), "moved");
    EXPECT_EQ(out.response->url, server.url("/new"));
}

TEST_F(HttpTest, AddressesOtherThanHttpAreRefusedWithoutAConnection) {
    for (const char* url :
         {"ftp://127.0.0.1/x", "file:///etc/passwd", "app-storage:/x.png", "http://", "list.xml"}) {
        Outcome out;
        get(url, out);
        // A refusal is also reported on a later frame and not inside get(), so callers see one
        // order of events for success and failure.
        EXPECT_EQ(out.calls, 0);
        runUntil(out);
        ASSERT_TRUE(out.error.has_value()) << url;
        EXPECT_NE(out.error->find("refused"), std::string::npos) << *out.error;
    }
    EXPECT_EQ(server.requests(), 0);
}

TEST_F(HttpTest, ACancelledRequestNeverCallsBack) {
    server.route("/a", LoopbackServer::ok("a"));
    server.route("/b", LoopbackServer::ok("b"));
    Outcome cancelled, other;
    auto id = get(server.url("/a"), cancelled);
    get(server.url("/b"), other);
    net::Http::instance().cancel(id);
    net::Http::instance().cancel(id);  // twice is harmless
    runUntil(other);
    ASSERT_TRUE(other.response.has_value());
    // The other download has finished by now, and the extra frames give a late callback from the
    // cancelled one a chance to show itself.
    for (int i = 0; i < 5; ++i) core::FrameLoop::instance().runFrame();
    EXPECT_EQ(cancelled.calls, 0);
}

TEST_F(HttpTest, ACallbackMayStartTheNextDownload) {
    server.route("/first", LoopbackServer::ok("1"));
    server.route("/second", LoopbackServer::ok("2"));
    Outcome second;
    Outcome first;
    net::Http::instance().get(
        server.url("/first"),
        [&](const net::HttpResponse& r) {
            first.response = r;
            ++first.calls;
            get(server.url("/second"), second);
        },
        [&](const std::string& e) {
            first.error = e;
            ++first.calls;
        });
    runUntil(first);
    // The first wait ends as soon as the first callback has run, when the second download has only
    // just been started.
    runUntil(second);
    ASSERT_TRUE(second.response.has_value());
    EXPECT_EQ(second.response->text(), "2");
}

}  // namespace
