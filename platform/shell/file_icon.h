#pragma once

#include <QIcon>
#include <QString>
#include <functional>

// The desktop's icon for a file, asked for the file itself (its type as the desktop sees it);
// a null icon when there is none. Goes through the installed icon source, QFileIconProvider
// unless a test installed another.
QIcon ExtractAssociatedIcon(const QString &FullFileName);

using TFileIconSource = std::function<QIcon(const QString &FullFileName)>;

// Installs an icon source for as long as the object lives (tests), then restores the previous one.
class TFileIconSourceOverride
{
public:
    explicit TFileIconSourceOverride(TFileIconSource Source);
    ~TFileIconSourceOverride();
    TFileIconSourceOverride(const TFileIconSourceOverride &) = delete;
    TFileIconSourceOverride &operator=(const TFileIconSourceOverride &) = delete;

private:
    TFileIconSource FPrevious;
};
