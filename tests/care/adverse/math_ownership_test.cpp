/*
 * Checks who keeps a formula node alive. A node lists its owners, called fathers: an operator that
 * holds it as an operand, or a null entry for a holder outside the trees, such as the parser's
 * lists or a test. TryDestroy removes one entry of the given owner and frees the node when none is
 * left, which in turn gives up its operands. An operand must therefore name its operator as father
 * before it is attached. The tests follow shared parameters through the parser, then use a
 * counting node to see the exact moment of freeing.
 */
#include "formula_fixture.h"

#include "care/adverse/composition_registry.h"
#include "platform/base/exception.h"

namespace {

// A node that counts how often one of its kind was freed.
class TProbeNode final : public TMathComposition
{
public:
    // Records Father as an owner but does not attach the node to it; that takes a separate call on
    // the operator.
    explicit TProbeNode(TMathComposition *Father) : TMathComposition(Father) {}
    bool Validate() const override { return true; }
    // Shared by all probes and kept between tests, so each test that reads it sets it to 0 first.
    static inline int Freed = 0;

protected:
    // Protected, so a probe can't live on the stack or be deleted directly; it has to end through
    // TryDestroy.
    ~TProbeNode() override { ++Freed; }
    double DoCalculate(TCalculationResultFlag &) override { return 1.0; }
};

using MathOwnershipTest = FormulaTest;

// The round brackets of the call keep the commas of the list from splitting the arguments of
// EXPECT_EQ.
std::vector<TMathComposition *> Owners(std::initializer_list<TMathComposition *> owners) { return owners; }

TEST_F(MathOwnershipTest, ASharedParameterLivesUntilItsLastOwnerGivesItUp)
{
    Parser->ParseAndAddFunction("[p0]+1");
    Parser->ParseAndAddFunction("2*[p0]");
    Parser->ParseAndAddFunction("[p0]");
    const std::vector<TMathComposition *> &functions = Parser->GetListWithFunctions();
    TMC_SingleParameter *p0 = Parameters[0];
    // The parser's list, the sum, the product and the third function (the node itself).
    EXPECT_EQ(p0->GetFathers(), Owners({nullptr, functions[0], functions[1], nullptr}));
    // A formula that is just a parameter gives the shared node, not a copy, which explains the
    // second null owner above.
    EXPECT_EQ(functions[2], p0);

    // Without its place in the parameter list the node lives on in the trees that name it.
    Parser->ReleaseParameters();
    EXPECT_TRUE(Parser->GetListWithParameters().empty());
    EXPECT_EQ(p0->GetFathers(), Owners({functions[0], functions[1], nullptr}));
    // The pointer is still valid, as three owners remain. One call reaches all three functions:
    // 4+1, 2*4 and 4.
    p0->SetValue(4);
    TCalculationResultFlag flag = crfOK;
    EXPECT_EQ(functions[0]->Calculate(flag), 5);
    EXPECT_EQ(functions[1]->Calculate(flag), 8);
    EXPECT_EQ(functions[2]->Calculate(flag), 4);
    // The parser gives up the trees, which give up the node (the sanitizers see any slip).
    Parser.reset();
}

TEST_F(MathOwnershipTest, ANodeIsFreedByItsLastOwnerOnly)
{
    TProbeNode::Freed = 0;
    TMathComposition *sum = CreateMathComposition("+", nullptr);
    TMathComposition *difference = CreateMathComposition("-", nullptr);
    ASSERT_NE(sum, nullptr);
    ASSERT_NE(difference, nullptr);
    // Ownership first, attachment second: SetLeftArgument refuses an operand that does not list
    // the operator as a father.
    auto *probe = new TProbeNode(sum);
    dynamic_cast<TMC_BinaryOperators *>(sum)->SetLeftArgument(probe);
    probe->AddFather(difference);
    dynamic_cast<TMC_BinaryOperators *>(difference)->SetRightArgument(probe);
    probe->AddFather(nullptr);
    EXPECT_EQ(probe->GetFathers(), Owners({sum, difference, nullptr}));

    probe->TryDestroy(probe); // an owner without an entry changes nothing
    EXPECT_EQ(probe->GetFathers(), Owners({sum, difference, nullptr}));
    // Frees the sum, whose only owner was null. Its right operand was never set, so freeing has to
    // cope with a missing one.
    sum->TryDestroy(nullptr);
    EXPECT_EQ(TProbeNode::Freed, 0);
    EXPECT_EQ(probe->GetFathers(), Owners({difference, nullptr}));
    probe->TryDestroy(nullptr);
    EXPECT_EQ(TProbeNode::Freed, 0);
    EXPECT_EQ(probe->GetFathers(), Owners({difference}));
    // The difference was the probe's last owner, so the probe goes with it.
    difference->TryDestroy(nullptr);
    EXPECT_EQ(TProbeNode::Freed, 1);
}

TEST_F(MathOwnershipTest, FreeingANodeWithOwnersIsRefusedAndFreesNothing)
{
    TProbeNode::Freed = 0;
    TMathComposition *root = CreateMathComposition("sqrt", nullptr);
    auto *probe = new TProbeNode(root);
    dynamic_cast<TMC_UnaryOperators *>(root)->SetArgument(probe);
    // The root is refused as well, because its null entry counts as an owner.
    for (TMathComposition *node : {root, static_cast<TMathComposition *>(probe)}) {
        try {
            node->Free();
            ADD_FAILURE() << "a node with owners was freed";
        } catch (const EExpressionParseError &) {
            // Handlers are tried in order, so the parse error is listed before Exception to tell
            // the two apart.
            ADD_FAILURE() << "a parse error instead of a plain exception";
        } catch (const Exception &e) {
            EXPECT_EQ(e.Message(),
                      QStringLiteral("Exception:Unauthorized destroy. Use TMathComposition.TryDestroy instead"));
        }
    }
    EXPECT_EQ(TProbeNode::Freed, 0);
    EXPECT_EQ(root->GetFathers(), Owners({nullptr}));
    EXPECT_EQ(probe->GetFathers(), Owners({root}));
    TCalculationResultFlag flag = crfOK;
    // The refused calls left the tree usable: the probe yields 1, and its square root is 1.
    EXPECT_EQ(root->Calculate(flag), 1);
    root->TryDestroy(nullptr);
    EXPECT_EQ(TProbeNode::Freed, 1);
}

TEST_F(MathOwnershipTest, AnOperandHasToBeOwnedByItsOperator)
{
    TProbeNode::Freed = 0;
    TMathComposition *root = CreateMathComposition("abs", nullptr);
    auto *stranger = new TProbeNode(nullptr);
    // The stranger's only owner is null, not the operator, so the call throws and the operand
    // stays empty.
    EXPECT_THROW(dynamic_cast<TMC_UnaryOperators *>(root)->SetArgument(stranger), Exception);
    EXPECT_EQ(dynamic_cast<TMC_UnaryOperators *>(root)->GetArgument(), nullptr);
    // A new operand replaces the one before, which is given up.
    auto *first = new TProbeNode(root);
    dynamic_cast<TMC_UnaryOperators *>(root)->SetArgument(first);
    auto *second = new TProbeNode(root);
    dynamic_cast<TMC_UnaryOperators *>(root)->SetArgument(second);
    // Replacing the operand removed the operator from the first probe's owners, and it had no
    // other.
    EXPECT_EQ(TProbeNode::Freed, 1);
    root->TryDestroy(nullptr);
    // The refused probe never passed to the operator, so the test still has to give it up. It is
    // the third one freed.
    stranger->TryDestroy(nullptr);
    EXPECT_EQ(TProbeNode::Freed, 3);
}

TEST_F(MathOwnershipTest, AFailedParseGivesUpWhatItBuilt)
{
    // Each formula names a parameter beside a part that can't be parsed, such as an unknown name,
    // an unfinished number or a missing operand.
    for (const char *formula : {"[p0]+[p0]*x", "[p0]*-3", "sqrt([p1]) + [p0] / 1E", "[p0]+"}) {
        EXPECT_THROW(Parser->ParseAndAddFunction(QString::fromUtf8(formula)), EExpressionParseError) << formula;
        // A node left over from the failed parse would still be listed here as an owner beside the
        // parameter list.
        EXPECT_EQ(Parameters[0]->GetFathers(), Owners({nullptr})) << formula;
        EXPECT_EQ(Parameters[1]->GetFathers(), Owners({nullptr})) << formula;
    }
    EXPECT_TRUE(Parser->GetListWithFunctions().empty());
}

TEST_F(MathOwnershipTest, RecheckingReplacesTheParameterNodes)
{
    Parser->ParseAndAddFunction("[p0]>5");
    const TMathComposition *first = Parser->GetListWithFunctions()[0];
    // The old node leaves the parameter list but lives on in the first function.
    Parser->ReleaseParameters();
    // The same name now gets a new node, and later formulas bind to it.
    TMC_SingleParameter *fresh = Parser->AddParameter("[p0]");
    Parser->ParseAndAddFunction("[p0]>5");
    const auto *second = dynamic_cast<const TMC_BinaryOperators *>(Parser->GetListWithFunctions()[1]);
    EXPECT_EQ(second->GetLeftArgument(), fresh);
    // The older tree keeps its old node, so values set on the new one don't reach it.
    EXPECT_NE(dynamic_cast<const TMC_BinaryOperators *>(first)->GetLeftArgument(), fresh);
}

} // namespace
