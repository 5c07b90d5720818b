// SPDX-License-Identifier: GPL-3.0-or-later
// The default printer that the user's settings name, and where it is set,
// in the order CUPS reads them: LPDEST, then PRINTER (but not "lp"), then
// ~/.cups/lpoptions, then lpoptions in the CUPS configuration folder.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <sys/stat.h>
#include <array>
#include <optional>
#include <ostream>
#include <string>

#include "platform/qt/default_printer_setting.h"

namespace tolvane::testing {
namespace {

struct SettingRow {
    const char* name;
    const char* lpdest;         // nullptr: unset
    const char* printer;        // nullptr: unset
    const char* userOptions;    // ~/.cups/lpoptions, nullptr: no file
    const char* systemOptions;  // $CUPS_SERVERROOT/lpoptions, nullptr: no file
    const char* expectedName;   // nullptr: no setting
    const char* expectedVariable;
    const char* expectedFile;  // "user" or "system", or "" with a variable
};

void PrintTo(const SettingRow& row, std::ostream* out) { *out << row.name; }

class DefaultPrinterSettingTest : public ::testing::TestWithParam<SettingRow> {
protected:
    void SetUp() override {
        ASSERT_TRUE(home_.isValid() && serverRoot_.isValid());
        saved_ = {qgetenv("HOME"), qgetenv("CUPS_SERVERROOT"), qgetenv("LPDEST"),
                  qgetenv("PRINTER")};
        qputenv("HOME", home_.path().toLocal8Bit());
        qputenv("CUPS_SERVERROOT", serverRoot_.path().toLocal8Bit());
    }
    void TearDown() override {
        const char* names[] = {"HOME", "CUPS_SERVERROOT", "LPDEST", "PRINTER"};
        for (int i = 0; i < 4; ++i) {
            if (saved_[i].isNull())
                qunsetenv(names[i]);
            else
                qputenv(names[i], saved_[i]);
        }
    }

    static void SetVariable(const char* name, const char* value) {
        if (value == nullptr)
            qunsetenv(name);
        else
            qputenv(name, value);
    }

    static void Write(const QString& path, const char* text) {
        if (text == nullptr) return;
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }

    QString UserFile() const { return home_.filePath(QStringLiteral(".cups/lpoptions")); }
    QString SystemFile() const { return serverRoot_.filePath(QStringLiteral("lpoptions")); }

    QTemporaryDir home_, serverRoot_;
    std::array<QByteArray, 4> saved_;
};

TEST_P(DefaultPrinterSettingTest, NamesTheDefaultAndWhereItIsSet) {
    const SettingRow& row = GetParam();
    SetVariable("LPDEST", row.lpdest);
    SetVariable("PRINTER", row.printer);
    Write(UserFile(), row.userOptions);
    Write(SystemFile(), row.systemOptions);

    const std::optional<DefaultPrinterSetting> setting = UserDefaultPrinterSetting();
    if (row.expectedName == nullptr) {
        EXPECT_FALSE(setting.has_value()) << setting->name;
        return;
    }
    ASSERT_TRUE(setting.has_value());
    EXPECT_EQ(setting->name, row.expectedName);
    EXPECT_EQ(setting->variable, row.expectedVariable);
    const std::string file = std::string(row.expectedFile) == "user" ? UserFile().toStdString()
                             : std::string(row.expectedFile) == "system"
                                 ? SystemFile().toStdString()
                                 : std::string();
    EXPECT_EQ(setting->optionsFile, file);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, DefaultPrinterSettingTest,
    ::testing::Values(
        SettingRow{"Nothing", nullptr, nullptr, nullptr, nullptr, nullptr, "", ""},
        SettingRow{"Printer", nullptr, "ghost", nullptr, nullptr, "ghost", "PRINTER", ""},
        SettingRow{"LpdestWinsOverPrinter", "ward", "ghost", nullptr, nullptr, "ward", "LPDEST",
                   ""},
        SettingRow{"VariableWinsOverLpoptions", nullptr, "ghost", "Default lab\n", nullptr, "ghost",
                   "PRINTER", ""},
        SettingRow{"PrinterLpIsNoChoice", nullptr, "lp", "Default lab\n", nullptr, "lab", "",
                   "user"},
        SettingRow{"UserFileWinsOverSystemFile", nullptr, nullptr, "Default lab\n",
                   "Default ward\n", "lab", "", "user"},
        SettingRow{"SystemFile", nullptr, nullptr, nullptr, "Default ward/duplex\n", "ward/duplex",
                   "", "system"},
        SettingRow{"OtherLinesAndTheLastDefault", nullptr, nullptr,
                   "Dest lab sides=one-sided\ndefault  ghost  media=a4\nDefault ward\n", nullptr,
                   "ward", "", "user"},
        SettingRow{"UserFileWithoutDefault", nullptr, nullptr, "Dest lab sides=one-sided\n",
                   "Default ward\n", "ward", "", "system"}),
    [](const ::testing::TestParamInfo<SettingRow>& info) { return std::string(info.param.name); });

// A named pipe in place of lpoptions is not read, so it cannot hold the print.
TEST(DefaultPrinterSettingPipe, IsNotRead) {
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    const QByteArray savedHome = qgetenv("HOME");
    const QByteArray savedRoot = qgetenv("CUPS_SERVERROOT");
    qputenv("HOME", home.path().toLocal8Bit());
    qputenv("CUPS_SERVERROOT", home.path().toLocal8Bit());
    qunsetenv("LPDEST");
    qunsetenv("PRINTER");
    ASSERT_TRUE(QDir(home.path()).mkdir(QStringLiteral(".cups")));
    ASSERT_EQ(
        mkfifo(home.filePath(QStringLiteral(".cups/lpoptions")).toLocal8Bit().constData(), 0600),
        0);
    EXPECT_FALSE(UserDefaultPrinterSetting().has_value());
    qputenv("HOME", savedHome);
    qputenv("CUPS_SERVERROOT", savedRoot);
}

}  // namespace
}  // namespace tolvane::testing
