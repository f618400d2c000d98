/*
 * Widens a spin box from Qt's default 0 to 99 to the full int32_t range.
 */
#include "core/controls/qyv_spin_edit.h"

#include <limits>

TQyvSpinEdit::TQyvSpinEdit(QWidget *parent) : QSpinBox(parent)
{
    setRange(std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max());
}
