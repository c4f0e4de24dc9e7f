#include "HttpCall.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace orv::test {

namespace {

QByteArray bytesOf(const QString& url) {
    return requestBytes({.url = QUrl(url, QUrl::StrictMode)}, AfterAnswer::Close);
}

TEST(RequestBytes, askForPathAndQueryAndCloseAfterwards) {
    const QByteArray request = bytesOf(u"http://127.0.0.1:8088/API/?Value=a%20b%26c"_s);
    EXPECT_TRUE(
        request.startsWith("GET /API/?Value=a%20b%26c HTTP/1.1\r\nHost: 127.0.0.1:8088\r\n"));
    EXPECT_TRUE(request.contains("\r\nConnection: close\r\n"));
    EXPECT_TRUE(request.endsWith("\r\n\r\n"));
}

TEST(RequestBytes, bracketIpv6Hosts) {
    EXPECT_TRUE(bytesOf(u"http://[::1]:8088/API/"_s).contains("\r\nHost: [::1]:8088\r\n"));
}

TEST(RequestBytes, nameTheHostAsNameServersKnowIt) {
    EXPECT_TRUE(
        bytesOf(u"https://bücher.example/a"_s).contains("\r\nHost: xn--bcher-kva.example\r\n"));
}

TEST(RequestBytes, carryNoCredentialsAndNoFragment) {
    const QByteArray request = bytesOf(u"http://name:secret@vmix:8088/API/#part"_s);
    EXPECT_FALSE(request.contains("secret"));
    EXPECT_FALSE(request.contains("name"));
    EXPECT_FALSE(request.contains("part"));
}

TEST(RequestBytes, askForTheRootWithoutAPath) {
    EXPECT_TRUE(bytesOf(u"http://vmix"_s).startsWith("GET / HTTP/1.1\r\nHost: vmix\r\n"));
    EXPECT_TRUE(bytesOf(u"http://vmix?a=b"_s).startsWith("GET /?a=b HTTP/1.1\r\n"));
}

TEST(RequestBytes, postABody) {
    const QByteArray request = requestBytes({.url = QUrl(u"http://host/x"_s),
                                             .headers = {{"Content-Type", "text/plain"}},
                                             .body = "a\r\nb"},
                                            AfterAnswer::Keep);
    EXPECT_TRUE(request.startsWith("POST /x HTTP/1.1\r\n"));
    EXPECT_TRUE(request.contains("\r\nContent-Type: text/plain\r\n"));
    EXPECT_TRUE(request.contains("\r\nContent-Length: 4\r\n"));
    EXPECT_TRUE(request.contains("\r\nConnection: keep-alive\r\n"));
    EXPECT_TRUE(request.endsWith("\r\n\r\na\r\nb"));
}

TEST(RequestBytes, anEmptyBodyIsPostedToo) {
    const QByteArray request =
        requestBytes({.url = QUrl(u"http://host/x"_s), .body = QByteArray()}, AfterAnswer::Close);
    EXPECT_TRUE(request.startsWith("POST "));
    EXPECT_TRUE(request.contains("\r\nContent-Length: 0\r\n"));
}

TEST(RequestBytes, sayWhoAsksUnlessTheCallerDoes) {
    EXPECT_TRUE(bytesOf(u"http://host/"_s).contains("\r\nUser-Agent: Orvane\r\n"));
    const QByteArray request =
        requestBytes({.url = QUrl(u"http://host/"_s), .headers = {{"user-agent", "Orvane/4.9"}}},
                     AfterAnswer::Close);
    EXPECT_TRUE(request.contains("\r\nuser-agent: Orvane/4.9\r\n"));
    EXPECT_EQ(request.toLower().count("user-agent"), 1);
}

} // namespace

} // namespace orv::test
