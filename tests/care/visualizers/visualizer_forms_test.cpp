/*
 * Checks how the kinds of visualizer are chosen from XML, read, written back, edited, swapped and
 * assigned. ReadVisualizer holds the path the XML cases share: the factory picks a class from the
 * root element, and after that the new object reads the children itself. As and ImageNos open the
 * result for comparison, and SavedXml shows what is left of the input once it has been through the
 * object.
 */
#include "care/events/categorization.h"
#include "care/visualizers/image_category_visualizer.h"
#include "care/visualizers/plain_category_visualizers.h"
#include "care/visualizers/text_category_visualizer.h"
#include "care/visualizers/text_or_image_category_visualizer.h"
#include "support/care/care_test_support.h"
#include "visualization_items.h"

namespace {

class VisualizerForms : public CareTest
{};

// Gives null when the factory knows no kind for the root element. The parsed tree ends with this
// function, so a caller has just what the visualizer read into itself.
std::unique_ptr<TAbstractCategoryVisualizer> ReadVisualizer(const QString &text)
{
    const TParsedXml xml = ParseXml(text);
    std::unique_ptr<TAbstractCategoryVisualizer> visualizer =
        TAbstractCategoryVisualizer::CategoryVisualizerFactory(xml.Root);
    if (visualizer)
        visualizer->ReadItemFromXML_I(xml.Root);
    return visualizer;
}

// The pointer must not be null. A visualizer of another kind makes the reference cast throw, which
// fails the test at that point.
template <typename T>
const T &As(const std::unique_ptr<TAbstractCategoryVisualizer> &visualizer)
{
    return dynamic_cast<const T &>(*visualizer);
}

std::vector<int32_t> ImageNos(const TImageCategoryVisualizer &visualizer)
{
    std::vector<int32_t> numbers;
    for (int32_t i = 0; i < visualizer.ImageMapCount(); ++i)
        numbers.push_back(visualizer.GetImageNo(i));
    return numbers;
}

} // namespace

TEST_F(VisualizerForms, FactoryTriesTheKindsByLocalName)
{
    // Each pair is the XML and the class expected, with "" for no visualizer. The prefix in
    // v:ImageVisualizer is ignored, but letter case counts: imagevisualizer finds nothing.
    const std::pair<const char *, const char *> cases[] = {
        {"<DefaultVisualizer/>", "TDefaultCategoryVisualizer"},
        {"<SymbolVisualizer/>", "TSymbolCategoryVisualizer"},
        {"<TextVisualizer/>", "TTextCategoryVisualizer"},
        {"<ImageVisualizer/>", "TImageCategoryVisualizer"},
        {"<TextOrImageVisualizer/>", "TTextOrImageCategoryVisualizer"},
        {"<v:ImageVisualizer xmlns:v=\"u\"/>", "TImageCategoryVisualizer"},
        {"<imagevisualizer/>", ""},
        {"<Visualizers/>", ""},
    };
    for (const auto &[text, className] : cases) {
        const std::unique_ptr<TAbstractCategoryVisualizer> visualizer = ReadVisualizer(QString::fromLatin1(text));
        // A null visualizer becomes a null QString, which Qt compares as equal to the empty class
        // name in the table.
        EXPECT_EQ(visualizer ? visualizer->ClassName() : QString(), QString::fromLatin1(className)) << text;
    }
    EXPECT_EQ(TAbstractCategoryVisualizer::CategoryVisualizerFactory(TXmlNode()), nullptr);
    EXPECT_FALSE(TTextCategoryVisualizer().IsMatch(TXmlNode()));
}

TEST_F(VisualizerForms, TextEntriesKeepTheirPlaces)
{
    const auto visualizer = ReadVisualizer(QStringLiteral(
        "<TextVisualizer><Text>a</Text><Text/><Other>x</Other><Text>c<b/></Text><Text>d</Text></TextVisualizer>"));
    // The position in the list is the symbol number, so a Text without usable content still has to
    // take a place. Here the mixed third Text loses its "c" but keeps "d" at number 3.
    EXPECT_EQ(As<TTextCategoryVisualizer>(visualizer).GetText(), (QStringList{"a", "", "", "d"}))
        << "an empty or mixed Text keeps an empty entry; other children are ignored";
    EXPECT_EQ(SavedXml(*visualizer),
              QStringLiteral("<TextVisualizer><Text>a</Text><Text/><Text/><Text>d</Text></TextVisualizer>"));
}

TEST_F(VisualizerForms, ImageEntries)
{
    const auto visualizer = ReadVisualizer(QStringLiteral(
        "<ImageVisualizer><ImageNo>4</ImageNo><ImageNo/><Text>9</Text><ImageNo> 7</ImageNo><ImageNo>-1</ImageNo>"
        "</ImageVisualizer>"));
    // An empty ImageNo counts as 0, the blank before 7 is accepted and -1 is kept as it is. The
    // Text between them takes no place in the list.
    EXPECT_EQ(ImageNos(As<TImageCategoryVisualizer>(visualizer)), (std::vector<int32_t>{4, 0, 7, -1}));
    EXPECT_EQ(SavedXml(*visualizer), QStringLiteral("<ImageVisualizer><ImageNo>4</ImageNo><ImageNo>0</ImageNo>"
                                                    "<ImageNo>7</ImageNo><ImageNo>-1</ImageNo></ImageVisualizer>"));
    // Empty content has a default, but content that is no whole number is an error and is not
    // rounded to 1 or 2.
    EXPECT_EQ(MessageOf([] {
                  ReadVisualizer(QStringLiteral("<ImageVisualizer><ImageNo>1.5</ImageNo>"
                                                "</ImageVisualizer>"));
              }),
              QStringLiteral("'1.5' is not a valid integer value"));

    TImageCategoryVisualizer edited;
    edited.AddImageMap(1);
    edited.AddImageMap(2);
    // From {1, 2}, inserting 5 at 0 gives {5, 1, 2}. Inserting 6 at 3, which is the count, appends
    // it, and the update then turns the 1 at place 1 into 8.
    edited.InsertImageMap(0, 5);
    edited.InsertImageMap(3, 6);
    edited.UpdateImageMap(1, 8);
    EXPECT_EQ(ImageNos(edited), (std::vector<int32_t>{5, 8, 2, 6}));
    // With four entries, reading and updating accept 0 to 3 and inserting accepts 0 to 4. The next
    // number outside each range raises an error.
    EXPECT_FALSE(MessageOf([&] { edited.GetImageNo(4); }).isEmpty());
    EXPECT_FALSE(MessageOf([&] { edited.UpdateImageMap(-1, 0); }).isEmpty());
    EXPECT_FALSE(MessageOf([&] { edited.InsertImageMap(5, 0); }).isEmpty());
}

