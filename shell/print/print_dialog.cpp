/*
 * Lets the user choose what of a plot is printed and runs the print job. ExecutePrintDialog fills
 * in the plot, the title and the comment bytes before the dialog is run. ShowTitle brings the
 * controls into line with the page caption and the printer when the dialog is shown, when the
 * title box is clicked and after the printer setup. The orientation is kept in the shared printer
 * and not in the dialog, so a choice made here takes effect at once and outlives Cancel. Print
 * gathers the choices into options, hands them to a TPrintReport and closes the dialog.
 */
#include "shell/print/print_dialog.h"

#include "core/format/format_settings.h"
#include "platform/base/exception.h"
#include "platform/base/ui_services.h"
#include "platform/print/printer.h"
#include "shell/dialogs/dialog_layout.h"
#include "shell/dialogs/window_dialog.h"
#include "shell/plot_window/plot_mdi_child.h"
#include "shell/print/print_report.h"
#include "shell/services/dialog_services.h"
#include "sources/readers/files/rich_text_object.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <memory>

TfrmPrintDialog::TfrmPrintDialog(QWidget *AOwner) : QDialog(AOwner)
{
    setWindowTitle(tr("Print"));
    setProperty("HelpContext", HelpContext);
    auto *whatToPrint = new QGroupBox(tr("What to print"), this);
    cboxPlot = new QCheckBox(tr("Plot"), whatToPrint);
    cboxPlot->setChecked(true);
    cboxValues = new QCheckBox(tr("Values"), whatToPrint);
    cboxReportTitle = new QCheckBox(tr("Report Title"), whatToPrint);
    cboxReportTitle->setChecked(true);
    editReportTitle = new QLineEdit(whatToPrint);
    cboxFullInformation = new QCheckBox(tr("Include Full Information"), whatToPrint);
    cboxFullInformation->setChecked(true);
    // Matches the Values box, which starts without a tick; cboxValuesClick enables this one
    // together with it.
    cboxFullInformation->setEnabled(false);
    auto *whatLayout = new QVBoxLayout(whatToPrint);
    whatLayout->addWidget(cboxPlot);
    whatLayout->addWidget(cboxValues);
    whatLayout->addWidget(cboxFullInformation);
    whatLayout->addWidget(cboxReportTitle);
    whatLayout->addWidget(editReportTitle);

    auto *options = new QGroupBox(tr("Options"), this);
    cboxBlackAndWhite = new QCheckBox(tr("Black and White"), options);
    cboxShowBox = new QCheckBox(tr("Wire frame"), options);
    cboxShowBox->setChecked(true);
    auto *optionsLayout = new QVBoxLayout(options);
    optionsLayout->addWidget(cboxBlackAndWhite);
    optionsLayout->addWidget(cboxShowBox);

    auto *orientation = new QGroupBox(tr("Orientation"), this);
    rbtnLandscape = new QRadioButton(tr("Landscape"), orientation);
    rbtnPortrait = new QRadioButton(tr("Portrait"), orientation);
    auto *orientationLayout = new QVBoxLayout(orientation);
    orientationLayout->addWidget(rbtnLandscape);
    orientationLayout->addWidget(rbtnPortrait);

    lblCurrentPage = new QLabel(tr("Current Page"), this);
    btnPrinterSetup = new QPushButton(tr("Printer Setup"), this);
    btnPrint = new QPushButton(tr("Print"), this);
    btnPrint->setDefault(true);
    btnCancel = new QPushButton(tr("Cancel"), this);
    SizeButtonsAlike({btnPrinterSetup, btnPrint, btnCancel});
    NameControls(this, {{cboxPlot, "cboxPlot"},
                        {cboxValues, "cboxValues"},
                        {cboxReportTitle, "cboxReportTitle"},
                        {editReportTitle, "editReportTitle"},
                        {cboxFullInformation, "cboxFullInformation"},
                        {cboxBlackAndWhite, "cboxBlackAndWhite"},
                        {cboxShowBox, "cboxShowBox"},
                        {rbtnLandscape, "rbtnLandscape"},
                        {rbtnPortrait, "rbtnPortrait"},
                        {lblCurrentPage, "lblCurrentPage"},
                        {btnPrinterSetup, "btnPrinterSetup"},
                        {btnPrint, "btnPrint"},
                        {btnCancel, "btnCancel"}});

    auto *left = new QVBoxLayout;
    left->addWidget(whatToPrint);
    left->addWidget(options);
    left->addWidget(orientation);
    left->addWidget(lblCurrentPage);
    auto *buttons = new QVBoxLayout;
    buttons->addWidget(btnPrinterSetup);
    buttons->addWidget(btnPrint);
    buttons->addWidget(btnCancel);
    buttons->addStretch();
    auto *form = new QHBoxLayout(this);
    form->addLayout(left);
    form->addLayout(buttons);
    // The layout keeps the dialog at its preferred size, so the user cannot resize it.
    form->setSizeConstraint(QLayout::SetFixedSize);

    connect(btnPrinterSetup, &QPushButton::clicked, this, [this] { btnPrinterSetupClick(); });
    connect(btnPrint, &QPushButton::clicked, this, [this] { btnPrintClick(); });
    connect(btnCancel, &QPushButton::clicked, this, [this] { btnCancelClick(); });
    connect(cboxReportTitle, &QCheckBox::clicked, this, [this] { cboxReportTitleClick(); });
    // toggled also fires when code changes the tick, unlike clicked, so the dependent box follows
    // in both cases.
    connect(cboxValues, &QCheckBox::toggled, this, [this] { cboxValuesClick(); });
    connect(rbtnLandscape, &QRadioButton::clicked, this, [this] { OrientationClick(); });
    connect(rbtnPortrait, &QRadioButton::clicked, this, [this] { OrientationClick(); });
    // textEdited fires for the user's typing but not for setText, so ShowTitle can fill the field
    // without writing PageCaption back.
    connect(editReportTitle, &QLineEdit::textEdited, this, [this] { editReportTitleChange(); });
}

