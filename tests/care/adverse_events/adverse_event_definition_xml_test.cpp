/*
 * Checks how the definition of an adverse event is read from and written to XML, as text and as a
 * file. A definition holds two durations, a default name and indexed lists of parameter names,
 * units, formulas and datasets. Decode answers false for text it can't use, while DecodeFile
 * raises an exception with a message for faulty parameters and answers false for a missing file.
 * The round trip sends one filled definition through both paths and compares everything read back.
 * The last test pins how the indexed setters append, replace or skip.
 */
#include "adverse_event_fixture.h"

#include <QFile>
#include <QTemporaryDir>

namespace {

// Gives a test its own definition and a temporary folder, which is deleted together with its files
// when the test ends.
class DefinitionXmlTest : public AdverseEventTest
{
protected:
    // Writes Text to a file of its own and answers its name.
    QString FileWith(const QString &Text)
    {
        // The counter keeps names apart within a test: def1.xml, def2.xml and so on.
        const QString name = Folder.filePath(QStringLiteral("def%1.xml").arg(++FileCount));
        QFile file(name);
        // ASSERT_TRUE can't be used here, because it returns without a value and this function
        // answers a string.
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(Text.toUtf8());
        // The file is closed on return, which writes out what is still buffered before anyone
        // reads it.
        return name;
    }

    TSMAdverseEvent Definition{Math};
    QTemporaryDir Folder;
    int FileCount = 0;
};

// Positions start at 0 and must rise by one; the second parameter says 2 where 1 is due.
const char *kBadOrder = "<AdverseEventDef><Params>"
                        "<Param><Pos>0</Pos><Name>[p0]</Name></Param>"
                        "<Param><Pos>2</Pos><Name>[p1]</Name></Param>"
                        "</Params></AdverseEventDef>";
// The name consists of blanks only, which counts as missing.
const char *kBlankName = "<AdverseEventDef><Params><Param><Pos>0</Pos><Name>  </Name></Param></Params>"
                         "</AdverseEventDef>";

} // namespace

TEST_F(DefinitionXmlTest, ANewDefinitionHasTheDefaults)
{
    EXPECT_DOUBLE_EQ(Definition.GettimeConstraint(), Minutes(5));
    EXPECT_DOUBLE_EQ(Definition.GetvalidityLimit(), Minutes(1));
    EXPECT_EQ(Definition.defaultName, "Avoidable Factor");
}

TEST_F(DefinitionXmlTest, DurationsAreWholeSecondsAndNegativeOnesReadAsTheirSize)
{
    // The values are seconds: 300 is five minutes, and -60 is read as 60, one minute.
    ASSERT_TRUE(Definition.Decode("<AdverseEventDef><TimeConstraint>300</TimeConstraint>"
                                  "<ValidityLimit>-60</ValidityLimit><DefaultName>Hypo</DefaultName>"
                                  "</AdverseEventDef>"));
    EXPECT_DOUBLE_EQ(Definition.GettimeConstraint(), Minutes(5));
    EXPECT_DOUBLE_EQ(Definition.GetvalidityLimit(), Minutes(1));
    EXPECT_EQ(Definition.defaultName, "Hypo");
}

TEST_F(DefinitionXmlTest, ParametersOutOfOrderOrWithoutANameDoNotDecode)
{
    struct Case
    {
        const char *Text;
        const char *Message;
    };
    for (const Case &c : {Case{kBadOrder, "Bad order amongst items. Code: kbsa83197"},
                          Case{kBlankName, "Internal error: akjs82 parametername missing"}})
    {
        SCOPED_TRACE(c.Text);
        // The same text fails in two ways: Decode hides the reason behind false, and DecodeFile
        // below lets the message through.
        EXPECT_FALSE(Definition.Decode(c.Text));
        const QString file = FileWith(c.Text);
        EXPECT_EQ(MessageOf([&] { Definition.DecodeFile(file); }), c.Message);
    }
}

TEST_F(DefinitionXmlTest, TextsThatAreNoDefinitionDecodeToFalse)
{
    // In turn: empty text, a root that is never closed, text that is not XML, a parameter without
    // a position, and a duration that is not a plain number.
    for (const char *text : {"", "<AdverseEventDef>", "not xml",
                             "<AdverseEventDef><Params><Param><Name>[p0]</Name></Param></Params></AdverseEventDef>",
                             "<AdverseEventDef><TimeConstraint>5 min</TimeConstraint></AdverseEventDef>"})
    {
        SCOPED_TRACE(text);
        EXPECT_FALSE(Definition.Decode(text));
    }
    // A file that doesn't exist is an ordinary false and raises nothing.
    EXPECT_FALSE(Definition.DecodeFile(Folder.filePath("missing.xml")));
}

TEST_F(DefinitionXmlTest, UnitsMayBeMissingAndBlankFormulasAreSkipped)
{
    // The second formula sits in an element of another name and is still read, so the children of
    // Expressions are taken whatever they are called.
    ASSERT_TRUE(Definition.DecodeFile(FileWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<AdverseEventDef>"
                                               "<Params><Param><Pos>0</Pos><Name>[a]</Name></Param>"
                                               "<Param><Pos>1</Pos><Name>[b]</Name><ParamUnit>mg</ParamUnit></Param>"
                                               "</Params><Expressions><Expression>[a]&gt;1</Expression>"
                                               "<Expression> </Expression><E>[b]&lt;2</E></Expressions>"
                                               "</AdverseEventDef>")));
    EXPECT_EQ(Definition.ParameterUnitsCount(), 2);
    // A missing unit still takes its place as an empty string, so units keep the index of their
    // parameter.
    EXPECT_EQ(Definition.GetParameterUnits(0), "");
    EXPECT_EQ(Definition.GetParameterUnits(1), "mg");
    ASSERT_EQ(Definition.ExpressionCount(), 2);
    EXPECT_EQ(Definition.GetExpression(0), "[a]>1");
    // The blank formula takes no index, so the third element becomes number 1.
    EXPECT_EQ(Definition.GetExpression(1), "[b]<2");
}

