// The event, point, interval and series dialogs on a real (virtual) X screen, in every X format:
// what the user sees is kept in the build's screenshots/. Runs under tests/support/run_on_screen.

#include "core/controls/number_edit.h"
#include "core/controls/relative_time_edit.h"
#include "shell/dialogs/add_event_dialog.h"
#include "shell/dialogs/add_point_dialog.h"
#include "shell/dialogs/event_dialog.h"
#include "shell/dialogs/list_box_dialog.h"
#include "shell/dialogs/select_interval_dialog.h"
#include "shell/dialogs/x_value_editors.h"
#include "support/file_bytes.h"
#include "support/qstring_print.h"
#include "support/screen_capture.h"
#include "support/x_screen.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <set>

namespace {

// The tests loop over this array, so a format that is not in it gets no picture and no check of
// its editors.
const TSerieAxisCapabilities AllFormats[] = {sac1900DateTime, sacValue, sacOrdinal, sacElapsedTime};

const char *FormatName(TSerieAxisCapabilities Format)
{
    // Without a default label a compiler can warn when an enumerator has no case. The names go
    // into the picture files, so they must differ, or one format's picture would overwrite
    // another's.
    switch (Format) {
    case sac1900DateTime:
        return "date_time";
    case sacValue:
        return "value";
    case sacOrdinal:
        return "ordinal";
    case sacElapsedTime:
        return "elapsed_time";
    }
    return "";
}

bool IsControl(const QWidget *Widget)
{
    // Lists and text edits count through QAbstractScrollArea. Plain containers such as group boxes
    // do not count, so the controls inside them are examined in their own right.
    return qobject_cast<const QLabel *>(Widget) || qobject_cast<const QAbstractButton *>(Widget) ||
           qobject_cast<const QLineEdit *>(Widget) || qobject_cast<const QAbstractSpinBox *>(Widget) ||
           qobject_cast<const QComboBox *>(Widget) || qobject_cast<const QAbstractScrollArea *>(Widget);
}

// The visible controls the dialog places, not the parts the controls are made of.
std::vector<QWidget *> VisibleControls(QWidget &Dialog)
{
    std::vector<QWidget *> controls;
    // findChildren searches all levels, so it also finds the inner widgets of controls, and child
    // windows such as popups, which have no place in the layout.
    for (QWidget *widget : Dialog.findChildren<QWidget *>()) {
        if (!widget->isVisible() || !IsControl(widget) || widget->isWindow())
            continue;
        bool part = false;
        // Climbs from the widget to the dialog. The line edit inside a combo box meets the combo
        // box on the way and is a part; one inside a group box meets no control and is kept.
        for (QWidget *above = widget->parentWidget(); above && above != &Dialog; above = above->parentWidget())
            part = part || IsControl(above);
        if (!part)
            controls.push_back(widget);
    }
    return controls;
}

QString Describe(const QWidget *Widget)
{
    // Widgets that are neither label nor button get an empty text, so a line edit reads as its
    // class name followed by empty quotes.
    const QString text = qobject_cast<const QLabel *>(Widget) ? qobject_cast<const QLabel *>(Widget)->text()
                         : qobject_cast<const QAbstractButton *>(Widget)
                             ? qobject_cast<const QAbstractButton *>(Widget)->text()
                             : QString();
    return QString::fromLatin1(Widget->metaObject()->className()) + QStringLiteral(" \"") + text + QLatin1Char('"');
}

// Every visible control inside the dialog, none on another, every caption in its control.
void ExpectALayoutThatFits(QWidget &Dialog, const std::string &Name)
{
    const std::vector<QWidget *> controls = VisibleControls(Dialog);
    // With no controls found the loops below would pass without checking anything, so at least
    // three are required.
    EXPECT_GE(controls.size(), 3u) << Name;
    for (size_t i = 0; i < controls.size(); ++i) {
        const QRect at = InWindow(Dialog, *controls[i]);
        EXPECT_TRUE(Dialog.rect().contains(at)) << Name << ": " << Describe(controls[i]).toStdString() << " outside";
        for (size_t j = i + 1; j < controls.size(); ++j) {
            const QRect other = InWindow(Dialog, *controls[j]);
            EXPECT_FALSE(at.intersects(other))
                << Name << ": " << Describe(controls[i]).toStdString() << " on " << Describe(controls[j]).toStdString();
        }
        if (const auto *label = qobject_cast<const QLabel *>(controls[i]); label && !label->text().isEmpty()) {
            // contentsRect leaves out the label's frame and margins, so this is the room the text
            // really has.
            const QRect room = label->contentsRect();
            // The height of a wrapped text depends on the width it gets, hence heightForWidth. The
            // width is checked only for labels that do not wrap, since a wrapped text may be
            // longer than its label.
            const int needed = label->wordWrap() ? label->heightForWidth(room.width()) : label->sizeHint().height();
            EXPECT_LE(needed, room.height()) << Name << ": " << Describe(label).toStdString() << " too low";
            if (!label->wordWrap()) {
                EXPECT_LE(label->fontMetrics().horizontalAdvance(label->text()), room.width())
                    << Name << ": " << Describe(label).toStdString() << " too narrow";
            }
        }
        if (const auto *button = qobject_cast<const QAbstractButton *>(controls[i]);
            button && !button->text().isEmpty()) {
            // Strictly less, because a button also needs some room beside its text.
            EXPECT_LT(button->fontMetrics().horizontalAdvance(button->text()), button->width())
                << Name << ": " << Describe(button).toStdString();
        }
    }
}

void ExpectOnlyEditorsOf(const TXValueEditors &Editors, TSerieAxisCapabilities Format, const std::string &Name)
{
    // Visits the editors of all formats and expects each to be visible exactly when its format is
    // the chosen one. An editor listed under two formats would have to be visible and hidden at
    // once, so the check needs lists that do not overlap.
    for (const TSerieAxisCapabilities format : AllFormats)
        for (const QWidget *editor : Editors.EditorsOf(format))
            EXPECT_EQ(editor->isVisible(), format == Format) << Name << ": " << Describe(editor).toStdString();
}

// Shows the dialog, lets the screen paint it, keeps its picture and checks its layout.
void LookAt(QDialog &Dialog, const QString &Picture)
{
    const std::string name = Picture.toStdString();
    Dialog.show();
    Dialog.activateWindow();
    // The picture is taken only after the screen has settled; straight after show the window may
    // not have been painted yet.
    LetTheScreenSettle();
    const QImage image = Screenshot(Dialog, Picture);
    EXPECT_EQ(image.size(), Dialog.size()) << name;
    // Every third pixel in both directions is enough to tell a painted dialog from a blank one:
    // 300 by 200 pixels give 100 times 67 samples. An unpainted window has hardly more than one
    // colour, so more than four are required.
    std::set<QRgb> colours;
    for (int y = 0; y < image.height(); y += 3)
        for (int x = 0; x < image.width(); x += 3)
            colours.insert(image.pixel(x, y));
    EXPECT_GT(colours.size(), 4u) << name << ": the picture is blank";
    ExpectALayoutThatFits(Dialog, name);
}

class DialogsScreenTest : public testing::Test
{
protected:
    void SetUp() override { SKIP_WITHOUT_AN_X_SCREEN(); }
};

} // namespace

