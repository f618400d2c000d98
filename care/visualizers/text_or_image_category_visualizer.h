#pragma once

#include "care/visualizers/abstract_category_visualizer.h"
#include "care/visualizers/single_visualization_items.h"

#include <vector>

// A text or a picture per symbol number; owns its items.
class TTextOrImageCategoryVisualizer : public TAbstractCategoryVisualizer
{
public:
    TTextOrImageCategoryVisualizer();
    ~TTextOrImageCategoryVisualizer() override;
    QString ClassName() const override { return QStringLiteral("TTextOrImageCategoryVisualizer"); }
    int32_t RecordType() const override { return -40; }
    QString GetXmlNodeName() const override { return QStringLiteral("TextOrImageVisualizer"); }
    std::unique_ptr<TAbstractCategoryVisualizer> Clone() const override
    {
        return std::make_unique<TTextOrImageCategoryVisualizer>();
    }

    int32_t ItemCount() const { return static_cast<int32_t>(FvisualizationItems.size()); }
    TAbstractSingleVisualizationItem *GetItem(int32_t index) const;
    void AddVisualizationItem(std::unique_ptr<TAbstractSingleVisualizationItem> Item);

    // The picture-entry operations of the image kind; here they change nothing, and
    // GetImageNo answers -1 (no picture).
    void AddImageMap(int32_t) {}
    int32_t GetImageNo(int32_t) const { return -1; }
    void InsertImageMap(int32_t, int32_t) {}
    void UpdateImageMap(int32_t, int32_t) {}

    void Paint(int32_t symbolNo, TCanvas &Canvas, int32_t xPos, int32_t yPos, int32_t diameter,
               TColor Color) const override;
    // A text item per "Text" child and an image item per "ImageNo" child, in order.
    void ReadFromXml(const TXmlNode &aNode) override;
    void SaveToXml(const TXmlNode &aNode) const override;
    // The 2066 and 2067 folds of older files, each with its text or image index.
    void ReadItemFromStream(int32_t id, TVeltReader &VeltReader) override;

protected:
    void DoExchange(int32_t symbol1, int32_t symbol2) override;
    void DoSaveToStream(TVeltWriter &VeltWriter) override;
    // Copies of the items, so a copied categorization keeps its texts and pictures.
    void AssignTo(TPersistent &Dest) const override;

private:
    bool IsItem(int32_t index) const { return index >= 0 && index < ItemCount(); }
    void ReadItemFold(int32_t id, TVeltReader &VeltReader);

    std::vector<std::unique_ptr<TAbstractSingleVisualizationItem>> FvisualizationItems;
};
