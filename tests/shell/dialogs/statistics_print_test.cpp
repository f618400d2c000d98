/*
 * Tests printing the statistics report through a printer that records its calls. The fixture
 * builds a report in the form, installs the printer and clicks the print button; the recorded text
 * of the pages is then compared with the lines on screen. Page heights come from laying out the
 * same document at the printer's resolution, so the page-break test does not depend on the fonts
 * of the machine.
 */
#include "core/environment/settings_paths.h"
#include "core/format/locale_date_time.h"
#include "platform/base/exception.h"
#include "platform/print/printer.h"
#include "shell/app/guarded_call.h"
#include "support/recording_printer.h"
#include "support/shell/statistics_fixture.h"

#include <QAbstractTextDocumentLayout>
#include <QImage>
#include <QTextDocument>

namespace {

constexpr int32_t Dpi = 300;

// A printer that refuses to start a job, as one that is switched off does.
class TRefusingPrinter : public TRecordingPrinter
{
public:
    using TRecordingPrinter::TRecordingPrinter;
    // Throwing here ends the job before any page is drawn.
    void BeginDoc() override { throw Exception(QStringLiteral("Printing failed: the printer cannot start a job.")); }
};

class StatisticsPrintTest : public StatisticsTest
{
protected:
    // The printer is global, so it is taken out again here; a later test would otherwise print to
    // this one.
    ~StatisticsPrintTest() override { SetPrinter(nullptr); }

    // Call this before the print click. SetPrinter takes ownership, and the reference is taken
    // before the move because Printer is null afterwards.
    TRecordingPrinter &Install(std::unique_ptr<TRecordingPrinter> Printer)
    {
        TRecordingPrinter &printer = *Printer;
        SetPrinter(std::move(Printer));
        return printer;
    }

    // A report of Count series, each with points inside.
    void Report(int Count)
    {
        // Each series has its points at X 3 and 3.5, inside the area of 2.5 to 4. With six series
        // the highest Y is 25, well under 100, so no series drops out of the report.
        for (int i = 0; i < Count; ++i)
            Add(MakeSerie(QStringLiteral("Serie %1").arg(i + 1), {{3, 10.0 + i}, {3.5, 20.0 + i}}));
        Scale();
        Mark(2.5, 4, 0, 100);
        Form.CalculateStatisticsFromAreaAndSeries(Plot);
    }

    // The report's lines as printed: without empty lines and the tabs in front.
    QStringList PrintableLines() const
    {
        QStringList lines;
        // The line is a copy, as remove changes the string it is called on.
        for (QString line : Lines())
            if (!line.isEmpty())
                lines << line.remove(QLatin1Char('\t'));
        return lines;
    }

    // The height of the report laid out at the printer's resolution.
    double ReportHeightAt(int32_t Width) const
    {
        // The image serves just for its resolution: 300 / 0.0254 gives 11811 dots per metre. It is
        // declared before the document copy so that it outlives the layout pointing to it.
        QImage device(1, 1, QImage::Format_RGB32);
        device.setDotsPerMeterX(static_cast<int>(Dpi / 0.0254));
        device.setDotsPerMeterY(static_cast<int>(Dpi / 0.0254));
        // Working on a clone leaves the form's own document with its margin, width and paint
        // device.
        std::unique_ptr<QTextDocument> copy(Form.richeditResult->document()->clone());
        copy->documentLayout()->setPaintDevice(&device);
        copy->setDocumentMargin(0);
        copy->setTextWidth(Width);
        return copy->documentLayout()->documentSize().height();
    }

    static QStringList Printed(const TRecordingPrinter &Printer, int Page)
    {
        QStringList texts;
        // Calls come in drawing order, so the texts can be compared with the report line by line.
        for (const TCanvasCall &call : Printer.Page(Page).Calls())
            if (call.Kind == cckTextOut)
                texts << call.Text;
        return texts;
    }
};

} // namespace

TEST_F(StatisticsPrintTest, PrintsEveryLineUnderTheJobTitle)
{
    Report(2);
    // 2400 by 3300 dots at 300 dpi is a page of 8 by 11 inches, enough for two series.
    TRecordingPrinter &printer = Install(std::make_unique<TRecordingPrinter>(2400, 3300, Dpi));
    const TDateTime before = Now();
    Form.btnPrintClick();
    EXPECT_EQ(printer.BeginCount, 1);
    EXPECT_EQ(printer.EndCount, 1);
    const QString prefix = QStringLiteral("Printed by ") + EditionName + QLatin1Char(' ');
    ASSERT_TRUE(printer.Title.startsWith(prefix)) << printer.Title.toStdString();
    TDateTime printedAt = 0;
    ASSERT_TRUE(TryLocaleStrToDateTime(printer.Title.mid(prefix.size()), printedAt, SystemFormatSettings(),
                                       {.TimeAlone = true, .WrittenDates = true}))
        << "now as short date and long time: " << printer.Title.toStdString();
    // Times count in days, so this allows two seconds, which covers the fraction of a second the
    // title drops and the time the click takes.
    EXPECT_NEAR(printedAt, before, 2.0 / 86400);
    ASSERT_EQ(printer.PageCount(), 1);
    EXPECT_EQ(Printed(printer, 0), PrintableLines());
}

TEST_F(StatisticsPrintTest, AReportLongerThanAPageGoesOnTwoPages)
{
    Report(6);
    const int32_t width = 2400;
    // At 0.6 of the height the report needs about 1.7 pages. The spare room on the second page
    // takes a line pushed over the break without starting a third.
    const auto pageHeight = static_cast<int32_t>(ReportHeightAt(width) * 0.6);
    TRecordingPrinter &printer = Install(std::make_unique<TRecordingPrinter>(width, pageHeight, Dpi));
    Form.btnPrintClick();
    ASSERT_EQ(printer.PageCount(), 2);
    const QStringList first = Printed(printer, 0);
    const QStringList second = Printed(printer, 1);
    EXPECT_FALSE(first.isEmpty());
    EXPECT_FALSE(second.isEmpty());
    EXPECT_EQ(first + second, PrintableLines()) << "no line lost or doubled";
}

TEST_F(StatisticsPrintTest, APrinterThatCannotStartReachesTheUserOnce)
{
    Report(1);
    Form.show();
    Install(std::make_unique<TRefusingPrinter>(2400, 3300, Dpi));
    // RunGuarded returns false when the call throws. The single entry checked below shows that the
    // click handler does not report the error as well.
    EXPECT_FALSE(RunGuarded([this] { Form.btnPrintClick(); }));
    ASSERT_EQ(UI->Entries.size(), 1);
    EXPECT_EQ(UI->Entries[0].Text, QStringLiteral("Printing failed: the printer cannot start a job."));
    EXPECT_TRUE(Form.isVisible());
}
