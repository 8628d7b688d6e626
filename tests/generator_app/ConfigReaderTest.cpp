// The configuration reader and the repository scan, on files written for
// each case.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <string>
#include <vector>

#include "AppTestSupport.h"
#include "CSADirRead.h"
#include "ParameterConfigReader.h"

using apptest::ScratchFolder;

namespace {

// Collects the names in order and also checks that the reader leaves every entry inactive.
std::vector<std::string> namesOf(const std::vector<PARAMETER_STATUS>& list)
{
    std::vector<std::string> names;
    for (const PARAMETER_STATUS& s : list) {
        EXPECT_FALSE(s.active) << s.name;
        names.push_back(s.name);
    }
    return names;
}

}  // namespace

// content is the raw bytes to read. ok is readConfiguration's expected result, and names are the
// expected names in order.
struct ConfigCase {
    const char* name;
    std::string content;
    bool ok;
    std::vector<std::string> names;
};

class ConfigReading : public ::testing::TestWithParam<ConfigCase> {};

// The error text is empty after success and "Error parsing file!" after any parse failure,
// whatever the cause.
TEST_P(ConfigReading, NamesAndResult)
{
    const ConfigCase& c = GetParam();
    ScratchFolder dir;
    dir.write("config.xml", c.content);
    ParameterConfigReader reader;
    EXPECT_EQ(reader.readConfiguration(dir.file("config.xml")), c.ok);
    EXPECT_EQ(namesOf(reader.getParameterNames()), c.names);
    EXPECT_EQ(reader.getErrorText().toStdString(), c.ok ? "" : "Error parsing file!");
}

const std::string kHead = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";

// The same bytes from memory give the same names, result and message.
TEST_P(ConfigReading, SameFromMemory)
{
    const ConfigCase& c = GetParam();
    ParameterConfigReader reader;
    EXPECT_EQ(reader.readConfigurationData(c.content.data(), c.content.size()), c.ok);
    EXPECT_EQ(namesOf(reader.getParameterNames()), c.names);
    EXPECT_EQ(reader.getErrorText().toStdString(), c.ok ? "" : "Error parsing file!");
}

// Only Parameter elements directly under a Features root count. Nested ones, comments and other
// elements are skipped, and duplicates and empty texts are kept. On failure the names read before
// the bad spot stay, as {"A"} in the nested, truncated and NUL cases shows. The Garbage and
// NulAfterRoot strings carry explicit lengths (15 and 46) so their NUL bytes and everything after
// them are kept.
INSTANTIATE_TEST_SUITE_P(
    Files, ConfigReading,
    ::testing::Values(
        ConfigCase{"Plain", kHead + "<Features><Parameter>Step Length</Parameter><Parameter>Cadence</Parameter></Features>",
                   true, {"Step Length", "Cadence"}},
        ConfigCase{"InterleavedOtherElements",
                   kHead + "<Features><Group><Parameter>Hidden</Parameter></Group><Parameter>A</Parameter>"
                           "<!-- c --><Note>x</Note><Parameter>B</Parameter><Empty/></Features>",
                   true, {"A", "B"}},
        ConfigCase{"DuplicatesKeptInOrder", kHead + "<Features><Parameter>B</Parameter><Parameter>A</Parameter>"
                                                    "<Parameter>B</Parameter></Features>",
                   true, {"B", "A", "B"}},
        ConfigCase{"EmptyParameterText", kHead + "<Features><Parameter></Parameter><Parameter/></Features>", true, {"", ""}},
        ConfigCase{"EntitiesResolved", kHead + "<Features><Parameter>Fitts&amp;Co</Parameter></Features>", true,
                   {"Fitts&Co"}},
        ConfigCase{"WrongRoot", kHead + "<Parameters><Parameter>A</Parameter></Parameters>", false, {}},
        ConfigCase{"NestedElementInParameter",
                   kHead + "<Features><Parameter>A</Parameter><Parameter>B<b>x</b></Parameter><Parameter>C</Parameter></Features>",
                   false, {"A"}},
        ConfigCase{"Truncated", kHead + "<Features><Parameter>A</Parameter><Parameter>B</Para", false, {"A"}},
        ConfigCase{"MismatchedTags", kHead + "<Features><Parameter>A</Feature></Features>", false, {}},
        ConfigCase{"EmptyFile", "", false, {}},
        ConfigCase{"Garbage", std::string("\x00\xff\xfe garbage <<<", 15), false, {}},
        ConfigCase{"WindowsLineEnds", kHead + "<Features>\r\n<Parameter>A</Parameter>\r\n<Parameter>B</Parameter>\r\n</Features>\r\n",
                   true, {"A", "B"}},
        ConfigCase{"ByteOrderMark", "\xef\xbb\xbf" + kHead + "<Features><Parameter>A</Parameter></Features>", true, {"A"}},
        ConfigCase{"NulAfterRoot", kHead + std::string("<Features><Parameter>A</Parameter>\0</Features>", 46), false, {"A"}},
        ConfigCase{"UnknownEntity", kHead + "<Features><Parameter>&bomb;</Parameter></Features>", false, {}}),
    [](const ::testing::TestParamInfo<ConfigCase>& i) { return i.param.name; });

