/*
 * Lists the parameter presets and edits the selected ones together, writing each accepted change
 * straight into the caller's list. Selecting rows fills the group's combo boxes from the presets;
 * editing a box writes its value into every selected preset and then rewrites their rows. Tree
 * rows and list entries are matched by index alone, so both must keep the same order, and FillList
 * must run after presets are added or removed. FUpdatingGroup is shared by both directions and
 * stops the signals of one from starting the other.
 */
#include "shell/options/parameters_page.h"

#include "core/units/unit_converter.h"
#include "shell/options/parameter_axis_scale.h"
#include "shell/options/parameter_scale_texts.h"

#include <QAction>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QScrollBar>
#include <QTreeWidget>
#include <algorithm>

namespace {

// The texts of the selection, each once, in the order of the selection.
template <typename TText>
QStringList DistinctTexts(const std::vector<TParameterAxisScale *> &Selection, TText Text)
{
    // Names A, B, A give A, B; a result of one text means that the whole selection shows the same.
    QStringList texts;
    for (const TParameterAxisScale *preset : Selection)
        if (!texts.contains(Text(*preset)))
            texts << Text(*preset);
    return texts;
}

QComboBox *NewParameterCombo(QWidget *Parent, const char *Name, bool Editable)
{
    auto *box = new QComboBox(Parent);
    box->setObjectName(QString::fromLatin1(Name));
    box->setEditable(Editable);
    // Typed texts are the user's values, not new entries of the list.
    box->setInsertPolicy(QComboBox::NoInsert);
    box->setMinimumContentsLength(14);
    return box;
}

} // namespace

// Keeps a reference to the caller's list, which must outlive the page; Units is kept as a bare
// pointer and may be null.
TOptionsParametersPage::TOptionsParametersPage(TParameterAxisScaleList &Presets, const TUnitConverter *Units,
                                               QWidget *Parent)
    : QWidget(Parent), FPresets(Presets), FUnits(Units), FSettings(SystemFormatSettings())
{
    lviewParameters = new QTreeWidget(this);
    lviewParameters->setObjectName(QStringLiteral("lviewParameters"));
    lviewParameters->setRootIsDecorated(false);
    lviewParameters->setSelectionMode(QAbstractItemView::ExtendedSelection);
    lviewParameters->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lviewParameters->setHeaderLabels({tr("Parameter"), tr("Displayed Name"), tr("Displayed Unit"), tr("Scale")});
    lviewParameters->setContextMenuPolicy(Qt::ActionsContextMenu);
    actionDelete = new QAction(tr("Delete"), this);
    actionDelete->setObjectName(QStringLiteral("actionDelete"));
    actionDelete->setStatusTip(tr("Delete selected parameters."));
    actionDelete->setEnabled(false);
    lviewParameters->addAction(actionDelete);
    connect(actionDelete, &QAction::triggered, this, [this] { actionDeleteExecute(); });
    connect(lviewParameters, &QTreeWidget::itemSelectionChanged, this, [this] { lviewParametersSelectItem(); });

    gboxParameter = new QGroupBox(this);
    gboxParameter->setObjectName(QStringLiteral("gboxParameter"));
    lblDisplayedUnit = new QLabel(tr("Displayed Unit"), gboxParameter);
    lblDisplayedName = new QLabel(tr("Displayed Name"), gboxParameter);
    lblAxisMax = new QLabel(tr("Axis Max"), gboxParameter);
    lblAxisMin = new QLabel(tr("Axis Min"), gboxParameter);
    cboxDisplayedUnit = NewParameterCombo(gboxParameter, "cboxDisplayedUnit", false);
    cboxDisplayedName = NewParameterCombo(gboxParameter, "cboxDisplayedName", true);
    cboxAxisMax = NewParameterCombo(gboxParameter, "cboxAxisMax", true);
    cboxAxisMin = NewParameterCombo(gboxParameter, "cboxAxisMin", true);
    auto *fields = new QGridLayout(gboxParameter);
    const std::pair<QLabel *, QComboBox *> rows[] = {{lblDisplayedUnit, cboxDisplayedUnit},
                                                     {lblDisplayedName, cboxDisplayedName},
                                                     {lblAxisMax, cboxAxisMax},
                                                     {lblAxisMin, cboxAxisMin}};
    for (int i = 0; i < 4; ++i) {
        fields->addWidget(rows[i].first, i, 0);
        fields->addWidget(rows[i].second, i, 1);
    }
    fields->setRowStretch(4, 1);
    connect(cboxDisplayedUnit, &QComboBox::currentTextChanged, this, [this] { cboxDisplayedUnitChange(); });
    // The editable boxes report each keystroke, not just a finished entry: typing 120 into an axis
    // box stores 1, then 12, then 120.
    connect(cboxDisplayedName, &QComboBox::editTextChanged, this, [this] { cboxDisplayedNameChange(); });
    connect(cboxAxisMax, &QComboBox::editTextChanged, this, [this] { cboxAxisMaxChange(); });
    connect(cboxAxisMin, &QComboBox::editTextChanged, this, [this] { cboxAxisMinChange(); });

    auto *page = new QHBoxLayout(this);
    page->addWidget(lviewParameters, 1);
    page->addWidget(gboxParameter);
    FillList();
}

