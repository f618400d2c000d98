/*
 * Builds the page's widgets and carries a TEditionChoices into them and back out. The widgets are
 * the only store: Show writes the choices into them and Choices reads the present state, so
 * nothing is kept beside them. The time interval travels as a fraction of days but is edited as
 * days, hours and minutes, which makes whole minutes its finest step. SetLanguages has to fill the
 * language list before Show, which can select only a language already listed.
 */
#include "shell/options/edition_page.h"

#include "core/controls/qyv_spin_edit.h"
#include "core/environment/edition_switches.h"
#include "platform/base/rounding.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// Minutes are the common unit in which Show rounds, limits and splits the interval. The longest
// one is 28 * 1440 - 1 = 40319 minutes, exactly what the three edits hold at their maxima: 27
// days, 23 hours and 59 minutes.
constexpr int32_t MinutesPerDay = 24 * 60;
// Days 0 to 27 on the edit.
constexpr int32_t LongestIntervalMinutes = 28 * MinutesPerDay - 1;

QCheckBox *NewEditionCheckBox(QWidget &Parent, QVBoxLayout &Stack, const char *Name, const QString &Caption)
{
    auto *box = new QCheckBox(Caption, &Parent);
    box->setObjectName(QString::fromLatin1(Name));
    Stack.addWidget(box);
    return box;
}

} // namespace

TOptionsEditionPage::TOptionsEditionPage(QWidget *Parent) : QWidget(Parent)
{
    auto *page = new QVBoxLayout(this);
    lblLanguage = new QLabel(tr("Language"), this);
    cboxLanguage = new QComboBox(this);
    cboxLanguage->setObjectName(QStringLiteral("cboxLanguage"));
    cboxLanguage->setToolTip(tr("Select language to use"));
    lblLanguage->setBuddy(cboxLanguage);
    page->addWidget(lblLanguage);
    page->addWidget(cboxLanguage);
    // Starts with the label and the list hidden, so both must exist by now.
    SetLanguages({});
    cboxAutostart = NewEditionCheckBox(*this, *page, "cboxAutostart", tr("Launch Automatically at Startup."));
    // Patient support is the edition's own: kept, not offered.
    cboxPatientSupport = NewEditionCheckBox(*this, *page, "cboxPatientSupport", tr("Patient Support"));
    cboxPatientSupport->setVisible(false);
    cboxStoreDeletedSeries =
        NewEditionCheckBox(*this, *page, "cboxStoreDeletedSeries", tr("Store deleted series in memory"));
    // Choices asks isHidden(), which reflects this setting even while the page itself is not on
    // screen.
    cboxStoreDeletedSeries->setVisible(!HideHistory);
    cboxUseInterpolatedValues =
        NewEditionCheckBox(*this, *page, "cboxUseInterpolatedValues", tr("Use interpolated values"));

    gboxDefaultTimeInterval = new QGroupBox(tr("Default Time Interval"), this);
    gboxDefaultTimeInterval->setObjectName(QStringLiteral("gboxDefaultTimeInterval"));
    rbtnFixedInterval = new QRadioButton(tr("Fixed Interval"), gboxDefaultTimeInterval);
    rbtnFixedInterval->setObjectName(QStringLiteral("rbtnFixedInterval"));
    rbtnAutomaticInterval = new QRadioButton(tr("Automatic Interval"), gboxDefaultTimeInterval);
    rbtnAutomaticInterval->setObjectName(QStringLiteral("rbtnAutomaticInterval"));
    auto *grid = new QGridLayout(gboxDefaultTimeInterval);
    grid->addWidget(rbtnFixedInterval, 0, 0, 1, 3);
    grid->addWidget(rbtnAutomaticInterval, 1, 0, 1, 3);
    // Pairs each member pointer with its edit's name, caption and maximum, so that one loop can
    // create the three edits and store them in the members.
    const struct
    {
        TQyvSpinEdit **Edit;
        const char *Name;
        QString Caption;
        int32_t Max;
    } edits[] = {{&seDays, "seDays", tr("Days"), 27},
                 {&seHours, "seHours", tr("Hours"), 23},
                 {&seMinutes, "seMinutes", tr("Minutes"), 59}};
    int column = 0;
    for (const auto &e : edits) {
        auto *label = new QLabel(e.Caption, gboxDefaultTimeInterval);
        auto *edit = new TQyvSpinEdit(gboxDefaultTimeInterval);
        edit->setObjectName(QString::fromLatin1(e.Name));
        // The limits are set before valueChanged is connected, so that setting up the edit cannot
        // tick "Fixed Interval".
        edit->SetMinValue(0);
        edit->SetMaxValue(e.Max);
        label->setBuddy(edit);
        grid->addWidget(label, 2, column);
        grid->addWidget(edit, 3, column++);
        *e.Edit = edit;
        // A length typed means the user wants it.
        connect(edit, &QSpinBox::valueChanged, this, [this] { rbtnFixedInterval->setChecked(true); });
    }
    // The column is now 3, one past the edits, and this empty column takes the spare width.
    grid->setColumnStretch(column, 1);
    page->addWidget(gboxDefaultTimeInterval);
    page->addStretch();
}

