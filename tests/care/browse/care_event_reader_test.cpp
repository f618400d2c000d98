/*
 * Checks the reader that shows care data files in a browser tree and opens their entries as series
 * or text. Typically a test loads a template, enters occurrences through the engine and saves
 * them, then claims the file with BrowseFile, opens folders with Expand and fetches data with
 * DoGetData. Offered(n) follows the order of the options in the template, so the indexes in a test
 * can be read from its XML. The reader keeps what it has read, and the later tests cover when it
 * reads again and how it treats damaged files or odd entries.
 */
#include "care_reader_fixture.h"

#include "care/browse/rich_text_wrapper.h"
#include "care/category_series/category_series.h"
#include "care/category_series/orthogonal_category_series.h"
#include "care/engine/care_data_file.h"
#include "care/options/option_tree_root.h"
#include "core/series/serie.h"
#include "support/file_bytes.h"

#include <QFile>
#include <QFileInfo>
#include <QtGlobal>

namespace {

const QString kFile = QStringLiteral("care.vrl");

// The one series a get-data call delivered, of kind T.
template <typename T>
T *OnlySeries(const TGetDataResultList &results)
{
    // Null when there is no result, more than one, or one of another kind, so a single check
    // covers these cases. The pointer is borrowed from the list, which has to stay alive while it
    // is used.
    return results.size() == 1 ? dynamic_cast<T *>(results.front().get()) : nullptr;
}

class CareEventReaderTest : public CareReaderTest
{
protected:
    // Three simple categorizations with the group paths (A), (A, B) and none.
    void WriteGroupedFile()
    {
        const QString set = SetXml(SimpleEvent(QStringLiteral("x")));
        LoadTemplate(QStringLiteral("care.vrl"),
                     OptionXml(QStringLiteral("First"), {QStringLiteral("A")}, set) +
                         OptionXml(QStringLiteral("Second"), {QStringLiteral("A"), QStringLiteral("B")}, set) +
                         OptionXml(QStringLiteral("Plain"), {}, set));
        // One occurrence for each, on the days 45000 to 45002, with the care event at index 0
        // picked.
        for (int32_t option = 0; option < 3; ++option)
            Enter(Offered(option), 45000 + option, 0);
        SaveEpisodic();
    }

    // Checks the return value against expected and passes type through. Callers start type at
    // gdrtPlot, a value that no test expects back, so a reader that left it untouched would be
    // noticed where type is checked.
    TGetDataResultList GetData(TBrowseItem *item, TGetDataResultType &type, bool expected = true)
    {
        TGetDataResultList results;
        EXPECT_EQ(Reader.DoGetData(dynamic_cast<TDiscBrowseItem *>(item), results, type), expected);
        return results;
    }

    // Null unless the reader claims the file with exactly one item.
    TBrowseItem *FileItem()
    {
        TBrowseItemList list = BrowseFile(kFile);
        return list.Count() == 1 ? list[0] : nullptr;
    }
};

} // namespace

// First and Second both name the group A, which still appears once, at the place of the first of
// them. The path of First ends in A, so it is listed there directly, while the path of Second goes
// on and opens the group B inside A.
TEST_F(CareEventReaderTest, ArrangesCategorizationsByTheirGroupPaths)
{
    WriteGroupedFile();
    TBrowseItem *file = FileItem();
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(file->ClassName(), QStringLiteral("TCareEventFile"));
    EXPECT_EQ(file->GetCaption(), QStringLiteral("care.vrl data"));
    EXPECT_TRUE(file->GetIsFolder());
    const auto *disc = static_cast<TDiscBrowseItem *>(file);
    EXPECT_EQ(disc->GetPath(), PatientFolder());
    EXPECT_EQ(disc->GetFileName(), kFile);
    EXPECT_EQ(disc->GetFileTypeIdentifier(), QStringLiteral("CareEventReader"));

    const TBrowseItemList top = Expand(file);
    EXPECT_EQ(Captions(top), (QStringList{"TCareEventGroup:A", "TCareEventCategory:Plain"}));
    const TBrowseItemList groupA = Expand(top[0]);
    EXPECT_EQ(Captions(groupA), (QStringList{"TCareEventCategory:First", "TCareEventGroup:B"}));
    // B is the second step of the path (A, B) and has level 1, so levels count from 0.
    EXPECT_EQ(static_cast<TCareEventGroup *>(groupA[1])->GetGroupLevel(), 1);
    const TBrowseItemList groupB = Expand(groupA[1]);
    EXPECT_EQ(Captions(groupB), (QStringList{"TCareEventCategory:Second"}));
    EXPECT_FALSE(groupB[0]->GetIsFolder());
    EXPECT_EQ(static_cast<TCareEventCategory *>(groupB[0])->GetCategory(), Offered(1)) << "the pooled object";
    EXPECT_EQ(static_cast<TDiscBrowseItem *>(groupB[0])->GetFileName(), kFile) << "the file's disc fields";
}

