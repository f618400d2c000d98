/*
 * Checks what Save puts into a file, when it refuses, and how the kind of series is named. Save
 * writes a header fold made from the fields of SaveIt and then a body fold around the plot or
 * series. The expected bytes are built independently for the wrapping, while the inner content of
 * a series comes from its own SaveToStream. The refusal and failure tests make sure that an old
 * file keeps its bytes.
 */
#include "saved_files_fixture.h"

#include "plot/annotations/annotation_objects_list.h"
#include "plot/annotations/annotation_plot.h"
#include "plot/control/qyv_object_plot.h"

#include <QDir>

namespace {

// The items of an empty plot: 139, fold 140 (empty, checksummed), 135 and 136.
const QByteArray kEmptyPlotItems = Hex("8B 00 00 00 01 00 00 00 00 "
                                       "8C 00 00 00 01 00 00 00 8D "
                                       "87 00 00 00 04 00 00 00 00 00 00 00 "
                                       "88 00 00 00 04 00 00 00 00 00 00 00");

// Lets the object write itself, so these tests fix the folds around it and do not depend on its
// inner layout.
template <typename T>
QByteArray OwnFold(T &Object)
{
    return Written(true, [&](TVeltWriter &w) { Object.SaveToStream(w); });
}

} // namespace

TEST_F(SavedFilesTest, SaveWritesTheHeaderFoldAndThenThePlotOrTheSeries)
{
    TQyvObjectPlot plot;
    // Without the plot's own annotation its fold 140 is empty.
    plot.GetAnnotationObjectsList().RemoveAnnotationObject(plot.GetAnnotationObjectsList().PlotAnnotation());
    std::unique_ptr<TSerie> serie = MakeSerie("s", {45100, 45100.5});
    TEventSerie events(nullptr);
    struct TCase
    {
        TQyvFileType Kind;
        TExtraFileInformation Extra;
        QString ID;
        QString LastName;
        TObject *Object;
        QByteArray Body;
    };
    // A plot is wrapped in fold 1001, and series and events in fold 1000. The same plain series is
    // saved twice with different extra information, which shows that Save writes this field as the
    // caller set it and does not derive it from the object.
    const TCase cases[] = {
        {ftSaveSinglePlot, efiTSerie, {}, {}, &plot, ChecksummedFold(1001, kEmptyPlotItems)},
        {ftSingleSerie, efiTSerie, "P-1", "Doe", serie.get(), ChecksummedFold(1000, OwnFold(*serie))},
        {ftSingleSerie, efiTStdSEMSerie, "P-1", {}, serie.get(), ChecksummedFold(1000, OwnFold(*serie))},
        {ftSingleEventSerie, efiTSerieObject, {}, "Doe", &events, ChecksummedFold(1000, OwnFold(events))},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << int(c.Kind) << ", ID " << c.ID.toStdString() << ", name "
                                        << c.LastName.toStdString());
        // One SaveIt serves all the cases, so it is made ready before the fields are filled again.
        SaveIt.PrepareForNewSave();
        SaveIt.FileName = PathOf("saved.vrl");
        SaveIt.FileType = c.Kind;
        SaveIt.ExtraFileInformation = c.Extra;
        SaveIt.PatientID = c.ID;
        SaveIt.PatientLastName = c.LastName;
        SaveIt.SaveObject = c.Object;
        SaveIt.Save();
        // The second save meets the file of the first. Equal bytes also mean that nothing of the
        // older content is left. Hex text keeps a mismatch readable.
        EXPECT_EQ(ReadFileBytes(SaveIt.FileName).toHex(' '),
                  ChecksummedFileOfVersion("2.0", HeaderFold(c.Kind, c.Extra, c.ID, c.LastName) + c.Body).toHex(' '));
    }
}

TEST_F(SavedFilesTest, SaveRefusesReadOnlyAndOtherKindsBeforeWritingAnything)
{
    const QString path = Place("old.vrl", "old bytes");
    std::unique_ptr<TSerie> serie = MakeSerie("s", {45100});
    SaveIt.SaveObject = serie.get();
    SaveIt.FileType = ftSingleSerie;
    // Object and kind are valid here, so only the read-only mark can be the reason for the
    // refusal.
    SaveIt.IsReadOnly = true;
    EXPECT_THROW(SaveIt.Save(), EIsReadOnly);
    SaveIt.IsReadOnly = false;
    // With the mark removed, the kind alone decides. Recordings, controllers and drug files are
    // not written through Save.
    for (const TQyvFileType kind : {ftUnknown, ftMonitorData, ftVideoFileController, ftDrugDoseSerie}) {
        SaveIt.FileType = kind;
        EXPECT_THROW(SaveIt.Save(), Exception);
    }
    EXPECT_EQ(ReadFileBytes(path), QByteArray("old bytes"));
}

TEST_F(SavedFilesTest, AFailedSaveLeavesTheOldFileAndNoTemporaryFile)
{
    // The target's folder is a regular file.
    const QString blocker = Place("blocker", "old bytes");
    std::unique_ptr<TSerie> serie = MakeSerie("s", {45100});
    SaveIt.FileName = blocker + QStringLiteral("/x.vrl");
    SaveIt.FileType = ftSingleSerie;
    SaveIt.SaveObject = serie.get();
    EXPECT_THROW(SaveIt.Save(), Exception);
    EXPECT_EQ(ReadFileBytes(blocker), QByteArray("old bytes"));
    // Hidden files are listed too, so a temporary file with a leading dot would be found.
    EXPECT_EQ(QDir(Folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList({"blocker"}));
}

TEST_F(SavedFilesTest, ExtraInformationNamesTheSeriesClassInItsOrder)
{
    // Has to come before CreateSeries, which looks up a series class by its record type.
    RegisterSeriesKinds();
    struct TCase
    {
        int32_t RecordType;
        TExtraFileInformation Expected;
    };
    // YY 61, histogram 62, mean with deviation 63, plain 4, analyzer 65 (a plain kind), events 10.
    const TCase cases[] = {{61, efiTYYSerie}, {62, efiTHistogramSerie}, {63, efiTStdSEMSerie},
                           {4, efiTSerie},    {65, efiTSerie},          {10, efiTSerieObject}};
    for (const TCase &c : cases) {
        std::unique_ptr<TSerieObject> serie = CreateSeries(c.RecordType, nullptr);
        ASSERT_NE(serie, nullptr) << c.RecordType;
        EXPECT_EQ(GetExtraFileInformation(serie.get()), c.Expected) << c.RecordType;
    }
}