TEST_F(DefinitionXmlTest, DurationsAreWrittenInWholeSecondsHalvesToEven)
{
    // 2.5 lies halfway and goes down to the even 2, and 3.5 goes up to the even 4; 59.6 is no half
    // and rounds to the nearest, 60.
    for (const auto &[seconds, written] : {std::pair{2.5, "2"}, std::pair{3.5, "4"}, std::pair{59.6, "60"}}) {
        Definition.SetvalidityLimit(Seconds(seconds));
        EXPECT_TRUE(Definition.Encode().contains(QStringLiteral("<ValidityLimit>%1</ValidityLimit>").arg(written)))
            << seconds;
    }
}

TEST_F(DefinitionXmlTest, EncodingThenDecodingKeepsNamesUnitsAndFormulasInOrder)
{
    // The sign is lost on the way through XML: ten minutes are expected back.
    Definition.SettimeConstraint(Minutes(-10));
    Definition.SetvalidityLimit(Minutes(2));
    // The "&" has to be escaped when written and restored when read.
    Definition.defaultName = "Hypoglycaemia & more";
    for (const char *name : {"[glu]", "[p1]", "[lac]"})
        Definition.SetParameterNames(Definition.ParameterNamesCount(), name);
    // Writing at the index equal to the count appends. The empty unit in the middle must survive,
    // or "µmol/L" would move to the second parameter.
    for (const char *unit : {"mmol/L", "", "µmol/L"})
        Definition.SetParameterUnits(Definition.ParameterUnitsCount(), unit);
    for (const char *formula : {"[glu]<3", "([lac]/[p1]) >= 25", "not [glu]"})
        Definition.SetExpression(Definition.ExpressionCount(), formula);

    // Fresh objects, so that a value lost in the XML can't be covered by one already present.
    TSMAdverseEvent decoded(Math);
    ASSERT_TRUE(decoded.Decode(Definition.Encode()));
    const QString file = Folder.filePath("written.xml");
    Definition.EncodeToFile(file);
    TSMAdverseEvent fromFile(Math);
    ASSERT_TRUE(fromFile.DecodeFile(file));

    for (const TSMAdverseEvent *read : {&decoded, &fromFile}) {
        EXPECT_DOUBLE_EQ(read->GettimeConstraint(), Minutes(10));
        EXPECT_DOUBLE_EQ(read->GetvalidityLimit(), Minutes(2));
        EXPECT_EQ(read->defaultName, "Hypoglycaemia & more");
        EXPECT_EQ(QStringList({read->GetParameterNames(0), read->GetParameterNames(1), read->GetParameterNames(2)}),
                  QStringList({"[glu]", "[p1]", "[lac]"}));
        EXPECT_EQ(QStringList({read->GetParameterUnits(0), read->GetParameterUnits(1), read->GetParameterUnits(2)}),
                  QStringList({"mmol/L", "", "µmol/L"}));
        EXPECT_EQ(QStringList({read->GetExpression(0), read->GetExpression(1), read->GetExpression(2)}),
                  QStringList({"[glu]<3", "([lac]/[p1]) >= 25", "not [glu]"}));
    }
}

TEST_F(DefinitionXmlTest, TheIndexedListsFollowTheirSetterRules)
{
    // A blank formula at the end of the list adds nothing.
    Definition.SetExpression(0, "  ");
    EXPECT_EQ(Definition.ExpressionCount(), 0);
    // An index past the end appends without leaving gaps: 5 becomes entry 0 and 9 becomes entry 1.
    // The blanks around the formula are removed.
    Definition.SetExpression(5, " [p0]>1 ");
    Definition.SetExpression(9, "[p0]>2");
    // An index in use replaces the entry, so the count stays at 2.
    Definition.SetExpression(0, "[p0]>3");
    EXPECT_EQ(Definition.ExpressionCount(), 2);
    EXPECT_EQ(Definition.GetExpression(0), "[p0]>3");
    EXPECT_EQ(Definition.GetExpression(1), "[p0]>2");
    // Reading past the end gives an empty string and no error.
    EXPECT_EQ(Definition.GetExpression(7), "");

    // Unlike a blank formula, an empty unit is kept as an entry.
    Definition.SetParameterUnits(3, "");
    EXPECT_EQ(Definition.ParameterUnitsCount(), 1);

    TQyvDataSetPtr first(new TQyvDataSet), second(new TQyvDataSet);
    // Datasets follow the same rule: index 4 of an empty list becomes entry 0, which the next call
    // replaces.
    Definition.SetDatasets(4, first.get());
    Definition.SetDatasets(0, second.get());
    EXPECT_EQ(Definition.DataSetCount(), 1);
    EXPECT_EQ(Definition.GetDatasets(0), second.get());
    // Past the end there is no dataset, and the answer is null.
    EXPECT_EQ(Definition.GetDatasets(1), nullptr);
}
