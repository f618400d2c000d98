/*
 * Shows the program's name, version and credits in a box that has two lives. As constructed it is
 * borderless and black, and Timer1 hides it after two seconds; MakeAboutBox stops that timer and
 * gives it a frame and an OK button, which is how ShowAboutBox runs it. Each show passes through
 * showEvent to FormShow, which fills in the texts and then lays the box out, since positions
 * depend on the text sizes. Whether Timer1 is running also decides whether the box may be closed.
 * Clicks on the name and version labels arrive through eventFilter.
 */
#include "shell/about/about_box.h"

#include "care/dialogs/modal_runner.h"
#include "core/controls/form_layout.h"
#include "core/controls/label_auto_size.h"
#include "core/environment/file_routines.h"
#include "core/environment/rp_version_info.h"
#include "core/environment/settings_paths.h"
#include "platform/base/ui_services.h"
#include "shell/app/program_version.h"
#include "sources/patients/collect_program_registrations.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFileInfo>
#include <QFrame>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>
#include <algorithm>
#include <array>

namespace {

constexpr int PictureWidth = 140;
constexpr int VersionColumns = 4;
// Module, Version, FileName, Location; the version's is its texts' width (0).
constexpr std::array<int, VersionColumns> VersionColumnWidths{100, 0, 60, 60};
constexpr int PictureHeight = 245;
constexpr int AboutMargin = 10;
constexpr int ShadowOffset = 2;
constexpr int HideAfterMs = 2000;
const QColor ProductNameColor(13, 96, 179);
const QColor ProductShadowColor(128, 128, 128);

// The product picture: the program's blue with three measured curves and its name upright.
QPixmap ProductPicture()
{
    QPixmap pixmap(PictureWidth, PictureHeight);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient gradient(0, 0, PictureWidth, PictureHeight);
    gradient.setColorAt(0, QColor(13, 96, 179));
    gradient.setColorAt(1, QColor(6, 44, 92));
    // A new pixmap has undefined content, so the gradient has to cover all of it before anything
    // else is drawn.
    painter.fillRect(pixmap.rect(), gradient);
    painter.setPen(QPen(QColor(255, 255, 255, 40), 1));
    // Grid lines at 20, 45 and so on to 220; the next would be 245, just outside the picture.
    for (int y = 20; y < PictureHeight; y += 25)
        painter.drawLine(0, y, PictureWidth, y);
    const QColor traces[] = {QColor(120, 200, 255), QColor(255, 214, 102), QColor(140, 230, 160)};
    for (int i = 0; i < 3; ++i) {
        painter.setPen(QPen(traces[i], 2.5));
        QPainterPath trace;
        // The curves start at heights 150, 178 and 206, and the later ones swing less: the first
        // control point lies 18, 12 and 6 above the base.
        const int base = 150 + i * 28;
        trace.moveTo(0, base);
        // Seven pieces of 20 pixels reach the right edge at 140. Their ends alternate between the
        // base and 5 above it, as (x % 40) / 4 gives 0 for x = 0 and 5 for x = 20.
        for (int x = 0; x < PictureWidth; x += 20)
            trace.cubicTo(x + 7, base - 18 + i * 6, x + 13, base + 12 - i * 4, x + 20, base - (x % 40) / 4);
        painter.drawPath(trace);
    }
    painter.setPen(Qt::white);
    painter.setFont(QFont(QStringLiteral("Sans Serif"), 20, QFont::Bold));
    // The origin moves to the middle of the text first, so that the turn happens around it. The
    // 120 by 40 rectangle then covers x 50 to 90 and y 10 to 130, above the curves, and the name
    // reads from bottom to top.
    painter.translate(PictureWidth / 2.0, 70);
    painter.rotate(-90);
    painter.drawText(QRect(-60, -20, 120, 40), Qt::AlignCenter, QStringLiteral("vorel"));
    return pixmap;
}

QLabel *NewNamedLabel(QWidget *Parent, const char *Name)
{
    auto *label = new QLabel(Parent);
    label->setObjectName(QString::fromLatin1(Name));
    return label;
}

void SetLabelColor(QLabel *Label, const QColor &Color)
{
    QPalette palette = Label->palette();
    palette.setColor(QPalette::WindowText, Color);
    Label->setPalette(palette);
}

// The box that ShowAboutBox has open, if any. The pointer does not own it and becomes null by
// itself when the box is destroyed, so nobody has to reset it.
QPointer<TfrmAbout> &OpenAboutBox()
{
    static QPointer<TfrmAbout> box;
    return box;
}

} // namespace

