/*
 * Pins down how category series and their data sets treat definitions and points: which data sets
 * a series accepts, what its text cells show, and who owns a categorization. Points refer to their
 * categorization by pointer. When a series has adopted an unpooled one, the category pool takes it
 * over or puts an equal pooled one in its place, on UpdateDataInformation, on destruction or after
 * reading a file, and the points have to follow. Tests of this compare pointers, not contents.
 */
#include "category_series_fixture.h"
#include "support/raised_message.h"

namespace {

class CategorySeriesModel : public CategorySeriesTest
{};

// "Sed": a single-choice set "S" (a, b) and a composite set "M" (x, y).
std::unique_ptr<TCategorization> Sedation()
{
    // Each call builds a new object with equal content, so tests can tell a shared object from one
    // that is merely equal. The last argument makes "M" composite: it takes several picks where
    // "S" takes one.
    auto categorization =
        Categorization(QStringLiteral("Sed"), SetList(SimpleSet(QStringLiteral("S"), {"a", "b"}),
                                                      SimpleSet(QStringLiteral("M"), {"x", "y"}, true)));
    categorization->SetCategoryDescription(QStringLiteral("D"));
    return categorization;
}

QString Cell(const TSerieObject &series, const TXYPoint &point, int32_t column)
{
    QString text;
    double number = 0;
    EXPECT_EQ(series.GetCellValue(point, column, text, number), cvtString) << column;
    return text;
}

// The x value is set before the point is handed over. The returned pointer belongs to the data set
// and is good for as long as the series keeps the point.
TCareEventOccurrencePoint *Append(TSerieObject &series, std::unique_ptr<TCareEventOccurrencePoint> point, double x)
{
    point->XValue = x;
    return static_cast<TCareEventOccurrencePoint *>(series.GetDataSet()->AppendPoint(std::move(point)));
}

} // namespace

TEST_F(CategorySeriesModel, DataSetsOfAnotherKindAreRefused)
{
    const QString message = QStringLiteral("ADataSet has to be TCategoryDataSet! Error code: ais831naq823");
    TQyvDataSetPtr plain(new TQyvDataSet());
    TQyvDataSetPtr category(new TCategoryDataSet());
    EXPECT_EQ(MessageOf([&] { TCategorySeries series(plain.get()); }), message);
    EXPECT_EQ(MessageOf([&] { TOrthogonalCategorySeries series(plain.get()); }), message);
    // The orthogonal series is stricter than the shared message tells: a TCategoryDataSet is
    // refused as well.
    EXPECT_EQ(MessageOf([&] { TOrthogonalCategorySeries series(category.get()); }), message);
    // A constructor that throws gets no destructor call, so it must not leave the data set counted
    // as used. The smart pointer held by this test does not count as a user.
    EXPECT_EQ(plain->GetNoOfUsers(), 0);

    // Given nullptr, a series makes a data set of its own kind. The temporary series lives to the
    // end of the statement, so its data set can still be asked for its name.
    EXPECT_EQ(TCategorySeries(nullptr).GetDataSet()->ClassName(), QStringLiteral("TCategoryDataSet"));
    EXPECT_EQ(TOrthogonalCategorySeries(nullptr).GetDataSet()->ClassName(),
              QStringLiteral("TCategoryDataSet_Orthogonal"));
    EXPECT_EQ(TCategorySeries(nullptr).GetDataSet()->GetYAxisText(), QStringLiteral("TCategoryDataSet has no y-axis"));
}

TEST_F(CategorySeriesModel, CategorySeriesCellsOneTextColumnPerSet)
{
    TCategorySeries series(nullptr);
    EXPECT_EQ(series.TextRows(), 1);
    EXPECT_EQ(series.GetNoOfColumnsForSeries(false), 1);
    TCategorization *category = Pool().AddCategory(Sedation());
    series.SetCategory(category);
    series.SetCaption(QStringLiteral("Sedation"));
    EXPECT_EQ(series.TextRows(), 2);
    EXPECT_EQ(series.GetNoOfColumnsForSeries(true), 2);
    EXPECT_EQ(series.GetCellCaption(1), QStringLiteral("Sedation"));
    EXPECT_EQ(series.GetCellCaption(2), QString());
    EXPECT_EQ(series.GetCellValueType(2), cvtString);

    auto made = category->PrepareCareEventOccurrence();
    // Picks are indexes into the set: 1 is "b" in the first, while 0 and 1 in the second are x and
    // y, joined in one cell by the U+00A4 sign.
    Pick(*made, 0, {1});
    Pick(*made, 1, {0, 1});
    TCareEventOccurrencePoint *point = Append(series, std::move(made), 1);
    EXPECT_EQ(Cell(series, *point, 1), QStringLiteral("b"));
    EXPECT_EQ(Cell(series, *point, 2), QStringLiteral("x \u00A4 y"));

    // Category cells are not edited.
    series.SetCellValue(*point, 1, QStringLiteral("changed"), 3);
    EXPECT_EQ(Cell(series, *point, 1), QStringLiteral("b"));
}

