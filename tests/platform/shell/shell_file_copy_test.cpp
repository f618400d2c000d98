/*
 * Runs ShellCopyInto on real files in a temporary folder and compares the trees before and after.
 * The fixture builds a small Patient folder and an empty target, and installs a
 * RecordingUIServices that answers the copy's questions from a queue and records them in Entries.
 * A test queues its answers before it copies, then checks the outcome, the files and the questions
 * asked.
 */
#include "platform/base/ui_services.h"
#include "platform/shell/shell_file_copy.h"
#include "support/file_bytes.h"
#include "support/qstring_print.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class ShellFileCopyTest : public testing::Test
{
protected:
    ShellFileCopyTest()
    {
        auto ui = std::make_unique<RecordingUIServices>();
        // Ownership moves to SetUIServices on the next line, so the plain pointer is taken first.
        // It may be used only until the destructor resets the services.
        UI = ui.get();
        SetUIServices(std::move(ui));
        Source = Temporary.path() + QStringLiteral("/source/");
        Target = Temporary.path() + QStringLiteral("/target/");
        WriteFileBytes(Source + QStringLiteral("Patient/PATIENT"), "patient");
        WriteFileBytes(Source + QStringLiteral("Patient/sub/a.vrl"), "a");
        WriteFileBytes(Source + QStringLiteral("Patient/.hidden"), "hidden");
        QDir().mkpath(Target);
    }
    ~ShellFileCopyTest() override { SetUIServices(nullptr); }

    TShellCopyResult CopyPatient() const
    {
        return ShellCopyInto({Source + QStringLiteral("Patient")}, Target, QStringLiteral("Copying"), nullptr);
    }

    QTemporaryDir Temporary;
    QString Source;
    QString Target;
    RecordingUIServices *UI = nullptr;
};

} // namespace

TEST_F(ShellFileCopyTest, AFolderIsCopiedWholeWithItsPermissions)
{
    // Write permission is taken away at the source, so that the copy can be checked for its
    // absence below.
    QFile::setPermissions(Source + "Patient/sub/a.vrl", QFileDevice::ReadOwner | QFileDevice::ReadUser);
    const TShellCopyResult result = CopyPatient();
    EXPECT_EQ(result.Outcome, TShellCopyOutcome::Done) << result.Error.toStdString();
    EXPECT_EQ(FolderTreeBytes(Target + "Patient"), FolderTreeBytes(Source + "Patient"));
    EXPECT_FALSE(QFile::permissions(Target + "Patient/sub/a.vrl").testFlag(QFileDevice::WriteOwner));
    // The target was empty, so there was nothing to ask about.
    EXPECT_TRUE(UI->Entries.isEmpty());
}

// Two of the three source files already exist in the target, so at most two questions come up,
// first for PATIENT and then for sub/a.vrl. With mrNo and mrYes the first keeps "old patient" and
// the second becomes "a". One mrYesToAll settles both, and mrCancel ends the copy with both old
// files in place.
TEST_F(ShellFileCopyTest, AnExistingFileIsReplacedOnlyAsTheUserSays)
{
    const struct
    {
        const char *Name;
        std::vector<TModalResult> Answers;
        TShellCopyOutcome Outcome;
        QByteArray Patient;
        QByteArray A;
        int Questions;
    } cases[] = {
        {"yes to both", {mrYes, mrYes}, TShellCopyOutcome::Done, "patient", "a", 2},
        {"no to the first", {mrNo, mrYes}, TShellCopyOutcome::Done, "old patient", "a", 2},
        {"yes to all", {mrYesToAll}, TShellCopyOutcome::Done, "patient", "a", 1},
        {"cancel", {mrCancel}, TShellCopyOutcome::Aborted, "old patient", "old a", 1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        // The pass before may have replaced the old files, so each case starts from a fresh
        // target.
        QDir(Target).removeRecursively();
        WriteFileBytes(Target + "Patient/PATIENT", "old patient");
        WriteFileBytes(Target + "Patient/sub/a.vrl", "old a");
        UI->Entries.clear();
        for (TModalResult answer : c.Answers)
            UI->QueueAnswer(answer);
        EXPECT_EQ(CopyPatient().Outcome, c.Outcome);
        EXPECT_EQ(ReadFileBytes(Target + "Patient/PATIENT"), c.Patient);
        EXPECT_EQ(ReadFileBytes(Target + "Patient/sub/a.vrl"), c.A);
        // An assert and not an expect, because Entries[0] is read next and must exist.
        ASSERT_EQ(UI->Entries.size(), c.Questions);
        EXPECT_EQ(UI->Entries[0].Buttons, Buttons({mbYes, mbYesToAll, mbNo, mbCancel}));
    }
}

TEST_F(ShellFileCopyTest, FailuresStopAndLeaveNoHalfFile)
{
    const struct
    {
        const char *Name;
        QStringList Sources;
        QString Target;
    } cases[] = {
        {"a missing source", {Source + "Patient/PATIENT", Source + "missing"}, Target},
        {"a missing target folder", {Source + "Patient/PATIENT"}, Target + "none/"},
        {"into itself", {Source + "Patient"}, Source + "Patient/sub/"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        const TShellCopyResult result = ShellCopyInto(c.Sources, c.Target, QStringLiteral("Copying"), nullptr);
        EXPECT_EQ(result.Outcome, TShellCopyOutcome::Failed);
        EXPECT_FALSE(result.Error.isEmpty());
    }
    // The first case starts with a source that does exist, yet even that file must not have
    // reached the target.
    EXPECT_TRUE(FolderTreeBytes(Target).isEmpty());
    // A folder where a file would go cannot be replaced; nothing of the copy is left beside it.
    QDir().mkpath(Target + "Patient/PATIENT");
    // The user agrees to the replacement, so the failure comes from the folder in the way and not
    // from a refusal.
    UI->QueueAnswer(mrYes);
    EXPECT_EQ(CopyPatient().Outcome, TShellCopyOutcome::Failed);
    EXPECT_EQ(FolderTreeBytes(Target + "Patient").value("PATIENT"), QByteArray("<folder>"));
    // Only files are listed, so the PATIENT folder itself does not count. Hidden ones are included
    // to catch a partial copy left under a dotted name.
    for (const QString &name : QDir(Target + "Patient").entryList(QDir::Files | QDir::Hidden))
        EXPECT_FALSE(name.contains(QStringLiteral("PATIENT"))) << name.toStdString();
}
