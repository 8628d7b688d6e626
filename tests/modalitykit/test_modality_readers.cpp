// The three modality files as untrusted input: the shipped demo files, the
// details a reader must keep, and bad files of every kind refused with a
// message and nothing half loaded.
#include "MInteractionModelManager.h"
#include "MInterfaceManager.h"
#include "ModalityWalkSettings.h"
#include "ModuleConfiguration.h"
#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace {

std::string readAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// One reader behind one interface, so every bad case runs against all three.
struct Reader {
    virtual ~Reader() = default;
    virtual int parse(const std::string& text) = 0;
    virtual int parseFile(const std::string& path) = 0;
    virtual bool empty() const = 0;
    virtual std::string error() const = 0;
};

struct ModelsReader : Reader {
    MInteractionModelManager m;
    int parse(const std::string& t) override { return m.ParseXmlString(t); }
    int parseFile(const std::string& p) override { return m.ParseXmlFile(p); }
    bool empty() const override { return m.GetNumModels() == 0; }
    std::string error() const override { return m.GetLastError(); }
};
struct InterfacesReader : Reader {
    MInterfaceManager m;
    int parse(const std::string& t) override { return m.ParseXmlString(t); }
    int parseFile(const std::string& p) override { return m.ParseXmlFile(p); }
    bool empty() const override { return m.GetInterfaces().empty(); }
    std::string error() const override { return m.GetLastError(); }
};
struct ModulesReader : Reader {
    ModalityKitNS::ModuleConfiguration m;
    int parse(const std::string& t) override { return m.ParseXmlString(t); }
    int parseFile(const std::string& p) override { return m.ParseXmlFile(p); }
    bool empty() const override
    {
        // Nothing kept: no modules and the speech settings back at their defaults.
        const ModalityKitNS::SpeechSettings d;
        const auto& s = m.GetSpeechSettings();
        return m.GetModuleNames().empty() && s.output == d.output && s.voices[0].rate == d.voices[0].rate &&
               s.voices[1].name == d.voices[1].name;
    }
    std::string error() const override { return m.GetLastError(); }
};

std::unique_ptr<Reader> makeReader(char format)
{
    if (format == 'm') return std::unique_ptr<Reader>(new ModelsReader);
    if (format == 'i') return std::unique_ptr<Reader>(new InterfacesReader);
    return std::unique_ptr<Reader>(new ModulesReader);
}

const ModalityWalkSettings kDemo;

std::string demoText(char format)
{
    return readAll(format == 'm' ? kDemo.modelsFile : format == 'i' ? kDemo.interfacesFile : kDemo.modulesFile);
}

TEST(DemoModalityFiles, MakePhoneCallModelAsShipped)
{
    MInteractionModelManager m;
    ASSERT_EQ(m.ParseXmlFile(kDemo.modelsFile), 1) << m.GetLastError();
    MInteractionModel* model = m.FindModel(1, "Make_phone_call");
    ASSERT_NE(model, nullptr);
    const char* names[] = {"Pick_up_phone", "Look_at_keypad", "Dial_number", "Speak_command",
                           "Wait_recogniser_response", "Speak_name", "Wait_for_answer"};
    const int modalities[] = {1, 2, 1, 4, 3, 4, 3};
    ASSERT_EQ(model->GetNumTasks(), 7);
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(model->GetTask(i)->GetName(), names[i]);
        EXPECT_EQ(model->GetTask(i)->GetModality(), modalities[i]) << names[i];
    }
    const std::vector<std::pair<int, int>> transitions = {{0, 1}, {1, 2}, {2, 6}, {0, 3}, {3, 4}, {4, 5}, {5, 6}, {4, 3}};
    EXPECT_EQ(model->GetTransitions(), transitions);
    EXPECT_EQ(model->GetTask(3)->GetInterfaceName(), "speech recognition");
    EXPECT_EQ(model->GetTask(0)->GetDescription(), "Lift the handset");
}

