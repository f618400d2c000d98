/*
 * Assigning appends to another wrapper's text; other targets go to the base class.
 */
#include "care/browse/rich_text_wrapper.h"

void TRichTextWrapper::AssignTo(TPersistent &Dest) const
{
    if (auto *dest = dynamic_cast<TRichTextWrapper *>(&Dest)) {
        dest->Append(FRichText);
        return;
    }
    TPersistent::AssignTo(Dest);
}
