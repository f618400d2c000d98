/*
 * Types names into the new patient and the change patient information dialogs and checks that only
 * names the patient file can hold get past OK. One table of names drives both dialogs: each row
 * gives the names, the message expected and, for accepted names, the bytes to be stored. The new
 * patient dialog is followed through to the file on disk, while the other is checked by its result
 * and the last name it returns. A refused name must stay in its edit as typed, so that the person
 * can see and mend it.
 */
#include "patient_dialogs_fixture.h"
#include "sources/patients/dialogs/depersonalize_dialog.h"
#include "sources/patients/dialogs/new_patient_dialog.h"
#include "support/file_bytes.h"
#include "support/mouse_clicks.h"
#include "support/qstring_print.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <memory>

namespace {

// What a person does in a name edit: everything selected with Ctrl+A, then the text typed over
// it one key at a time.
void RetypeName(QLineEdit &Edit, const QString &Text)
{
    // The events go straight to the edit and are handled before sendEvent returns, so the text can
    // be checked at once.
    QKeyEvent selectAll(QEvent::KeyPress, Qt::Key_A, Qt::ControlModifier);
    QApplication::sendEvent(&Edit, &selectAll);
    QKeyEvent erase(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier);
    QApplication::sendEvent(&Edit, &erase);
    for (const QChar c : Text) {
        // The key code is 0 and the character travels as the event's text, which is what a line
        // edit inserts. Letters with no key of their own, such as 李, can be typed this way. Each
        // QChar is one UTF-16 unit, which is enough for every character in the table.
        QKeyEvent key(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(&Edit, &key);
    }
}

void ClickButton(QPushButton &Button) { ClickLeft(Button, Button.rect().center()); }

// A name as typed, what the dialogs say about it (empty: it is taken as typed) and, when taken,
// the bytes the patient file holds for it (Windows-1252).
struct TNameCase
{
    const char *First;
    const char *Last;
    // The whole label text. Two refused names give two lines, the first name's line first. "Ζωή
    // Ζωή" lists Ζ ω ή once each and leaves out the space, which can be stored.
    const char *Problem;
    // Left empty for refused names, whose rows end with "Anna" and "Wang" in the file instead. In
    // the table "\xD6" stands in a literal of its own because the "be" after it would be read as
    // more hex digits.
    QByteArray FirstBytes;
    QByteArray LastBytes;
};

// Names of the code page are taken as typed; others are refused with the characters the patient
// file cannot hold, each once, or with the limit of 20 characters.
const TNameCase NameCases[] = {
    {"Åsa", "Öberg-Müller", "", "\xC5sa",
     "\xD6"
     "berg-M\xFCller"},
    {"François", "Señor €uro", "", "Fran\xE7ois", "Se\xF1or \x80uro"},
    {"Anna", "Abcdefghijklmnopqrst", "", "Anna", "Abcdefghijklmnopqrst"},
    {"李明", "Wang", "First Name: these characters cannot be stored in the patient file: 李 明", {}, {}},
    {"Anna", "Ζωή Ζωή", "Family Name: these characters cannot be stored in the patient file: Ζ ω ή", {}, {}},
    {"Anna", "Zhāng", "Family Name: these characters cannot be stored in the patient file: ā", {}, {}},
    {"Anna",
     "Abcdefghijklmnopqrstu",
     "Family Name: at most 20 characters can be stored in the patient file; this name has 21.",
     {},
     {}},
    {"Пётр",
     "Abcdefghijklmnopqrstuv",
     "First Name: these characters cannot be stored in the patient file: П ё т р\nFamily Name: at most 20 "
     "characters can be stored in the patient file; this name has 22.",
     {},
     {}},
};

using PatientNameRefusalTest = PatientDialogsTest;

} // namespace

TEST_F(PatientNameRefusalTest, TheNewPatientDialogStoresOnlyNamesThePatientFileHolds)
{
    for (const TNameCase &c : NameCases) {
        SCOPED_TRACE(c.Last);
        const QString first = QString::fromUtf8(c.First);
        const QString last = QString::fromUtf8(c.Last);
        const QString problem = QString::fromUtf8(c.Problem);
        TfrmNewPatient dialog;
        dialog.SetCompatibility(compQYV600);
        dialog.SetBasePath(Base);
        dialog.show();
        // 191212 is a day, and these seven characters are enough for OK to be enabled once the
        // names fit.
        dialog.GetmeditPatientID()->setText("1912127");
        RetypeName(*dialog.GeteditFirstName(), first);
        RetypeName(*dialog.GeteditLastName(), last);
        EXPECT_EQ(dialog.GeteditFirstName()->text(), first) << "never cut or changed";
        EXPECT_EQ(dialog.GeteditLastName()->text(), last);
        // isVisible() is true only for a widget whose window is shown, so the dialog must be shown
        // before this check.
        EXPECT_EQ(dialog.GetlblNameProblem()->isVisible(), !problem.isEmpty());
        EXPECT_EQ(dialog.GetlblNameProblem()->text(), problem);
        EXPECT_EQ(dialog.GetbtnOK()->isEnabled(), problem.isEmpty());
        // Clicked even when OK is greyed; the check that follows proves that the click made no
        // folder.
        ClickButton(*dialog.GetbtnOK());
        if (!problem.isEmpty()) {
            // Holds only because each case removes its own folder at the end.
            EXPECT_TRUE(QDir(Base).isEmpty()) << "nothing is made while a name is refused";
            // Mended, the names go through.
            RetypeName(*dialog.GeteditFirstName(), "Anna");
            RetypeName(*dialog.GeteditLastName(), "Wang");
            EXPECT_FALSE(dialog.GetlblNameProblem()->isVisible());
            ASSERT_TRUE(dialog.GetbtnOK()->isEnabled());
            ClickButton(*dialog.GetbtnOK());
        }
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        const QByteArray file = ReadFileBytes(dialog.GetNewFolder() + "/Patient");
        // Stops the test here on a wrong size, since the fields below are read at fixed offsets.
        ASSERT_EQ(file.size(), 271);
        // Each name field: 20 bytes, zero-padded, then a zero byte.
        const QByteArray lastBytes = problem.isEmpty() ? c.LastBytes : QByteArray("Wang");
        const QByteArray firstBytes = problem.isEmpty() ? c.FirstBytes : QByteArray("Anna");
        // The last name fills bytes 2 to 22 and the first name bytes 23 to 43. "Wang" is 4 bytes
        // followed by 17 zeros; a name of 20 characters leaves room for just the closing zero.
        EXPECT_EQ(file.mid(2, 21), lastBytes + QByteArray(21 - lastBytes.size(), '\0'));
        EXPECT_EQ(file.mid(23, 21), firstBytes + QByteArray(21 - firstBytes.size(), '\0'));
        // The next case uses the same ID and would find it taken if this folder stayed.
        QDir(dialog.GetNewFolder()).removeRecursively();
    }
}

TEST_F(PatientNameRefusalTest, TheChangePatientInformationDialogKeepsOKUntilTheNamesFit)
{
    for (const TNameCase &c : NameCases) {
        SCOPED_TRACE(c.Last);
        const QString problem = QString::fromUtf8(c.Problem);
        TfrmDepersonalize dialog;
        dialog.SetBasePath(Base);
        dialog.SetOldPatientID("123456-7890");
        dialog.SetOldLastName("Smith");
        dialog.SetOldFirstName("Anna");
        dialog.show();
        // The patient's old ID and names are acceptable, so OK starts enabled and only the retyped
        // names can grey it.
        EXPECT_TRUE(dialog.GetbtnOK()->isEnabled());
        RetypeName(*dialog.GeteditFirstName(), QString::fromUtf8(c.First));
        RetypeName(*dialog.GeteditLastName(), QString::fromUtf8(c.Last));
        EXPECT_EQ(dialog.GetlblNameProblem()->text(), problem);
        EXPECT_EQ(dialog.GetlblNameProblem()->isVisible(), !problem.isEmpty());
        EXPECT_EQ(dialog.GetbtnOK()->isEnabled(), problem.isEmpty());
        ClickButton(*dialog.GetbtnOK());
        // Rejected is also the result of a dialog that has not been answered, so here it means
        // that the click did nothing.
        EXPECT_EQ(dialog.result(), problem.isEmpty() ? QDialog::Accepted : QDialog::Rejected);
        if (problem.isEmpty()) {
            EXPECT_EQ(dialog.GetWantedLastName(), QString::fromUtf8(c.Last));
        }
    }
}

TEST_F(PatientNameRefusalTest, AHiddenFirstNameIsNotAskedFor)
{
    TfrmDepersonalize dialog;
    // This name cannot be stored, so OK is greyed by the setters alone, before the dialog is
    // shown.
    dialog.SetOldFirstName(QString::fromUtf8("李"));
    dialog.SetOldLastName("Smith");
    EXPECT_FALSE(dialog.GetbtnOK()->isEnabled());
    // Has to check the names again: the refused first name is still set, but it no longer counts.
    dialog.SetNoFirstNames(true);
    dialog.show();
    EXPECT_TRUE(dialog.GetbtnOK()->isEnabled());
    // Asked after show(), since before that the label would be invisible in any case.
    EXPECT_FALSE(dialog.GetlblNameProblem()->isVisible());
}
