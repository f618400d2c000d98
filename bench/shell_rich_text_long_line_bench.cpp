// A text file of one line without blanks, opened in the rich-text window and laid out whole: 10
// MB against 1 MB, paired passes in processor time. Linear growth gives a ratio near 10. The
// layout's memory of both is mapped afresh at every pass: left to itself the allocator keeps the
// small file's blocks for the next pass and maps only the large one's anew.
//
// And the cost of a cursor blink, which repaints the cursor's rectangle: in the longest paragraph
// the window still edits against a line of 80 characters, with the milliseconds of each.

#include "bench/bench_support.h"
#include "bench/widget_bench_main.h"
#include "platform/base/ui_services.h"
#include "shell/app/program_units.h"
#include "shell/history/serie_canvas.h"
#include "shell/main/frame/frame_part.h"
#include "shell/main/main_form.h"
#include "shell/rich_text/rich_edit_mdi_child.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QFile>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTextEdit>
#include <memory>

namespace {

void WriteOneLine(const QString &FileName, qsizetype Size)
{
    static const QByteArray unit("Glucose4711Lactate0815");
    QByteArray bytes;
    bytes.reserve(Size);
    while (bytes.size() < Size)
        bytes += unit;
    bytes.truncate(Size);
    QFile file(FileName);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write the bench's text file");
}

// Opens the file and lays out all of it, as the window shows it and the scroll bars measure it.
void OpenAndLayOut(TfrmMain &Main, const QString &FileName)
{
    TRichEditMDIChild *child = Main.OpenRichTextFile(FileName);
    QCoreApplication::processEvents();
    benchmark::DoNotOptimize(child->Editor->document()->documentLayout()->documentSize());
    Main.ClearAll(true);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void BM_OneLineTextTenMegabytesAgainstOne(benchmark::State &state)
{
    MapLargeBlocksAfresh();
    RegisterProgramUnits(std::make_unique<RecordingUIServices>());
    auto main = std::make_unique<TfrmMain>();
    auto history = std::make_unique<TfrmSerieCanvas>(*main);
    main->show();
    QTemporaryDir folder;
    const QString small = folder.filePath(QStringLiteral("one line 1 MB.txt"));
    const QString large = folder.filePath(QStringLiteral("one line 10 MB.txt"));
    WriteOneLine(small, 1000000);
    WriteOneLine(large, 10000000);
    TPairedSeconds seconds;
    for (auto _ : state)
        seconds.Time([&] { OpenAndLayOut(*main, large); }, [&] { OpenAndLayOut(*main, small); });
    state.counters["growth"] = seconds.Ratio();
    state.counters["ms_10MB"] = 1e3 * seconds.Measured / static_cast<double>(seconds.Rounds);
    state.counters["ms_1MB"] = 1e3 * seconds.Reference / static_cast<double>(seconds.Rounds);
    history.reset();
    main.reset();
    SetUIServices(nullptr);
}
BENCHMARK(BM_OneLineTextTenMegabytesAgainstOne)->Unit(benchmark::kMillisecond)->Iterations(3);

// What a blink does: the cursor's rectangle painted again, the cursor in the middle of the line.
void Blink(TRichEditMDIChild &Child)
{
    QTextEdit &editor = *Child.Editor;
    editor.viewport()->repaint(editor.cursorRect().adjusted(-2, -2, 2, 2));
}

TRichEditMDIChild &OpenedWithCursorInside(TfrmMain &Main, const QString &FileName)
{
    TRichEditMDIChild *child = Main.OpenRichTextFile(FileName);
    QTextCursor cursor = child->Editor->textCursor();
    cursor.setPosition(child->Editor->document()->characterCount() / 2);
    child->Editor->setTextCursor(cursor);
    child->Editor->ensureCursorVisible();
    QCoreApplication::processEvents();
    return *child;
}

void BM_CursorBlinkInTheLongestEditableParagraph(benchmark::State &state)
{
    RegisterProgramUnits(std::make_unique<RecordingUIServices>());
    auto main = std::make_unique<TfrmMain>();
    auto history = std::make_unique<TfrmSerieCanvas>(*main);
    main->show();
    QTemporaryDir folder;
    const QString longest = folder.filePath(QStringLiteral("longest.txt"));
    const QString shortLine = folder.filePath(QStringLiteral("short.txt"));
    WriteOneLine(longest, TRichEditMDIChild::LongestEditableParagraph - 1);
    WriteOneLine(shortLine, 80);
    TRichEditMDIChild &inLongest = OpenedWithCursorInside(*main, longest);
    TRichEditMDIChild &inShort = OpenedWithCursorInside(*main, shortLine);
    // Side by side: each window's cursor is on the screen.
    main->Frame().MDIArea().tileSubWindows();
    QCoreApplication::processEvents();
    TPairedSeconds seconds;
    for (auto _ : state)
        seconds.Time([&] { Blink(inLongest); }, [&] { Blink(inShort); });
    state.counters["blink_to_short_line"] = seconds.Ratio();
    state.counters["ms_blink_longest"] = 1e3 * seconds.Measured / static_cast<double>(seconds.Rounds);
    state.counters["ms_blink_short"] = 1e3 * seconds.Reference / static_cast<double>(seconds.Rounds);
    main->ClearAll(true);
    history.reset();
    main.reset();
    SetUIServices(nullptr);
}
BENCHMARK(BM_CursorBlinkInTheLongestEditableParagraph)->Unit(benchmark::kMillisecond)->Iterations(50);

// A press and release of the left button at At, as the window system delivers them.
void Click(QWidget &Widget, QPoint At)
{
    const QPointF global = Widget.mapToGlobal(QPointF(At));
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(At), global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&Widget, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(At), global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&Widget, &release);
}

void PressKey(QWidget &Widget, Qt::Key Key)
{
    QKeyEvent press(QEvent::KeyPress, Key, Qt::NoModifier);
    QApplication::sendEvent(&Widget, &press);
    QKeyEvent release(QEvent::KeyRelease, Key, Qt::NoModifier);
    QApplication::sendEvent(&Widget, &release);
}

// A read-only text of one 20 MB line, on the screen: what a click into it and a key press cost,
// each with the repaint it brings. Both should answer within 100 ms.
void BM_ClickAndKeyInATwentyMegabyteLine(benchmark::State &state)
{
    RegisterProgramUnits(std::make_unique<RecordingUIServices>());
    auto main = std::make_unique<TfrmMain>();
    auto history = std::make_unique<TfrmSerieCanvas>(*main);
    main->show();
    QTemporaryDir folder;
    const QString name = folder.filePath(QStringLiteral("one line 20 MB.txt"));
    WriteOneLine(name, 20000000);
    TRichEditMDIChild *child = main->OpenRichTextFile(name);
    child->showMaximized();
    QCoreApplication::processEvents();
    QWidget &viewport = *child->Editor->viewport();
    const QPoint inside(viewport.width() / 3, viewport.height() / 3);
    double clicks = 0;
    double keys = 0;
    int rounds = 0;
    for (auto _ : state) {
        clicks += SecondsOf([&] {
            Click(viewport, inside + QPoint(rounds % 7, 0));
            QCoreApplication::processEvents();
        });
        keys += SecondsOf([&] {
            PressKey(*child->Editor, rounds % 2 ? Qt::Key_PageUp : Qt::Key_PageDown);
            QCoreApplication::processEvents();
        });
        ++rounds;
    }
    state.counters["ms_click"] = 1e3 * clicks / rounds;
    state.counters["ms_key"] = 1e3 * keys / rounds;
    state.counters["within_100ms"] = 1e3 * clicks / rounds <= 100 && 1e3 * keys / rounds <= 100 ? 1 : 0;
    main->ClearAll(true);
    history.reset();
    main.reset();
    SetUIServices(nullptr);
}
BENCHMARK(BM_ClickAndKeyInATwentyMegabyteLine)->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace

int main(int argc, char **argv) { return RunWidgetBenchmarksAtHome(argc, argv); }
