// The "AdverseEventDef" form of a definition: reading and writing.
#include "care/adverse_events/sm_adverse_event.h"

#include "core/format/sysutils_format.h"
#include "platform/base/exception.h"
#include "platform/base/rounding.h"
#include "platform/base/tdatetime.h"
#include "platform/xml/xml_document.h"

#include <QFileInfo>

namespace {

const QString kDefinitionRoot = QStringLiteral("AdverseEventDef");
const QString kTimeConstraint = QStringLiteral("TimeConstraint");
const QString kValidityLimit = QStringLiteral("ValidityLimit");
const QString kDefaultName = QStringLiteral("DefaultName");
const QString kParams = QStringLiteral("Params");
const QString kParam = QStringLiteral("Param");
const QString kPos = QStringLiteral("Pos");
const QString kName = QStringLiteral("Name");
const QString kParamUnit = QStringLiteral("ParamUnit");
const QString kExpressions = QStringLiteral("Expressions");
const QString kExpression = QStringLiteral("Expression");

// Surrounding whitespace is trimmed first, so a number on a line of its own inside its element
// still reads.
int32_t IntegerOf(const TXmlNode &Node) { return StrToInt(Node.Text().trimmed()); }

// Days as whole seconds, halves to even.
QString SecondsText(double Days) { return QString::number(Round(Days * SecsPerDay)); }

} // namespace

// An exception from the XML reader or from the checks in ReadDefinition ends here as a plain
// false, so the caller can't tell an unreadable text from an empty one. Fields are written while
// reading, so a false answer does not mean that the definition kept its earlier values.
bool TSMAdverseEvent::Decode(const QString &XML)
{
    if (XML.isEmpty())
        return false;
    try {
        FXMLDocument->LoadFromXml(XML);
        return ReadDefinition();
    } catch (const std::exception &) {
        return false;
    }
}

// Unlike Decode, this lets exceptions through: false stands for a file that does not exist or a
// document without an element, while bad content raises.
bool TSMAdverseEvent::DecodeFile(const QString &FileName)
{
    if (!QFileInfo::exists(FileName))
        return false;
    FXMLDocument->LoadFromFile(FileName);
    return ReadDefinition();
}

// An absent time, limit or name element leaves that field as it was. The three lists are emptied
// in any case, so a document without them yields empty lists.
bool TSMAdverseEvent::ReadDefinition()
{
    const TXmlNode root = FXMLDocument->DocumentElement();
    if (!root)
        return false;
    if (const TXmlNode node = root.FindNode(kTimeConstraint))
        SettimeConstraint(IntegerOf(node) / SecsPerDay);
    if (const TXmlNode node = root.FindNode(kValidityLimit))
        SetvalidityLimit(IntegerOf(node) / SecsPerDay);
    if (const TXmlNode node = root.FindNode(kDefaultName))
        defaultName = node.Text();

    // The setters replace in range, so without clearing, a shorter new definition would keep the
    // tail of the old one.
    ParameterNamesClear();
    ParameterUnitsClear();
    if (const TXmlNode params = root.FindNode(kParams)) {
        int32_t position = 0;
        for (const TXmlNode &param : params.ChildElements()) {
            // Pos has to count 0, 1, 2 in document order; a second parameter with Pos 2 raises.
            // The position ties a name to its unit and its input, so a gap or a swap would feed a
            // formula the wrong series.
            if (IntegerOf(param.ChildNode(kPos)) != position)
                throw Exception(QStringLiteral("Bad order amongst items. Code: kbsa83197"));
            const QString name = param.ChildNode(kName).Text();
            // SetParameterNames silently skips a blank name, which would leave the names one short
            // of the units; the check stops that here.
            if (name.trimmed().isEmpty())
                throw Exception(QStringLiteral("Internal error: akjs82 parametername missing"));
            SetParameterNames(position, name);
            const TXmlNode unit = param.FindNode(kParamUnit);
            // A missing unit is stored as an empty text, so that names and units stay equally
            // long.
            SetParameterUnits(position, unit ? unit.Text() : QString());
            ++position;
        }
    }

    ExpressionsClear();
    // The current count as index makes each write an append. Blank formulas are skipped without
    // leaving a gap.
    if (const TXmlNode expressions = root.FindNode(kExpressions))
        for (const TXmlNode &expression : expressions.ChildElements())
            SetExpression(ExpressionCount(), expression.Text());
    return true;
}

void TSMAdverseEvent::BuildDocument()
{
    const TXmlNode root = FXMLDocument->CreateDocumentElement(kDefinitionRoot);
    // Times are held in days and written as seconds: 0.25 becomes 21600. Parts of a second do not
    // survive a round trip.
    root.AddChildWithText(kTimeConstraint, SecondsText(FtimeConstraint));
    root.AddChildWithText(kValidityLimit, SecondsText(FvalidityLimit));
    root.AddChildWithText(kDefaultName, defaultName);
    const TXmlNode params = root.AddChild(kParams);
    for (int32_t i = 0; i < ParameterNamesCount(); ++i) {
        const TXmlNode param = params.AddChild(kParam);
        // Written from the loop index, which is the sequence ReadDefinition insists on.
        param.AddChildWithText(kPos, QString::number(i));
        param.AddChildWithText(kName, GetParameterNames(i));
        param.AddChildWithText(kParamUnit, GetParameterUnits(i));
    }
    const TXmlNode expressions = root.AddChild(kExpressions);
    for (const QString &expression : Expressions)
        expressions.AddChildWithText(kExpression, expression);
}

QString TSMAdverseEvent::Encode()
{
    BuildDocument();
    return FXMLDocument->SaveToXml();
}

void TSMAdverseEvent::EncodeToFile(const QString &FileName)
{
    BuildDocument();
    FXMLDocument->SaveToFile(FileName);
}
