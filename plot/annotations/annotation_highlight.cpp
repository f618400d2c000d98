/*
 * Saves the shared annotation items, folded for exactly this kind.
 */
#include "plot/annotations/annotation_highlight.h"

#include <typeinfo>

void TAnnotationHighlight::SaveToStream(TVeltWriter &VeltWriter)
{
    SaveAnnotationItems(VeltWriter, typeid(*this) == typeid(TAnnotationHighlight));
}