TEST_F(CategorySeriesModel, NewPointsAreEmptyEntriesOfTheCategorization)
{
    TCategorySeries series(nullptr);
    EXPECT_EQ(series.CreateNewPoint(1, 2, 3), nullptr);
    EXPECT_EQ(TOrthogonalCategorySeries(nullptr).CreateNewPoint(1, 2, 3), nullptr);

    TCategorization *category = Pool().AddCategory(Sedation());
    series.SetCategory(category);
    const std::unique_ptr<TXYPoint> made = series.CreateNewPoint(1, 2, 3);
    const auto *point = dynamic_cast<const TCareEventOccurrencePoint *>(made.get());
    ASSERT_NE(point, nullptr);
    EXPECT_EQ(point->Categorization, category);
    ASSERT_EQ(point->SelectionCount(), 2);
    EXPECT_NE(dynamic_cast<const TCareEventMultiSelection *>(point->GetCareEventSelections(1)), nullptr);
    // The arguments 1, 2, 3 do not reach the point, so whoever asks for one has to set its x value
    // afterwards.
    EXPECT_EQ(point->XValue, 0.0);
    EXPECT_EQ(point->OrdinalNo, 0);
}

TEST_F(CategorySeriesModel, OrthogonalCellsNameTheCategorizationAndTheLastPick)
{
    TCategorization *sedation = Pool().AddCategory(Sedation());
    sedation->SetLocalizedCategoryName(QStringLiteral("Sedering"));
    TCategorization *other = Pool().AddCategory(
        Categorization(QStringLiteral("Other"), SetList(SimpleSet(QStringLiteral("M"), {"x", "y"}, true))));
    TOrthogonalCategorySeries series(nullptr);
    // "S" becomes the set the series is about, so a cell for it shows the localized name of the
    // categorization. Cells for another set show the last pick, with the set's name in brackets.
    series.SetCareEventSet(sedation->GetCareEventSet(0));
    series.GetOrthogonalDataSet().AddCategorization(sedation);
    series.GetOrthogonalDataSet().AddCategorization(other);
    EXPECT_EQ(series.GetNoOfColumnsForSeries(false), 2);

    auto made = sedation->PrepareCareEventOccurrence();
    Pick(*made, 0, {0});
    // Last means last in the order picked, not the highest index: {1, 0} ends with x, and {0, 1}
    // below ends with y.
    Pick(*made, 1, {1, 0});
    TCareEventOccurrencePoint *ofSedation = Append(series, std::move(made), 1);
    made = other->PrepareCareEventOccurrence();
    Pick(*made, 0, {0, 1});
    TCareEventOccurrencePoint *ofOther = Append(series, std::move(made), 2);
    TCareEventOccurrencePoint *unpicked = Append(series, sedation->PrepareCareEventOccurrence(), 3);

    EXPECT_EQ(Cell(series, *ofSedation, 1), QStringLiteral("Sedering"));
    EXPECT_EQ(Cell(series, *ofSedation, 2), QStringLiteral("x (M)"));
    EXPECT_EQ(Cell(series, *ofOther, 1), QStringLiteral("y (M)"));
    EXPECT_EQ(Cell(series, *ofOther, 2), QString()) << "beyond the categorization's sets";
    EXPECT_EQ(Cell(series, *unpicked, 1), QStringLiteral("Sedering"));
    EXPECT_EQ(Cell(series, *unpicked, 2), QString());
}

TEST_F(CategorySeriesModel, CopiesShareTheDefinitions)
{
    TCategorization *category = Pool().AddCategory(Sedation());
    TCategorySeries series(nullptr);
    series.SetCategory(category);
    Append(series, category->PrepareCareEventOccurrence(), 1);
    const std::unique_ptr<TSerieObject> copy = series.Clone(nullptr, true);
    TQyvDataSetPtr copiedSet = series.GetDataSet()->Create();
    copiedSet->Assign(*series.GetDataSet());
    // Two ways of copying are held to the same result: cloning the series with its points, and
    // assigning its data set to a fresh one. In both, the copied point must refer to the original
    // categorization and not to a duplicate.
    for (const TQyvDataSet *dataSet : {copy->GetDataSet(), copiedSet.get()}) {
        ASSERT_EQ(dataSet->ClassName(), QStringLiteral("TCategoryDataSet"));
        EXPECT_EQ(static_cast<const TCategoryDataSet *>(dataSet)->GetCategory(), category);
        ASSERT_EQ(dataSet->Count(), 1);
        EXPECT_EQ(dynamic_cast<const TCareEventOccurrencePoint &>(*dataSet->Get(0)).Categorization, category);
    }

    TOrthogonalCategorySeries orthogonal(nullptr);
    orthogonal.SetCareEventSet(category->GetCareEventSet(0));
    orthogonal.GetOrthogonalDataSet().AddCategorization(category);
    orthogonal.SetSelectedIndex(1);
    TQyvDataSetPtr copiedOrthogonal = orthogonal.GetDataSet()->Create();
    copiedOrthogonal->Assign(*orthogonal.GetDataSet());
    const auto &dest = static_cast<const TCategoryDataSet_Orthogonal &>(*copiedOrthogonal);
    EXPECT_EQ(dest.GetCareEventSet(), category->GetCareEventSet(0));
    EXPECT_EQ(dest.GetCategorizations_ObjectList(), std::vector<TCategorization *>{category});
    EXPECT_EQ(dest.GetSelectedIndex(), 1);
    EXPECT_EQ(dest.GetCareEventSetCount(), 2);
}

