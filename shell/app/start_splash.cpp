/*
 * Paints the splash pictures in code, places them as labels on a frameless window and keeps that
 * window up for a fixed time. The constructor makes the children and starts the timer, so the wait
 * counts from construction and not from showing. Showing the window fills in the version, then
 * sizes and centres it. Closing is refused while the timer runs; once it fires the window hides
 * itself, and its owner may close and destroy it.
 */
#include "shell/app/start_splash.h"

#include "core/controls/label_auto_size.h"
#include "core/environment/settings_paths.h"
#include "shell/app/program_version.h"
#include "shell/app/start_checks.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QTimer>

namespace {

constexpr int SplashWidth = 400;
constexpr int SplashHeight = 303;
constexpr int SplashMs = 2000;

// The edition's picture: the program's blue with its name and what it is for.
QPixmap SplashPicture(const QString &Title, const QString &Subtitle)
{
    QPixmap pixmap(SplashWidth, SplashHeight);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient gradient(0, 0, 0, SplashHeight);
    gradient.setColorAt(0, QColor(13, 96, 179));
    gradient.setColorAt(1, QColor(6, 44, 92));
    // A new pixmap has undefined content, so the gradient has to cover all of it before anything
    // else is drawn.
    painter.fillRect(pixmap.rect(), gradient);
    // A trace of a measured curve across the picture.
    painter.setPen(QPen(QColor(120, 200, 255), 3));
    QPainterPath trace;
    trace.moveTo(20, 200);
    // Each curve starts where the last one ended, and the remainders vary its height. At x = 20
    // the control points are (30, 180) and (40, 176) and the end is (50, 170). The last curve, at
    // x = 380, ends at 410 and is cut off by the picture's edge at 400.
    for (int x = 20; x <= 380; x += 30)
        trace.cubicTo(x + 10, 200 - (x % 60), x + 20, 170 + (x % 90) / 3, x + 30, 190 - (x % 50));
    painter.drawPath(trace);
    QFont title(QStringLiteral("Sans Serif"), 30, QFont::Bold);
    painter.setFont(title);
    painter.setPen(Qt::white);
    painter.drawText(QRect(0, 50, SplashWidth, 60), Qt::AlignHCenter | Qt::AlignVCenter, Title);
    QFont subtitle(QStringLiteral("Sans Serif"), 11);
    painter.setFont(subtitle);
    painter.drawText(QRect(0, 105, SplashWidth, 30), Qt::AlignHCenter | Qt::AlignVCenter, Subtitle);
    return pixmap;
}

// The CE mark, 25 x 18 on a transparent ground.
QPixmap CEMark()
{
    QPixmap pixmap(25, 18);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::white, 2));
    // Angles are in sixteenths of a degree, anticlockwise from three o'clock: from 50 over 260 to
    // 310 degrees, which leaves the opening on the right.
    painter.drawArc(QRectF(1.5, 1.5, 14, 15), 50 * 16, 260 * 16);
    painter.drawArc(QRectF(10.5, 1.5, 14, 15), 50 * 16, 260 * 16);
    painter.drawLine(QPointF(13, 9), QPointF(20, 9));
    return pixmap;
}

// Parent owns the label. No layout manages it, so it takes its size from the picture here.
QLabel *PictureLabel(QWidget &Parent, const char *Name, const QPixmap &Picture)
{
    auto *label = new QLabel(&Parent);
    label->setObjectName(QString::fromLatin1(Name));
    label->setPixmap(Picture);
    label->resize(Picture.size());
    return label;
}

} // namespace

TfrmStartSplash::TfrmStartSplash(QWidget *Parent)
    : QWidget(Parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("frmStartSplash"));
    // RunProgram holds the splash in a unique_ptr, so Qt must not delete it on close as well.
    setAttribute(Qt::WA_DeleteOnClose, false);
    imgSplashMub = PictureLabel(*this, "imgSplashMub", SplashPicture(QStringLiteral("MUBvorel"), QString()));
    ImageSpashJUX = PictureLabel(
        *this, "ImageSpashJUX",
        SplashPicture(QString::fromLatin1(IntensiveCareEditionName),
                      QCoreApplication::translate("TfrmStartSplash", "Time series of the intensive care unit")));
    imgCELabel = PictureLabel(*this, "imgCELabel", CEMark());
    // A margin of 12 from the right and bottom edges puts the 25 x 18 mark at (363, 273).
    imgCELabel->move(SplashWidth - 25 - 12, SplashHeight - 18 - 12);
    lblVersion = new QLabel(this);
    lblVersion->setObjectName(QStringLiteral("lblVersion"));
    lblVersion->setStyleSheet(QStringLiteral("color: white; font-weight: bold;"));
    lblVersion->move(16, SplashHeight - 34);
    Timer1 = new QTimer(this);
    Timer1->setInterval(SplashMs);
    Timer1->setSingleShot(true);
    // A coarse timer may end the wait up to a twentieth early.
    Timer1->setTimerType(Qt::PreciseTimer);
    connect(Timer1, &QTimer::timeout, this, [this] { Timer1Timer(); });
    Timer1->start();
    // Comes last because it uses the labels made above.
    FormCreate();
}

void TfrmStartSplash::FormCreate()
{
    imgSplashMub->hide();
    ImageSpashJUX->show();
    ImageSpashJUX->move(0, 0);
    imgCELabel->setVisible(IsCELabelShown());
    // The mark and the version lie over the picture, so they are raised above it among their
    // siblings.
    imgCELabel->raise();
    lblVersion->raise();
}

void TfrmStartSplash::showEvent(QShowEvent *Event)
{
    QWidget::showEvent(Event);
    FormShow();
}

void TfrmStartSplash::FormShow()
{
    SetFormLabelsAutoSize(this, false);
    QGuiApplication::setApplicationDisplayName(EditionName);
    lblVersion->setText(ProgramVersionCaption(QCoreApplication::translate("TfrmStartSplash", "Version %1")));
    lblVersion->adjustSize();
    SetFormLabelsAutoSize(this, true);
    // Both pictures have the same size, so the hidden one can give the window its size. This
    // precedes the centring, which uses rect().
    setFixedSize(imgSplashMub->size());
    // On a 1920 x 1080 screen at the origin the centres are (959, 539) and (199, 151), so the
    // window goes to (760, 388).
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->geometry().center() - rect().center());
}

// A single-shot timer becomes inactive when it fires, so the timer itself serves as the flag.
bool TfrmStartSplash::CanClose() const { return !Timer1->isActive(); }

void TfrmStartSplash::closeEvent(QCloseEvent *Event)
{
    if (CanClose())
        Event->accept();
    else
        Event->ignore();
}

void TfrmStartSplash::Timer1Timer()
{
    Timer1->stop();
    hide();
}
