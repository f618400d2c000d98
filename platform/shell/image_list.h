#pragma once

#include "platform/base/tobject.h"

#include <QIcon>
#include <cstdint>
#include <vector>

// The icons of a tree or menu, addressed by index as the items' image numbers are: an icon added
// keeps its index for the list's life.
class TImageList : public TComponent
{
public:
    explicit TImageList(QObject *Owner = nullptr) : TComponent(Owner) {}
    QString ClassName() const override { return QStringLiteral("TImageList"); }

    // Appends Icon and answers its index.
    int32_t Add(const QIcon &Icon);
    int32_t GetCount() const { return static_cast<int32_t>(FIcons.size()); }
    // The icon at Index; a null icon for an index outside the list.
    QIcon GetIcon(int32_t Index) const;

private:
    std::vector<QIcon> FIcons;
};