TEST_F(CareEventReaderTest, ListsEachOrthogonalSetOnceWithItsOwnCareEvents)
{
    // The set mixes kinds of care events on purpose: the simple ones become items below, the text
    // and the custom value do not. The final argument makes the set orthogonal.
    const QString drugs =
        SetXml(SimpleEvent(QStringLiteral("Propofol")) + TextEvent(QStringLiteral("Other")) +
                   CustomValueEvent(QStringLiteral("Dose")) + SimpleEvent(QStringLiteral("Midazolam")),
               QStringLiteral("Drugs"), true);
    const QString places = SetXml(SimpleEvent(QStringLiteral("Bed")) + SimpleEvent(QStringLiteral("Chair")),
                                  QStringLiteral("Places"), true);
    LoadTemplate(kFile, OptionXml(QStringLiteral("Sedation"), {}, drugs) +
                            OptionXml(QStringLiteral("Again"), {}, drugs + places) +
                            OptionXml(QStringLiteral("Moves"), {}, places));
    for (int32_t option = 0; option < 3; ++option)
        Enter(Offered(option), 45000, 0);
    SaveEpisodic();

    TBrowseItem *file = FileItem();
    ASSERT_NE(file, nullptr);
    const TBrowseItemList top = Expand(file);
    // An orthogonal set stands right after the first categorization that holds it. Drugs therefore
    // follows Sedation and is not repeated for Again, while Places first occurs in Again and
    // follows that one.
    EXPECT_EQ(Captions(top),
              (QStringList{"TCareEventCategory:Sedation", "TCareEventGroupOrthogonal:Drugs", "TCareEventCategory:Again",
                           "TCareEventGroupOrthogonal:Places", "TCareEventCategory:Moves"}));
    const TBrowseItemList drugItems = Expand(top[1]);
    EXPECT_EQ(Captions(drugItems),
              (QStringList{"TCareEventOrthogonalCategory:Propofol", "TCareEventOrthogonalCategory:Midazolam"}));
    EXPECT_EQ(static_cast<TCareEventOrthogonalCategory *>(drugItems[0])->GetSelectedIndex(), 0);
    // The index is the position in the whole set, not among the items shown: Midazolam is the
    // second item but keeps index 3, behind the two care events left out.
    EXPECT_EQ(static_cast<TCareEventOrthogonalCategory *>(drugItems[1])->GetSelectedIndex(), 3);
    EXPECT_EQ(Captions(Expand(top[3])),
              (QStringList{"TCareEventOrthogonalCategory:Bed", "TCareEventOrthogonalCategory:Chair"}));
}

