/*
 * Checks file icons, document opening and the opener's failure reports, mostly by putting a source
 * the test controls in the desktop's place. Override objects install a lambda until their scope
 * ends, and the lambda records what it was asked. The last test installs none: it lets
 * ShellOpenUrl start a script called xdg-open, found through the PATH that TOpenerPath sets. That
 * answer arrives only while events are processed, so the test has to pump the event loop itself.
 */
#include "platform/shell/file_icon.h"
#include "platform/shell/image_list.h"
#include "platform/shell/open_document.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPixmap>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <optional>

namespace {

QIcon FilledIcon(Qt::GlobalColor colour)
{
    // A new QPixmap holds undefined pixels; the fill makes pixel (0, 0) dependable for the colour
    // comparison.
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
    // With three icons the valid indexes are 0 to 2: 3 equals the count, and -1 lies just below
    // the range.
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

    // Lives outside the block because the outer lambda writes to it by reference and it is read
    // after that override has gone.
    QStringList asked;
    {
        TFileIconSourceOverride outer([&asked](const QString &FullFileName) {
            asked << FullFileName;
            return FilledIcon(Qt::red);
        });
        {
            // The inner source hides the outer one instead of falling back to it: its null icon is
            // the final answer. So asked ends with one name, although two lookups run inside the
            // outer scope.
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
        // Made anew in each pass, so the captured answer is that pass's value.
        TDocumentOpenerOverride opener([&opened, answer](const QUrl &Url) {
            opened << Url;
            return answer;
        });
        EXPECT_EQ(ShellOpenDocument(QStringLiteral("/data/Smith/report #1.pdf")), answer);
    }
    ASSERT_EQ(opened.size(), 2);
    EXPECT_TRUE(opened[0].isLocalFile());
    // The # has to stay part of the path; parsed as URL text, the name would be cut there and
    // "1.pdf" would become a fragment.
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
        // One override serves both cases, so the list is emptied to let the size check count this
        // case's call alone.
        opened.clear();
        const QUrl url = HelpPageUrl(QStringLiteral("/opt/vorel #2/JUXvorel.html"), QString::fromLatin1(c.Fragment));
        bool failed = false;
        ShellOpenUrl(url, [&failed](TOpenFailure) { failed = true; });
        EXPECT_FALSE(failed);
        ASSERT_EQ(opened.size(), 1);
        EXPECT_EQ(opened[0].toLocalFile(), QStringLiteral("/opt/vorel #2/JUXvorel.html"));
        EXPECT_EQ(opened[0].fragment(), QString::fromLatin1(c.Fragment));
        // Encoded, the folder's own # is %23, so the one bare # is the separator before 1054. An
        // empty fragment must leave no separator behind.
        EXPECT_EQ(opened[0].toString(QUrl::FullyEncoded), QString::fromLatin1(c.Url)) << c.Url;
    }
}

} // namespace

namespace {

// PATH holding only Folder for as long as the object lives.
class TOpenerPath
{
public:
    // PATH is read in the initialiser, before the body overwrites it; the other order would make
    // the destructor restore Folder.
    explicit TOpenerPath(const QString &Folder) : FSaved(qgetenv("PATH")) { qputenv("PATH", Folder.toLocal8Bit()); }
    ~TOpenerPath() { qputenv("PATH", FSaved); }
    // A copy would restore PATH a second time, perhaps over a value set since.
    TOpenerPath(const TOpenerPath &) = delete;
    TOpenerPath &operator=(const TOpenerPath &) = delete;

private:
    QByteArray FSaved;
};

} // namespace

// The desktop's opener is a real program: its answer comes from its exit code, and a machine
// without it, or without a program for the kind of thing to open, says so instead of nothing.
TEST(OpenDocument, TheOpenersAnswerTellsWhatFailed)
{
    QTemporaryDir folder;
    // The scripts name their interpreter by full path and use only the shell's built-in exit, so
    // they run although PATH holds nothing else.
    const struct
    {
        const char *Name;
        const char *Script; // nullptr: no xdg-open at all
        // std::nullopt: the failure callback must not run.
        std::optional<TOpenFailure> Failure;
    } cases[] = {
        {"opened", "#!/bin/sh\nexit 0\n", std::nullopt},
        {"no program for it", "#!/bin/sh\nexit 3\n", ofNoHandler},
        {"no such file", "#!/bin/sh\nexit 2\n", ofNotFound},
        {"the program failed", "#!/bin/sh\nexit 4\n", ofFailed},
        {"no opener", nullptr, ofNoOpener},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        // A folder for each case, so that "no opener" finds no script left by an earlier one.
        const QString bin = folder.filePath(QString::fromLatin1(c.Name));
        ASSERT_TRUE(QDir().mkpath(bin));
        if (c.Script) {
            QFile script(bin + QStringLiteral("/xdg-open"));
            ASSERT_TRUE(script.open(QIODevice::WriteOnly));
            script.write(c.Script);
            // Closed before it is run: the text must be on disk, and Linux refuses to execute a
            // file still open for writing.
            script.close();
            script.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        }
        const TOpenerPath path(bin);
        std::optional<TOpenFailure> failure;
        bool answered = false;
        ShellOpenUrl(QUrl(QStringLiteral("https://example.org/")), [&](TOpenFailure Failure) {
            failure = Failure;
            answered = true;
        });
        // A failure ends the wait at once and has 10 seconds to arrive. Success shows only as
        // silence, so that case waits its full 1.5 seconds.
        QElapsedTimer waited;
        waited.start();
        // The opener's answer arrives from the event loop; a clean exit gives none.
        while (!answered && waited.elapsed() < (c.Failure ? 10000 : 1500))
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        EXPECT_EQ(failure, c.Failure);
    }
    // The missing-handler reason repeats the caller's words for the program; the missing-opener
    // one names xdg-utils, the package that carries xdg-open.
    EXPECT_TRUE(OpenFailureReason(ofNoHandler, QStringLiteral("a web browser"))
                    .contains(QStringLiteral("install a web browser")));
    EXPECT_TRUE(OpenFailureReason(ofNoOpener, QStringLiteral("a web browser")).contains(QStringLiteral("xdg-utils")));
}