TEST(DemoModalityFiles, InterfacesAndModulesAsShipped)
{
    MInterfaceManager i;
    ASSERT_EQ(i.ParseXmlFile(kDemo.interfacesFile), 1) << i.GetLastError();
    ASSERT_EQ(i.GetInterfaces().size(), 6u);
    ASSERT_NE(i.FindInterface("speech recognition"), nullptr);
    EXPECT_EQ(i.FindInterface("speech recognition")->modality, 4);
    EXPECT_EQ(i.FindInterface("speech synthesis")->modality, 3);
    // Every interface a demo task names is in the interfaces file.
    MInteractionModelManager m;
    ASSERT_EQ(m.ParseXmlFile(kDemo.modelsFile), 1);
    const MInteractionModel* model = m.GetModel(0);
    for (int t = 0; t < model->GetNumTasks(); ++t)
        EXPECT_NE(i.FindInterface(model->GetTask(t)->GetInterfaceName()), nullptr) << model->GetTask(t)->GetName();

    ModalityKitNS::ModuleConfiguration c;
    ASSERT_EQ(c.ParseXmlFile(kDemo.modulesFile), 1) << c.GetLastError();
    EXPECT_TRUE(c.HasModule("SpeechSynthesis"));
    EXPECT_TRUE(c.HasModule("SpeechRecognition"));
    EXPECT_EQ(c.GetSpeechSettings().output, ModalityKitNS::SpeechSettings::eAuto);
    EXPECT_EQ(c.GetSpeechSettings().voices[1].name, "en+f3");
    EXPECT_EQ(c.GetSpeechSettings().voices[1].rate, 175);
    EXPECT_EQ(c.GetSpeechSettings().voices[0].pitch, 40);
}

TEST(ModalityReaders, DetailsKept)
{
    MInteractionModelManager m;
    // Transitions may come before the tasks they name; modality names work like numbers;
    // a repeated transition counts once.
    ASSERT_EQ(m.ParseXmlString("<InteractionModels>"
                               "<InteractionModel name='a' applicationArea='2'><Transition from='x' to='y'/>"
                               "<Transition from='x' to='y'/><Task name='x' modality='cognitive'/><Task name='y' modality=' 3 '/>"
                               "</InteractionModel>"
                               "<InteractionModel name='a' applicationArea='3'><Task name='z' modality='0'/></InteractionModel>"
                               "</InteractionModels>"),
              1)
        << m.GetLastError();
    ASSERT_EQ(m.GetNumModels(), 2);
    const MInteractionModel* a = m.FindModel(2, "a");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->GetTask(0)->GetModality(), 5);
    EXPECT_EQ(a->GetTask(1)->GetModality(), 3);
    EXPECT_EQ(a->GetTransitions().size(), 1u);
    EXPECT_NE(m.FindModel(3, "a"), nullptr);
    EXPECT_TRUE(m.GetLastError().empty());

    // A buffer is read to its given size only, whatever follows it.
    const std::string padded = "<Interfaces><Interface name='k' modality='1'/></Interfaces>GARBAGE<<<";
    MInterfaceManager i;
    EXPECT_EQ(i.ParseXmlBuffer(padded.data(), padded.size() - 10), 1) << i.GetLastError();
    EXPECT_EQ(i.ParseXmlBuffer(padded.data(), padded.size()), 0);

    // Modules: defaults for what the file leaves out, unknown modules listed.
    ModalityKitNS::ModuleConfiguration c;
    ASSERT_EQ(c.ParseXmlString("<Modules><Module name='Braille'/><Module name='SpeechSynthesis' output='console'>"
                               "<Voice id='1' pitch='10'/></Module></Modules>"),
              1)
        << c.GetLastError();
    EXPECT_EQ(c.GetModuleNames(), (std::vector<std::string>{"Braille", "SpeechSynthesis"}));
    EXPECT_EQ(c.GetSpeechSettings().output, ModalityKitNS::SpeechSettings::eConsole);
    EXPECT_EQ(c.GetSpeechSettings().voices[1].pitch, 10);
    EXPECT_EQ(c.GetSpeechSettings().voices[1].rate, 175);
    EXPECT_EQ(c.GetSpeechSettings().voices[0].name, "en-us");
}

struct BadCase {
    const char* name;
    char format;  // 'm' models, 'i' interfaces, 'u' modules
    std::string text;
    const char* message;  // part of the error
};

void PrintTo(const BadCase& c, std::ostream* os) { *os << c.name; }

class BadModalityFile : public ::testing::TestWithParam<BadCase> {};

// Each bad document is parsed after a good one: the good content must go too.
TEST_P(BadModalityFile, RefusedWithMessageAndNothingKept)
{
    const BadCase& c = GetParam();
    std::unique_ptr<Reader> r = makeReader(c.format);
    ASSERT_EQ(r->parse(demoText(c.format)), 1) << r->error();
    ASSERT_FALSE(r->empty());
    EXPECT_EQ(r->parse(c.text), 0);
    EXPECT_TRUE(r->empty());
    EXPECT_NE(r->error().find(c.message), std::string::npos) << "error was: " << r->error();
}

