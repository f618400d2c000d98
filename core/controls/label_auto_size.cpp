/*
 * Keeps a label's automatic sizing as a dynamic property on the label itself and pins or releases
 * its size limits to match. Switching a whole form off and later on restores the labels that the
 * first call changed.
 */
#include "core/controls/label_auto_size.h"

#include <QLabel>
#include <QVariant>

namespace {

const char *const kAutoSize = "AutoSize";
const char *const kTag = "Tag";

} // namespace

bool GetLabelAutoSize(const QLabel *label)
{
    const QVariant value = label->property(kAutoSize);
    return !value.isValid() || value.toBool();
}

void SetLabelAutoSize(QLabel *label, bool on)
{
    label->setProperty(kAutoSize, on);
    if (on) {
        // The old fixed size has to go first, or adjustSize could not leave it.
        label->setMinimumSize(0, 0);
        label->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        label->adjustSize();
        label->setFixedSize(label->sizeHint());
    } else {
        label->setMinimumSize(0, 0);
        label->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    }
}

void SetLabelsAutoSize(QWidget *control, bool on)
{
    if (!control)
        return;
    const QList<QLabel *> labels = control->findChildren<QLabel *>();
    for (QLabel *label : labels) {
        // A label already off gets no mark here, so the later switch on leaves it alone.
        if (!on && GetLabelAutoSize(label)) {
            SetLabelAutoSize(label, false);
            label->setProperty(kTag, 1);
        } else if (on && label->property(kTag).toInt() == 1) {
            SetLabelAutoSize(label, true);
            label->setProperty(kTag, 0);
        }
    }
}

void SetFormLabelsAutoSize(QWidget *form, bool on) { SetLabelsAutoSize(form, on); }
