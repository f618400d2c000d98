#pragma once

#include <memory>
#include <vector>

// Frees every object of an owning list, first to last, then empties the list. The list keeps
// its length while the objects go, so a destructor that looks at it finds no freed object.
template <typename T>
void FreeListObjects(std::vector<std::unique_ptr<T>> &list)
{
    for (std::unique_ptr<T> &object : list)
        object.reset();
    list.clear();
}