TEST_F(DialogsScreenTest, AddNewEventInEveryFormat)
{
    for (const TSerieAxisCapabilities format : AllFormats) {
        // Four formats in two modes give eight pictures; the suffix _current keeps the second mode
        // from overwriting the first.
        for (const bool newEvent : {true, false}) {
            TfrmAddEvent dialog;
            dialog.SetXFormat(format);
            // As a date and time the whole part counts days and the fraction is the time of day:
            // 0.75 of 24 hours is 18:00. The other formats get the same number.
            dialog.XValue = 45000.75;
            dialog.UseToCreateANewEvent = newEvent;
            dialog.GeteditEventText()->setText(QStringLiteral("Extubation"));
            const QString picture =
                QStringLiteral("add_event_%1%2.png")
                    .arg(QString::fromLatin1(FormatName(format)), newEvent ? QString() : QStringLiteral("_current"));
            LookAt(dialog, picture);
            ExpectOnlyEditorsOf(*dialog.GetXEditors(), format, picture.toStdString());
        }
    }
}

TEST_F(DialogsScreenTest, AddingPointInEveryFormat)
{
    for (const TSerieAxisCapabilities format : AllFormats) {
        TfrmAddPoint dialog;
        // Format and values are set before LookAt shows the dialog, so the picture has the editors
        // of this format.
        dialog.SetXFormat(format);
        dialog.XValue = 45000.75;
        dialog.YValue = 98.6;
        const QString picture = QStringLiteral("add_point_%1.png").arg(QString::fromLatin1(FormatName(format)));
        LookAt(dialog, picture);
        ExpectOnlyEditorsOf(*dialog.GetXEditors(), format, picture.toStdString());
    }
}

TEST_F(DialogsScreenTest, SelectIntervalInEveryFormat)
{
    for (const TSerieAxisCapabilities format : AllFormats) {
        TfrmSelectInterval dialog;
        dialog.SetXAxisFormat(format);
        // Start and stop are 1.5 days apart, from 06:00 on one day to 18:00 on the next, so both
        // the day and the time differ between the two ends.
        dialog.SetStart(45000.25);
        dialog.SetStop(45001.75);
        const QString picture = QStringLiteral("select_interval_%1.png").arg(QString::fromLatin1(FormatName(format)));
        LookAt(dialog, picture);
        // Each end of the interval has its own set of editors, and both sets have to follow the
        // one format.
        ExpectOnlyEditorsOf(*dialog.GetStartEditors(), format, picture.toStdString());
        ExpectOnlyEditorsOf(*dialog.GetStopEditors(), format, picture.toStdString());
    }
}

TEST_F(DialogsScreenTest, EventOfAPatientWithStandardEvents)
{
    // The folder is deleted with its contents when this object goes out of scope. Declared before
    // the dialog, it outlasts it.
    QTemporaryDir templates;
    WriteFileBytes(templates.filePath(QStringLiteral("StdEvents.txt")), QByteArray("Visit\nBath\nExtubation\n"));
    TfrmEvent dialog;
    // path() gives no trailing separator, so the slash is added here. Like the patient's fields
    // below, the path is set before LookAt shows the dialog.
    dialog.TemplatePath = templates.path() + QLatin1Char('/');
    dialog.PatientID = QStringLiteral("12345678");
    dialog.PatientLastName = QStringLiteral("Doe");
    dialog.PatientFirstName = QStringLiteral("Jo");
    dialog.Time = 45000.75;
    LookAt(dialog, QStringLiteral("event.png"));
}

TEST_F(DialogsScreenTest, SeriesChooser)
{
    TfrmListBox dialog;
    dialog.setWindowTitle(QStringLiteral("Choose series to save..."));
    for (const char *caption : {"Glucose", "Lactate", "pH", "Potassium"})
        dialog.AddSerie(QString::fromLatin1(caption), nullptr);
    // One selected row lets the picture show a highlighted row among plain ones.
    dialog.GetlboxItems()->item(1)->setSelected(true);
    LookAt(dialog, QStringLiteral("series_chooser.png"));
}
