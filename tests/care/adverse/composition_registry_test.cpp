/*
 * Drives the process-wide registry of formula operators: filling it, reading back its names and
 * classes, and creating nodes from a name. The fixture empties the registry before and after a
 * test, so what one test registers never reaches the next. Registration comes first in these
 * tests, because names, class data and the parser's operators are all read from the same registry.
 * A fixed list of names serves as the expected order, and a translator shows that the names are
 * looked up when asked for, while the order stays put.
 */
#include "formula_fixture.h"

#include "care/adverse/composition_registry.h"
#include "care/adverse/math_arithmetic_operators.h"
#include "care/adverse/math_logical_operators.h"

#include <QCoreApplication>
#include <QTranslator>

namespace {

// Runs from the loosest binding to the tightest. Positions matter to the translation test: index 6
// is "xor" and index 8 is "or".
const QStringList StartUpOrder = {">=", "<=",   "<",   "=",   ">",   "-",   "xor", "+",   "or",  "and", "*",
                                  "/",  "sqrt", "sqr", "cos", "tan", "exp", "ln",  "abs", "sin", "not"};

class CompositionRegistryTest : public ::testing::Test
{
protected:
    void SetUp() override { ResetMathCompositions(); }
    void TearDown() override { ResetMathCompositions(); }
};

TEST_F(CompositionRegistryTest, StartUpGivesTheFixedOrderOnceHoweverOftenItRuns)
{
    QStringList names;
    GetAvailableCompositions(names);
    EXPECT_TRUE(names.isEmpty());

    // The second call must add nothing, or the list below would hold the names twice.
    RegisterMathCompositions();
    RegisterMathCompositions();
    // The entry already in the list has to survive, as GetAvailableCompositions appends to what
    // the caller passes and does not clear it.
    names = {QStringLiteral("kept")};
    GetAvailableCompositions(names);
    EXPECT_EQ(names, QStringList{"kept"} + StartUpOrder);

    // After a reset the start-up has to fill the registry again. The list is cleared by hand
    // because the names are appended.
    ResetMathCompositions();
    RegisterMathCompositions();
    names.clear();
    GetAvailableCompositions(names);
    EXPECT_EQ(names, StartUpOrder);
}

TEST_F(CompositionRegistryTest, ClassesAnswerTheirNamesPrioritiesAndOperands)
{
    struct Kind
    {
        const char *Name;
        const char *ClassName;
        int32_t Priority;
        bool OneOperand;
    };
    // A smaller priority number binds tighter: "*" with 3 is taken as an operand of "+" with 4.
    // Note that ">=" and "<=" with 6 are looser than "<", "=" and ">" with 5.
    const Kind kinds[] = {
        {">=", "TMC_BiggerThanOrEqual", 6, false},
        {"<=", "TMC_SmallerThanOrEqual", 6, false},
        {"<", "TMC_SmallerThan", 5, false},
        {"=", "TMC_Equals", 5, false},
        {">", "TMC_BiggerThan", 5, false},
        {"-", "TMC_Minus", 4, false},
        {"xor", "TMC_XOr", 4, false},
        {"+", "TMC_Plus", 4, false},
        {"or", "TMC_Or", 4, false},
        {"and", "TMC_And", 4, false},
        {"*", "TMC_Multiplication", 3, false},
        {"/", "TMC_Division", 3, false},
        {"sqrt", "TMC_SquareRoot", 2, true},
        {"sqr", "TMC_Square", 2, true},
        {"cos", "TMC_Cosinus", 2, true},
        {"tan", "TMC_Tangens", 2, true},
        {"exp", "TMC_Exp", 2, true},
        {"ln", "TMC_Ln", 2, true},
        {"abs", "TMC_Abs", 2, true},
        {"sin", "TMC_Sinus", 2, true},
        {"not", "TMC_Not", 1, true},
    };
    RegisterMathCompositions();
    const std::vector<TMathCompositionClass> &registered = RegisteredCompositions();
    // Stops the test on a difference in size, since the loop uses the registry's index to read
    // this table.
    ASSERT_EQ(registered.size(), std::size(kinds));
    for (std::size_t i = 0; i < registered.size(); ++i) {
        const Kind &k = kinds[i];
        EXPECT_EQ(registered[i].ClassName, QString::fromLatin1(k.ClassName)) << i;
        EXPECT_EQ(registered[i].Priority, k.Priority) << k.Name;
        EXPECT_EQ(registered[i].OneOperand, k.OneOperand) << k.Name;
        TMathComposition *node = CreateMathComposition(QString::fromLatin1(k.Name), nullptr);
        ASSERT_NE(node, nullptr) << k.Name;
        EXPECT_EQ(node->ClassName(), QString::fromLatin1(k.ClassName));
        EXPECT_EQ(node->Name(), QString::fromLatin1(k.Name));
        EXPECT_EQ(node->Priority(), k.Priority);
        // Passing no father still records one owner, a null entry that stands for the caller.
        EXPECT_EQ(node->GetFathers(), std::vector<TMathComposition *>{nullptr});
        EXPECT_FALSE(node->Validate()) << k.Name; // no operand yet
        // Gives up that null entry, the node's only owner, which frees the node.
        node->TryDestroy(nullptr);
    }
    EXPECT_EQ(CreateMathComposition("XOR", nullptr), nullptr); // names are matched exactly
    EXPECT_EQ(CreateMathComposition("", nullptr), nullptr);
}

TEST_F(CompositionRegistryTest, RegisteringKeepsPriorityThenTheFixedOrder)
{
    // Registered in reverse, the classes still end in the fixed order; a second registration of a
    // class adds nothing.
    RegisterComposition(MathCompositionClassOf<TMC_Not>());
    RegisterComposition(MathCompositionClassOf<TMC_Or>());
    RegisterComposition(MathCompositionClassOf<TMC_Plus>());
    RegisterComposition(MathCompositionClassOf<TMC_XOr>());
    RegisterComposition(MathCompositionClassOf<TMC_Minus>());
    RegisterComposition(MathCompositionClassOf<TMC_Plus>());
    QStringList names;
    GetAvailableCompositions(names);
    // The four operators of priority 4 follow the fixed order and not the order of registration:
    // "-" came after "or" and still leads. "not" was registered first and ends last, by its
    // priority 1.
    EXPECT_EQ(names, (QStringList{"-", "xor", "+", "or", "not"}));
}

// Renames two word operators, one of them with capitals.
class OperatorTranslator : public QTranslator
{
public:
    // A QTranslator without a loaded file counts as empty, and installTranslator would then answer
    // false.
    bool isEmpty() const override { return false; }
    QString translate(const char *context, const char *sourceText, const char *, int) const override
    {
        // A null string means no translation, so Qt falls back to the source text.
        if (qstrcmp(context, "TMathComposition") != 0)
            return QString();
        if (qstrcmp(sourceText, "or") == 0)
            return QStringLiteral("oder");
        if (qstrcmp(sourceText, "xor") == 0)
            return QStringLiteral("EXKL");
        return QString();
    }
};

TEST_F(CompositionRegistryTest, WordOperatorsTakeTheTranslatedNamesWhichMustBeLowerCase)
{
    // Registered before the translator is installed, so the translated names below can't have been
    // fixed at registration.
    RegisterMathCompositions();
    OperatorTranslator translator;
    ASSERT_TRUE(QCoreApplication::installTranslator(&translator));
    QStringList names;
    GetAvailableCompositions(names);
    EXPECT_EQ(names[6], QStringLiteral("EXKL"));
    EXPECT_EQ(names[8], QStringLiteral("oder"));
    {
        TMathParser parser(PointNumbers());
        // The formula's capitals don't matter, because "ODER" is matched in lower case against
        // "oder".
        parser.ParseAndAddFunction("0 ODER 1");
        EXPECT_EQ(parser.GetListWithFunctions()[0]->GetAsString(PointNumbers()), QStringLiteral("0 oder 1"));
        EXPECT_TRUE(parser.GetListWithFunctions()[0]->Evaluate());
        try {
            // "EXKL" can't be reached in the same way: the lower-case text never equals a name
            // with capitals, so the whole formula is left over as unreadable.
            parser.ParseAndAddFunction("3 exkl 1");
            ADD_FAILURE() << "a name with capitals was found";
        } catch (const EExpressionParseError &e) {
            EXPECT_EQ(e.Message(), QStringLiteral("Exception: Expression is invalid. Could not parse 3 exkl 1"));
        }
    }
    QCoreApplication::removeTranslator(&translator);
    // Without the translator the source names return, with no new registration.
    names.clear();
    GetAvailableCompositions(names);
    EXPECT_EQ(names, StartUpOrder);
}

} // namespace
