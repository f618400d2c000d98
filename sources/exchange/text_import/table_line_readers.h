#pragma once

#include <QFile>
#include <QString>
#include <cstdint>

// The lines of a text table's input, one at a time, with the total that the progress of the
// reading is measured against.
class TTableLineReader
{
public:
    virtual ~TTableLineReader() = default;
    // False when no line is left.
    virtual bool ReadLine(QString &Line) = 0;
    int64_t GetTotal() const { return FTotal; }
    // The line break that ended the last line read, as it stands in the input (empty at the
    // end): a qualified field that holds a line break keeps it as it was.
    const QString &GetLastBreak() const { return FLastBreak; }

protected:
    // Most lines end alike: the text is copied only when the break differs from the last.
    void SetLastBreak(QStringView Break)
    {
        if (Break != FLastBreak)
            FLastBreak = Break.toString();
    }

    int64_t FTotal = 0;

private:
    QString FLastBreak;
};

// A text file, decoded as the program decodes text files (UTF-8 when all of it is, else
// Windows-1252). It is read in blocks: as long as the bytes are ASCII either decoding gives the
// same text, so a preview of the first lines of a large ASCII file never reads the rest; the
// first other byte decides the decoding of the whole file. A line ends at CR LF, LF or CR. The
// total is the file's size in bytes when it was opened, and no more than that is read. A file
// whose first block holds a NUL byte (a program, a picture) or begins with a UTF-16 byte-order
// mark is refused: read as 8-bit text it would give a table of garbage.
class TTableFileLineReader : public TTableLineReader
{
public:
    // Raises EInOutError naming the file when it cannot be opened, is no regular file or is not
    // 8-bit text.
    explicit TTableFileLineReader(const QString &FileName, qsizetype BlockSize = 1 << 16);
    // Raises EInOutError naming the file when it cannot be read.
    bool ReadLine(QString &Line) override;

private:
    void RefuseNonText();
    void ReadBlock();
    void DecodeWholeFile();
    [[noreturn]] void ReadError() const;

    QFile FFile;
    qsizetype FBlockSize;
    QString FText;            // decoded and not yet handed out from FPos on
    qsizetype FPos = 0;       // start of the next line in FText
    qsizetype FScanned = 0;   // FText holds no line break between FPos and here
    qsizetype FAsciiRead = 0; // bytes read while all were ASCII
    bool FAtEnd = false;      // the whole file is in FText
};

// A text in memory (the clipboard's): a line is the text up to the next CR or LF, and the whole
// run of CR and LF after it is skipped, so blank lines give no line. The total is the text's
// length.
class TTableTextLineReader : public TTableLineReader
{
public:
    explicit TTableTextLineReader(QString Text);
    bool ReadLine(QString &Line) override;

private:
    QString FText;
    qsizetype FPos = 0;
};