// An empty path gets its own message. A missing file and a folder both fail at opening, with the
// same text.
TEST(ConfigReading, EmptyPathMissingFileAndFolder)
{
    ScratchFolder dir;
    ParameterConfigReader reader;
    EXPECT_FALSE(reader.readConfiguration(""));
    EXPECT_EQ(reader.getErrorText(), "Error: Provided empty file path!");
    EXPECT_FALSE(reader.readConfiguration(dir.file("missing.xml")));
    EXPECT_EQ(reader.getErrorText(), "Cannot open file for reading!");
    dir.mkdir("folder.xml");
    EXPECT_FALSE(reader.readConfiguration(dir.file("folder.xml")));
    EXPECT_EQ(reader.getErrorText(), "Cannot open file for reading!");
}

// Each read starts from an empty list. A failed read leaves it empty rather than keeping B from
// the read before.
TEST(ConfigReading, ARereadEmptiesTheList)
{
    ScratchFolder dir;
    dir.write("a.xml", kHead + "<Features><Parameter>A</Parameter></Features>");
    dir.write("b.xml", kHead + "<Features><Parameter>B</Parameter></Features>");
    ParameterConfigReader reader;
    ASSERT_TRUE(reader.readConfiguration(dir.file("a.xml")));
    ASSERT_TRUE(reader.readConfiguration(dir.file("b.xml")));
    EXPECT_EQ(namesOf(reader.getParameterNames()), std::vector<std::string>{"B"});
    ASSERT_FALSE(reader.readConfiguration(dir.file("missing.xml")));
    EXPECT_TRUE(reader.getParameterNames().empty());
}

// 200000 unclosed nested elements must end in a false result. 100000 Parameter elements, with no
// XML declaration, are all kept.
TEST(ConfigReading, DeepNestingAndLongFilesEndCleanly)
{
    ScratchFolder dir;
    std::string deep = "<Features><Other>";
    for (int i = 0; i < 200000; ++i) deep += "<a>";
    dir.write("deep.xml", deep);
    std::string many = "<Features>";
    for (int i = 0; i < 100000; ++i) many += "<Parameter>P</Parameter>";
    many += "</Features>";
    dir.write("many.xml", many);
    ParameterConfigReader reader;
    EXPECT_FALSE(reader.readConfiguration(dir.file("deep.xml")));
    EXPECT_TRUE(reader.readConfiguration(dir.file("many.xml")));
    EXPECT_EQ(reader.getParameterNames().size(), 100000u);
}

// Relies on the working folder holding ./Config.
TEST(ConfigReading, TheShippedConfiguration)
{
    ParameterConfigReader reader;
    ASSERT_TRUE(reader.readConfiguration("./Config/Orvane_Parameters.xml"));
    const std::vector<std::string> names = namesOf(reader.getParameterNames());
    ASSERT_FALSE(names.empty());
    EXPECT_EQ(names.front(), "Step Length");
    EXPECT_NE(std::find(names.begin(), names.end(), "8000Hz"), names.end());
}

// Folders come deepest first and the root last, as in DirectoryLister. The GVUM_ prefix and the
// .usi ending are cut from each name. The same name in two folders gives two entries, and paths
// run parallel to names.
TEST(RepositoryScan, SubfolderFirstThenTheRoot)
{
    ScratchFolder dir;
    dir.write("repo/GVUM_Stroke.usi", "x");
    dir.write("repo/sub/GVUM_Stroke.usi", "x");
    dir.write("repo/sub/deeper/GVUM_Deep.usi", "x");
    ParameterConfigReader reader;
    const std::vector<std::string> names = reader.scanRepository(dir.file("repo"));
    EXPECT_EQ(names, (std::vector<std::string>{"Deep", "Stroke", "Stroke"}));
    const std::vector<QString> paths = reader.getRepositoryPaths();
    ASSERT_EQ(paths.size(), 3u);
    EXPECT_TRUE(paths[0].endsWith("repo/sub/deeper/GVUM_Deep.usi")) << paths[0].toStdString();
    EXPECT_TRUE(paths[1].endsWith("repo/sub/GVUM_Stroke.usi")) << paths[1].toStdString();
    EXPECT_TRUE(paths[2].endsWith("repo/GVUM_Stroke.usi")) << paths[2].toStdString();
    EXPECT_EQ(reader.getRepositoryNames(), names);
}

