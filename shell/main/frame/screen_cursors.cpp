/*
 * Keeps a table of cursors by number and fills it from the program's picture resources.
 * LoadProgramCursors has to run before ScreenCursor can return the program's own cursors; until
 * then their numbers give the arrow.
 */
#include "shell/main/frame/screen_cursors.h"

#include "shell/shell_log.h"

#include <QPixmap>
#include <array>
#include <map>

namespace {

struct TCursorResource
{
    const char *Name;
    // Where the cursor points, in its 32 x 32 picture.
    int HotX, HotY;
};

// The order fixes the numbers: an entry's number is its index plus 1, so one inserted in the
// middle would renumber those after it.
constexpr std::array<TCursorResource, 7> CursorResources{{
    {"MOVECURVECURSORX", 15, 15},
    {"MOVECURVECURSORY", 15, 15},
    {"MARKAREACURSOR", 15, 15},
    {"MARKRECTCURSOR", 15, 15},
    {"EVENTCURSOR", 15, 30},
    {"ZOOMIN", 12, 12},
    {"ZOOMOUT", 12, 12},
}};

std::map<int32_t, QCursor> &Table()
{
    // Created empty at the first use, so it does not depend on the order in which statics are
    // initialised.
    static std::map<int32_t, QCursor> table;
    return table;
}

} // namespace

// Keeps the cursor pictures in the program when the library is linked statically (outside any
// namespace, as the resource macro needs).
static void InitShellResources() { Q_INIT_RESOURCE(shell_resources); }

QCursor ScreenCursor(int32_t Number)
{
    if (const auto found = Table().find(Number); found != Table().end())
        return found->second;
    // Reached only for numbers not in the table, so an entry set for -1 or 0 takes precedence.
    return Number == -1 ? QCursor(Qt::BlankCursor) : QCursor(Qt::ArrowCursor);
}

void SetScreenCursor(int32_t Number, const QCursor &Cursor) { Table()[Number] = Cursor; }

QString ProgramCursorName(int32_t Number)
{
    // Number 7 reads index 6; 0 and 8 give an empty name.
    if (Number < 1 || Number > static_cast<int32_t>(CursorResources.size()))
        return {};
    return QString::fromLatin1(CursorResources[static_cast<size_t>(Number - 1)].Name);
}

void LoadProgramCursors()
{
    // The ":/cursors/" paths below are found only once the resources are registered.
    InitShellResources();
    for (int32_t number = 1; number <= static_cast<int32_t>(CursorResources.size()); ++number) {
        const TCursorResource &resource = CursorResources[static_cast<size_t>(number - 1)];
        const QPixmap picture(QStringLiteral(":/cursors/%1.xpm").arg(QString::fromLatin1(resource.Name)));
        if (picture.isNull()) {
            qCWarning(lcShell) << "cursor picture missing:" << resource.Name;
            // One missing picture does not stop the others from loading.
            continue;
        }
        SetScreenCursor(number, QCursor(picture, resource.HotX, resource.HotY));
    }
}