TfrmAbout::TfrmAbout(QWidget *AOwner) : QDialog(AOwner, Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("frmAbout"));
    setAutoFillBackground(true);
    Image1 = NewNamedLabel(this, "Image1");
    Image1->setPixmap(ProductPicture());
    Image1->setGeometry(AboutMargin, AboutMargin, PictureWidth, PictureHeight);
    // Below the name, so that the name covers it but for its offset.
    lblQyvScopeShadow = NewNamedLabel(this, "lblQyvScopeShadow");
    lblQyvScope = NewNamedLabel(this, "lblQyvScope");
    QFont productFont = font();
    productFont.setPointSize(26);
    productFont.setBold(true);
    // Name and shadow need the same font, or the shadow would not follow the letters.
    for (QLabel *label : {lblQyvScopeShadow, lblQyvScope})
        label->setFont(productFont);
    SetLabelColor(lblQyvScope, ProductNameColor);
    SetLabelColor(lblQyvScopeShadow, ProductShadowColor);
    const int textLeft = AboutMargin + PictureWidth + 20;
    lblQyvScope->move(textLeft, 30);
    lblVersion = NewNamedLabel(this, "lblVersion");
    lblVersion->move(textLeft, 90);
    lblFullVersion = NewNamedLabel(this, "lblFullVersion");
    lblFullVersion->move(textLeft, 112);
    lblRegion = NewNamedLabel(this, "lblRegion");
    lblRegion->move(textLeft, 134);
    // A QLabel has no clicked signal, so the box watches the events of these two itself.
    for (QLabel *label : {lblQyvScope, lblVersion})
        label->installEventFilter(this);

    listviewVersions = new QTreeWidget(this);
    listviewVersions->setObjectName(QStringLiteral("listviewVersions"));
    listviewVersions->setRootIsDecorated(false);
    listviewVersions->setHeaderLabels({tr("Module"), tr("Version"), tr("FileName"), tr("Location")});
    // Columns too wide for the list together keep these widths; the list scrolls instead.
    listviewVersions->header()->setStretchLastSection(false);
    for (int column = 0; column < VersionColumns; ++column)
        if (VersionColumnWidths[column] > 0)
            listviewVersions->setColumnWidth(column, VersionColumnWidths[column]);
    // The height of 120 is what lasts; PlaceBottomControls sets position and width anew whenever
    // the list is shown.
    listviewVersions->setGeometry(AboutMargin, AboutMargin + PictureHeight + AboutMargin, 380, 120);
    listviewVersions->hide();

    bevelBottomLine = new QFrame(this);
    bevelBottomLine->setObjectName(QStringLiteral("bevelBottomLine"));
    bevelBottomLine->setFrameShape(QFrame::HLine);
    bevelBottomLine->setFrameShadow(QFrame::Sunken);
    bevelBottomLine->hide();
    btnOK = new QPushButton(tr("OK"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setDefault(true);
    btnOK->hide();
    connect(btnOK, &QPushButton::clicked, this, [this] { btnOKClick(); });

    Timer1 = new QTimer(this);
    Timer1->setInterval(HideAfterMs);
    connect(Timer1, &QTimer::timeout, this, [this] { Timer1Timer(); });
    // The two seconds count from construction, not from the moment the box appears.
    Timer1->start();
    FormCreate();
}

void TfrmAbout::FormCreate()
{
    // Labels without a colour of their own take the white text from here; the name and its shadow
    // keep what SetLabelColor gave them.
    QPalette black = palette();
    black.setColor(QPalette::Window, Qt::black);
    black.setColor(QPalette::WindowText, Qt::white);
    setPalette(black);
}

void TfrmAbout::MakeAboutBox()
{
    QPalette face = palette();
    // Taken from the application's palette, because the box's own was turned black in FormCreate.
    face.setColor(QPalette::Window, QGuiApplication::palette().color(QPalette::Button));
    face.setColor(QPalette::WindowText, QGuiApplication::palette().color(QPalette::ButtonText));
    setPalette(face);
    // Left running, the timer would hide the dialog after two seconds, and until then done and
    // closeEvent would refuse to close it.
    Timer1->stop();
    btnOK->show();
    bevelBottomLine->show();
    // This replaces the whole set of flags, which is how the frameless hint goes away. Qt hides a
    // visible window when its flags change, so this belongs before the box is shown.
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                   Qt::WindowStaysOnTopHint);
    AutoSizeForm(this, true);
}

