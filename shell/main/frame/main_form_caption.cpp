// The caption's rotation: the disclaimer one second after the start, for five seconds, then the
// edition name for 20 to 610 seconds, and so on.

#include "shell/main/main_form.h"

#include "core/environment/settings_paths.h"

#include <QRandomGenerator>
#include <QTimer>

namespace {

constexpr int DisclaimerMs = 5000;
constexpr int EditionNameStepMs = 10000;

} // namespace

void TfrmMain::Timer1Timer()
{
    if (Timer1Tag >= 1) {
        --Timer1Tag;
        return;
    }
    if (Timer1Tag == 0) {
        setWindowTitle(tr("Always verify the data against the original monitor"));
        Timer1Tag = -1;
        Timer1->setInterval(DisclaimerMs);
        return;
    }
    setWindowTitle(EditionName);
    Timer1Tag = CaptionRandom ? CaptionRandom() : QRandomGenerator::global()->bounded(1, 61);
    Timer1->setInterval(EditionNameStepMs);
}
