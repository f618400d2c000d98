// The General key: display, reading and browsing switches of the whole program.

#include "core/axis/axis_defaults.h"
#include "core/browse/browse_item.h"
#include "core/environment/compatibility.h"
#include "core/environment/settings_paths.h"
#include "core/series/series_line_width.h"
#include "platform/canvas/canvas_units.h"
#include "platform/registry/registry.h"
#include "plot/math/serie_math.h"
#include "shell/main/data_browser/data_browser_part.h"
#include "shell/main/data_road/data_road_part.h"
#include "shell/main/frame/frame_part.h"
#include "shell/main/main_form.h"
#include "shell/settings/general_hand_outs.h"
#include "shell/settings/settings_reads.h"
#include "shell/settings/undetectable_values_setting.h"
#include "shell/settings/vorel_state_control.h"
#include "sources/patients/active_patients_browser.h"

namespace {

// Used for both reading and writing, so the stored text and the compared text cannot drift apart.
const QString CompatibilityQyv600 = QStringLiteral("QYV600");

TCompatibility CompatibilityFromText(const std::optional<QString> &Text)
{
    // An empty optional equals no string, so a missing value gives compPLEXA, as does any text
    // other than exactly "QYV600".
    return Text == CompatibilityQyv600 ? compQYV600 : compPLEXA;
}

} // namespace

// Reads the values one by one. For most of them a missing value leaves the current setting
// untouched; the axis labels, the undetectable values and the compatibility are set in any case
// once the key is open.
void TVorelStateControl::LoadGeneralSettings()
{
    // Labels are hidden first, so a key without "gvtAxisLabels" leaves them hidden, while a key
    // that cannot be opened shows them.
    FMain.Frame().ShowAxisLabels(false);
    if (!OpenForReading(RegPathGeneral)) {
        FMain.Frame().ShowAxisLabels(true);
        return;
    }
    const TSettingsReads reads(*Registry);
    if (const auto value = reads.Bool(QStringLiteral("gvtAxisLabels")))
        FMain.Frame().ShowAxisLabels(*value);
    if (const auto value = reads.Bool(QStringLiteral("Patient Support")))
        FMain.SetPatientSupport(*value);
    if (const auto value = reads.Integer(QStringLiteral("PresetLineWidthInDeciMM"))) {
        SeriesLineWidthInDeciMM = *value;
        // The pixel width is derived from the preset and must be renewed before the broadcast
        // below, or receivers would draw with the former width.
        UpdateSeriesLineWidthInPixels();
    }
    // Sent even when no width was stored, as is the axis width message below.
    FMain.BroadCastAllSimple(WMLineWidthChanged, 0, 0);
    if (const auto value = reads.Integer(QStringLiteral("PresetAxisWidthInDeciMM"))) {
        SetAxisWidthInDeciMM(*value);
        // The axis width in pixels depends on the screen's resolution, so it is computed here from
        // the width just set.
        UpdateAxisWidthInPixels(ScreenPixelsPerInch());
    }
    FMain.BroadCastAllSimple(WMAxisWidthChanged, 0, 0);
    if (const auto value = reads.String(QStringLiteral("PresetAxisFontName")))
        SetDefaultAxisFontName(*value);
    if (const auto value = reads.Integer(QStringLiteral("PresetAxisFontSize")))
        SetDefaultAxisFontSize(*value);
    if (const auto value = reads.Bool(QStringLiteral("Interpolation")))
        FMain.DataRoad().SetInterpolation(*value);
    if (const auto value = reads.Float(QStringLiteral("Analysis Delay")))
        FMain.DataBrowser().SetAnalysisDelay(*value);
    // Both a switch and a text are read and UndetectableValuesSetting settles which counts;
    // StoreGeneralSettings writes only the text.
    FMain.DataBrowser().SetUndetectableValues(
        UndetectableValuesSetting(reads.Bool(QStringLiteral("Set Undectable Values To Zero")),
                                  reads.String(QStringLiteral("UndetectableValues"))));
    // Runs without testing for a stored value, so a missing one replaces the current compatibility
    // with compPLEXA.
    HandOutCompatibility(FMain, CompatibilityFromText(reads.String(QStringLiteral("Compatibility"))));
    if (const auto value = reads.Bool(QStringLiteral("Deidentify")))
        SetDeidentify(*value);
    Registry->CloseKey();
}

// SaveAll decides whether the three patient browser switches are written too. LoadBrowserEnables
// may have turned them off merely because the data folder was missing; with SaveAll false the
// stored choices survive that.
void TVorelStateControl::StoreGeneralSettings(bool SaveAll)
{
    if (!OpenForWriting(RegPathGeneral))
        return;
    // Only a language that reads as a number is written: "7" is stored as 7, while "en" leaves the
    // stored value as it was.
    bool isNumber = false;
    const int32_t language = FMain.Frame().Language().toInt(&isNumber);
    if (isNumber)
        Registry->WriteInteger(QStringLiteral("Language"), language);
    Registry->WriteBool(QStringLiteral("gvtAxisLabels"), FMain.Frame().AxisLabelsVisible());
    Registry->WriteBool(QStringLiteral("Patient Support"), FMain.GetPatientSupport());
    Registry->WriteInteger(QStringLiteral("PresetLineWidthInDeciMM"), SeriesLineWidthInDeciMM);
    Registry->WriteInteger(QStringLiteral("PresetAxisWidthInDeciMM"), GetAxisWidthInDeciMM());
    Registry->WriteString(QStringLiteral("PresetAxisFontName"), GetDefaultAxisFontName());
    Registry->WriteInteger(QStringLiteral("PresetAxisFontSize"), GetDefaultAxisFontSize());
    Registry->WriteBool(QStringLiteral("Interpolation"), FMain.DataRoad().Interpolation());
    // Written as a date-time but read back with reads.Float, so the two forms have to stay
    // compatible in the registry.
    Registry->WriteDateTime(QStringLiteral("Analysis Delay"), FMain.DataBrowser().AnalysisDelay());
    Registry->WriteString(QStringLiteral("UndetectableValues"),
                          UndetectableValuesText(FMain.DataBrowser().UndetectableValues()));
    // Any value but compQYV600 is stored as "PLEXA", which CompatibilityFromText turns into
    // compPLEXA again.
    Registry->WriteString(QStringLiteral("Compatibility"),
                          FMain.GetCompatibility() == compQYV600 ? CompatibilityQyv600 : QStringLiteral("PLEXA"));
    Registry->WriteBool(QStringLiteral("Deidentify"), GetDeidentify());
    // This switch and the drive letter below are read back by LoadBrowserEnables, not by
    // LoadGeneralSettings.
    Registry->WriteBool(QStringLiteral("Enable Internet"), FMain.DataBrowser().InternetEnabled());
    Registry->WriteString(QStringLiteral("CDROM"), QString(FMain.DataBrowser().CDLetter()));
    // The browser's present switches are written, not the ones last read from the registry.
    if (SaveAll) {
        Registry->WriteBool(QStringLiteral("Enable QYV 600 database"),
                            FMain.DataBrowser().ActivePatientsBrowser1()->GetEnableDatabase());
        Registry->WriteBool(QStringLiteral("Enable Archive"),
                            FMain.DataBrowser().ActivePatientsBrowser1()->GetEnableArchive());
        Registry->WriteBool(QStringLiteral("Enable QYV 600 online"),
                            FMain.DataBrowser().ActivePatientsBrowser1()->GetEnableOnline());
    }
    Registry->CloseKey();
}
