/*
 * Describes one entry of a text-or-image visualizer, which can be drawn, saved and duplicated
 * without knowing its kind. The base class fixes the frame of the stored record, and the two
 * concrete classes each add one value, with its painting, reading and writing. A full copy takes
 * two steps, Clone for a blank item of the same kind and then Assign for its value.
 */
#pragma once

#include "core/persist/persist_it.h"
#include "platform/base/tcolor.h"

#include <QString>
#include <memory>

class TCanvas;

// One symbol of a text-or-image visualizer: a text or a picture.
class TAbstractSingleVisualizationItem : public TPersistIt
{
public:
    QString ClassName() const override { return QStringLiteral("TAbstractSingleVisualizationItem"); }

    // The item's own fold around its data.
    void SaveToStream(TVeltWriter &VeltWriter) override;
    // An implementation may ignore diameter and Color, as the image item does.
    virtual void Paint(TCanvas &Canvas, int32_t xPos, int32_t yPos, int32_t diameter, TColor Color) const = 0;
    // A new blank item of the same kind.
    virtual std::unique_ptr<TAbstractSingleVisualizationItem> Clone() const = 0;

    // A new text item for 2066, a new image item for 2067; any other record type raises
    // "Error code avmasu73".
    static std::unique_ptr<TAbstractSingleVisualizationItem> Factory(int32_t recordType);

protected:
    // Writes the values alone; SaveToStream opens and closes the fold around this call, so an
    // override must not open that fold itself.
    virtual void SaveDataToStream(TVeltWriter &VeltWriter) = 0;
};

class TTextVisualizationItem : public TAbstractSingleVisualizationItem
{
public:
    QString ClassName() const override { return QStringLiteral("TTextVisualizationItem"); }
    // Has to agree with the case in Factory, because this number is written as the fold's type.
    int32_t RecordType() const override { return 2066; }

    const QString &GetText() const { return FText; }
    void SetText(const QString &Value) { FText = Value; }

    void Paint(TCanvas &Canvas, int32_t xPos, int32_t yPos, int32_t diameter, TColor Color) const override;
    std::unique_ptr<TAbstractSingleVisualizationItem> Clone() const override
    {
        // The text is not carried over; the caller brings it with Assign.
        return std::make_unique<TTextVisualizationItem>();
    }
    void ReadItemFromStream(int32_t id, TVeltReader &VeltReader) override;

protected:
    void SaveDataToStream(TVeltWriter &VeltWriter) override;
    void AssignTo(TPersistent &Dest) const override;

private:
    QString FText;
};

class TImageVisualizationItem : public TAbstractSingleVisualizationItem
{
public:
    QString ClassName() const override { return QStringLiteral("TImageVisualizationItem"); }
    int32_t RecordType() const override { return 2067; }

    int32_t GetImageNoMap() const { return FImageNoMap; }
    void SetImageNoMap(int32_t Value) { FImageNoMap = Value; }

    void Paint(TCanvas &Canvas, int32_t xPos, int32_t yPos, int32_t diameter, TColor Color) const override;
    std::unique_ptr<TAbstractSingleVisualizationItem> Clone() const override
    {
        return std::make_unique<TImageVisualizationItem>();
    }
    void ReadItemFromStream(int32_t id, TVeltReader &VeltReader) override;

protected:
    void SaveDataToStream(TVeltWriter &VeltWriter) override;
    void AssignTo(TPersistent &Dest) const override;

private:
    // A new item refers to image 0 until an index is set or read.
    int32_t FImageNoMap = 0;
};
