/*
 * Reads the analyzer's binary patient file into patient names, column headings, an event series
 * and, on request, one series per catheter and column. The file is loaded whole and walked
 * strictly front to back by TPatientFileCursor, so each Skip and Take must match the layout or
 * everything after it shifts. A count that exceeds the remaining bytes ends the walk by an
 * exception, which is handled in one place. Without CreateSeries the same walk only fills the
 * names, the summary and the events.
 */
#include "core/environment/regular_files.h"
#include "sources/readers/analyzer/analyzer_binary_values.h"
#include "sources/readers/analyzer/catheter_columns.h"
#include "sources/readers/analyzer/read_qyv600_qyx_files.h"

#include "core/points/analyzer_points.h"
#include "core/series/event_serie.h"
#include "core/series/qyv600_serie.h"
#include "platform/base/byte_order.h"
#include "platform/base/exception.h"
#include "platform/base/ui_services.h"

#include <QCoreApplication>
#include <QFile>
#include <array>
#include <cstring>

// The binary patient file "PATIENT": a 152-byte patient block from offset 2, an event list and
// a catheter list of sample lists, each list a count followed by its fixed-size records.

namespace {

constexpr int PatientBlockSize = 152;
// The parts read are a real at 0, a time at 6 and 49 bytes of text at 14.
constexpr int EventRecordSize = 69;
// Used up to its last byte: the code at 41 takes 27 bytes, the unit at 68 takes 3, and the flag
// stands at 71.
constexpr int SampleRecordSize = 72;

// A count in the file runs past its end.
struct TTruncatedPatientFile
{};

// Reads the loaded file front to back; every read is checked against the bytes left.
class TPatientFileCursor
{
public:
    // The cursor keeps a pointer into the array and no copy, so the array must outlive it.
    explicit TPatientFileCursor(const QByteArray &Data) : FData(Data.constData()), FLeft(Data.size()) {}

    const char *Take(qsizetype Count)
    {
        // Checked before anything moves, so a failed read neither advances the cursor nor hands
        // out a pointer past the end.
        if (Count > FLeft)
            throw TTruncatedPatientFile();
        const char *at = FData;
        FData += Count;
        FLeft -= Count;
        return at;
    }
    void Skip(qsizetype Count) { Take(Count); }
    uint16_t Word() { return ReadLittleEndian<uint16_t>(Take(2)); }

private:
    const char *FData;
    qsizetype FLeft;
};

TDateTime TimeAt(const char *Pair)
{
    // Eight bytes: the day in the first four, the seconds in the next four.
    return AnalyzerDayAndSecondsToDateTime(ReadLittleEndian<int32_t>(Pair), ReadLittleEndian<int32_t>(Pair + 4));
}

} // namespace

