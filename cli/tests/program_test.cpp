// SPDX-License-Identifier: GPL-3.0-or-later
// The program started from the command line with no display to connect to:
// a mode prints its result and exits, as do --help and --version, with the
// exit statuses that scripts rely on.
#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>

namespace {

struct ProgramRun {
    int status = -1;
    QString out;
    QString err;
};

ProgramRun RunProgram(const QStringList& arguments) {
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // No display, and the one platform that needs one: a window would fail.
    environment.remove(QStringLiteral("DISPLAY"));
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(TOLVANE_PROGRAM), arguments);
    ProgramRun run;
    if (!process.waitForFinished(60000)) {
        process.kill();
        process.waitForFinished();
        return run;
    }
    run.status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = QString::fromUtf8(process.readAllStandardOutput());
    run.err = QString::fromUtf8(process.readAllStandardError());
    return run;
}

QStringList Words(const char* text) { return QString::fromLatin1(text).split(u' '); }

TEST(Program, InterpretsWithoutADisplay) {
    const ProgramRun run = RunProgram(Words("--interpret --pco2 60 --hco3 26"));
    EXPECT_EQ(run.status, 0) << run.err.toStdString();
    EXPECT_TRUE(run.err.isEmpty()) << run.err.toStdString();
    EXPECT_TRUE(run.out.startsWith(QStringLiteral("Case\n"))) << run.out.toStdString();
    EXPECT_TRUE(run.out.contains(QStringLiteral("\nCopenhagen reading\n")));
}

TEST(Program, WritesOneJsonObject) {
    const ProgramRun run = RunProgram(Words("--interpret --pco2 60 --hco3 26 --ph 7.25 --json"));
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    QJsonParseError error;
    const QJsonDocument json = QJsonDocument::fromJson(run.out.toUtf8(), &error);
    ASSERT_EQ(error.error, QJsonParseError::NoError) << run.out.toStdString();
    ASSERT_TRUE(json.isObject());
    for (const char* key : {"pH", "H", "pCO2", "HCO3", "diagnosis", "working", "sbe", "copenhagen"})
        EXPECT_TRUE(json.object().contains(QString::fromLatin1(key))) << key;
    EXPECT_EQ(json.object()[QStringLiteral("pCO2")].toDouble(), 60.0);
    const QJsonObject copenhagen = json.object()[QStringLiteral("copenhagen")].toObject();
    for (const char* key : {"primary", "expectation", "verdict"})
        EXPECT_TRUE(copenhagen[QString::fromLatin1(key)].isString()) << key;
}

// A script reads the drawn cases line by line: every line one object, as
// many as asked, each with its kind.
TEST(Program, DrawsOneJsonObjectALine) {
    const ProgramRun run = RunProgram(Words("--draw 25 --seed 3 --json --kinds mixed"));
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    EXPECT_TRUE(run.err.isEmpty()) << run.err.toStdString();
    const QStringList lines = run.out.split(u'\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 25);
    for (const QString& line : lines) {
        QJsonParseError error;
        const QJsonDocument json = QJsonDocument::fromJson(line.toUtf8(), &error);
        ASSERT_EQ(error.error, QJsonParseError::NoError) << line.toStdString();
        EXPECT_FALSE(json.object()[QStringLiteral("kind")].toString().isEmpty());
        EXPECT_TRUE(json.object()[QStringLiteral("Na")].isDouble());
    }
}

TEST(Program, GivesHelpAndVersionAsQtProgramsDo) {
    const ProgramRun help = RunProgram({QStringLiteral("--help")});
    EXPECT_EQ(help.status, 0);
    EXPECT_TRUE(help.out.startsWith(QStringLiteral("Usage: "))) << help.out.toStdString();
    for (const char* option : {"--interpret", "--pco2", "--hco3", "--ph", "--json",
                               "--coefficients", "--sbe-coefficients", "--version"})
        EXPECT_TRUE(help.out.contains(QString::fromLatin1(option))) << option;

    const ProgramRun version = RunProgram({QStringLiteral("--version")});
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, QStringLiteral("Tolvane 1.0\n"));
}

TEST(Program, ABadArgumentIsOneLineAndStatus2) {
    const ProgramRun run = RunProgram(Words("--interpret --pco2 60 --hco3 x"));
    EXPECT_EQ(run.status, 2);
    EXPECT_TRUE(run.out.isEmpty());
    EXPECT_EQ(run.err.count(u'\n'), 1) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains(QStringLiteral("--hco3 'x'"))) << run.err.toStdString();
}

TEST(Program, AnInconsistentCaseIsStatus2WithTheMessageOnStandardError) {
    const ProgramRun run = RunProgram(Words("--interpret --pco2 60 --hco3 26 --ph 7.40"));
    EXPECT_EQ(run.status, 2);
    EXPECT_TRUE(run.out.isEmpty());
    EXPECT_TRUE(run.err.startsWith(QStringLiteral("tolvane: --ph 7.40 does not fit --pco2 60")))
        << run.err.toStdString();
    EXPECT_EQ(run.err.count(u'\n'), 1) << run.err.toStdString();
}

}  // namespace