void TOptionsParametersPage::FillList()
{
    // Clearing a tree with selected rows can report a selection change while rows and presets do
    // not match yet; the flag holds that back, and the explicit call at the end refreshes the
    // group once.
    FUpdatingGroup = true;
    lviewParameters->clear();
    for (size_t i = 0; i < FPresets.size(); ++i) {
        // The item adds itself to the end of the tree, which owns it, so WriteRow finds it at
        // index i.
        new QTreeWidgetItem(lviewParameters);
        WriteRow(static_cast<int>(i));
    }
    // Each column as wide as its widest text, the header's included.
    for (int column = 0; column < lviewParameters->columnCount(); ++column)
        lviewParameters->resizeColumnToContents(column);
    // The list asks for room to show every column.
    lviewParameters->setMinimumWidth(lviewParameters->header()->length() + 2 * lviewParameters->frameWidth() +
                                     lviewParameters->verticalScrollBar()->sizeHint().width());
    FUpdatingGroup = false;
    lviewParametersSelectItem();
}

void TOptionsParametersPage::WriteRow(int Row)
{
    // Row doubles as the index into FPresets; sorting the tree would break this.
    const TParameterAxisScale &preset = *FPresets[static_cast<size_t>(Row)];
    QTreeWidgetItem *item = lviewParameters->topLevelItem(Row);
    item->setText(0, preset.ParameterName);
    item->setText(1, preset.ParameterDisplayName);
    item->setText(2, preset.UsedParameterUnit);
    item->setText(3, ScaleText(preset, FSettings));
}

std::vector<TParameterAxisScale *> TOptionsParametersPage::SelectedPresets() const
{
    // Ordered by row, not by the order of clicking. The pointers are borrowed and end when their
    // presets are erased.
    std::vector<TParameterAxisScale *> selection;
    for (int row = 0; row < lviewParameters->topLevelItemCount(); ++row)
        if (lviewParameters->topLevelItem(row)->isSelected())
            selection.push_back(FPresets[static_cast<size_t>(row)].get());
    return selection;
}

void TOptionsParametersPage::RewriteSelectedRows()
{
    for (int row = 0; row < lviewParameters->topLevelItemCount(); ++row)
        if (lviewParameters->topLevelItem(row)->isSelected())
            WriteRow(row);
}

void TOptionsParametersPage::lviewParametersSelectItem()
{
    if (FUpdatingGroup)
        return;
    const std::vector<TParameterAxisScale *> selection = SelectedPresets();
    // Clearing and filling the boxes emits their change signals; without the flag an empty or
    // rounded text would be written back into the selected presets.
    FUpdatingGroup = true;
    actionDelete->setEnabled(!selection.empty());
    for (QComboBox *box : {cboxDisplayedUnit, cboxDisplayedName, cboxAxisMax, cboxAxisMin}) {
        box->clear();
        box->setEnabled(!selection.empty());
    }
    if (selection.empty()) {
        gboxParameter->setTitle(tr("No parameter selected."));
        FUpdatingGroup = false;
        return;
    }
    const QString name = selection.size() == 1 ? selection.front()->ParameterName : QString();
    gboxParameter->setTitle(name.isEmpty() ? tr("(Group)") : name);

    const TParameterAxisScale &first = *selection.front();
    QStringList units;
    if (FUnits)
        FUnits->GetCompatibleUnits(first.UsedParameterUnit, first.ParameterID, units);
    // Without a converter, or when its answer lacks the present unit, that unit is added so that
    // the box can show it and the index below is found.
    if (!units.contains(first.UsedParameterUnit))
        units.prepend(first.UsedParameterUnit);
    cboxDisplayedUnit->addItems(units);
    cboxDisplayedUnit->setCurrentIndex(static_cast<int>(units.indexOf(first.UsedParameterUnit)));
    // Overrides the enabling above: a selection of several can mix parameters, and one unit would
    // be written to all of them.
    cboxDisplayedUnit->setEnabled(selection.size() == 1);

    const QStringList names =
        DistinctTexts(selection, [](const TParameterAxisScale &p) { return p.ParameterDisplayName; });
    // Adding to an empty box makes this entry current, so differing names need the edit text
    // blanked below. A single shared name sits at index 1, right after this entry.
    cboxDisplayedName->addItem(tr("(Same as name)"));
    cboxDisplayedName->addItems(names);
    if (names.size() == 1)
        cboxDisplayedName->setCurrentIndex(1);
    else
        cboxDisplayedName->setEditText(QString());

    ShowAxisLimit(*cboxAxisMax, true, selection);
    ShowAxisLimit(*cboxAxisMin, false, selection);
    FUpdatingGroup = false;
}

