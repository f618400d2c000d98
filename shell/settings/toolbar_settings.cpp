// The Toolbars key: position and visibility of each tool bar of the main window.

#include "core/environment/edition_switches.h"
#include "core/environment/settings_paths.h"
#include "platform/registry/registry.h"
#include "shell/main/commands/main_actions.h"
#include "shell/main/frame/frame_part.h"
#include "shell/main/main_form.h"
#include "shell/settings/settings_reads.h"
#include "shell/settings/vorel_state_control.h"

#include <QAction>
#include <QToolBar>
#include <algorithm>
#include <vector>

namespace {

// One row per tool bar. Key is a reference, so the string it names must outlive the row. Bar is an
// accessor of the frame, called on the form at hand.
struct TStoredBar
{
    const QString &Key;
    QToolBar *(TFramePart::*Bar)() const;
    bool HiddenByEdition;
};

// In this edition only the JUX bar is the user's to show.
std::vector<TStoredBar> StoredBars()
{
    // The order counts on a tie: PlaceBars sorts stably, so bars with equal top and left keep the
    // order of this table.
    return {{RegPathToolbarsGeneral, &TFramePart::toolbarGeneral, true},
            {RegPathToolbarsXScale, &TFramePart::toolbarXScale, true},
            {RegPathToolbarsTools, &TFramePart::toolbarPlotTools, true},
            {RegPathToolbarsPlot, &TFramePart::toolbarPlot, true},
            {RegPathToolbarsRichText, &TFramePart::toolbarRichText, true},
            {RegPathToolbarsJux, &TFramePart::toolbarJUX, false}};
}

struct TPlacedBar
{
    QToolBar *Bar;
    int32_t Left;
    int32_t Top;
    bool Visible;
};

// Into the top area by top, then left, a new row where the top changes.
void PlaceBars(TfrmMain &Main, std::vector<TPlacedBar> Bars)
{
    // Bars with (top, left) of (30, 0), (0, 200) and (0, 0) come out as (0, 0), (0, 200), (30, 0),
    // with one break before the last. Tops are compared exactly, so 0 and 1 already make two rows.
    std::stable_sort(Bars.begin(), Bars.end(), [](const TPlacedBar &A, const TPlacedBar &B) {
        return A.Top != B.Top ? A.Top < B.Top : A.Left < B.Left;
    });
    for (size_t i = 0; i < Bars.size(); ++i) {
        // Taken out first so that the bar is appended behind those placed so far. Qt hides a bar
        // on removal, which is why visibility is set in a loop of its own afterwards.
        Main.removeToolBar(Bars[i].Bar);
        if (i > 0 && Bars[i].Top != Bars[i - 1].Top)
            Main.addToolBarBreak(Qt::TopToolBarArea);
        Main.addToolBar(Qt::TopToolBarArea, Bars[i].Bar);
    }
    for (const TPlacedBar &placed : Bars)
        placed.Bar->setVisible(placed.Visible);
}

QAction *RichTextBarAction(const TfrmMain &Main)
{
    return Main.Frame().Action(QStringLiteral("actionViewToolbarRichText"));
}

} // namespace

void TVorelStateControl::LoadToolbarSettings()
{
    QAction *richTextAction = RichTextBarAction(FMain);
    // With no Toolbars key the bars keep their places and only the edition decides what shows. The
    // rich-text action is ticked although its bar is hidden here.
    if (!OpenForReading(RegPathToolbars)) {
        for (const TStoredBar &stored : StoredBars())
            (FMain.Frame().*stored.Bar)()->setVisible(!stored.HiddenByEdition);
        richTextAction->setChecked(true);
        return;
    }
    // The key was opened only to see whether it exists; each bar below opens its own key by a full
    // path.
    Registry->CloseKey();
    std::vector<TPlacedBar> placed;
    // isHidden tells whether the bar itself was hidden, even before the main window is shown;
    // isVisible would be false for every bar until then.
    bool richTextVisible = !FMain.Frame().toolbarRichText()->isHidden();
    for (const TStoredBar &stored : StoredBars()) {
        // A bar without a key is not handed to PlaceBars and so stays where it is, with its
        // visibility unchanged.
        if (!OpenForReading(stored.Key))
            continue;
        const TSettingsReads reads(*Registry);
        QToolBar *bar = (FMain.Frame().*stored.Bar)();
        const bool visible = reads.Bool(QStringLiteral("ToolbarVisible")).value_or(!bar->isHidden());
        placed.push_back({bar, reads.Integer(QStringLiteral("ToolbarLeft")).value_or(bar->x()),
                          reads.Integer(QStringLiteral("ToolbarTop")).value_or(bar->y()),
                          visible && !stored.HiddenByEdition});
        // Takes the stored value before the edition's mask: stored true gives a hidden bar but a
        // ticked action, and the next store writes true again.
        if (bar == FMain.Frame().toolbarRichText())
            richTextVisible = visible;
        Registry->CloseKey();
    }
    PlaceBars(FMain, std::move(placed));
    // The rich-text bar shows only with a window that uses it; the action keeps the stored wish
    // (the edition's hiding would untick it for good after one store).
    richTextAction->setChecked(richTextVisible);
    FMain.Frame().toolbarRichText()->hide();
}

void TVorelStateControl::StoreToolbarSettings()
{
    for (const TStoredBar &stored : StoredBars()) {
        QToolBar *bar = (FMain.Frame().*stored.Bar)();
        // Without these tabs the JUX bar's stored values are left untouched.
        if (bar == FMain.Frame().toolbarJUX() && !TemplateAndPatientTabs)
            continue;
        if (!OpenForWriting(stored.Key))
            continue;
        const bool visible =
            bar == FMain.Frame().toolbarRichText() ? RichTextBarAction(FMain)->isChecked() : !bar->isHidden();
        Registry->WriteInteger(QStringLiteral("ToolbarLeft"), bar->x());
        Registry->WriteInteger(QStringLiteral("ToolbarTop"), bar->y());
        Registry->WriteBool(QStringLiteral("ToolbarVisible"), visible);
        Registry->CloseKey();
    }
}