std::string nested(int depth)
{
    std::string s = "<Interfaces><Interface name='k' modality='1'>";
    for (int i = 0; i < depth; ++i) s += "<a>";
    return s;
}

const char* kModelHead = "<InteractionModels><InteractionModel name='a' applicationArea='1'>";
const char* kModelTail = "</InteractionModel></InteractionModels>";
std::string model(const std::string& body) { return kModelHead + body + kModelTail; }

std::string manyTasks(int n)
{
    std::string body;
    for (int i = 0; i < n; ++i) body += "<Task name='t" + std::to_string(i) + "' modality='1'/>";
    return model(body);
}

INSTANTIATE_TEST_SUITE_P(
    Input, BadModalityFile,
    ::testing::Values(
        BadCase{"modelsEmpty", 'm', "", "empty"},
        BadCase{"modelsWhitespace", 'm', "  \n ", "line 2"},
        BadCase{"modelsWrongRoot", 'm', "<Models/>", "expected <InteractionModels>"},
        BadCase{"modelsTwoRoots", 'm', "<InteractionModels/><InteractionModels/>", "line 1"},
        BadCase{"modelsMismatchedTags", 'm', "<InteractionModels><InteractionModel></Task></InteractionModels>", "line 1"},
        BadCase{"modelsDuplicateAttribute", 'm', model("<Task name='t' name='u' modality='1'/>"), "line 1"},
        BadCase{"modelsNoName", 'm', "<InteractionModels><InteractionModel applicationArea='1'/></InteractionModels>", "without a name"},
        BadCase{"modelsAreaText", 'm', "<InteractionModels><InteractionModel name='a' applicationArea='abc'/></InteractionModels>", "not a whole number"},
        BadCase{"modelsAreaFraction", 'm', "<InteractionModels><InteractionModel name='a' applicationArea='1.5xyz'/></InteractionModels>", "not a whole number"},
        BadCase{"modelsAreaHuge", 'm', "<InteractionModels><InteractionModel name='a' applicationArea='1e999'/></InteractionModels>", "not a whole number"},
        BadCase{"modelsNoTasks", 'm', model(""), "has no tasks"},
        BadCase{"modelsTaskNoName", 'm', model("<Task modality='1'/>"), "<Task> without a name"},
        BadCase{"modelsModalityNaN", 'm', model("<Task name='t' modality='nan'/>"), "modality \"nan\""},
        BadCase{"modelsModalityOutOfRange", 'm', model("<Task name='t' modality='6'/>"), "modality \"6\""},
        BadCase{"modelsModalityEmpty", 'm', model("<Task name='t' modality=''/>"), "modality \"\""},
        BadCase{"modelsDuplicateTask", 'm', model("<Task name='t' modality='1'/><Task name='t' modality='2'/>"), "task 't' appears twice"},
        BadCase{"modelsDuplicateModel", 'm',
                "<InteractionModels><InteractionModel name='a' applicationArea='1'><Task name='t' modality='1'/></InteractionModel>"
                "<InteractionModel name='a' applicationArea='1'/></InteractionModels>",
                "appears twice in application area 1"},
        BadCase{"modelsUnknownTransition", 'm', model("<Task name='t' modality='1'/><Transition from='t' to='u'/>"), "unknown task 'u'"},
        BadCase{"modelsHalfTransition", 'm', model("<Task name='t' modality='1'/><Transition from='t'/>"), "both 'from' and 'to'"},
        BadCase{"modelsTaskOutsideModel", 'm', "<InteractionModels><Task name='t' modality='1'/></InteractionModels>", "unexpected <Task>"},
        BadCase{"modelsTooManyTasks", 'm', manyTasks(MInteractionModelManager::kMaxTasksPerModel + 1), "more than 500 tasks"},
        BadCase{"modelsExternalEntity", 'm',
                "<!DOCTYPE r [<!ENTITY x SYSTEM 'file:///etc/passwd'>]><InteractionModels>&x;</InteractionModels>",
                "document type"},
        BadCase{"modelsEntityBomb", 'm',
                "<!DOCTYPE r [<!ENTITY a 'aaaaaaaaaa'><!ENTITY b '&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;'>]><InteractionModels>&b;</InteractionModels>",
                "document type"},
        BadCase{"modelsNulByte", 'm', std::string("<InteractionModels> \0</InteractionModels>", 41), "NUL byte at offset 20"},
        BadCase{"interfacesNoName", 'i', "<Interfaces><Interface modality='1'/></Interfaces>", "without a name"},
        BadCase{"interfacesNoModality", 'i', "<Interfaces><Interface name='k'/></Interfaces>", "interface 'k' has modality \"\""},
        BadCase{"interfacesBadModality", 'i', "<Interfaces><Interface name='k' modality='sight'/></Interfaces>", "modality \"sight\""},
        BadCase{"interfacesDuplicate", 'i', "<Interfaces><Interface name='k' modality='1'/><Interface name='k' modality='2'/></Interfaces>", "appears twice"},
        BadCase{"interfacesTruncated", 'i', "<Interfaces><Interface name='k' modality='1'/>", "line 1"},
        BadCase{"interfacesDeepNesting", 'i', nested(200000), "nested deeper than 32"},
        BadCase{"interfacesOversized", 'i', "<Interfaces>" + std::string(9 * 1024 * 1024, ' ') + "</Interfaces>", "larger than 8 MB"},
        BadCase{"interfacesBinary", 'i', "\x89PNG\r\n\x1a\n\x01\x02garbage", "line 1"},
        BadCase{"modulesWrongRoot", 'u', "<Interfaces/>", "expected <Modules>"},
        BadCase{"modulesNoName", 'u', "<Modules><Module/></Modules>", "without a name"},
        BadCase{"modulesDuplicate", 'u', "<Modules><Module name='A'/><Module name='A'/></Modules>", "appears twice"},
        BadCase{"modulesBadOutput", 'u', "<Modules><Module name='SpeechSynthesis' output='loud'/></Modules>", "output \"loud\""},
        BadCase{"modulesVoiceId", 'u', "<Modules><Module name='SpeechSynthesis'><Voice id='2'/></Module></Modules>", "id \"2\""},
        BadCase{"modulesVoiceRate", 'u', "<Modules><Module name='SpeechSynthesis'><Voice id='0' rate='5000'/></Module></Modules>", "rate \"5000\""},
        BadCase{"modulesVoicePitch", 'u', "<Modules><Module name='SpeechSynthesis'><Voice id='0' pitch='-1'/></Module></Modules>", "pitch \"-1\""},
        BadCase{"modulesVoiceName", 'u', "<Modules><Module name='SpeechSynthesis'><Voice id='0' name='../../etc/x'/></Module></Modules>", "not a voice name"},
        BadCase{"modulesEncoding", 'u', "<?xml version='1.0' encoding='EBCDIC-XYZ'?><Modules/>", "line 1"}),
    [](const ::testing::TestParamInfo<BadCase>& i) { return std::string(i.param.name); });

