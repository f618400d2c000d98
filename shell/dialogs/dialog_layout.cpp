/*
 * Free functions that keep no state of their own and act on the widgets handed in. The sizing ones
 * measure every control first and write the common size afterwards, so they must run once
 * captions, minimum widths and hidden states are settled.
 */
#include "shell/dialogs/dialog_layout.h"

#include "core/controls/form_layout.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <algorithm>
#include <vector>

void NameControls(QWidget *Form, std::initializer_list<std::pair<QWidget *, const char *>> Controls)
{
    // A null control, or one outside Form, is passed over and keeps its name.
    for (const auto &[control, name] : Controls)
        if (control && Form->isAncestorOf(control))
            control->setObjectName(QString::fromLatin1(name));
}

void CloseSoonWith(QDialog &Dialog, QDialog::DialogCode Result)
{
    Dialog.setResult(Result);
    // Dialog is the timer's context as well as the captured reference, so the call is dropped if
    // the dialog is destroyed first.
    QTimer::singleShot(0, &Dialog, [&Dialog, Result] { Dialog.done(Result); });
}

void AlignFirstColumns(std::initializer_list<QGroupBox *> Panels)
{
    // Panels whose layout is no grid are skipped in both passes. Visible minimum widths of 80 and
    // 120 beside a hidden 200 give each grid 120.
    int width = 0;
    for (QGroupBox *panel : Panels)
        if (auto *grid = dynamic_cast<QGridLayout *>(panel->layout()))
            for (int row = 0; row < grid->rowCount(); ++row)
                if (QLayoutItem *item = grid->itemAtPosition(row, 0);
                    item && item->widget() && !item->widget()->isHidden())
                    width = std::max(width, item->widget()->minimumWidth());
    for (QGroupBox *panel : Panels)
        if (auto *grid = dynamic_cast<QGridLayout *>(panel->layout()))
            grid->setColumnMinimumWidth(0, width);
}

void SizeButtonsAlike(std::initializer_list<QPushButton *> Buttons)
{
    std::vector<QWidget *> controls;
    for (QPushButton *button : Buttons) {
        AutoSizeButton(button);
        // Never smaller than the style draws the caption.
        button->resize(button->size().expandedTo(button->sizeHint()));
        controls.push_back(button);
    }
    EqualizeControlSizes(controls);
    // Fixed last, because the layout would otherwise stretch the buttons apart again.
    for (QWidget *control : controls)
        control->setFixedSize(control->size());
}

void CentreOnScreen(QWidget &Form)
{
    Form.adjustSize();
    const QScreen *screen = Form.screen() ? Form.screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    // The frame with its title bar is centred, not just the client area: a 400 by 300 frame in an
    // available 1920 by 1040 starts at 760, 370.
    QRect frame = Form.frameGeometry();
    frame.moveCenter(screen->availableGeometry().center());
    Form.move(frame.topLeft());
}