TEST_F(VisualizerForms, TextOrImageItemsInOrder)
{
    const auto visualizer = ReadVisualizer(QStringLiteral(
        "<TextOrImageVisualizer><Text>a</Text><ImageNo>3</ImageNo><Other/><Text/><ImageNo/></TextOrImageVisualizer>"));
    // Texts and images share one numbering in document order, and the unknown element takes no
    // number. Empty elements become an empty text and image 0.
    EXPECT_EQ(Items(As<TTextOrImageCategoryVisualizer>(visualizer)), (QStringList{"T:a", "I:3", "T:", "I:0"}));
    EXPECT_EQ(SavedXml(*visualizer), QStringLiteral("<TextOrImageVisualizer><Text>a</Text><ImageNo>3</ImageNo>"
                                                    "<Text/><ImageNo>0</ImageNo></TextOrImageVisualizer>"));
}

TEST_F(VisualizerForms, DefaultAndSymbolHaveNoChildren)
{
    const auto symbol = ReadVisualizer(QStringLiteral("<SymbolVisualizer><Text>a</Text></SymbolVisualizer>"));
    // The Text child was not taken in, so nothing of it comes back on saving.
    EXPECT_EQ(SavedXml(*symbol), QStringLiteral("<SymbolVisualizer/>"));
    EXPECT_EQ(SavedXml(TDefaultCategoryVisualizer()), QStringLiteral("<DefaultVisualizer/>"));
}

TEST_F(VisualizerForms, ExchangeSwapsTheDataOfTwoSymbols)
{
    TTextCategoryVisualizer text;
    for (const char *t : {"a", "b", "c"})
        text.AddItem(QString::fromLatin1(t));
    text.Exchange(0, 2);
    EXPECT_EQ(text.GetText(), (QStringList{"c", "b", "a"}));
    // Number 3 is just past the three texts. One valid number is not enough: the pair is left
    // alone as a whole and no error is raised.
    text.Exchange(1, 3);
    text.Exchange(-1, 0);
    EXPECT_EQ(text.GetText(), (QStringList{"c", "b", "a"})) << "numbers outside the texts change nothing";

    TImageCategoryVisualizer image;
    for (const int32_t n : {1, 2, 3})
        image.AddImageMap(n);
    image.Exchange(0, 2);
    EXPECT_EQ(ImageNos(image), (std::vector<int32_t>{3, 2, 1}));

    const auto mixed = ReadVisualizer(
        QStringLiteral("<TextOrImageVisualizer><Text>a</Text><ImageNo>3</ImageNo></TextOrImageVisualizer>"));
    // Whole items change places, so number 0 turns from a text into an image.
    mixed->Exchange(0, 1);
    EXPECT_EQ(Items(As<TTextOrImageCategoryVisualizer>(mixed)), (QStringList{"I:3", "T:a"}));
}

TEST_F(VisualizerForms, AssignCopiesIntoTheSameKind)
{
    TTextCategoryVisualizer text;
    text.AddItem(QStringLiteral("a"));
    TTextCategoryVisualizer textCopy;
    // The old entry shows that Assign replaces the contents and does not append to them.
    textCopy.AddItem(QStringLiteral("old"));
    textCopy.Assign(text);
    EXPECT_EQ(textCopy.GetText(), QStringList{"a"});

    TImageCategoryVisualizer image;
    image.AddImageMap(4);
    TImageCategoryVisualizer imageCopy;
    imageCopy.Assign(image);
    EXPECT_EQ(ImageNos(imageCopy), std::vector<int32_t>{4});

    const auto mixed = ReadVisualizer(
        QStringLiteral("<TextOrImageVisualizer><Text>a</Text><ImageNo>3</ImageNo></TextOrImageVisualizer>"));
    TTextOrImageCategoryVisualizer mixedCopy;
    mixedCopy.Assign(*mixed);
    EXPECT_EQ(Items(mixedCopy), (QStringList{"T:a", "I:3"}));
    // The copy must have items of its own. Shared ones would tie its contents to the life of the
    // source.
    EXPECT_NE(mixedCopy.GetItem(0), As<TTextOrImageCategoryVisualizer>(mixed).GetItem(0));

    TSymbolCategoryVisualizer other;
    other.Assign(text); // another kind takes nothing, and that is no error
    // A target that is no visualizer at all does raise an error, and the message names both
    // classes.
    TCategorization notAVisualizer;
    EXPECT_EQ(MessageOf([&] { notAVisualizer.Assign(text); }),
              QStringLiteral("Cannot assign a TTextCategoryVisualizer to a TCategorization."));
}