void TReadQyv600QyxFiles::ReadBinaryPatientFile(const QString &FileName, QByteArray &PatientBlock, QString &Info,
                                                bool CreateSeries)
{
    Info.clear();
    QFile file(FileName);
    // On this return Info is already empty, but names and events of an earlier read are still in
    // place; they are reset only after the file was loaded.
    if (!OpenRegularFileForReading(file))
        return;
    const QByteArray data = file.readAll();
    file.close();
    UnitNames.clear();
    ColumnNames.clear();
    PlaceNames.clear();
    FEvents = std::make_unique<TEventSerie>(nullptr);

    QString lastNameField;
    QString idField;
    const auto corrupt = [&] {
        // Without CreateSeries a damaged file is passed over silently and what was gathered stays.
        if (!CreateSeries)
            return;
        // The captured fields are empty if the file ended before the patient block was complete.
        UIServices().ShowMessage(QStringLiteral("The binary data for ") + lastNameField + QStringLiteral(" (") +
                                     idField +
                                     QStringLiteral(") is corrupt, data is read from the QYX-file if found !!!"),
                                 mtError);
        EmptyAll();
    };
    try {
        TPatientFileCursor cursor(data);
        cursor.Skip(2);
        const char *block = cursor.Take(PatientBlockSize);
        PatientBlock = QByteArray(block, PatientBlockSize);
        lastNameField = FixedFieldText(block, 21);
        const QString firstNameField = FixedFieldText(block + 21, 21);
        idField = FixedFieldText(block + 42, 12);
        FPatientID = idField;
        QStringList summary = {lastNameField, firstNameField, idField};
        for (int k = 0; k < CatheterCount; ++k) {
            // Each catheter has 30 bytes from offset 54, its place first and a 6-byte field 16
            // bytes later: for k = 1 they start at 84 and 100.
            const QString place = FixedFieldText(block + 54 + 30 * k, 16);
            PlaceNames.append(place);
            summary << place << FixedFieldText(block + 70 + 30 * k, 6);
        }
        Info = summary.join(QStringLiteral(", "));
        FLastName = lastNameField;
        FFirstName = firstNameField;

        cursor.Skip(2);
        const int eventCount = cursor.Word();
        cursor.Skip(4);
        for (int e = 0; e < eventCount; ++e) {
            const char *record = cursor.Take(EventRecordSize);
            AddEvent(Real48ToDouble(record), FixedFieldText(record + 14, 49), TimeAt(record + 6));
        }

        cursor.Skip(1);
        const int catheters = cursor.Word();
        cursor.Skip(4);
        // Only the building of series depends on the expected count; a walk for the names accepts
        // whatever count the file gives.
        if (catheters != CatheterCount && CreateSeries) {
            corrupt();
            Info.clear();
            return;
        }
        const QString eventsCaption = QCoreApplication::translate("Read600", "Events %1 %2").arg(FLastName, FPatientID);
        bool anyPoint = false;
        std::vector<std::unique_ptr<TXYPoint>> points;
        for (int k = 0; k < catheters; ++k) {
            const int lists = cursor.Word();
            cursor.Skip(4);
            // Past this check j stays below ColumnsPerCatheter when series are built, which the
            // access to temporary[j] relies on.
            if (lists != ColumnsPerCatheter && CreateSeries) {
                corrupt();
                Info.clear();
                return;
            }
            std::vector<std::unique_ptr<TSerieObject>> temporary;
            if (CreateSeries)
                for (int j = 0; j < ColumnsPerCatheter; ++j)
                    temporary.push_back(NewAnalyzerSerie());
            for (int j = 0; j < lists; ++j) {
                const int samples = cursor.Word();
                cursor.Skip(4);
                // The whole list is claimed at once, 7200 bytes for 100 samples, so a wrong count
                // is noticed before any sample is decoded.
                const char *records = cursor.Take(qsizetype(samples) * SampleRecordSize);
                // Samples of a list mostly share their code: its name is looked up once per run.
                std::array<char, 27> lastCode{};
                QString analyte;
                bool haveAnalyte = false;
                QString captionAnalyte;
                for (int i = 0; i < samples; ++i) {
                    const char *record = records + qsizetype(i) * SampleRecordSize;
                    // haveAnalyte forces the lookup for the first sample, whatever its code is.
                    if (!haveAnalyte || std::memcmp(lastCode.data(), record + 41, lastCode.size()) != 0) {
                        std::memcpy(lastCode.data(), record + 41, lastCode.size());
                        analyte = AnalyteName(FixedFieldText(record + 41, 27));
                        haveAnalyte = true;
                    }
                    // Each list adds exactly one unit and one column name, from its first sample
                    // even if that one is excluded, or empty ones if it has no samples. The
                    // position in these lists thus follows the order of the columns in the file.
                    if (i == 0) {
                        UnitNames.append(FixedFieldText(record + 68, 3));
                        ColumnNames.append(analyte);
                    }
                    if (!CreateSeries)
                        continue;
                    const char flag = record[71];
                    bool excluded = ReadLittleEndian<uint16_t>(record + 22) != 0;
                    double value = Real48ToDouble(record + 8);
                    // For values below the detection limit the setting replaces the exclusion
                    // mark: uvSkip drops the sample, uvSetToZero enters it as 0, and otherwise the
                    // stored value is kept.
                    if (flag == '<') {
                        excluded = UndetectableValues == uvSkip;
                        if (UndetectableValues == uvSetToZero)
                            value = 0;
                    }
                    if (excluded)
                        continue;
                    auto point = std::make_unique<TQyv600DataPoint>(TimeAt(record + 14), value);
                    point->AnalyseResult =
                        flag == '<' ? arUnderDetectionLimit : (flag == '>' ? arOverLinearityInterval : arNormal);
                    point->OriginalTimeStamp = TimeAt(record);
                    point->SetUserVialNoField(record + 30, 6);
                    point->SetIDField(record + 24, 6);
                    // Counts excluded samples too: if the second of three is left out, the others
                    // keep the numbers 1 and 3.
                    point->OrdinalNo = i + 1;
                    points.push_back(std::move(point));
                    captionAnalyte = analyte;
                }
                if (samples == 0) {
                    UnitNames.append(QString());
                    ColumnNames.append(QString());
                }
                cursor.Skip(1);
                if (!CreateSeries || points.empty())
                    continue;
                TSerieObject &serie = *temporary[static_cast<size_t>(j)];
                // The same vector collects the next list, so AddPoints has to take over its
                // contents and leave it empty.
                serie.GetDataSet()->AddPoints(std::move(points));
                serie.SetCaption(captionAnalyte + u' ' + CatheterLetter(k) + u':' + PlaceNames.value(k) + u' ' +
                                 FLastName + u' ' + FPatientID);
                anyPoint = true;
            }
            // Series without points move along too, still captioned "-", so each catheter
            // contributes the same number of series. If the file breaks off earlier, this
            // catheter's series are dropped with the local vector.
            for (auto &serie : temporary)
                FSuperList.push_back(std::move(serie));
        }
        if (anyPoint)
            FEvents->SetCaption(eventsCaption);
    } catch (const TTruncatedPatientFile &) {
        // Only truncation is caught here; the exception for an invalid analyte code goes on to the
        // caller.
        corrupt();
        Info.clear();
    }
}

QString TReadQyv600QyxFiles::AnalyteName(const QString &Code) const
{
    // A leading zero marks an index into the substance list, any other code is already the name:
    // "03" gives entry 3, counted from 0. Something like "0x" is no number and raises the
    // exception.
    if (!Code.startsWith(u'0'))
        return Code;
    bool ok = false;
    const int index = Code.toInt(&ok);
    if (!ok || index < 0 || index >= FSubstanceList.size())
        throw Exception(QStringLiteral("'%1' is not a valid analyte code").arg(Code));
    return FSubstanceList[index];
}

std::unique_ptr<TSerieObject> TReadQyv600QyxFiles::NewAnalyzerSerie() const
{
    auto serie = std::make_unique<TQyv600Serie>(nullptr);
    TQyvDataSet *dataSet = serie->GetDataSet();
    dataSet->SetAnalysisDelay(AnalysisDelay);
    // The delay is entered a second time with its sign reversed: a delay of 5 gives an offset of
    // -5.
    dataSet->SetOffsetXNoEvent(-AnalysisDelay);
    dataSet->SetOrdinalValuesHasBeenSet(true);
    // Stays as the caption when no sample of the list is kept.
    serie->SetCaption(QStringLiteral("-"));
    return serie;
}