TEST_F(CareEventReaderTest, ClaimsOnlyCareFilesWithSomethingToShow)
{
    TOptionTreeRoot empty;
    TCareEventFileInfo info;
    info.TreeDisplayName = QStringLiteral("Nothing yet");
    // Written directly, without the engine, to get a file whose option tree holds nothing.
    WriteCareDataFile(DataFile(kFile), kOngoingCareDataTag, info, empty);
    EXPECT_EQ(BrowseFile(kFile).Count(), 0) << "an episodic file without lists";

    WriteCareDataFile(DataFile(QStringLiteral("once.vrl")), kOnceOnlyCareDataTag, info, empty);
    TBrowseItemList once = BrowseFile(QStringLiteral("once.vrl"));
    ASSERT_EQ(once.Count(), 1) << "a once-only file even without lists";
    EXPECT_EQ(once[0]->ClassName(), QStringLiteral("TOnceOnlySummary"));
    EXPECT_EQ(once[0]->GetCaption(), QStringLiteral("Nothing yet"));

    // The same kind of container with a foreign tag shows that the extension alone does not make
    // the reader claim a file.
    TVeltStreamParser parser;
    parser.TagString = QStringLiteral("SomethingElse");
    parser.SaveToFile(DataFile(QStringLiteral("plot.vrl")), {});
    EXPECT_EQ(BrowseFile(QStringLiteral("plot.vrl")).Count(), 0) << "an own file without a care tag";
    // A missing file gives an empty list, not an exception.
    EXPECT_EQ(BrowseFile(QStringLiteral("missing.vrl")).Count(), 0);
}

TEST_F(CareEventReaderTest, SupportsVrlFilesOnlyWhileCareEventsAreOn)
{
    EXPECT_TRUE(Reader.SupportsExtension(QStringLiteral("/data/care.vrl")));
    EXPECT_TRUE(Reader.SupportsExtension(QStringLiteral("/data/CARE.Vrl")));
    EXPECT_FALSE(Reader.SupportsExtension(QStringLiteral("/data/care.xml")));
    EXPECT_EQ(Reader.FileTypeReaderIdentifier(), QStringLiteral("CareEventReader"));
    // The same reader changes its answer, so the setting has to be looked up at each call and not
    // once at construction.
    SetCareEventsOn(false);
    EXPECT_FALSE(Reader.SupportsExtension(QStringLiteral("/data/care.vrl")));
}

TEST_F(CareEventReaderTest, OpensAValueOnlyCategorizationAsAPlainSeriesInTheStoredUnit)
{
    // Both care events carry a fixed number, so an occurrence can be drawn as a plain value: index
    // 1 gives 10 and index 0 gives 2.5. The unit belongs to the set.
    const QString doses = SetXml(ValueEvent(QStringLiteral("Low"), QStringLiteral("2.5")) +
                                     ValueEvent(QStringLiteral("High"), QStringLiteral("10")),
                                 QString(), false, QStringLiteral("mg"));
    LoadTemplate(kFile, OptionXml(QStringLiteral("Dose"), {}, doses));
    Enter(Offered(0), 45000.25, 1);
    Enter(Offered(0), 45001.5, 0);
    SaveEpisodic();

    TBrowseItem *file = FileItem();
    ASSERT_NE(file, nullptr);
    // Set before Expand: the caption "Dose 123" further down shows that the ID reaches the items
    // made from the file item.
    file->GetUniquePatientInformation().SetPatientID(QStringLiteral("123"));
    const TBrowseItemList top = Expand(file);
    ASSERT_EQ(top.Count(), 1);
    TGetDataResultType type = gdrtPlot;
    const TGetDataResultList results = GetData(top[0], type);
    auto *series = OnlySeries<TSerie>(results);
    ASSERT_NE(series, nullptr);
    EXPECT_EQ(type, gdrtSeries);
    EXPECT_EQ(series->GetCaption(), QStringLiteral("Dose 123"));
    const TQyvDataSet &dataSet = *series->GetDataSet();
    EXPECT_EQ(dataSet.GetUnitInDataSourceY(), QStringLiteral("mg"));
    ASSERT_EQ(dataSet.Count(), 2);
    EXPECT_DOUBLE_EQ(dataSet.Get(0)->XValue, 45000.25);
    EXPECT_DOUBLE_EQ(dataSet.Get(0)->YValue, 10);
    EXPECT_DOUBLE_EQ(dataSet.Get(1)->YValue, 2.5);
    // The data set keeps a browse item of the opened kind as its variable.
    ASSERT_NE(dataSet.GetVariable(), nullptr);
    EXPECT_EQ(dataSet.GetVariable()->ClassName(), QStringLiteral("TCareEventCategory"));
    EXPECT_EQ(top[0]->GetUniqueParameterInformation().GetParameterName(), QStringLiteral("Dose"));
}

