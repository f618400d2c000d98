#include "deidentify_fixture.h"

#include "support/process_reads.h"

#include <QApplication>
#include <QProgressBar>
#include <QProgressDialog>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <iostream>
#include <sys/stat.h>

namespace {

constexpr qint64 kTwoGigabytes = qint64{2} << 30;
constexpr int64_t kHundredMegabytes = int64_t{100} << 20;
const QString kOtherID = "654321-0987";

// The disk blocks a file or folder tree really takes, in bytes.
int64_t DiskUseOf(const QString &Path)
{
    int64_t used = 0;
    QDirIterator walk(Path, QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (walk.hasNext()) {
        struct stat info
        {};
        if (::lstat(QFile::encodeName(walk.next()).constData(), &info) == 0)
            used += int64_t{info.st_blocks} * 512;
    }
    return used;
}

bool BuiltWithAddressSanitizer()
{
#if defined(__SANITIZE_ADDRESS__)
    return true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
    return true;
#else
    return false;
#endif
#else
    return false;
#endif
}

} // namespace

class DeidentifyBoundedTest : public DeidentifyTest
{
protected:
    QString NewFolder() const { return Root + "65432109.$87/"; }
    bool Run(bool CreateCopy, const QString &ID)
    {
        return Browser->DeidentifyFile(Patient(), true, CreateCopy, true, ID, "Anon", "Alex");
    }
    // Presses the progress window's Cancel the moment it shows step Step, as a person would.
    void CancelAtStep(int Step)
    {
        auto *watch = new QTimer(&Owner);
        QObject::connect(watch, &QTimer::timeout, watch, [watch, Step] {
            auto *window = qobject_cast<QProgressDialog *>(QApplication::activeModalWidget());
            if (!window)
                return;
            watch->stop();
            auto *bar = window->findChild<QProgressBar *>();
            auto *cancel = window->findChild<QPushButton *>();
            ASSERT_NE(bar, nullptr);
            ASSERT_NE(cancel, nullptr);
            QObject::connect(bar, &QProgressBar::valueChanged, window, [cancel, Step](int Value) {
                if (Value == Step)
                    QTest::mouseClick(cancel, Qt::LeftButton);
            });
        });
        watch->start(0);
    }
};

// A folder holding a plot with a 2 GB sparse tail and a 2 GB sparse file that is no saved file,
// copied and changed in place: the plot is read for its records alone, the other file never, and
// the copies are made in pieces, keeping their holes.
TEST_F(DeidentifyBoundedTest, HugeSparseFilesAreReadOnlyAsFarAsTheyHoldDataAndCopiedSparse)
{
    const QString plot = Put("12345678.$90/tail.vrl", ReadFileBytes(FixturePath("saved_files/plot.vrl")));
    const QString video = Put("12345678.$90/video.avi", "RIFF");
    ASSERT_TRUE(QFile::resize(plot, kTwoGigabytes));
    ASSERT_TRUE(QFile::resize(video, kTwoGigabytes));
    const bool holesKept = DiskUseOf(OldFolder) < kHundredMegabytes;
    for (const bool copy : {true, false}) {
        SCOPED_TRACE(copy ? "copied" : "in place");
        const int64_t usedBefore = DiskUseOf(OldFolder);
        const int64_t readBefore = BytesReadSoFar();
        const int64_t peakBefore = PeakResidentBytes();
        // In place the export of unknown layout is named, as ever; a copy leaves it behind.
        EXPECT_EQ(Run(copy, copy ? kOtherID : QString("123456-7890")), copy);
        EXPECT_LT(BytesReadSoFar() - readBefore, kHundredMegabytes);
        if (BuiltWithAddressSanitizer())
            std::cout << "[   NOTE   ] peak resident growth not judged: the sanitizer's shadow memory inflates it\n";
        else
            EXPECT_LT(PeakResidentBytes() - peakBefore, kHundredMegabytes);
        const QString changed = copy ? NewFolder() : OldFolder;
        EXPECT_EQ(SavedIdentity(changed + "tail.vrl"), (TIdentity{copy ? kOtherID : "123456-7890", {}, "Anon"}));
        EXPECT_EQ(QFile(changed + "video.avi").size(), kTwoGigabytes);
        if (!copy)
            continue;
        if (!holesKept) {
            std::cout << "[   NOTE   ] disk use not judged: this file system keeps no holes\n";
            continue;
        }
        EXPECT_LT(DiskUseOf(NewFolder()), usedBefore + (int64_t{4} << 20));
        ASSERT_TRUE(QDir(NewFolder()).removeRecursively());
    }
}

// A Cancel pressed while the files are carried over or changed takes back what was made: the old
// folder stays byte for byte, and neither a new folder nor changed files are left anywhere.
TEST_F(DeidentifyBoundedTest, ACancelMidwayLeavesTheOldFolderAsItWasAndNothingNew)
{
    const auto before = Snapshot(OldFolder);
    const QStringList rootBefore = Entries(Root);
    const int files = static_cast<int>(before.size()) - 1; // the sub-folder is no step
    const struct
    {
        const char *Name;
        bool CreateCopy;
        QString ID;
    } cases[] = {
        {"copy", true, kOtherID},
        {"move", false, kOtherID},
        {"in place", false, "123456-7890"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        UI->Entries.clear();
        // Past the look for identities, with some files already carried over or changed.
        CancelAtStep(files + 3);
        EXPECT_FALSE(Browser->DeidentifyFile(Patient(), true, c.CreateCopy, true, c.ID, "Anon", "Alex"));
        EXPECT_TRUE(Browser->LastChangeCancelled());
        EXPECT_EQ(Snapshot(OldFolder), before);
        EXPECT_EQ(Entries(Root), rootBefore);
        EXPECT_TRUE(UI->Entries.isEmpty()) << UI->Texts().join("\n").toStdString();
    }
}
