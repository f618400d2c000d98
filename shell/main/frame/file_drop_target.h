#pragma once

#include <QObject>
#include <QPoint>
#include <QStringList>
#include <functional>

class QMimeData;
class QWidget;

// Takes drops of files from the desktop on the widgets it watches, beside the program's internal
// drags (which it leaves to their own targets): a drag that carries local files is accepted,
// and its drop hands the files, whole and in order, with the point in the coordinates of Window.
class TFileDropTarget : public QObject
{
public:
    using TFilesDropped = std::function<void(const QStringList &FileNames, QPoint At)>;

    TFileDropTarget(QWidget &Window, TFilesDropped OnFilesDropped);

    void Watch(QWidget &Widget);
    // Watches nothing more and refuses every drop from now on.
    void Stop();

    // The local files a drag carries; none for text, remote addresses and internal drags.
    static QStringList LocalFilesOf(const QMimeData *Mime);

protected:
    bool eventFilter(QObject *Watched, QEvent *Event) override;

private:
    QWidget &FWindow;
    TFilesDropped FOnFilesDropped;
    bool FStopped = false;
};
