/*
 * Declares two category visualizers that hold no data of their own, so what they draw depends on
 * the arguments of Paint and the state of the canvas alone.
 */
#pragma once

#include "care/visualizers/abstract_category_visualizer.h"

// The symbol number as text, centred on the position.
class TDefaultCategoryVisualizer : public TAbstractCategoryVisualizer
{
public:
    QString ClassName() const override { return QStringLiteral("TDefaultCategoryVisualizer"); }
    int32_t RecordType() const override { return -16; }
    QString GetXmlNodeName() const override { return QStringLiteral("DefaultVisualizer"); }
    std::unique_ptr<TAbstractCategoryVisualizer> Clone() const override
    {
        // A new object is a complete copy as far as this class goes, since it adds no fields.
        return std::make_unique<TDefaultCategoryVisualizer>();
    }
    // The diameter has no effect; the size of the number follows the font already set on the
    // canvas.
    void Paint(int32_t symbolNo, TCanvas &Canvas, int32_t xPos, int32_t yPos, int32_t diameter,
               TColor Color) const override;
};

// A small rounded square in the colour, the same for every symbol.
class TSymbolCategoryVisualizer : public TAbstractCategoryVisualizer
{
public:
    QString ClassName() const override { return QStringLiteral("TSymbolCategoryVisualizer"); }
    int32_t RecordType() const override { return -15; }
    QString GetXmlNodeName() const override { return QStringLiteral("SymbolVisualizer"); }
    std::unique_ptr<TAbstractCategoryVisualizer> Clone() const override
    {
        return std::make_unique<TSymbolCategoryVisualizer>();
    }
    // Neither the symbol number nor the diameter has an effect.
    void Paint(int32_t symbolNo, TCanvas &Canvas, int32_t xPos, int32_t yPos, int32_t diameter,
               TColor Color) const override;
};
