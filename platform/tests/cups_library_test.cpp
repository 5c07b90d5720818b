// SPDX-License-Identifier: GPL-3.0-or-later
// libcups loaded on demand: a machine without it, or with a library that
// lacks a function the job calls, has no printer to print on, and the user
// is told so instead of the program failing to start or crashing.
#include <gtest/gtest.h>

#include <QString>
#include <QStringList>

#include "platform/print_submission.h"
#include "platform/printer.h"
#include "platform/qt/cups_library.h"
#include "platform/qt/cups_print_submission.h"

namespace tolvane::testing {
namespace {

struct LibraryRow {
    const char* name;
    const char* file;  // lib<file>.so.<major>
    int major;
};

class UnusableCupsLibrary : public ::testing::TestWithParam<LibraryRow> {};

TEST_P(UnusableCupsLibrary, IsNotLoaded) {
    EXPECT_EQ(LoadCupsLibrary(QString::fromLatin1(GetParam().file), GetParam().major), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Rows, UnusableCupsLibrary,
                         ::testing::Values(LibraryRow{"Missing", "tolvane-no-such-print-library",
                                                      2},
                                           // A library that exists but has none of the functions.
                                           LibraryRow{"WithoutTheFunctions", "m", 6}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CupsLibrary, TheSystemsIsLoadedWithEveryFunction) {
    const CupsLibrary* cups = SystemCupsLibrary();
    ASSERT_NE(cups, nullptr) << "libcups.so.2 is installed with the build dependencies";
    EXPECT_NE(cups->cupsGetNamedDest, nullptr);
    EXPECT_NE(cups->cupsWriteRequestData, nullptr);
    // Loaded once: the same functions on every print.
    EXPECT_EQ(SystemCupsLibrary(), cups);
}

TEST(CupsLibrary, WithoutItThereIsNoPrinter) {
    const QStringList lines{QStringLiteral("Acid-Base Status Report")};
    try {
        (void)SubmitThroughCups(nullptr, lines);
        FAIL() << "printed without a print library";
    } catch (const PrinterError& error) {
        EXPECT_STREQ(error.what(), kNoPrinterText);
    }
}

}  // namespace
}  // namespace tolvane::testing
