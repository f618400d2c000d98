/*
 * Turns the items of a visualizer into short strings, so that a test can compare their kind, order
 * and content at once.
 */
#pragma once

#include "care/visualizers/single_visualization_items.h"
#include "care/visualizers/text_or_image_category_visualizer.h"

#include <QStringList>

// The kinds of the items as "T:text" and "I:index".
inline QStringList Items(const TTextOrImageCategoryVisualizer &visualizer)
{
    QStringList items;
    for (int32_t i = 0; i < visualizer.ItemCount(); ++i) {
        // Anything but a text must be an image; the reference cast throws for another kind.
        if (const auto *text = dynamic_cast<const TTextVisualizationItem *>(visualizer.GetItem(i)))
            items << QStringLiteral("T:") + text->GetText();
        else
            items << QStringLiteral("I:%1").arg(
                dynamic_cast<const TImageVisualizationItem &>(*visualizer.GetItem(i)).GetImageNoMap());
    }
    return items;
}