// Cutting a demo file anywhere before its end leaves a malformed document.
TEST(ModalityReaders, TruncatedDemoFilesAreRefused)
{
    for (char format : {'m', 'i', 'u'}) {
        const std::string full = demoText(format);
        ASSERT_FALSE(full.empty());
        const size_t end = full.rfind('>');
        for (int tenth = 1; tenth <= 9; ++tenth) {
            const size_t cut = std::min(end, full.size() * static_cast<size_t>(tenth) / 10);
            std::unique_ptr<Reader> r = makeReader(format);
            EXPECT_EQ(r->parse(full.substr(0, cut)), 0) << format << " cut at " << cut;
            EXPECT_TRUE(r->empty());
            EXPECT_FALSE(r->error().empty());
        }
    }
}

// Paths that are not readable files: the message names the path.
TEST(ModalityReaders, UnreadablePathsNamed)
{
    QTemporaryDir dir;
    const std::string d = dir.path().toStdString();
    const std::string missing = d + "/missing.xml", empty = d + "/empty.xml", locked = d + "/locked.xml";
    testsupport::writeFile(empty, "");
    testsupport::writeFile(locked, demoText('i'));
    QFile::setPermissions(QString::fromStdString(locked), QFileDevice::Permissions());
    const bool lockWorks = !QFile(QString::fromStdString(locked)).open(QIODevice::ReadOnly);  // not when run as root
    const struct {
        std::string path;
        const char* message;
    } cases[] = {{missing, "does not exist"}, {d, "is not a regular file"}, {empty, "empty"}, {locked, "cannot be read"}};
    for (char format : {'m', 'i', 'u'}) {
        for (const auto& c : cases) {
            if (c.path == locked && !lockWorks) continue;
            std::unique_ptr<Reader> r = makeReader(format);
            ASSERT_EQ(r->parse(demoText(format)), 1);
            EXPECT_EQ(r->parseFile(c.path), 0) << c.path;
            EXPECT_TRUE(r->empty());
            EXPECT_NE(r->error().find(c.message), std::string::npos) << r->error();
            EXPECT_NE(r->error().find(c.path), std::string::npos) << r->error();
        }
    }
}

}  // namespace
