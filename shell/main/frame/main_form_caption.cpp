// The caption's rotation: the disclaimer one second after the start, for five seconds, then the
// edition name for 20 to 610 seconds, and so on.

#include "shell/main/main_form.h"

#include "core/environment/settings_paths.h"
#include "shell/main/frame/frame_part.h"

#include <QRandomGenerator>
#include <QTimer>

namespace {

constexpr int DisclaimerMs = 5000;
constexpr int EditionNameStepMs = 10000;

} // namespace

void TfrmMain::Timer1Timer()
{
    if (Frame().Timer1Tag() >= 1) {
        Frame().SetTimer1Tag(Frame().Timer1Tag() - 1);
        return;
    }
    if (Frame().Timer1Tag() == 0) {
        setWindowTitle(tr("Always verify the data against the original monitor"));
        Frame().SetTimer1Tag(-1);
        Frame().Timer1()->setInterval(DisclaimerMs);
        return;
    }
    setWindowTitle(EditionName);
    Frame().SetTimer1Tag(CaptionRandom ? CaptionRandom() : QRandomGenerator::global()->bounded(1, 61));
    Frame().Timer1()->setInterval(EditionNameStepMs);
}