TEST_F(CareEventReaderTest, OpensACategorizationAsACategorySeriesOfCopies)
{
    LoadTemplate(kFile, OptionXml(QStringLiteral("Moves"), {}, SetXml(SimpleEvent("Bed") + SimpleEvent("Chair"))));
    Enter(Offered(0), 45000, 1);
    Enter(Offered(0), 45002, 0);
    SaveEpisodic();

    const TBrowseItemList top = Expand(FileItem());
    ASSERT_EQ(top.Count(), 1);
    TGetDataResultType type = gdrtPlot;
    const TGetDataResultList first = GetData(top[0], type);
    // Opened twice to compare the points. Both lists stay alive until the end of the test, so
    // different addresses mean different objects and not memory used again.
    const TGetDataResultList second = GetData(top[0], type);
    auto *series = OnlySeries<TCategorySeries>(first);
    ASSERT_NE(series, nullptr);
    EXPECT_EQ(series->GetCategory(), Offered(0));
    const TQyvDataSet &dataSet = *series->GetDataSet();
    ASSERT_EQ(dataSet.Count(), 2);
    const auto *point = dynamic_cast<const TCareEventOccurrencePoint *>(dataSet.Get(0));
    ASSERT_NE(point, nullptr);
    EXPECT_DOUBLE_EQ(point->XValue, 45000);
    EXPECT_EQ(point->Categorization, Offered(0));
    const TAbstractPick *pick = nullptr;
    // Care event 1 is Chair, the one entered for day 45000. The pick comes back through the second
    // argument and is not looked at here.
    EXPECT_TRUE(point->GetCareEventSelections(0)->IsSelected(1, pick));
    EXPECT_NE(OnlySeries<TCategorySeries>(second)->GetDataSet()->Get(0), point) << "each opening has its copies";
}

TEST_F(CareEventReaderTest, OpensAnOrthogonalCareEventOverEveryCategorizationHoldingItsSet)
{
    const QString drugs = SetXml(SimpleEvent("Propofol") + SimpleEvent("Midazolam") + SimpleEvent("Never"),
                                 QStringLiteral("Drugs"), true);
    // Both options contain the same set, so the tree shows one group for it, and opening a care
    // event there collects the occurrences from both.
    LoadTemplate(kFile, OptionXml(QStringLiteral("Night"), {}, drugs) + OptionXml(QStringLiteral("Day"), {}, drugs));
    Enter(Offered(0), 45000, 0);
    Enter(Offered(1), 45001, 1);
    Enter(Offered(1), 45002, 0);
    SaveEpisodic();

    TBrowseItem *file = FileItem();
    file->GetUniquePatientInformation().SetPatientID(QStringLiteral("7"));
    const TBrowseItemList top = Expand(file);
    ASSERT_EQ(Captions(top),
              (QStringList{"TCareEventCategory:Night", "TCareEventGroupOrthogonal:Drugs", "TCareEventCategory:Day"}));
    const TBrowseItemList events = Expand(top[1]);
    ASSERT_EQ(events.Count(), 3);

    TGetDataResultType type = gdrtPlot;
    const TGetDataResultList propofol = GetData(events[0], type);
    auto *series = OnlySeries<TOrthogonalCategorySeries>(propofol);
    ASSERT_NE(series, nullptr);
    EXPECT_EQ(series->GetCaption(), QStringLiteral("Propofol (Drugs) 7"));
    EXPECT_EQ(series->GetCategorizations_ObjectList(), (std::vector<TCategorization *>{Offered(0), Offered(1)}));
    const TQyvDataSet &dataSet = *series->GetDataSet();
    // Propofol has index 0 and was entered for Night on 45000 and for Day on 45002. The entry of
    // 45001 is Midazolam and stays out.
    ASSERT_EQ(dataSet.Count(), 2);
    const auto *dayPoint = dynamic_cast<const TCareEventOccurrencePoint_WithCategorizationIndex *>(dataSet.Get(1));
    ASSERT_NE(dayPoint, nullptr);
    EXPECT_DOUBLE_EQ(dayPoint->XValue, 45002);
    // An index into the series' own list of categorizations, where Night is 0 and Day is 1.
    EXPECT_EQ(dayPoint->CategorizationIndexWithinSeries, 1);

    // A care event without any entry still opens, as an empty series and not as a failure.
    const TGetDataResultList never = GetData(events[2], type);
    ASSERT_NE(OnlySeries<TOrthogonalCategorySeries>(never), nullptr);
    EXPECT_EQ(OnlySeries<TOrthogonalCategorySeries>(never)->GetDataSet()->Count(), 0);
}

