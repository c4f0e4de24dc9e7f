#include "VmixRequest.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace orv::test {

namespace {

VmixField fieldAt(const QString& host, std::int64_t port = 8088) {
    return {.host = host, .port = port, .input = u"1"_s, .name = u"Translation"_s};
}

QByteArray encoded(const VmixField& field, const QString& text) {
    return vmixUrl(field, text).value_or(QUrl()).toEncoded();
}

TEST(VmixUrl, putsTheFourItemsInOrder) {
    EXPECT_EQ(encoded(fieldAt(u"127.0.0.1"_s), u"salt & pepper"_s),
              "http://127.0.0.1:8088/API/?Function=SetText&Input=1&SelectedName=Translation"
              "&Value=salt%20%26%20pepper");
}

TEST(VmixUrl, encodesWhatWouldBreakTheQuery) {
    EXPECT_TRUE(encoded(fieldAt(u"vmix"_s), u"a=b+c;d?e/f#g%20\"\n"_s)
                    .endsWith("&Value=a%3Db%2Bc%3Bd%3Fe%2Ff%23g%2520%22%0A"));
}

TEST(VmixUrl, encodesInputAndFieldToo) {
    const VmixField field{
        .host = u"vmix"_s, .port = 8088, .input = u"Titel & Co"_s, .name = u"Über=setzung"_s};
    EXPECT_EQ(encoded(field, u"x"_s),
              "http://vmix:8088/API/?Function=SetText&Input=Titel%20%26%20Co"
              "&SelectedName=%C3%9Cber%3Dsetzung&Value=x");
}

TEST(VmixUrl, carriesUtf8AndNul) {
    const QString text = u"ä🎉"_s + QChar(QChar::Null);
    EXPECT_TRUE(encoded(fieldAt(u"vmix"_s), text).endsWith("&Value=%C3%A4%F0%9F%8E%89%00"));
}

TEST(VmixUrl, halfASurrogatePairBecomesTheReplacementCharacter) {
    EXPECT_TRUE(encoded(fieldAt(u"vmix"_s), QString(QChar(0xD83D))).endsWith("&Value=%EF%BF%BD"));
}

TEST(VmixUrl, takesIpv6AddressesWithAndWithoutBrackets) {
    EXPECT_TRUE(encoded(fieldAt(u"[::1]"_s), u"x"_s).startsWith("http://[::1]:8088/API/?"));
    EXPECT_TRUE(encoded(fieldAt(u"::1"_s), u"x"_s).startsWith("http://[::1]:8088/API/?"));
}

TEST(VmixUrl, takesHostNamesWithUmlauts) {
    EXPECT_TRUE(encoded(fieldAt(u"bücher.example"_s), u"x"_s)
                    .startsWith("http://xn--bcher-kva.example:8088/API/?"));
}

TEST(VmixUrl, isNotFormedFromWhatIsNoHost) {
    for (const QString& host :
         {QString(), u" "_s, u"my host"_s, u" 127.0.0.1"_s, u"127.0.0.1 "_s, u"vmix\n"_s, u"[::1"_s,
          u"a:b:c"_s, u"127.0.0.1:80"_s, u"vmix/x"_s, u"vmix?x="_s, u"vmix#"_s, u"http://vmix"_s,
          u"%zz"_s, u"a\\b"_s, u"<vmix>"_s, QString(QChar(QChar::Null))}) {
        EXPECT_FALSE(vmixUrl(fieldAt(host), u"x"_s)) << qPrintable(host);
    }
}

TEST(TypedHost, isWhatIsMeantByAWholeAddress) {
    EXPECT_EQ(typedHost(u"192.168.1.5"_s), (TypedHost{u"192.168.1.5"_s}));
    EXPECT_EQ(typedHost(u" vmix-pc\n"_s), (TypedHost{u"vmix-pc"_s}));
    EXPECT_EQ(typedHost(u"http://192.168.1.5:8090/API/?Function=x"_s),
              (TypedHost{u"192.168.1.5"_s, 8090}));
    EXPECT_EQ(typedHost(u"HTTP://vmix-pc/"_s), (TypedHost{u"vmix-pc"_s}));
    EXPECT_EQ(typedHost(u"vmix-pc:8088"_s), (TypedHost{u"vmix-pc"_s, 8088}));
    EXPECT_EQ(typedHost(u"http://me:secret@vmix-pc#x"_s), (TypedHost{u"vmix-pc"_s}));
    EXPECT_EQ(typedHost(u"http://[fe80::1]:8088/API"_s), (TypedHost{u"[fe80::1]"_s, 8088}));
}

TEST(TypedHost, leavesTheRestAlone) {
    for (const QString& typed : {u""_s, u"fe80::1"_s, u"::1"_s, u"a b"_s}) {
        EXPECT_EQ(typedHost(typed), (TypedHost{typed})) << qPrintable(typed);
    }
}

TEST(VmixUrl, isNotFormedWithAPortOutOfRange) {
    for (const std::int64_t port :
         {std::int64_t{-1}, std::int64_t{65536}, std::int64_t{70000},
          std::numeric_limits<std::int64_t>::max(), std::numeric_limits<std::int64_t>::min()}) {
        EXPECT_FALSE(vmixUrl(fieldAt(u"vmix"_s, port), u"x"_s)) << port;
    }
    EXPECT_TRUE(vmixUrl(fieldAt(u"vmix"_s, 65535), u"x"_s));
}

TEST(VmixUpdatedLine, showsThirtyCharacters) {
    EXPECT_EQ(vmixUpdatedLine(u"abcdefghijklmnopqrstuvwxyz0123456789"_s),
              u"✓ vMix title updated: abcdefghijklmnopqrstuvwxyz0123..."_s);
    EXPECT_EQ(vmixUpdatedLine(u"kurz"_s), u"✓ vMix title updated: kurz..."_s);
    EXPECT_EQ(
        vmixUpdatedLine(u"👨‍👩‍👧"_s.repeated(31)),
        QString(u"✓ vMix title updated: "_s + u"👨‍👩‍👧"_s.repeated(30) + u"..."_s));
}

} // namespace

} // namespace orv::test
