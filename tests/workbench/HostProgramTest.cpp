// The fitworkbench program as a user runs it from a shell.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>


#ifdef FITWORKBENCH_PROGRAM

namespace {

struct ProgramRun {
    int status = -1;
    QString out;
    QString err;
};

// Without any display: --help, --version, --silent and bad arguments must
// not need a window system.
ProgramRun runProgram(const QStringList& arguments)
{
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    process.setProcessEnvironment(env);
    // Runs from the source tree, so any relative path the program looks up resolves there.
    process.setWorkingDirectory(QStringLiteral(SUITE_SOURCE_DIR));
    process.start(QStringLiteral(FITWORKBENCH_PROGRAM), arguments);
    ProgramRun run;
    // The run gets five minutes (300000 ms). On timeout the process is killed and reaped, and the
    // run returns with status -1 and empty output.
    if (!process.waitForFinished(300000)) {
        process.kill();
        process.waitForFinished();
        return run;
    }
    // The exit code is only meaningful after a normal exit. A crash is reported as -2, so it
    // cannot be mistaken for a code the program chose.
    run.status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -2;
    run.out = QString::fromLocal8Bit(process.readAllStandardOutput());
    run.err = QString::fromLocal8Bit(process.readAllStandardError());
    return run;
}

}  // namespace

TEST(HostProgram, HelpAndVersionNeedNoDisplay)
{
    const ProgramRun help = runProgram({QStringLiteral("--help")});
    EXPECT_EQ(help.status, 0) << help.err.toStdString();
    // Help goes to standard output, not standard error, and opens with the usage line.
    EXPECT_TRUE(help.out.startsWith(QLatin1String("Usage: fitworkbench")));
    const ProgramRun version = runProgram({QStringLiteral("--version")});
    EXPECT_EQ(version.status, 0);
    EXPECT_TRUE(version.out.startsWith(QLatin1String("fitworkbench ")));
}

TEST(HostProgram, SilentPrintsTheBlock)
{
    // A silent run for Normal / Gait Cycle prints one block that starts with the bracketed
    // parameter name and a "t=" line.
    const ProgramRun run = runProgram({QStringLiteral("--silent"), QStringLiteral("--disability"),
                                QStringLiteral("Normal"), QStringLiteral("--parameter"),
                                QStringLiteral("Gait Cycle")});
    EXPECT_EQ(run.status, 0) << run.err.toStdString();
    EXPECT_TRUE(run.out.startsWith(QLatin1String("[Gait Cycle]\nt="))) << run.out.toStdString();
    // The block is closed by a blank line, so it ends in two newlines.
    EXPECT_TRUE(run.out.endsWith(QLatin1String("\n\n")));
}

TEST(HostProgram, SilentWithoutDataFailsWithAClearLine)
{
    // An unknown disability in silent mode gives exit status 1. Nothing is printed on standard
    // output, and standard error names both the disability and the parameter that were asked for.
    const ProgramRun run = runProgram({QStringLiteral("--silent"), QStringLiteral("--disability"),
                                QStringLiteral("No Such Disability"), QStringLiteral("--parameter"),
                                QStringLiteral("Velocity")});
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(run.out.isEmpty()) << run.out.toStdString();
    EXPECT_TRUE(run.err.contains(QLatin1String("No Such Disability"))) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains(QLatin1String("Velocity")));
}

// The diagnostics of the demo's Stroke / Velocity samples as JSON: six
// families, the best one named, p-values from the bootstrap.
TEST(HostProgram, DiagnosticsPrintJson)
{
    const ProgramRun run = runProgram({QStringLiteral("--diagnostics"), QStringLiteral("--json"),
                                       QStringLiteral("--disability"), QStringLiteral("Stroke"),
                                       QStringLiteral("--parameter"), QStringLiteral("Velocity")});
    // ASSERT rather than EXPECT, because the JSON checks below are pointless without a successful
    // run.
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(run.out.toUtf8(), &error);
    ASSERT_EQ(error.error, QJsonParseError::NoError) << run.out.toStdString();
    const QJsonObject d = doc.object().value(QStringLiteral("diagnostics")).toObject();
    // The demo Stroke / Velocity file holds 150 measured values.
    EXPECT_EQ(d.value(QStringLiteral("samples")).toInt(), 150);
    const QJsonArray families = d.value(QStringLiteral("families")).toArray();
    ASSERT_EQ(families.size(), 6);
    const QString best = d.value(QStringLiteral("best")).toString();
    bool bestFound = false;
    for (const QJsonValue& f : families) {
        const QJsonObject o = f.toObject();
        // The "best" name must match the family field of one array entry; the flag is only set
        // then.
        if (o.value(QStringLiteral("family")).toString() == best) bestFound = true;
        // Only fitted families must carry a numeric ksP; entries with fitted false are not checked
        // for it.
        if (o.value(QStringLiteral("fitted")).toBool()) {
            EXPECT_TRUE(o.value(QStringLiteral("ksP")).isDouble()) << o.value(QStringLiteral("family")).toString().toStdString();
        }
    }
    EXPECT_TRUE(bestFound) << best.toStdString();
}

TEST(HostProgram, DiagnosticsTableAndUnreadableSamples)
{
    const ProgramRun table = runProgram({QStringLiteral("--diagnostics"), QStringLiteral("--disability"),
                                         QStringLiteral("Stroke"), QStringLiteral("--parameter"),
                                         QStringLiteral("Velocity")});
    EXPECT_EQ(table.status, 0) << table.err.toStdString();
    // The plain-text table must mention every family name, the AICc column and a "*" character
    // somewhere in its output.
    for (const char* word : {"Gaussian", "Levy", "Exponential", "Uniform", "Gamma", "Gaussian Mixture", "AICc", "*"})
        EXPECT_TRUE(table.out.contains(QLatin1String(word))) << word;
    const ProgramRun missing = runProgram({QStringLiteral("--diagnostics"), QStringLiteral("--disability"),
                                           QStringLiteral("Stroke"), QStringLiteral("--parameter"),
                                           QStringLiteral("No Such Parameter")});
    // Unreadable samples exit with status 2, not the 1 used by a silent run without data. The
    // message names the file it tried: the parameter name followed by "_msp.data".
    EXPECT_EQ(missing.status, 2);
    EXPECT_TRUE(missing.err.contains(QLatin1String("No Such Parameter_msp.data"))) << missing.err.toStdString();
}

TEST(HostProgram, BadArgumentsShowTheUsage)
{
    // A disability given alone, with no mode and no parameter, is rejected with status 2 and the
    // usage text on standard error.
    const ProgramRun run = runProgram({QStringLiteral("--disability"), QStringLiteral("Stroke")});
    EXPECT_EQ(run.status, 2);
    EXPECT_TRUE(run.err.contains(QLatin1String("Usage: fitworkbench")));
}

#else

// Without the program path defined at build time, the suite reports one skipped test instead of
// failing.
TEST(HostProgram, NotBuilt) { GTEST_SKIP() << "the fitworkbench program is not part of this build"; }

#endif
