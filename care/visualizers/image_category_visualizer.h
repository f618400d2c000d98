#pragma once

#include "care/visualizers/abstract_category_visualizer.h"

#include <vector>

// One picture of the care image list per symbol number.
class TImageCategoryVisualizer : public TAbstractCategoryVisualizer
{
public:
    QString ClassName() const override { return QStringLiteral("TImageCategoryVisualizer"); }
    int32_t RecordType() const override { return -38; }
    QString GetXmlNodeName() const override { return QStringLiteral("ImageVisualizer"); }
    std::unique_ptr<TAbstractCategoryVisualizer> Clone() const override
    {
        return std::make_unique<TImageCategoryVisualizer>();
    }

    int32_t ImageMapCount() const { return static_cast<int32_t>(FimageNoMap.size()); }
    void AddImageMap(int32_t imageNo) { FimageNoMap.push_back(imageNo); }
    // An index outside the entries raises "List index out of bounds (…)".
    int32_t GetImageNo(int32_t index) const;
    // index may be the count, which appends.
    void InsertImageMap(int32_t index, int32_t imageNo);
    void UpdateImageMap(int32_t index, int32_t newImageNo);

    // Nothing for a symbol number without an entry.
    void Paint(int32_t symbolNo, TCanvas &Canvas, int32_t xPos, int32_t yPos, int32_t diameter,
               TColor Color) const override;
    // Appends one entry per "ImageNo" child: its integer when it is pure text, else 0.
    void ReadFromXml(const TXmlNode &aNode) override;
    void SaveToXml(const TXmlNode &aNode) const override;
    void ReadItemFromStream(int32_t id, TVeltReader &VeltReader) override;

protected:
    void DoExchange(int32_t symbol1, int32_t symbol2) override;
    void DoSaveToStream(TVeltWriter &VeltWriter) override;
    void AssignTo(TPersistent &Dest) const override;

private:
    bool IsEntry(int32_t index) const { return index >= 0 && index < ImageMapCount(); }

    std::vector<int32_t> FimageNoMap;
};

// An "ImageNo" text as an index; EConvertError when it is not an integer.
int32_t ReadImageNoText(const TXmlNode &aNode);
