#pragma once

#include "care/events/xml_persist_it.h"
#include "core/persist/persist_it.h"
#include "platform/base/tcolor.h"

#include <QString>
#include <QStringList>
#include <memory>

class TCanvas;

// Decides how the symbol of a picked care event is drawn in a category series. Symbols are
// numbered over the whole categorization, set after set.
class TAbstractCategoryVisualizer : public TPersistIt, public IXmlPersistIT
{
public:
    QString ClassName() const override { return QStringLiteral("TAbstractCategoryVisualizer"); }

    void AddDefaultIfNeeded() { DoAddDefaultIfNeeded(); }
    // A new blank visualizer of the same kind; nothing is copied.
    virtual std::unique_ptr<TAbstractCategoryVisualizer> Clone() const = 0;
    // Swaps the data of two symbol numbers; numbers outside the data change nothing.
    void Exchange(int32_t symbol1, int32_t symbol2) { DoExchange(symbol1, symbol2); }
    // Draws one symbol; diameter is the height available for it.
    virtual void Paint(int32_t symbolNo, TCanvas &Canvas, int32_t xPos, int32_t yPos, int32_t diameter,
                       TColor Color) const = 0;

    virtual QString GetXmlNodeName() const = 0;
    // False for no node, else whether its local name is this kind's element name.
    bool IsMatch(const TXmlNode &aNode) const;
    virtual void ReadFromXml(const TXmlNode &) {}
    virtual void SaveToXml(const TXmlNode &) const {}
    void ReadItemFromXML_I(const TXmlNode &aNode) override { ReadFromXml(aNode); }
    // Adds the kind's element below aNode and writes into it.
    void SaveToXml_I(const TXmlNode &aNode) const override;

    // The fold of the record type around DoSaveToStream.
    void SaveToStream(TVeltWriter &VeltWriter) override;
    std::unique_ptr<TObject> CreateEmptyObject() const override { return Clone(); }

    // Appends a prototype to the process-wide visualizer registry, which owns it; a second
    // prototype of a registered kind is ignored.
    static void RegisterCategoryVisualizer(std::unique_ptr<TAbstractCategoryVisualizer> anAbstractCategoryVisualizer);
    // A blank visualizer of the first registered kind that matches the node; nullptr for no
    // node or no match.
    static std::unique_ptr<TAbstractCategoryVisualizer> CategoryVisualizerFactory(const TXmlNode &aNode);
    // Empties the registry (tests, program end).
    static void ClearCategoryVisualizerRegistry();
    // The class names of the prototypes in the order the factory tries them.
    static QStringList RegisteredCategoryVisualizerClassNames();

protected:
    virtual void DoAddDefaultIfNeeded() {}
    virtual void DoExchange(int32_t, int32_t) {}
    virtual void DoSaveToStream(TVeltWriter &) {}
    // Any visualizer may be the destination; the kinds copy their data into their own kind.
    void AssignTo(TPersistent &Dest) const override;
};
