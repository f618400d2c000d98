#pragma once

#include "care/visualizers/abstract_category_visualizer.h"

#include <QStringList>

// One text per symbol number.
class TTextCategoryVisualizer : public TAbstractCategoryVisualizer
{
public:
    QString ClassName() const override { return QStringLiteral("TTextCategoryVisualizer"); }
    int32_t RecordType() const override { return -12; }
    QString GetXmlNodeName() const override { return QStringLiteral("TextVisualizer"); }
    std::unique_ptr<TAbstractCategoryVisualizer> Clone() const override
    {
        return std::make_unique<TTextCategoryVisualizer>();
    }

    const QStringList &GetText() const { return FText; }
    void AddItem(const QString &displayText) { FText.append(displayText); }

    // Nothing for a symbol number without a text.
    void Paint(int32_t symbolNo, TCanvas &Canvas, int32_t xPos, int32_t yPos, int32_t diameter,
               TColor Color) const override;
    // Appends one entry per "Text" child, empty unless the child is pure text, so the texts
    // after it keep their symbol numbers.
    void ReadFromXml(const TXmlNode &aNode) override;
    void SaveToXml(const TXmlNode &aNode) const override;
    void ReadItemFromStream(int32_t id, TVeltReader &VeltReader) override;

protected:
    void DoExchange(int32_t symbol1, int32_t symbol2) override;
    void DoSaveToStream(TVeltWriter &VeltWriter) override;
    void AssignTo(TPersistent &Dest) const override;

private:
    QStringList FText;
};
