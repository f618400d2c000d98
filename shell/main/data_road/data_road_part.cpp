/*
 * Creates the components that carry data into plots and gives other code access to them and to the
 * settings of the series math. The window drives the order: each Create method must have run
 * before the accessor or setter that uses its component, since these dereference the pointer
 * unchecked. The undo list is the exception in ownership, held by this part and released
 * explicitly.
 */
#include "shell/main/data_road/data_road_part.h"

#include "core/units/unit_converter.h"
#include "plot/math/serie_math.h"
#include "plot/motor/undo_objects_list.h"
#include "plot/table/series_table.h"
#include "shell/app/guarded_call.h"
#include "shell/main/data_road/edit_paste.h"
#include "shell/main/frame/frame_part.h"
#include "shell/main/frame/text_drop_target.h"
#include "shell/main/main_form.h"
#include "sources/exchange/export_plugins/data_export_controller.h"

#include <QMdiArea>

namespace {

constexpr int32_t UndoGroupLimit = 50;

} // namespace

TDataRoadPart::TDataRoadPart(TfrmMain &Window) : FWindow(Window) {}

TDataRoadPart::~TDataRoadPart() = default;

// The window is passed as parent and the part keeps a plain pointer, which it does not delete.
void TDataRoadPart::CreateUnitConverter() { FUnitConverter1 = new TUnitConverter(&FWindow); }

void TDataRoadPart::CreateSerieMath() { FSerieMath1 = new TSerieMath(&FWindow); }

void TDataRoadPart::CreateExportComponents()
{
    FSeriesTableDataExport = new TSeriesTable(&FWindow);
    FDataExportController1 = new TDataExportController(&FWindow);
    FDataExportController1->setObjectName(QStringLiteral("DataExportController1"));
}

void TDataRoadPart::CreateUndoList()
{
    FUndoList = std::make_unique<TUndoObjectsList>();
    FUndoList->SetGroupLimit(UndoGroupLimit);
}

void TDataRoadPart::ReleaseUndoList()
{
    // The check lets this run without a list or a second time. The records are cleared before the
    // list itself goes, and UndoList() must not be called afterwards.
    if (FUndoList)
        FUndoList->ClearAndFree();
    FUndoList.reset();
}

void TDataRoadPart::CreateTextDropTarget()
{
    // The non-null address of Text makes Paste try the dropped text as a table before it turns to
    // the clipboard.
    auto *target =
        new TTextDropTarget(FWindow, [this](const QString &Text) { RunGuarded([&] { Paste(FWindow, &Text); }); });
    for (QWidget *widget : {static_cast<QWidget *>(&FWindow), FWindow.Frame().MDIArea().viewport()})
        target->Watch(*widget);
}

TUndoObjectsList &TDataRoadPart::UndoList() const { return *FUndoList; }

TSerieMath &TDataRoadPart::SerieMath1() const { return *FSerieMath1; }

TUnitConverter &TDataRoadPart::UnitConverter1() const { return *FUnitConverter1; }

TSeriesTable &TDataRoadPart::SeriesTableDataExport() const { return *FSeriesTableDataExport; }

TDataExportController &TDataRoadPart::DataExportController1() const { return *FDataExportController1; }

// The chosen type stays set on the shared series math object until the next call changes it.
void TDataRoadPart::ChooseCalculation(TCalcType Type) { FSerieMath1->SetCalcType(Type); }

void TDataRoadPart::SetHistogramDependencySplitter(double Value) { FSerieMath1->HistogramDependencySplitter = Value; }

QStringList TDataRoadPart::AllUnits() const
{
    QStringList units;
    FUnitConverter1->GetAllUnits(units);
    return units;
}

// The series math stores the opposite flag, so both reading and writing negate it.
bool TDataRoadPart::Interpolation() const { return !FSerieMath1->DoNotInterpolate; }

void TDataRoadPart::SetInterpolation(bool Interpolate) { FSerieMath1->DoNotInterpolate = !Interpolate; }
