#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <cstdlib>
#include <string>

#include "TestSupport.h"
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