TEST_F(CategorySeriesModel, ReplacedCategorizationsMoveEveryPoint)
{
    TCategorization *pooled = Pool().AddCategory(Sedation());

    // A category data set pools its own copy when the points change.
    TCategorySeries series(nullptr);
    series.AdoptCategory(Sedation());
    TCategorization *unpooled = series.GetCategory();
    ASSERT_NE(unpooled, pooled);
    EXPECT_FALSE(unpooled->GetOwnedByPool());
    Append(series, unpooled->PrepareCareEventOccurrence(), 1);
    Append(series, unpooled->PrepareCareEventOccurrence(), 2);
    // Here the series' own categorization gives way to the equal pooled one and both points are
    // redirected. The pointer unpooled is not to be used after this call.
    series.GetDataSet()->UpdateDataInformation(nullptr, nullptr);
    EXPECT_EQ(series.GetCategory(), pooled);
    for (const auto &point : series.GetDataSet()->GetPoints())
        EXPECT_EQ(dynamic_cast<const TCareEventOccurrencePoint &>(*point).Categorization, pooled);

    // An orthogonal one replaces it in the list and in every point, and pools its set.
    TOrthogonalCategorySeries orthogonal(nullptr);
    TCategoryDataSet_Orthogonal &dataSet = orthogonal.GetOrthogonalDataSet();
    // This set differs from "S" in name but holds the same events a and b, and it still has to end
    // up as the pooled set.
    dataSet.AdoptCareEventSet(SimpleSet(QStringLiteral("other name"), {"a", "b"}));
    const int32_t index = dataSet.AdoptCategorization(Sedation());
    TCategorization *own = dataSet.GetCategorization(index);
    Append(orthogonal, own->PrepareCareEventOccurrence(), 1);
    dataSet.UpdateDataInformation(nullptr, nullptr);
    EXPECT_EQ(dataSet.GetCategorization(index), pooled);
    EXPECT_EQ(dataSet.GetCareEventSet(), pooled->GetCareEventSet(0));
    EXPECT_EQ(dynamic_cast<const TCareEventOccurrencePoint &>(*dataSet.Get(0)).Categorization, pooled);
    EXPECT_EQ(Pool().GetCategories_ObjectList().size(), 1u);
}

TEST_F(CategorySeriesModel, UnpooledCategorizationGoesToThePoolWithItsDataSet)
{
    TCategorization *held = nullptr;
    {
        TCategorySeries series(nullptr);
        series.AdoptCategory(Sedation());
        // Taken inside the block for a comparison after the series is gone: the very object has to
        // move into the pool, as a copy would fail the pointer check below.
        held = series.GetCategory();
        EXPECT_TRUE(Pool().GetCategories_ObjectList().empty());
    }
    ASSERT_EQ(Pool().GetCategories_ObjectList().size(), 1u);
    EXPECT_EQ(Pool().GetCategory(0), held);
    EXPECT_TRUE(held->GetOwnedByPool());
}

TEST_F(CategorySeriesModel, TwoSeriesReadWithEqualDefinitionsShareOnePooledObject)
{
    std::vector<std::unique_ptr<TCategorySeries>> read;
    // Each round ends by destroying written, whose categorization then goes to the pool too. Four
    // equal definitions come up in all, two written and two read, and the pool must still end with
    // one.
    for (int i = 0; i < 2; ++i) {
        TCategorySeries written(nullptr);
        written.AdoptCategory(Sedation());
        Append(written, written.GetCategory()->PrepareCareEventOccurrence(), 1);
        Append(written, written.GetCategory()->PrepareCareEventOccurrence(), 2);
        // Written before anything pools it, so each file carries a definition of its own.
        const QByteArray file = PlainFile(Written(false, [&](TVeltWriter &w) { written.SaveToStream(w); }));
        read.push_back(ParseOne<TCategorySeries>(file));
        ASSERT_NE(read.back(), nullptr);
    }
    TCategorization *shared = read[0]->GetCategory();
    EXPECT_EQ(read[1]->GetCategory(), shared);
    EXPECT_TRUE(shared->GetOwnedByPool());
    EXPECT_EQ(Pool().GetCategories_ObjectList().size(), 1u);
    // Two points in each of two series: all four must have been redirected from the definition in
    // their own file to the shared one.
    for (const auto &series : read)
        for (const auto &point : series->GetDataSet()->GetPoints())
            EXPECT_EQ(dynamic_cast<const TCareEventOccurrencePoint &>(*point).Categorization, shared);
}
