/*
 * Edits how undetectable values are treated, a time lag and the naming convention for patient
 * folders. Show spreads a TZivazazaravazChoices over the radio buttons and spin edits, and Choices
 * gathers it again. The lag is a fraction of a day outside the page and whole hours, minutes and
 * seconds inside, so a value can come back rounded to the second or limited to the range of one
 * day.
 */
#include "shell/options/zivazazaravaz_page.h"

#include "core/controls/qyv_spin_edit.h"
#include "platform/base/rounding.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>
#include <algorithm>

namespace {

constexpr int32_t SecondsPerDay = 24 * 60 * 60;

QRadioButton *NewAnalyzerRadio(QGroupBox &Group, const char *Name, const QString &Caption)
{
    auto *button = new QRadioButton(Caption, &Group);
    button->setObjectName(QString::fromLatin1(Name));
    // The group must already have its layout. Radio buttons under one parent exclude each other,
    // so the two groups are independent.
    Group.layout()->addWidget(button);
    return button;
}

QGroupBox *NewAnalyzerRadioGroup(QWidget &Parent, const char *Name, const QString &Caption)
{
    auto *group = new QGroupBox(Caption, &Parent);
    group->setObjectName(QString::fromLatin1(Name));
    new QVBoxLayout(group);
    return group;
}

// A two-digit spin edit under its caption in column Column of the time-lag group.
TQyvSpinEdit *NewTimeLagEdit(QGroupBox &Group, int Column, const char *Name, const QString &Caption, int32_t Max)
{
    // The cast relies on the group having been given a QGridLayout before the first call.
    auto *grid = static_cast<QGridLayout *>(Group.layout());
    auto *label = new QLabel(Caption, &Group);
    auto *edit = new TQyvSpinEdit(&Group);
    edit->setObjectName(QString::fromLatin1(Name));
    edit->SetMinValue(0);
    edit->SetMaxValue(Max);
    edit->setMinimumWidth(edit->fontMetrics().horizontalAdvance(QStringLiteral("00")) * 3);
    label->setBuddy(edit);
    grid->addWidget(label, 0, Column);
    grid->addWidget(edit, 1, Column);
    return edit;
}

} // namespace

TOptionsZivazazaravazPage::TOptionsZivazazaravazPage(QWidget *Parent) : QWidget(Parent)
{
    rgrpUndetectableValues = NewAnalyzerRadioGroup(*this, "rgrpUndetectableValues", tr("Undetectable Values"));
    rbtnInclude = NewAnalyzerRadio(*rgrpUndetectableValues, "rbtnInclude", tr("Include"));
    rbtnSetToZero = NewAnalyzerRadio(*rgrpUndetectableValues, "rbtnSetToZero", tr("Set to Zero"));
    rbtnIgnore = NewAnalyzerRadio(*rgrpUndetectableValues, "rbtnIgnore", tr("Ignore"));

    gboxTimeLag = new QGroupBox(tr("Time lag adjustment for Zivazazaravaz"), this);
    gboxTimeLag->setObjectName(QStringLiteral("gboxTimeLag"));
    auto *grid = new QGridLayout(gboxTimeLag);
    seHours = NewTimeLagEdit(*gboxTimeLag, 0, "seHours", tr("Hours"), 23);
    seMinutes = NewTimeLagEdit(*gboxTimeLag, 1, "seMinutes", tr("Minutes"), 59);
    seSeconds = NewTimeLagEdit(*gboxTimeLag, 2, "seSeconds", tr("Seconds"), 59);
    // The empty fourth column takes the spare width and keeps the three edits together on the
    // left.
    grid->setColumnStretch(3, 1);

    rgrpCompatibility = NewAnalyzerRadioGroup(*this, "rgrpCompatibility", tr("Compatibility"));
    rgrpCompatibility->setToolTip(tr("Defines patient folder naming convention\nPLEXA\nQYV600"));
    rbtnPLEXA = NewAnalyzerRadio(*rgrpCompatibility, "rbtnPLEXA", tr("PLEXA/PLEXAflex"));
    rbtnQYV600 = NewAnalyzerRadio(*rgrpCompatibility, "rbtnQYV600", tr("QYV 600"));

    // The de-identification switch is kept, as the store keeps it, but not offered.
    cboxDeidentify = new QCheckBox(tr("Hide Personal Identification"), this);
    cboxDeidentify->setObjectName(QStringLiteral("cboxDeidentify"));
    // Hidden, yet still filled by Show and read by Choices, so the setting passes through
    // unchanged.
    cboxDeidentify->setVisible(false);

    auto *page = new QVBoxLayout(this);
    page->addWidget(rgrpUndetectableValues);
    page->addWidget(gboxTimeLag);
    page->addWidget(rgrpCompatibility);
    page->addWidget(cboxDeidentify);
    page->addStretch();
}

void TOptionsZivazazaravazPage::Show(const TZivazazaravazChoices &Choices)
{
    // A value outside these three leaves the buttons as they are.
    switch (Choices.UndetectableValues) {
    case uvInclude:
        rbtnInclude->setChecked(true);
        break;
    case uvSetToZero:
        rbtnSetToZero->setChecked(true);
        break;
    case uvSkip:
        rbtnIgnore->setChecked(true);
        break;
    }
    // A lag below zero, or of a day or more, shows as the nearer limit of the edits.
    const auto seconds =
        static_cast<int32_t>(std::clamp<int64_t>(Round(Choices.AnalysisDelay * SecondsPerDay), 0, SecondsPerDay - 1));
    // With a lag of 0.0625 day, seconds is 5400: 1 hour, 90 % 60 = 30 minutes and 0 seconds. A lag
    // of 1.5 days is held to 86399 and shows 23, 59, 59.
    seHours->SetValue(seconds / 3600);
    seMinutes->SetValue(seconds / 60 % 60);
    seSeconds->SetValue(seconds % 60);
    (Choices.Compatibility == compQYV600 ? rbtnQYV600 : rbtnPLEXA)->setChecked(true);
    cboxDeidentify->setChecked(Choices.Deidentify);
}

TZivazazaravazChoices TOptionsZivazazaravazPage::Choices() const
{
    TZivazazaravazChoices choices;
    // With no button checked, as before the first Show, the answer is uvInclude.
    choices.UndetectableValues = rbtnSetToZero->isChecked() ? uvSetToZero
                                 : rbtnIgnore->isChecked()  ? uvSkip
                                                            : uvInclude;
    // Reverse of Show: 1 hour 30 minutes is 5400 seconds, and divided by 86400 gives 0.0625. The
    // floating factors matter, as a whole-number division would yield 0 for every lag under a day.
    choices.AnalysisDelay =
        (seHours->GetValue() * 3600.0 + seMinutes->GetValue() * 60.0 + seSeconds->GetValue()) / SecondsPerDay;
    // Falls back to compPLEXA, as Show does for anything but compQYV600.
    choices.Compatibility = rbtnQYV600->isChecked() ? compQYV600 : compPLEXA;
    choices.Deidentify = cboxDeidentify->isChecked();
    return choices;
}
