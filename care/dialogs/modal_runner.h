#pragma once

#include <QDialog>
#include <functional>

// Shows a dialog of the care library modally and answers its result (QDialog::Accepted or
// Rejected). Tests install a runner that fills the dialog and closes it; an empty runner goes
// back to exec().
using TModalRunner = std::function<int(QDialog &Dialog)>;
void SetModalRunner(TModalRunner Runner);
int RunModal(QDialog &Dialog);