void TfrmAbout::showEvent(QShowEvent *Event)
{
    QDialog::showEvent(Event);
    FormShow();
}

void TfrmAbout::FormShow()
{
    SetFormLabelsAutoSize(this, false);
    // Holds for the whole application, not just for this box.
    QGuiApplication::setApplicationDisplayName(EditionName);
    setWindowTitle(tr("About %1").arg(EditionName));
    lblQyvScope->setText(EditionName);
    lblQyvScopeShadow->setText(EditionName);
    lblVersion->setText(ProgramVersionCaption(tr("Version %1")));
    lblFullVersion->setText(tr("(%1)").arg(TrpVersionInfo().GetFileVersion()));
    lblRegion->clear();
    SetFormLabelsAutoSize(this, true);
    AutoSizeButton(btnOK);
    // Follows the name's place: with the name at (170, 30) the shadow lies at (172, 32).
    lblQyvScopeShadow->move(lblQyvScope->pos() + QPoint(ShadowOffset, ShadowOffset));
    LayOut(true);
}

// The form is sized twice: the first pass gives the width from which OK gets its place at the
// right margin, the second takes account of OK's new place.
void TfrmAbout::LayOut(bool Center)
{
    PlaceBottomControls();
    AutoSizeForm(this, Center);
    btnOK->move(width() - btnOK->width() - AboutMargin, btnOK->y());
    AutoSizeForm(this, Center);
}

// Finds the rightmost edge of the upper controls and stacks the rest below the picture. With the
// list hidden the line lies at 265 (10 + 245 + 10) and OK at 275; a list 120 high moves them to
// 395 and 405. The name itself is not measured, since its shadow has the same text and reaches
// further right. QRect's right() and bottom() name the last pixel inside, hence the + 1.
void TfrmAbout::PlaceBottomControls()
{
    int right = 0;
    for (const QWidget *control :
         std::initializer_list<const QWidget *>{Image1, lblQyvScopeShadow, lblVersion, lblFullVersion, lblRegion})
        right = std::max(right, control->geometry().right() + 1);
    int top = Image1->geometry().bottom() + 1 + AboutMargin;
    // isHidden tells whether the list itself was hidden; isVisible would also be false as long as
    // the box is not on screen.
    if (!listviewVersions->isHidden()) {
        listviewVersions->setGeometry(AboutMargin, top, std::max(right - AboutMargin, 380), listviewVersions->height());
        right = std::max(right, listviewVersions->geometry().right() + 1);
        top = listviewVersions->geometry().bottom() + 1 + AboutMargin;
    }
    bevelBottomLine->setGeometry(AboutMargin, top, right - AboutMargin, 2);
    // The lower bound keeps OK inside the left margin should it be wider than the controls above.
    btnOK->move(std::max(right - btnOK->width(), AboutMargin), top + AboutMargin);
}

bool TfrmAbout::FormCloseQuery() const { return !Timer1->isActive(); }

// Accept, reject and the Escape key end up here, so this one check holds them all back while the
// timer runs.
void TfrmAbout::done(int Result)
{
    if (FormCloseQuery())
        QDialog::done(Result);
}

void TfrmAbout::closeEvent(QCloseEvent *Event)
{
    if (FormCloseQuery())
        QDialog::closeEvent(Event);
    else
        Event->ignore();
}

