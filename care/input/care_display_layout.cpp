/*
 * Keeps one layout object for the whole program, built on first use and overwritten in place by a
 * reset.
 */
#include "care/input/care_display_layout.h"

TFont TCareDisplayLayout::DefaultClassFont()
{
    TFont font;
    font.Name = QStringLiteral("Arial");
    font.Style.Include(fsBold);
    return font;
}

TCareDisplayLayout &CareDisplayLayout()
{
    static TCareDisplayLayout layout;
    return layout;
}

void ResetCareDisplayLayout() { CareDisplayLayout() = TCareDisplayLayout(); }