void TOptionsEditionPage::SetLanguages(const std::vector<std::pair<QString, uint32_t>> &Languages)
{
    cboxLanguage->clear();
    for (const auto &[name, identifier] : Languages)
        cboxLanguage->addItem(name, identifier);
    // LanguageChoice can keep the field hidden even when there are languages; the entries are
    // filled in regardless, so Show and Choices still work on them.
    const bool offered = LanguageChoice && !Languages.empty();
    lblLanguage->setVisible(offered);
    cboxLanguage->setVisible(offered);
}

void TOptionsEditionPage::Show(const TEditionChoices &Choices)
{
    // An identifier that is not listed gives index -1, which clears the selection; Choices then
    // answers 0.
    cboxLanguage->setCurrentIndex(cboxLanguage->findData(Choices.Language));
    cboxAutostart->setChecked(Choices.Autostart);
    cboxPatientSupport->setChecked(Choices.PatientSupport);
    cboxStoreDeletedSeries->setChecked(Choices.StoreDeletedSeries);
    cboxUseInterpolatedValues->setChecked(Choices.UseInterpolatedValues);
    // Rounding comes before the split, so the three edits always agree on one total. An interval
    // of 1.5 days is 2160 minutes and shows as 1 day, 12 hours and 0 minutes; a negative one shows
    // as zero.
    const auto minutes = static_cast<int32_t>(
        std::clamp<int64_t>(Round(Choices.DefaultTimeInterval * MinutesPerDay), 0, LongestIntervalMinutes));
    seDays->SetValue(minutes / MinutesPerDay);
    seHours->SetValue(minutes / 60 % 24);
    seMinutes->SetValue(minutes % 60);
    // After the edits, whose changes tick "Fixed Interval".
    (Choices.FixedInterval ? rbtnFixedInterval : rbtnAutomaticInterval)->setChecked(true);
}

TEditionChoices TOptionsEditionPage::Choices() const
{
    TEditionChoices choices;
    choices.Language = cboxLanguage->currentIndex() >= 0 ? cboxLanguage->currentData().toUInt() : 0;
    choices.Autostart = cboxAutostart->isChecked();
    choices.PatientSupport = cboxPatientSupport->isChecked();
    // While hidden, the history drops what no plot shows.
    choices.StoreDeletedSeries = !cboxStoreDeletedSeries->isHidden() && cboxStoreDeletedSeries->isChecked();
    choices.UseInterpolatedValues = cboxUseInterpolatedValues->isChecked();
    choices.FixedInterval = rbtnFixedInterval->isChecked();
    // The reverse of the split in Show: 1 day and 12 hours give 1 + 12 / 24.0 = 1.5. The divisors
    // are floating point because integer division would drop the hours and minutes.
    choices.DefaultTimeInterval =
        seDays->GetValue() + seHours->GetValue() / 24.0 + seMinutes->GetValue() / double(MinutesPerDay);
    return choices;
}
