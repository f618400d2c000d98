/*
 * Holds what the patient ID entry needs: the masked edit, the tests on a typed ID, their
 * explanatory texts, and a round indicator. The tests work on the ID without its dash, as
 * PatientIDEditText returns it, and ignore surrounding blanks when they convert it or read its
 * date. They keep no state; only the indicator remembers whether it was last set ready.
 */
#include "sources/patients/dialogs/patient_id_controls.h"

#include "core/controls/form_layout.h"
#include "platform/base/exception.h"
#include "platform/base/path_helpers.h"
#include "platform/base/tdatetime.h"
#include "sources/readers/analyzer/patient_folder_names.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPainter>
#include <QScreen>
#include <QStringList>
#include <algorithm>

QLineEdit *CreatePatientIDEdit(QWidget *Parent)
{
    auto *edit = new QLineEdit(Parent);
    // Letters or digits ("n"), shown upper case, blanks drawn as "_".
    edit->setInputMask(QStringLiteral(">nnnnnn-nnnn;_"));
    return edit;
}

// With the mask set, an empty edit still returns its literal "-". Removing the dash makes that an
// empty string, which callers can test for.
QString PatientIDEditText(const QLineEdit *Edit)
{
    QString text = Edit->text();
    const qsizetype dash = text.indexOf(QLatin1Char('-'));
    if (dash >= 0)
        text.remove(dash, 1);
    return text;
}

QString ExistingPatientIDFolder(const QString &BasePath, const QString &IDText, TCompatibility Mode)
{
    const QString base = IncludeTrailingPathDelimiter(BasePath);
    const QString id = IDText.trimmed();
    // A folder may have been named under the other mode, so both names are tried, the current
    // mode's first, and then the text as typed. The first one that exists wins.
    const TCompatibility other = Mode == compQYV600 ? compPLEXA : compQYV600;
    QStringList candidates;
    try {
        candidates << PatientIDToFolderName(id, Mode) << PatientIDToFolderName(id, other);
    } catch (const Exception &) {
        return {};
    }
    candidates << IDText;
    for (const QString &name : std::as_const(candidates))
        if (QFileInfo::exists(base + name))
            return base + name;
    return {};
}

// An ID that has no valid folder name counts as taken, so it is never reported as free for a new
// patient.
bool PatientIDFolderExists(const QString &BasePath, const QString &IDText, TCompatibility Mode)
{
    try {
        PatientIDToFolderName(IDText.trimmed(), Mode);
    } catch (const Exception &) {
        return true;
    }
    return !ExistingPatientIDFolder(BasePath, IDText, Mode).isEmpty();
}

bool PatientIDDatePartValid(const QString &IDText)
{
    const QString head = IDText.trimmed().left(6);
    // Only six plain digits are judged as a date. A shorter or lettered start such as "AB1234"
    // passes, as it holds no date to refute.
    if (head.size() < 6 || !std::ranges::all_of(head, [](QChar c) { return c >= u'0' && c <= u'9'; }))
        return true;
    const int year = head.left(2).toInt();
    const int month = head.mid(2, 2).toInt();
    const int day = head.mid(4, 2).toInt();
    if (month < 1 || month > 12 || day < 1)
        return false;
    // Two digits leave the century open, so a day valid in either one passes: 000229 is accepted
    // because 2000 has a 29 February, while 990229 fails for both 1999 and 2099.
    return day <= std::max(DaysInMonth(1900 + year, month), DaysInMonth(2000 + year, month));
}

QString PatientIDEmptyText() { return QCoreApplication::translate("TPatientIDShape", "No patient ID is typed."); }

QString PatientIDNoDayText(const QString &IDText)
{
    return QCoreApplication::translate("TPatientIDShape",
                                       "The first six digits of a patient ID are a date, YYMMDD: %1 names no day.")
        .arg(IDText.trimmed().left(6));
}

QString PatientIDTakenText()
{
    return QCoreApplication::translate("TPatientIDShape", "A patient folder with this ID exists already.");
}

void AlignEditsRightOfLabels(std::span<QWidget *const> Labels, std::span<QWidget *const> Edits)
{
    int right = 0;
    // isHidden is false for a label whose window is merely not shown yet, so this also works from
    // a constructor. Labels hidden on purpose take no room.
    for (const QWidget *label : Labels)
        if (!label->isHidden())
            right = std::max(right, label->x() + label->width());
    QWidget *form = Edits.empty() ? nullptr : Edits.front()->window();
    const QScreen *screen = form && form->screen() ? form->screen() : QGuiApplication::primaryScreen();
    // The gap scales with the screen: 1920 pixels give 24. Without a screen it is 10.
    const int gap = screen ? screen->geometry().width() / 80 : 10;
    for (QWidget *edit : Edits)
        edit->move(right + gap, edit->y());
}

TPatientIDShape::TPatientIDShape(QWidget *Parent) : QWidget(Parent) {}

void TPatientIDShape::SetReady(bool Value, const QString &Why)
{
    // Set before the early return, because the reason can change while the state does not, as from
    // an empty ID to a taken one.
    setToolTip(Why);
    if (FReady == Value)
        return;
    FReady = Value;
    update();
}

QColor TPatientIDShape::GetColor() const { return FReady ? QColor(Qt::green) : QColor(Qt::red); }

void TPatientIDShape::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(GetColor());
    // Two pixels less than the shorter side keep the outline inside the widget: 24 by 24 gives a
    // circle of 22, starting at 1.
    const int side = std::min(width(), height()) - 2;
    painter.drawEllipse(QRectF((width() - side) / 2.0, (height() - side) / 2.0, side, side));
}