TEST_F(CareEventReaderTest, SummarizesAOnceOnlyFile)
{
    const QString set =
        SetXml(SimpleEvent("Male") + TextEvent("Note") + CustomValueEvent("Weight"), QStringLiteral("Sex"));
    LoadTemplate(QStringLiteral("once.vrl"), OptionXml(QStringLiteral("Patient"), {}, set), true);
    Enter(Offered(0), 0, 0);
    auto text = std::make_unique<TCustomTextPick>();
    // The index of a pick is the position of its care event in the set: Note is 1 and Weight is 2.
    text->Index = 1;
    text->Text = QStringLiteral("tall");
    Enter(Offered(0), 1, 1, std::move(text));
    auto value = std::make_unique<TCustomValuePick>();
    value->Index = 2;
    value->Value = 72.5;
    Enter(Offered(0), 2, 2, std::move(value));
    Engine->SaveData(PatientFolder(), QStringLiteral("P1"));

    TBrowseItemList once = BrowseFile(QStringLiteral("once.vrl"));
    ASSERT_EQ(once.Count(), 1);
    TGetDataResultType type = gdrtPlot;
    const TGetDataResultList results = GetData(once[0], type);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(type, gdrtComment);
    const auto *summary = dynamic_cast<const TRichTextWrapper *>(results.front().get());
    ASSERT_NE(summary, nullptr);
    const QString entry = QStringLiteral("\r\n Sex\r\n");
    // A simple care event shows its name, a text pick the typed text and a value pick the number.
    // The name of the care event follows in parentheses with a word for its kind. The caption of
    // the set heads each entry, and the text ends with three line breaks.
    EXPECT_EQ(summary->GetAsString(), QStringLiteral("Category Patient (Patient record) \r\n\r\n") + entry +
                                          QStringLiteral("   Male (Male given) \r\n\r\n") + entry +
                                          QStringLiteral("   tall (Note text) \r\n\r\n") + entry +
                                          QStringLiteral("   72.5 (Weight typed) \r\n\r\n\r\n"));

    // Deleted after it was claimed. Opening still returns true with one result, so a caller gets
    // an empty text to show instead of an error.
    QFile::remove(DataFile(QStringLiteral("once.vrl")));
    const TGetDataResultList gone = GetData(once[0], type);
    ASSERT_EQ(gone.size(), 1u);
    EXPECT_EQ(static_cast<const TRichTextWrapper *>(gone.front().get())->GetAsString(), QString())
        << "a file that cannot be read gives an empty text";
}

