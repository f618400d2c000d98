#pragma once

#include "care/adverse_events/sm_expression.h"

#include <QString>
#include <memory>

class IAdverseEventSetup;
class TXmlDocument;

// The adverse-event calculation: grades over time from formulas over the inputs (a new
// calculation asks the setup dialog for its definition, a recalculation takes the stored one),
// cut into valid stretches by the validity limit and, with an endurance constraint longer than
// that, with short excursions lowered. The definition travels as "AdverseEventDef" XML in the
// result's CustomCalcData.
class TSMAdverseEvent : public TSMExpression
{
public:
    explicit TSMAdverseEvent(TSerieMath &ASerieMath);
    ~TSMAdverseEvent() override;

    static bool ImplementsCalcType(TCalcType CalcType) { return CalcType == ctAdverseEvent; }
    static TQyvDataSetPtr NewDataSetInstance();
    static std::unique_ptr<TSerieObject> NewSeriesInstance(TCalcType CalcType, TQyvDataSet *ADataSet);

    // Answers false when an input cannot be converted to the unit the definition names: grades
    // of values in another unit would be wrong. A cancelled setup answers true with no result.
    bool Calculate() override;

    // Days; the setters keep the absolute value.
    double GettimeConstraint() const { return FtimeConstraint; }
    void SettimeConstraint(double Value);
    double GetvalidityLimit() const { return FvalidityLimit; }
    void SetvalidityLimit(double Value);
    QString defaultName;

    // False for an empty text and for any text that does not read as a definition.
    bool Decode(const QString &XML);
    // False when the file does not exist; a file that does not read raises its error.
    bool DecodeFile(const QString &FileName);
    QString Encode();
    void EncodeToFile(const QString &FileName);

    // A record delimiter validityLimit after every result point that the next point follows
    // later than validityLimit (with 0.499 s to spare).
    void MarkValidityGaps();
    // The endurance rule on ModifiedValue: for grades 3, 2 and 1, runs at or above the grade that
    // last less than timeConstraint (with 0.499 s to spare) are lowered by one grade.
    void DemoteShortRuns();

private:
    // Loads the text or file and reads the definition; raises on any error. False for a document
    // without a root element.
    bool ReadDefinition();
    // The definition from the setup dialog; false when it was cancelled.
    bool AskDefinition();
    void PrepareSetup(IAdverseEventSetup &Setup);
    // The inputs of rows whose name no formula uses take no part.
    void DropUnusedInputs(const IAdverseEventSetup &Setup);
    void BuildDocument();

    double FtimeConstraint;
    double FvalidityLimit;
    std::unique_ptr<TXmlDocument> FXMLDocument;
};