// Only files named GVUM_ with exactly the .usi ending count, so "GVUM_.usi" yields an empty name.
// A trailing separator on the folder is accepted. The list is sorted because the order within one
// folder is not what is tested.
TEST(RepositoryScan, NamesFromFileNames)
{
    ScratchFolder dir;
    dir.write("repo/GVUM_.usi", "x");                   // empty name
    dir.write("repo/GVUM_Presbycusis 70.usi", "x");     // blanks kept
    dir.write("repo/Stroke.usi", "x");                  // no prefix: not a model
    dir.write("repo/GVUM_Stroke.txt", "x");             // wrong extension
    dir.write("repo/GVUM_Stroke.usi.bak", "x");
    dir.mkdir("repo/GVUM_Folder.usi");                  // folders are skipped
    ParameterConfigReader reader;
    std::vector<std::string> names = reader.scanRepository(dir.file("repo/"));  // trailing separator
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"", "Presbycusis 70"}));
}

// A missing folder, a plain file and an empty path each give an empty list.
TEST(RepositoryScan, MissingFolderOrAFileGivesNothing)
{
    ScratchFolder dir;
    dir.write("file.usi", "x");
    ParameterConfigReader reader;
    EXPECT_TRUE(reader.scanRepository(dir.file("nowhere")).empty());
    EXPECT_TRUE(reader.scanRepository(dir.file("file.usi")).empty());
    EXPECT_TRUE(reader.scanRepository("").empty());
}

// repo/a/loop links back to repo. A appears only once, so the link is not walked into.
TEST(RepositoryScan, LinkCyclesAreNotFollowed)
{
    ScratchFolder dir;
    dir.write("repo/a/GVUM_A.usi", "x");
    ASSERT_TRUE(QFile::link(QString::fromStdString(dir.file("repo")), QString::fromStdString(dir.file("repo/a/loop"))));
    ParameterConfigReader reader;
    EXPECT_EQ(reader.scanRepository(dir.file("repo")), std::vector<std::string>{"A"});
}

// Five folders: root, a, a1, a2, b.
TEST(DirectoryLister, FoldersDepthFirstRootLast)
{
    ScratchFolder dir;
    dir.mkdir("root/a/a1");
    dir.mkdir("root/a/a2");
    dir.mkdir("root/b");
    CSADirRead lister;
    ASSERT_TRUE(lister.GetDirs(QString::fromStdString(dir.file("root")), true));
    const std::vector<QString>& folders = lister.Dirs();
    ASSERT_EQ(folders.size(), 5u);
    // Index of the first folder whose path ends with tail, or -1. "/root" with its slash matches
    // only the root itself.
    auto pos = [&](const char* tail) {
        for (size_t i = 0; i < folders.size(); ++i)
            if (folders[i].endsWith(QString::fromLatin1(tail))) return static_cast<int>(i);
        return -1;
    };
    // Every folder after the ones below it; the root last.
    EXPECT_LT(pos("root/a/a1"), pos("root/a"));
    EXPECT_LT(pos("root/a/a2"), pos("root/a"));
    EXPECT_EQ(pos("/root"), 4);
    EXPECT_GE(pos("root/b"), 0);
    // Without recursion only the root.
    CSADirRead flat;
    ASSERT_TRUE(flat.GetDirs(QString::fromStdString(dir.file("root")), false));
    EXPECT_EQ(flat.Dirs().size(), 1u);
    lister.ClearDirs();
    EXPECT_TRUE(lister.Dirs().empty());
}

// The folder GVUM_B.usi matches the mask too. Its file sibling holds 5 bytes, from "12345".
TEST(DirectoryLister, FilesAndFoldersByMask)
{
    ScratchFolder dir;
    dir.write("root/GVUM_A.usi", "12345");
    dir.mkdir("root/GVUM_B.usi");
    CSADirRead lister;
    ASSERT_TRUE(lister.GetDirs(QString::fromStdString(dir.file("root")), true));
    ASSERT_TRUE(lister.GetFiles("GVUM_*.usi", true, true));
    ASSERT_EQ(lister.Files().size(), 2u);
    int folders = 0;
    for (const CSADirRead::Entry& e : lister.Files()) {
        if (e.isFolder) {
            ++folders;
        } else {
            EXPECT_EQ(e.size, 5);
            EXPECT_GT(e.time, 0);
        }
    }
    EXPECT_EQ(folders, 1);
    lister.ClearFiles();
    // With the third argument false, only the file is listed, and the lower-case mask still
    // matches.
    ASSERT_TRUE(lister.GetFiles("gvum_*.USI", true, false));  // case-insensitive, as on the original platform
    EXPECT_EQ(lister.Files().size(), 1u);
}

// A null buffer of size 0 and a lone '<' both count as parse errors, not as the empty-path error.
TEST(ConfigReading, NullOrEmptyBufferIsAParseError)
{
    ParameterConfigReader reader;
    EXPECT_FALSE(reader.readConfigurationData(nullptr, 0));
    EXPECT_EQ(reader.getErrorText(), "Error parsing file!");
    const char one = '<';
    EXPECT_FALSE(reader.readConfigurationData(&one, 1));
    EXPECT_EQ(reader.getErrorText(), "Error parsing file!");
}
