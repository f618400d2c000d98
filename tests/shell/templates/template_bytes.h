#pragma once

// A template file written out item by item: one data-set template of a file variable, one page
// ("ICU") with one plot window ("Glucose") showing motor series 0 on an X and a Y axis, and the
// three settings; and the same template built in memory.

#include "core/axis/axis.h"
#include "core/browse/browse_variables.h"
#include "shell/templates/template_controller.h"
#include "support/core/axis_record_bytes.h"
#include "support/core/checksummed_streams.h"
#include "support/core/stream_bytes.h"

#include <QByteArray>
#include <QString>
#include <memory>

inline QByteArray DoubleItem(int32_t id, double value) { return Le32(id) + Le32(8) + Le64(value); }

inline QByteArray ByteItem(int32_t id, uint8_t value)
{
    return Le32(id) + Le32(1) + QByteArray(1, static_cast<char>(value));
}

// The axis whose record kAxisFold is.
inline std::unique_ptr<TAxis> RecordedXAxis()
{
    auto axis = std::make_unique<TAxis>(nullptr, TPoint{10, 100}, TPoint{210, 100});
    axis->SetPercent(120);
    axis->SetInterval(2);
    axis->SetStartValue(40000);
    axis->SetColor(0x0000FF);
    axis->SetTicColor(0xFF0000);
    axis->SetDrawGrayed(true);
    axis->SetAxisWidth(2);
    axis->SetIncreasingTimeScaleUnit(itsuHours);
    return axis;
}

// A vertical axis with its defaults; its record is the axis's own (checked byte by byte by the
// axis's tests for the horizontal one).
inline std::unique_ptr<TAxis> DefaultYAxis()
{
    return std::make_unique<TAxis>(nullptr, TPoint{50, 250}, TPoint{50, 50});
}

inline QByteArray YAxisRecord()
{
    const std::unique_ptr<TAxis> axis = DefaultYAxis();
    return Written(true, [&](TVeltWriter &w) { axis->SaveToStream(w); });
}

// Items 1111 to 1123 of a data set with the default settings.
inline QByteArray DefaultDataSetItems()
{
    return DoubleItem(1111, 0) + BooleanItem(1112, false) + DoubleItem(1113, 100) + DoubleItem(1114, 0) +
           IntegerItem(1115, 0) + BooleanItem(1116, false) + IntegerItem(1117, 0) + ByteItem(1118, 0) +
           BooleanItem(1119, false) + ByteItem(1120, 0x02) + ByteItem(1121, 0x05) + BooleanItem(1122, false) +
           BooleanItem(1123, false);
}

// The variable's items after item 44 "TVariable", as written: registered patient 1 whatever
// the patient was.
inline QByteArray FileVariableItems()
{
    return Utf16StringItem(45, "Glucose.vrl") + BooleanItem(47, true) + IntegerItem(48, 1) +
           Utf16StringItem(50, "Glucose") + Utf16StringItem(59, "") + Utf16StringItem(51, "ICU 3") +
           Utf16StringItem(52, "") + Utf16StringItem(64, "Qyv600Substance1") + Utf16StringItem(1108, "") +
           Utf16StringItem(1109, "") + Utf16StringItem(1110, "VeltrascanReader");
}

inline QByteArray FileVariableTemplateFold()
{
    return ChecksummedFold(1106, Utf16StringItem(41, "Glu") + DoubleItem(42, 0.5) + DoubleItem(43, -1.0) +
                                     Utf16StringItem(44, "TVariable") + FileVariableItems() + DefaultDataSetItems());
}

inline QByteArray GlucosePageFold(int32_t SeriesPosition = 0)
{
    const QByteArray graphPart = ChecksummedFold(
        1105, IntegerItem(1127, 0) + Utf16StringItem(129, "Glucose") + IntegerItem(130, 10) + IntegerItem(131, 20) +
                  IntegerItem(132, 400) + IntegerItem(133, 300) + IntegerItem(80, 2) + IntegerItem(135, 1) +
                  IntegerItem(136, 1) + BooleanItem(139, false) + IntegerItem(157, 1) + IntegerItem(158, 200) +
                  IntegerItem(1107, SeriesPosition) + BooleanItem(1128, true) + IntegerItem(1129, 0x0000FF) +
                  ChecksummedAxisFold() + YAxisRecord() + IntegerItem(13, -1));
    return ChecksummedFold(1101,
                           Utf16StringItem(1102, "ICU") + BooleanItem(1004, true) + IntegerItem(1006, 160) + graphPart);
}

inline QByteArray TemplateSettingsItems()
{
    return BooleanItem(1124, false) + DoubleItem(1125, 5.0 / (24 * 60)) + IntegerItem(1126, -1);
}

// A whole template file around the data-set templates and pages given.
inline QByteArray TemplateFile(const QByteArray &DataSetTemplates, const QByteArray &Pages)
{
    return ChecksummedFile(ChecksummedFold(1100, DataSetTemplates + Pages + TemplateSettingsItems()));
}

inline QByteArray GlucoseTemplateFile() { return TemplateFile(FileVariableTemplateFold(), GlucosePageFold()); }

// The same template in memory. The variable belongs to registered patient 3, the editor
// panel is 15 pixels high (kept as 1).
inline void FillGlucoseTemplate(TTemplateController &Controller)
{
    auto recipe = std::make_unique<TQyvDataSetTemplate>();
    recipe->Caption = QStringLiteral("Glu");
    recipe->OffsetX = 0.5;
    recipe->OffSetY = -1.0;
    auto variable = std::make_unique<TVariable>();
    variable->SetFileName(QStringLiteral("Glucose.vrl"));
    variable->SetFileTypeIdentifier(QStringLiteral("VeltrascanReader"));
    variable->GetUniquePatientInformation().SetFromRegisteredPatientNumber(3);
    variable->GetUniqueParameterInformation().SetParameterName(QStringLiteral("Glucose"));
    variable->GetUniqueParameterInformation().SetMeasurementPlace(QStringLiteral("ICU 3"));
    variable->GetUniqueParameterInformation().SetParameterID(QStringLiteral("Qyv600Substance1"));
    recipe->Variable = std::move(variable);
    Controller.AddDataSetTemplate(std::move(recipe));

    Controller.AddPage(QStringLiteral("ICU"));
    auto part = std::make_unique<TGraphPart>();
    TPlotSettings &settings = part->PlotSettings;
    settings.FormCaption = QStringLiteral("Glucose");
    settings.FormLeft = 10;
    settings.FormTop = 20;
    settings.FormWidth = 400;
    settings.FormHeight = 300;
    settings.FormWindowState = 2;
    settings.PlotSynchronizeState = ssSynchronized;
    settings.PlotIndex100State = 1;
    settings.SetTopMargin(15);
    settings.SetBottomMargin(200);
    auto shown = std::make_unique<TSeriesTemplate>();
    shown->SerieCanvasPosition = 0;
    shown->CustomColor = true;
    shown->Color = 0x0000FF;
    part->TheSeriesTemplates.push_back(std::move(shown));
    part->XAxis = RecordedXAxis();
    part->YAxisList.push_back(DefaultYAxis());
    part->SerieYAxisList.push_back(-1);
    Controller.Get(0)->Add(std::move(part));
}
