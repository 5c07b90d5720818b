// SPDX-License-Identifier: GPL-3.0-or-later
// The help document without any widget: where it is found, and what its
// manifest gives (contents, topics) or why it cannot be used.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "help/help_document.h"

namespace tolvane {
namespace {

void WriteFile(const QString& path, const QByteArray& data) {
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(data);
}

QString Canonical(const QString& path) { return QFileInfo(path).canonicalFilePath(); }

TEST(HelpFileLocation, FirstFolderThatHoldsTheDocumentWins) {
    QTemporaryDir a, b, c;
    WriteFile(QDir(b.path()).filePath(QStringLiteral("orvik.hlp/manifest.json")), "{}");
    WriteFile(QDir(c.path()).filePath(QStringLiteral("orvik.hlp/manifest.json")), "{}");
    WriteFile(QDir(a.path()).filePath(QStringLiteral("orvik.hlp")), "a file, not the document");
    EXPECT_EQ(LocateHelpFile(QStringLiteral("orvik.hlp"), {a.path(), b.path(), c.path()}),
              Canonical(QDir(b.path()).filePath(QStringLiteral("orvik.hlp"))));
    EXPECT_TRUE(LocateHelpFile(QStringLiteral("orvik.hlp"), {a.path()}).isEmpty());

    const QStringList defaults = DefaultHelpFolders();
    ASSERT_FALSE(defaults.isEmpty());
    EXPECT_EQ(defaults.first(), QCoreApplication::applicationDirPath());
    EXPECT_TRUE(defaults.contains(QDir::cleanPath(QCoreApplication::applicationDirPath() +
                                                  QStringLiteral("/../share/tolvane"))));
}

TEST(HelpDocument, TheManifestGivesContentsInReadingOrderAndTopics) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    WriteFile(QDir(folder.path()).filePath(QStringLiteral("manifest.json")),
              R"({"title": "Course", "contents": "index.html",
                  "pages": [{"title": "Start", "target": "index.html", "children": [
                                {"title": "One", "target": "one.html#a"},
                                {"title": "Two", "target": "two.html"}]},
                            {"title": "Last", "target": "last.html"}],
                  "topics": {"3": "one.html#a", "word": "two.html"}})");
    WriteFile(QDir(folder.path()).filePath(QStringLiteral("index.html")), "<p>x</p>");
    HelpDocumentProblem problem;
    const std::optional<HelpDocument> document = HelpDocument::Load(folder.path(), &problem);
    ASSERT_TRUE(document.has_value()) << problem.detail.toStdString();
    EXPECT_EQ(document->title, QStringLiteral("Course"));
    EXPECT_EQ(document->folder, Canonical(folder.path()));
    EXPECT_EQ(document->ContentsTargets(),
              QStringList({"index.html", "one.html#a", "two.html", "last.html"}));
    // A key that is not a number is no topic the program can ask for.
    EXPECT_EQ(document->topics.size(), 1);
    EXPECT_EQ(document->topics.value(3), QStringLiteral("one.html#a"));
    const QUrl url = document->UrlOf(QStringLiteral("one.html#a"));
    EXPECT_EQ(url.toLocalFile(), QDir(document->folder).filePath(QStringLiteral("one.html")));
    EXPECT_EQ(url.fragment(), QStringLiteral("a"));
}

TEST(HelpDocument, AManifestThatCannotBeUsedSaysWhy) {
    const struct {
        const char* name;
        const char* manifest;  // nullptr: none
        const char* detailEnd;
        const char* summary;
    } rows[] = {
        {"no manifest", nullptr, "was not found.",
         "cannot be shown: its list of topics was not found"},
        {"an entry without a target", R"({"contents": "index.html", "pages": [{"title": "A"}]})",
         "is damaged: an entry of \"pages\" is not a title with a target.", "is damaged"},
        {"a child that is not an entry",
         R"({"contents": "index.html", "pages": [{"title": "A", "target": "a.html",
             "children": [3]}]})",
         "is damaged: an entry of \"pages\" is not a title with a target.", "is damaged"},
        {"a topic that names no page", R"({"contents": "index.html", "topics": {"3": 4}})",
         "is damaged: topic 3 names no page.", "is damaged"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        QTemporaryDir folder;
        ASSERT_TRUE(folder.isValid());
        WriteFile(QDir(folder.path()).filePath(QStringLiteral("index.html")), "<p>x</p>");
        if (row.manifest)
            WriteFile(QDir(folder.path()).filePath(QStringLiteral("manifest.json")), row.manifest);
        HelpDocumentProblem problem;
        EXPECT_FALSE(HelpDocument::Load(folder.path(), &problem).has_value());
        EXPECT_TRUE(problem.detail.endsWith(QString::fromUtf8(row.detailEnd)))
            << problem.detail.toStdString();
        EXPECT_EQ(problem.summary.toStdString(), row.summary);
    }
}

}  // namespace
}  // namespace tolvane

// No widgets and no display: the document is plain Qt Core.
int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
