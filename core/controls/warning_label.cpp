/*
 * Builds a red, word-wrapping label that starts hidden, so the caller has to show it when needed.
 */
#include "core/controls/warning_label.h"

#include <QLabel>
#include <QPalette>

QLabel *CreateWarningLabel(QWidget *Parent)
{
    auto *label = new QLabel(Parent);
    label->setWordWrap(true);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, Qt::red);
    label->setPalette(palette);
    label->hide();
    return label;
}