TEST_F(CareEventReaderTest, ReadsAFileOnceUntilItChanges)
{
    WriteGroupedFile();
    TBrowseItem *file = FileItem();
    const TBrowseItemList top = Expand(file);
    const TBrowseItemList groupA = Expand(top[0]);
    TGetDataResultType type = gdrtPlot;
    (void)GetData(top[1], type);
    (void)GetData(groupA[0], type);
    // Browsing, expanding two levels and opening two categorizations together cost one whole read.
    EXPECT_EQ(Reader.WholeReads, 1);

    // Rewritten within the same second: only the milliseconds of the time differ.
    QFile data(DataFile(kFile));
    ASSERT_TRUE(data.open(QIODevice::ReadWrite));
    const QDateTime modified = data.fileTime(QFileDevice::FileModificationTime);
    // Adds 1 ms below 500 and subtracts 1 ms otherwise, so the second stays the same: 0 becomes 1
    // and 999 becomes 998. A comparison in whole seconds would miss the change and show old data.
    ASSERT_TRUE(
        data.setFileTime(modified.addMSecs(modified.time().msec() < 500 ? 1 : -1), QFileDevice::FileModificationTime));
    data.close();
    (void)Expand(file);
    EXPECT_EQ(Reader.WholeReads, 2);
    (void)GetData(top[1], type);
    // Opening an item after the second read uses what Expand has just read.
    EXPECT_EQ(Reader.WholeReads, 2);
}

TEST_F(CareEventReaderTest, LogsAFileThatCannotBeReadAndShowsNothing)
{
    WriteGroupedFile();
    QByteArray bytes = ReadFileBytes(DataFile(kFile));
    // Keeps the first half, so the file begins as it was written and then ends too early.
    WriteFileBytes(DataFile(kFile), bytes.left(bytes.size() / 2));

    // A message handler is a plain function pointer, so the lambda cannot capture a local list and
    // needs a static one. It is cleared because a static keeps its contents when the test is
    // repeated in the same process.
    static QStringList messages;
    messages.clear();
    const QtMessageHandler previous =
        qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &, const QString &message) {
            if (type == QtWarningMsg)
                messages << message;
        });
    const int claimed = BrowseFile(kFile).Count();
    // Put back before the checks, so that a failing ASSERT cannot leave the handler installed for
    // later tests.
    qInstallMessageHandler(previous);
    EXPECT_EQ(claimed, 0);
    ASSERT_EQ(messages.size(), 1);
    // The log names the file by itself: its folder is the patient's.
    const QFileInfo file(DataFile(kFile));
    EXPECT_TRUE(messages.front().contains(file.fileName())) << messages.front().toStdString();
    EXPECT_FALSE(messages.front().contains(file.path())) << messages.front().toStdString();
}

// Covers two kinds of entry that give no value: a pick whose index lies outside the set, and an
// occurrence with nothing picked.
TEST_F(CareEventReaderTest, SkipsEntriesOfAValueOnlyCategorizationThatNameNoCareEvent)
{
    const QString doses =
        SetXml(ValueEvent(QStringLiteral("Low"), QStringLiteral("1")), QString(), false, QStringLiteral("mg"));
    LoadTemplate(kFile, OptionXml(QStringLiteral("Dose"), {}, doses));
    Enter(Offered(0), 45000, 0);
    auto outside = std::make_unique<TSimplePick>();
    // The set has a single care event, at index 0, so 5 names none.
    outside->Index = 5;
    Enter(Offered(0), 45001, 0, std::move(outside));
    TCareEventOccurrences *selection = Engine->GetSelection(Offered(0));
    // Released because the temporary unique_ptr would otherwise delete the occurrence at the end
    // of this statement, before it is added to the selection.
    TCareEventOccurrencePoint *unpicked = Offered(0)->PrepareCareEventOccurrence().release();
    unpicked->XValue = 45002;
    selection->Add(unpicked);
    // Written as they stand: the engine would drop the unpicked entry.
    TCareEventFileInfo info;
    WriteCareDataFile(DataFile(kFile), kOngoingCareDataTag, info, *Engine->GetTopRoots(0));

    const TBrowseItemList top = Expand(FileItem());
    ASSERT_EQ(top.Count(), 1);
    TGetDataResultType type = gdrtPlot;
    const TGetDataResultList results = GetData(top[0], type);
    auto *series = OnlySeries<TSerie>(results);
    ASSERT_NE(series, nullptr);
    // Of the three entries just the first names a care event. The other two are left out one by
    // one, without giving up the series.
    ASSERT_EQ(series->GetDataSet()->Count(), 1);
    EXPECT_DOUBLE_EQ(series->GetDataSet()->Get(0)->XValue, 45000);
}
