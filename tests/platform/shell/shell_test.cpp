#include "platform/shell/file_icon.h"
#include "platform/shell/image_list.h"
#include "platform/shell/open_document.h"

#include <QFile>
#include <QPixmap>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

QIcon FilledIcon(Qt::GlobalColor colour)
{
    QPixmap pixmap(16, 16);
    pixmap.fill(colour);
    return QIcon(pixmap);
}

TEST(ImageList, HandsOutIndexesInTheOrderIconsAreAddedAndNoIconOutsideThem)
{
    TImageList list;
    EXPECT_EQ(list.GetCount(), 0);
    EXPECT_EQ(list.Add(FilledIcon(Qt::red)), 0);
    EXPECT_EQ(list.Add(FilledIcon(Qt::green)), 1);
    EXPECT_EQ(list.Add(FilledIcon(Qt::blue)), 2);
    EXPECT_EQ(list.GetCount(), 3);
    EXPECT_EQ(list.GetIcon(1).pixmap(16, 16).toImage().pixelColor(0, 0), QColor(Qt::green));
    for (int32_t outside : {-1, 3, 100})
        EXPECT_TRUE(list.GetIcon(outside).isNull()) << outside;
}

TEST(FileIcon, TheDesktopGivesARealFileAnIconAndATestSourceReplacesItForItsLifetime)
{
    QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("notes.dat"));
    QFile file(name);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("x");
    file.close();
    EXPECT_FALSE(ExtractAssociatedIcon(name).isNull());

    QStringList asked;
    {
        TFileIconSourceOverride outer([&asked](const QString &FullFileName) {
            asked << FullFileName;
            return FilledIcon(Qt::red);
        });
        {
            TFileIconSourceOverride inner([](const QString &) { return QIcon(); });
            EXPECT_TRUE(ExtractAssociatedIcon(name).isNull());
        }
        EXPECT_FALSE(ExtractAssociatedIcon(name).isNull());
    }
    EXPECT_EQ(asked, QStringList{name});
    EXPECT_FALSE(ExtractAssociatedIcon(name).isNull());
}

TEST(OpenDocument, TheOpenerGetsTheFilesUrlAndItsAnswerIsTheResult)
{
    QList<QUrl> opened;
    for (bool answer : {true, false}) {
        TDocumentOpenerOverride opener([&opened, answer](const QUrl &Url) {
            opened << Url;
            return answer;
        });
        EXPECT_EQ(ShellOpenDocument(QStringLiteral("/data/Smith/report #1.pdf")), answer);
    }
    ASSERT_EQ(opened.size(), 2);
    EXPECT_TRUE(opened[0].isLocalFile());
    EXPECT_EQ(opened[0].toLocalFile(), QStringLiteral("/data/Smith/report #1.pdf"));
}

TEST(OpenDocument, TheHelpOpenerKeepsTheFragmentApartFromAFileNameWithAHash)
{
    QList<QUrl> opened;
    TDocumentOpenerOverride opener([&opened](const QUrl &Url) {
        opened << Url;
        return true;
    });
    const struct
    {
        const char *Fragment;
        const char *Url;
    } cases[] = {{"1054", "file:///opt/vorel%20%232/JUXvorel.html#1054"},
                 {"", "file:///opt/vorel%20%232/JUXvorel.html"}};
    for (const auto &c : cases) {
        opened.clear();
        const QUrl url = HelpPageUrl(QStringLiteral("/opt/vorel #2/JUXvorel.html"), QString::fromLatin1(c.Fragment));
        EXPECT_TRUE(ShellOpenHelp(url));
        ASSERT_EQ(opened.size(), 1);
        EXPECT_EQ(opened[0].toLocalFile(), QStringLiteral("/opt/vorel #2/JUXvorel.html"));
        EXPECT_EQ(opened[0].fragment(), QString::fromLatin1(c.Fragment));
        EXPECT_EQ(opened[0].toString(QUrl::FullyEncoded), QString::fromLatin1(c.Url)) << c.Url;
    }
}

} // namespace
