// The caption's rotation: the disclaimer one second after the start, for five seconds, then the
// edition name for 20 to 610 seconds, and so on.

#include "shell/main/frame/frame_part.h"

#include "core/environment/settings_paths.h"
#include "shell/main/main_form.h"

#include <QRandomGenerator>
#include <QTimer>

namespace {

constexpr int DisclaimerMs = 5000;
constexpr int EditionNameStepMs = 10000;

} // namespace

void TFramePart::Timer1Timer()
{
    if (FTimer1Tag >= 1) {
        --FTimer1Tag;
        return;
    }
    if (FTimer1Tag == 0) {
        FWindow.setWindowTitle(QMainWindow::tr("Always verify the data against the original monitor"));
        FTimer1Tag = -1;
        FTimer1->setInterval(DisclaimerMs);
        return;
    }
    FWindow.setWindowTitle(EditionName);
    FTimer1Tag = FCaptionRandom ? FCaptionRandom() : QRandomGenerator::global()->bounded(1, 61);
    FTimer1->setInterval(EditionNameStepMs);
}