// Runs at each showing, after the caller has set the public fields; the constructor would be too
// early for them.
void TfrmPrintDialog::showEvent(QShowEvent *Event)
{
    QDialog::showEvent(Event);
    FormShow();
}

// Carries state both ways: the title and the orientation go to the controls, while
// PrintPageCaption is taken from the box. A value given to PrintPageCaption before showing is
// therefore replaced here.
void TfrmPrintDialog::ShowTitle()
{
    editReportTitle->setText(PageCaption);
    PrintPageCaption = cboxReportTitle->isChecked();
    // Disabled, the field takes the button face's colour from the style.
    editReportTitle->setEnabled(PrintPageCaption);
    const bool landscape = Printer().GetOrientation() == poLandscape;
    // setChecked does not emit clicked, so OrientationClick does not run and the printer's setting
    // is just read.
    rbtnLandscape->setChecked(landscape);
    rbtnPortrait->setChecked(!landscape);
}

void TfrmPrintDialog::FormShow() { ShowTitle(); }

void TfrmPrintDialog::cboxReportTitleClick() { ShowTitle(); }

void TfrmPrintDialog::cboxValuesClick() { cboxFullInformation->setEnabled(cboxValues->isChecked()); }

void TfrmPrintDialog::OrientationClick()
{
    Printer().SetOrientation(rbtnLandscape->isChecked() ? poLandscape : poPortrait);
}

// Keeps PageCaption up to date while the user types. ShowTitle can then refill the field from it
// without losing the text, also after the title was switched off and on.
void TfrmPrintDialog::editReportTitleChange() { PageCaption = editReportTitle->text(); }

void TfrmPrintDialog::btnPrinterSetupClick()
{
    ChoosePrinter();
    // The setup may have changed the orientation, so the radio buttons are read again from the
    // printer.
    ShowTitle();
}

void TfrmPrintDialog::btnPrintClick()
{
    // The boxes are read only now, at printing. PrintPageCaption and PageCaption are not read here
    // because their handlers have kept them current.
    PrintWireFrame = cboxShowBox->isChecked();
    IncludeFullInformation = cboxFullInformation->isChecked();
    TPrintReportOptions options;
    options.PrintPlot = cboxPlot->isChecked();
    options.PrintValues = cboxValues->isChecked();
    options.PrintPageCaption = PrintPageCaption;
    options.PrintWireFrame = PrintWireFrame;
    options.IncludeFullInformation = IncludeFullInformation;
    options.BlackAndWhite = cboxBlackAndWhite->isChecked();
    options.PageCaption = PageCaption;
    TPrintReport report(Printer(), SystemFormatSettings());
    // Called as each page begins, before its head is drawn. The report is local to this method, so
    // the captured dialog outlives it.
    report.OnPageBegun = [this](int32_t PageNo) { lblCurrentPage->setText(tr("Printing Page %1").arg(PageNo)); };
    try {
        // Lives inside the try block, so it has ended before the message in the catch block
        // appears.
        const THourglass hourglass;
        // Thrown inside the try block so that a missing plot is reported in the same way as a
        // failed job.
        if (!PlotToPrint)
            throw Exception(QStringLiteral("No plot to print"));
        report.Print(*PlotToPrint, CommentBytes, options);
    } catch (const std::exception &e) {
        // The reason follows, so that the user knows what to set up or mend.
        const auto *exception = dynamic_cast<const Exception *>(&e);
        // An Exception gives its text as a QString; for other standard exceptions the bytes of
        // what() are read as UTF-8. With an empty reason the message is the heading alone, without
        // a line break.
        const QString reason = exception ? exception->Message() : QString::fromUtf8(e.what());
        UIServices().ShowMessage(tr("Could not Print") + (reason.isEmpty() ? QString() : u'\n' + reason), mtError);
    }
    accept();
}

// The comment goes from the window into a packed string, through TRichTextObject, and out as the
// bytes the report reads.
int ExecutePrintDialog(TPlotMDIChild &Window)
{
    TWindowDialog<TfrmPrintDialog> dialog(new TfrmPrintDialog(&Window));
    dialog->PlotToPrint = Window.Plot;
    // A copy: changing the title in the dialog does not rename the window.
    dialog->PageCaption = Window.windowTitle();
    QString packed;
    Window.PlotRichTextComment(packed, true);
    TRichTextObject comment;
    comment.SetFromString(packed);
    dialog->CommentBytes = comment.GetRichTextCommentStream();
    return dialog.Run([](QDialog &Dialog) { return Dialog.exec(); });
}