void TfrmAbout::Timer1Timer()
{
    // A QTimer repeats unless told otherwise; stopping it makes this happen once and also lets the
    // box be closed from now on.
    Timer1->stop();
    // Hides directly, without the question in done and closeEvent; the object stays alive for its
    // owner.
    hide();
}

void TfrmAbout::btnOKClick() { done(QDialog::Accepted); }

void TfrmAbout::lblQyvScopeClick()
{
    // Names of the people behind the program, with what each did.
    const QStringList lines{tr("Credentials:"), QStringLiteral("Eira Lindqvist - Inspirer"),
                            QStringLiteral("Tobias Marklund - Developer"), QStringLiteral("Hedda Sjöberg - Developer")};
    UIServices().ShowMessage(lines.join(QLatin1Char('\n')), mtInformation);
}

void TfrmAbout::lblVersionClick()
{
    // Turns the list's state round: a hidden list becomes shown and a shown one hidden.
    listviewVersions->setVisible(listviewVersions->isHidden());
    if (!listviewVersions->isHidden())
        FillVersionsList();
    // Not centred again, so that the box stays where the user has it while it grows or shrinks.
    LayOut(false);
    if (!listviewVersions->isHidden())
        FitVersionColumns();
}

// Each column starts at its own width (the version at its texts' width) and the width the list
// has to spare goes to the columns whose header or texts are cut short, from the left, so that
// they show whole as far as there is room.
void TfrmAbout::FitVersionColumns()
{
    std::array<int, VersionColumns> whole{};
    std::array<int, VersionColumns> widths{};
    // Example with 376 pixels and full widths of 80, 50, 120 and 200: the columns start at 100,
    // 50, 60 and 60, which leaves 106. FileName grows by 60 to 120, Location gets the remaining 46
    // and ends at 106, cut short.
    int spare = listviewVersions->viewport()->width();
    for (int column = 0; column < VersionColumns; ++column) {
        listviewVersions->resizeColumnToContents(column);
        whole[column] = listviewVersions->columnWidth(column);
        widths[column] = VersionColumnWidths[column] > 0 ? VersionColumnWidths[column] : whole[column];
        spare -= widths[column];
    }
    for (int column = 0; column < VersionColumns; ++column) {
        // When the starting widths already exceed the list, spare is negative; it counts as 0
        // here, since std::clamp needs an upper bound not below the lower one. A column wider than
        // its texts is not narrowed.
        const int grow = std::clamp(whole[column] - widths[column], 0, std::max(spare, 0));
        widths[column] += grow;
        spare -= grow;
        listviewVersions->setColumnWidth(column, widths[column]);
    }
}

void TfrmAbout::FillVersionsList()
{
    listviewVersions->clear();
    // Read again each time the list is opened, so that registrations changed in the meantime show
    // up.
    for (const TCollectProgramRegistration &program : ReadCollectProgramRegistrations()) {
        const QFileInfo file(program.ProgramFile);
        // The item adds itself to the list given as its parent, which owns it and deletes it in
        // clear().
        new QTreeWidgetItem(listviewVersions, {program.Name, GetFileVersionText(program.ProgramFile), file.fileName(),
                                               file.absolutePath()});
    }
}

bool TfrmAbout::eventFilter(QObject *Watched, QEvent *Event)
{
    // The type is checked first, as the cast to a mouse event is valid for such events alone.
    if (Event->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent *>(Event)->button() == Qt::LeftButton) {
        if (Watched == lblQyvScope) {
            lblQyvScopeClick();
            // True ends the handling here, so the label does not get this release.
            return true;
        }
        if (Watched == lblVersion) {
            lblVersionClick();
            return true;
        }
    }
    return QDialog::eventFilter(Watched, Event);
}

bool ShowAboutBox(QWidget *Parent)
{
    // A second request while a box is open leaves that one as it is.
    if (OpenAboutBox())
        return false;
    TfrmAbout box(Parent);
    OpenAboutBox() = &box;
    // Has to come before RunModal: the timer must be off and the window flags set by the time the
    // box is shown.
    box.MakeAboutBox();
    RunModal(box);
    return true;
}