void TOptionsParametersPage::ShowAxisLimit(QComboBox &Box, bool Max,
                                           const std::vector<TParameterAxisScale *> &Selection)
{
    const QStringList texts = DistinctTexts(Selection, [&](const TParameterAxisScale &p) {
        return Max ? AxisLimitText(p.AutomaticMaxScale, p.PresetAxisMax, FSettings)
                   : AxisLimitText(p.AutomaticMinScale, p.PresetAxisMin, FSettings);
    });
    // The value is ignored when automatic, so this is just the translated word; it is listed first
    // and skipped among the texts. An automatic preset and one at 50 give the entries "Auto" and
    // "50" with a blank edit field.
    const QString automatic = AxisLimitText(true, 0, FSettings);
    Box.addItem(automatic);
    for (const QString &text : texts)
        if (text != automatic)
            Box.addItem(text);
    // One text for all: the presets agree in the switch and the value.
    Box.setEditText(texts.size() == 1 ? texts.front() : QString());
}

void TOptionsParametersPage::actionDeleteExecute()
{
    // From the bottom up, as erasing shifts later presets down while the tree keeps its rows. With
    // rows 1 and 3 selected, 3 goes first and 1 still names the right preset; erasing frees it.
    for (int row = lviewParameters->topLevelItemCount() - 1; row >= 0; --row)
        if (lviewParameters->topLevelItem(row)->isSelected())
            FPresets.erase(FPresets.begin() + row);
    FillList();
}

void TOptionsParametersPage::cboxDisplayedUnitChange()
{
    if (FUpdatingGroup)
        return;
    FUpdatingGroup = true;
    for (TParameterAxisScale *preset : SelectedPresets())
        preset->UsedParameterUnit = cboxDisplayedUnit->currentText();
    RewriteSelectedRows();
    FUpdatingGroup = false;
}

void TOptionsParametersPage::cboxDisplayedNameChange()
{
    if (FUpdatingGroup)
        return;
    FUpdatingGroup = true;
    const QString text = cboxDisplayedName->currentText();
    // Compared as text, so typing the phrase works like picking it; each preset then takes its own
    // ParameterName, not a shared one.
    const bool sameAsName = text == tr("(Same as name)");
    for (TParameterAxisScale *preset : SelectedPresets())
        preset->ParameterDisplayName = sameAsName ? preset->ParameterName : text;
    RewriteSelectedRows();
    FUpdatingGroup = false;
}

void TOptionsParametersPage::cboxAxisMaxChange() { AxisLimitChange(*cboxAxisMax, true); }

void TOptionsParametersPage::cboxAxisMinChange() { AxisLimitChange(*cboxAxisMin, false); }

void TOptionsParametersPage::AxisLimitChange(const QComboBox &Box, bool Max)
{
    if (FUpdatingGroup)
        return;
    const std::optional<TAxisLimitEntry> entry = ParseAxisLimit(Box.currentText(), FSettings);
    // Half-typed text such as a lone minus sign ends here: the presets keep their last accepted
    // limit and the box keeps the text.
    if (!entry)
        return;
    FUpdatingGroup = true;
    for (TParameterAxisScale *preset : SelectedPresets()) {
        bool &automatic = Max ? preset->AutomaticMaxScale : preset->AutomaticMinScale;
        automatic = entry->Automatic;
        // Switching to automatic leaves the stored number alone; the entry's 0 is just a filler. A
        // limit of 50 set to "Auto" is still 50 in the preset.
        if (!entry->Automatic)
            (Max ? preset->PresetAxisMax : preset->PresetAxisMin) = entry->Value;
    }
    RewriteSelectedRows();
    FUpdatingGroup = false;
}
