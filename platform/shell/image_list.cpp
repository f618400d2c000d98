/*
 * Appends icons and hands them out by index, with a null icon outside the range.
 */
#include "platform/shell/image_list.h"

int32_t TImageList::Add(const QIcon &Icon)
{
    FIcons.push_back(Icon);
    return GetCount() - 1;
}

QIcon TImageList::GetIcon(int32_t Index) const
{
    if (Index < 0 || Index >= GetCount())
        return {};
    return FIcons[static_cast<size_t>(Index)];
}
