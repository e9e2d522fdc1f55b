/*
 * Checks which links net::openUrl accepts while the runtime is headless. Accepted links must come
 * back from net::openedUrls, and refused ones must leave that list empty and log an error.
 */
#include "platform/net/url_opener.h"

#include <gtest/gtest.h>

#include "platform/host/runtime.h"
#include "tests/platform/files/test_support.h"

namespace {

class UrlOpenerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        host::Options options;
        options.headless = true;
        host::Runtime::instance().configure(options);
        // The list outlives a single test, and leftovers would break the exact comparisons below.
        net::clearOpenedUrls();
    }
    testsupport::LogRecorder log;
};

TEST_F(UrlOpenerTest, StoreAndWebLinksAreRecordedWhileHeadless) {
    const std::vector<std::string> links{
        "https://www.example.com/privacy",
        "http://example.com/mobilenewsletter.php?app=x&market=amazon",
        "itms-apps://itunes.apple.com/app/id123", "market://details?id=com.example",
        "HTTPS://EXAMPLE.COM/"};
    for (auto& link : links) EXPECT_TRUE(net::openUrl(link)) << link;
    // Order and spelling both count, so the link in capitals must be recorded as it was given.
    EXPECT_EQ(net::openedUrls(), links);
    EXPECT_EQ(log.errorCount(), 0);
}

TEST_F(UrlOpenerTest, OtherSchemesAndOddLinksAreRefused) {
    for (const char* link : {"file:///etc/passwd", "javascript:alert(1)", "ftp://example.com/",
                             "mailto:a@b.c", "example.com", "", "https://example.com/a b",
                             "https://example.com/\n", "http:", "market:", "--help"}) {
        EXPECT_FALSE(net::openUrl(link)) << link;
    }
    EXPECT_TRUE(net::openedUrls().empty());
    EXPECT_TRUE(log.hasError("refused"));
}

}  // namespace
