// The rich-text layer against the Qt work every reader and writer must do, in the same run and
// in processor time: reading documents of 10^4 and 10^5 paragraphs next to building the same
// document through a text cursor from its runs already split; skipping a 4 MB picture next to
// one pass over the same bytes looking for braces; writing next to gathering every fragment's
// text as UTF-8.
#include "bench_support.h"
#include "platform/rtf/rtf_reader.h"
#include "platform/rtf/rtf_writer.h"
#include "widget_bench_main.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFragment>
#include <vector>

namespace {

struct TRun
{
    QString Text;
    QTextCharFormat Format;
};

// Build takes the first run's format for every paragraph after the first, so Runs must not be
// empty there.
struct TParagraph
{
    QTextBlockFormat Format;
    std::vector<TRun> Runs;
};

// Paragraphs of three runs in a few formats and alignments, as a ward round's notes look.
std::vector<TParagraph> NoteParagraphs(int64_t Count)
{
    QTextCharFormat plain;
    plain.setFontFamilies({"Arial"});
    plain.setFontPointSize(10);
    QTextCharFormat bold = plain;
    bold.setFontWeight(QFont::Bold);
    QTextCharFormat red = plain;
    red.setForeground(QColor(192, 0, 0));
    std::vector<TParagraph> paragraphs(static_cast<size_t>(Count));
    for (int64_t i = 0; i < Count; ++i) {
        TParagraph &paragraph = paragraphs[static_cast<size_t>(i)];
        paragraph.Format.setAlignment(i % 4 == 0 ? Qt::AlignHCenter : Qt::AlignLeft);
        // The three formats differ, so the runs stay separate fragments in the document. The value
        // cycles from 4.0 to 8.9: paragraph 57 gets 4.0 + 7 / 10 = 4.7.
        paragraph.Runs = {{QStringLiteral("Note %1: glucose ").arg(i), plain},
                          {QString::number(4.0 + double(i % 50) / 10.0), bold},
                          {QString::fromUtf8(" mmol/l, lactate é normal; pump on."), red}};
    }
    return paragraphs;
}

// Replaces the whole content of the document, so it can run again and again on the same one. Undo
// is off so that no undo steps are recorded, and the edit block joins all insertions into one
// change, so the layout is not told of each.
void Build(QTextDocument &Document, const std::vector<TParagraph> &Paragraphs)
{
    Document.clear();
    Document.setUndoRedoEnabled(false);
    QTextCursor cursor(&Document);
    cursor.beginEditBlock();
    for (size_t i = 0; i < Paragraphs.size(); ++i) {
        // A cleared document still has one empty block. The first paragraph takes it over;
        // inserting a block here as well would leave an empty paragraph at the top.
        if (i == 0)
            cursor.setBlockFormat(Paragraphs[i].Format);
        else
            cursor.insertBlock(Paragraphs[i].Format, Paragraphs[i].Runs.front().Format);
        for (const TRun &run : Paragraphs[i].Runs)
            cursor.insertText(run.Text, run.Format);
    }
    cursor.endEditBlock();
}

void BM_RtfRead(benchmark::State &state)
{
    const std::vector<TParagraph> paragraphs = NoteParagraphs(state.range(0));
    QTextDocument document;
    Build(document, paragraphs);
    // The RTF is made once, outside the timing, from the same paragraphs the reference pass
    // inserts, so both passes deal with the same content. They also share the document, which
    // Build clears before filling.
    const QByteArray rtf = DocumentToRtf(document);
    TPairedSeconds seconds;
    for (auto _ : state)
        seconds.Time([&] { benchmark::DoNotOptimize(RtfToDocument(rtf, document)); },
                     [&] { Build(document, paragraphs); });
    state.counters["MB_per_s"] = double(rtf.size()) * double(state.iterations()) / seconds.Measured / 1e6;
    state.counters["ratio_to_cursor"] = seconds.Ratio();
}
BENCHMARK(BM_RtfRead)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(4);

void BM_RtfSkipPicture(benchmark::State &state)
{
    // The picture sits in two groups inside the outermost one, so the text added after the digits
    // closes three groups: the picture, the group around it and the document.
    QByteArray rtf = "{\\rtf1\\ansi{\\fonttbl{\\f0\\fnil Arial;}}\\f0 before{\\*\\shppict{\\pict\\pngblip\\picw100\r\n";
    static const char digits[] = "0123456789abcdef";
    for (int i = 0; i < 4 * 1024 * 1024; ++i) {
        // As 7 and 16 have no common factor, the index runs through all sixteen digits: 0, 7, 14,
        // 5 and so on. None is a brace, so the digits never change the group depth. A line break
        // follows every 128 digits.
        rtf += digits[(i * 7) % 16];
        if (i % 128 == 127)
            rtf += "\r\n";
    }
    rtf += "}} after}";
    QTextDocument document;
    TPairedSeconds seconds;
    for (auto _ : state)
        seconds.Time([&] { benchmark::DoNotOptimize(RtfToDocument(rtf, document)); },
                     [&] {
                         // For this input the depth peaks at 3, in the font entry and again in the
                         // picture, and returns to 0 at the end. Handing the peak to DoNotOptimize
                         // keeps the loop from being removed.
                         int depth = 0;
                         int deepest = 0;
                         for (const char c : rtf) {
                             if (c == '{')
                                 deepest = std::max(deepest, ++depth);
                             else if (c == '}')
                                 --depth;
                         }
                         benchmark::DoNotOptimize(deepest);
                     });
    state.counters["MB_per_s"] = double(rtf.size()) * double(state.iterations()) / seconds.Measured / 1e6;
    state.counters["ratio_to_brace_pass"] = seconds.Ratio();
}
BENCHMARK(BM_RtfSkipPicture)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_RtfWrite(benchmark::State &state)
{
    QTextDocument document;
    // The paragraph list is a temporary and is gone after this line; the document keeps its own
    // text. Neither pass changes the document, so each iteration writes the same bytes and the
    // last size stands for all.
    Build(document, NoteParagraphs(state.range(0)));
    TPairedSeconds seconds;
    qsizetype bytes = 0;
    for (auto _ : state)
        seconds.Time([&] { bytes = DocumentToRtf(document).size(); },
                     [&] {
                         QByteArray text;
                         // A fragment is a stretch of text in one character format, so each
                         // paragraph gives three and 100,000 paragraphs give 300,000 conversions.
                         for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
                             for (auto it = block.begin(); !it.atEnd(); ++it)
                                 text += it.fragment().text().toUtf8();
                         benchmark::DoNotOptimize(text.size());
                     });
    state.counters["MB_per_s"] = double(bytes) * double(state.iterations()) / seconds.Measured / 1e6;
    state.counters["ratio_to_utf8"] = seconds.Ratio();
}
BENCHMARK(BM_RtfWrite)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(4);

} // namespace

// Text documents need the font database of an application.
int main(int argc, char **argv) { return RunWidgetBenchmarks(argc, argv); }
