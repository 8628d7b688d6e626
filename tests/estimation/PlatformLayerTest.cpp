#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <cstdlib>
#include <cstring>
#include <string>

#include "TestSupport.h"
#include "io/CIniFile.h"
#include "platform/CRand.h"
#include "platform/FileAccess.h"
#include "platform/PrivateProfile.h"

using platform::getPrivateProfileInt;
using platform::getPrivateProfileString;

namespace {

class PrivateProfileTest : public ::testing::Test {
protected:
    std::string file(const std::string& text)
    {
        const std::string path = dir.path().toStdString() + "/t.ini";
        testsupport::writeFile(path, text);
        return path;
    }
    std::string read(const std::string& path, const char* sec, const char* key,
                     const char* def = "dflt", unsigned long size = 1024)
    {
        std::string buf(size, 'x');
        unsigned long n = getPrivateProfileString(sec, key, def, &buf[0], size, path);
        EXPECT_EQ(n, std::string(buf.c_str()).size());
        return std::string(buf.c_str());
    }
    QTemporaryDir dir;
};

TEST_F(PrivateProfileTest, NamesMatchWithoutCaseAndFirstMatchWins)
{
    auto p = file("[Data]\nM=1\nm=2\n[DATA]\ns=3\n");
    EXPECT_EQ(read(p, "data", "m"), "1");
    // Only the first matching section is searched, as the platform does.
    EXPECT_EQ(read(p, "DATA", "s"), "dflt");
}

TEST_F(PrivateProfileTest, ValuesAreTrimmedUnquotedAndKeepInlineText)
{
    auto p = file("\xEF\xBB\xBF[A]\r\n  key  =  some value ; note  \r\n q = \"quoted\" \r"
                  "noequals\n;k=commented\nempty=\n");
    EXPECT_EQ(read(p, "A", "key"), "some value ; note");
    EXPECT_EQ(read(p, "A", "q"), "quoted");
    EXPECT_EQ(read(p, "A", "noequals"), "dflt");
    EXPECT_EQ(read(p, "A", ";k"), "dflt");
    EXPECT_EQ(read(p, "A", "empty"), "");
}

TEST_F(PrivateProfileTest, MissingFileSectionOrKeyGiveTheTrimmedDefault)
{
    auto p = file("[A]\nx=1\n");
    EXPECT_EQ(read(p + ".none", "A", "x", "null  "), "null");
    EXPECT_EQ(read(p, "B", "x", "d"), "d");
    EXPECT_EQ(read(p, "A", "y", nullptr), "");
    EXPECT_EQ(read(dir.path().toStdString(), "A", "x", "d"), "d");  // a folder as the file
}

TEST_F(PrivateProfileTest, LongValuesAreCutToTheBuffer)
{
    auto p = file("[A]\nv=" + std::string(5000, 'a') + "\n");
    EXPECT_EQ(read(p, "A", "v", "", 1024).size(), 1023u);
    EXPECT_EQ(read(p, "A", "v", "", 1).size(), 0u);
}

TEST_F(PrivateProfileTest, IntegersParseLikeThePlatform)
{
    auto p = file("[A]\na=42\nb= -7\nc=0x1F\nd=12abc\ne=abc\nf=\n");
    EXPECT_EQ(getPrivateProfileInt("A", "a", 5, p), 42);
    EXPECT_EQ(getPrivateProfileInt("A", "b", 5, p), -7);
    EXPECT_EQ(getPrivateProfileInt("A", "c", 5, p), 31);
    EXPECT_EQ(getPrivateProfileInt("A", "d", 5, p), 12);
    EXPECT_EQ(getPrivateProfileInt("A", "e", 5, p), 0);
    EXPECT_EQ(getPrivateProfileInt("A", "f", 5, p), 5);
    EXPECT_EQ(getPrivateProfileInt("A", "g", 5, p), 5);
}

// The text in memory reads as the same text in a file: the rules above, case
// by case, without a file.
TEST(PrivateProfileText, ReadsLikeTheFile)
{
    using platform::getPrivateProfileIntFromText;
    using platform::getPrivateProfileStringFromText;
    const std::string text = "\xEF\xBB\xBF[Data]\r\nM=1\nm=2\n  key  =  some value ; note  \r\n"
                             "q=\"quoted\"\nn=0x1F\nd=12abc\n[DATA]\ns=3\n";
    struct Case {
        const char* section;
        const char* key;
        const char* def;
        const char* expected;
    } cases[] = {
        {"data", "m", "d", "1"},                       // first of two keys, any case
        {"DATA", "s", "d", "d"},                       // only the first section is searched
        {"Data", "key", "d", "some value ; note"},     // trimmed, inline text kept
        {"Data", "q", "d", "quoted"},                  // quotes removed
        {"Data", "none", "null  ", "null"},            // default trimmed
        {"Other", "m", "d", "d"},
    };
    for (const Case& c : cases) {
        char buf[64];
        const unsigned long n = getPrivateProfileStringFromText(c.section, c.key, c.def, buf, sizeof buf, text);
        EXPECT_STREQ(buf, c.expected) << c.section << "/" << c.key;
        EXPECT_EQ(n, std::strlen(c.expected));
    }
    EXPECT_EQ(getPrivateProfileIntFromText("Data", "n", 5, text), 31);  // 0x1F = 16 + 15
    EXPECT_EQ(getPrivateProfileIntFromText("Data", "d", 5, text), 12);
    EXPECT_EQ(getPrivateProfileIntFromText("Data", "absent", 5, text), 5);
    EXPECT_EQ(getPrivateProfileIntFromText("Data", "m", 5, std::string()), 5);
    // "quoted" (6 characters) into a buffer of 4: three and the terminator.
    char small[4];
    EXPECT_EQ(getPrivateProfileStringFromText("Data", "q", "", small, sizeof small, text), 3u);
    EXPECT_STREQ(small, "quo");
}

// The literature reader over text in memory: numbers as atof reads them, the
// default for what is missing, and the possible-cut signal of a text that
// fills the buffer to its second-to-last place.
TEST(LiteratureText, ReadsNumbersStringsAndIntegers)
{
    const statfit::CIniFile ini =
        statfit::CIniFile::fromText("[DATA]\ndistribution=Gaussian\nm=180\ns=6e1x\nt=abc\nn=0x10\n");
    EXPECT_EQ(ini.readNumber("m", -1.0), 180.0);
    EXPECT_EQ(ini.readNumber("s", -1.0), 60.0);   // 6e1, the x ignored
    EXPECT_EQ(ini.readNumber("t", -1.0), 0.0);    // no number prefix: 0 like atof
    EXPECT_EQ(ini.readNumber("none", 2.5), 2.5);  // default through "2.500000"
    EXPECT_EQ(ini.readInt("n", 7), 16);
    EXPECT_EQ(ini.readInt("none", 7), 7);
    EXPECT_EQ(ini.readString("distribution", "x"), "Gaussian");

    // Buffer of 5: "abc" ends at index 3 (= 5 - 2), "ab" leaves it free.
    const statfit::CIniFile small = statfit::CIniFile::fromText("[DATA]\na=abc\nb=ab\n", 5);
    bool ok = true;
    EXPECT_EQ(small.readString("a", "", &ok), "abc");
    EXPECT_FALSE(ok);
    EXPECT_EQ(small.readString("b", "", &ok), "ab");
    EXPECT_TRUE(ok);
}

TEST(CRandTest, ReproducesTheClassicRuntimeSequence)
{
    // First values of the classic C runtime generator after srand(1), as
    // published for that runtime.
    platform::crtSrand(1);
    const int expected[] = {41, 18467, 6334, 26500, 19169, 15724, 11478, 29358, 26962, 24464};
    for (int e : expected) EXPECT_EQ(platform::crtRand(), e);
    platform::crtSrand(1);
    EXPECT_EQ(platform::crtRand(), 41);
    for (int i = 0; i < 100000; ++i) {
        int r = platform::crtRand();
        ASSERT_GE(r, 0);
        ASSERT_LE(r, platform::CRT_RAND_MAX);
    }
}

TEST(FileAccessTest, BackslashPathsUseTheNativeSeparator)
{
    EXPECT_EQ(platform::nativePath("./Data/MSP Data\\Stroke_parameters.ini"),
              "./Data/MSP Data/Stroke_parameters.ini");
    QTemporaryDir dir;
    testsupport::writeFile(dir.path().toStdString() + "/f.ini", "x");
    EXPECT_TRUE(platform::pathExists(dir.path().toStdString() + "\\f.ini"));
    EXPECT_TRUE(platform::pathExists(dir.path().toStdString()));
    EXPECT_FALSE(platform::pathExists(dir.path().toStdString() + "/none"));
    EXPECT_FALSE(platform::pathExists(""));
}

TEST(LocaleTest, NumbersReadWithAPointUnderACommaLocale)
{
    testsupport::CommaLocale comma;
    if (!comma.active()) GTEST_SKIP() << "no decimal-comma locale installed";
    EXPECT_DOUBLE_EQ(std::strtod("1,5", nullptr), 1.5);  // the comma locale is really active
    platform::useCNumericLocale();
    EXPECT_DOUBLE_EQ(std::strtod("1.5", nullptr), 1.5);
    EXPECT_DOUBLE_EQ(std::atof("2.25"), 2.25);
}

}  // namespace
