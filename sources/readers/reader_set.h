#pragma once

class QObject;
class TCareEventReader;
class TFileFilterReader;
class TFileInterprenter;
class TImageList;
class TImageReader;
class TLicoxNRXReader;
class TPlexaReader;
class TQyv600Reader;
class TReadQyv600QyxFiles;
class TRichTextReader;
class TSCGMReader;
class TSaveIt;
class TUlvarReader;
class TVeltrascanReader;
class TWindowsFileReader;

// The readers of the program's files and the interpreter that offers them each file, made as
// components of Owner. The interpreter takes in every reader among its owner's components, in
// the order they were made within their priority: at 1 the analyzer, own-file, tissue-oxygen,
// rich-text and glucose readers; at 0 the image, monitoring-system, care-event, bedside-analyzer
// and file-filter readers (the monitoring-system reader must see ".XML" files before the
// bedside-analyzer reader); last, at 255, the reader of any other file. Owner owns them all; the
// set only names them.
class TReaderSet
{
public:
    // FileImages: the pictures the reader of any other file gives its items.
    TReaderSet(QObject &Owner, TImageList *FileImages);
    TReaderSet(const TReaderSet &) = delete;
    TReaderSet &operator=(const TReaderSet &) = delete;

    TReadQyv600QyxFiles *ReadQyv600QyxFiles1() const { return FReadQyv600QyxFiles1; }
    TFileInterprenter *FileInterprenter1() const { return FFileInterprenter1; }
    // The saver of the program's own files, writable.
    TSaveIt *SaveIt1() const { return FSaveIt1; }
    TQyv600Reader *Qyv600Reader1() const { return FQyv600Reader1; }
    TVeltrascanReader *VeltrascanReader1() const { return FVeltrascanReader1; }
    TLicoxNRXReader *LicoxNRXReader1() const { return FLicoxNRXReader1; }
    TRichTextReader *RichTextReader1() const { return FRichTextReader1; }
    TSCGMReader *SCGMReader1() const { return FSCGMReader1; }
    TImageReader *ImageReader1() const { return FImageReader1; }
    TUlvarReader *UlvarReader1() const { return FUlvarReader1; }
    TCareEventReader *CareEventReader1() const { return FCareEventReader1; }
    TPlexaReader *PlexaReader1() const { return FPlexaReader1; }
    TFileFilterReader *FileFilterReader1() const { return FFileFilterReader1; }
    TWindowsFileReader *WindowsFileReader1() const { return FWindowsFileReader1; }

private:
    TReadQyv600QyxFiles *FReadQyv600QyxFiles1;
    TFileInterprenter *FFileInterprenter1;
    TSaveIt *FSaveIt1;
    TQyv600Reader *FQyv600Reader1;
    TVeltrascanReader *FVeltrascanReader1;
    TLicoxNRXReader *FLicoxNRXReader1;
    TRichTextReader *FRichTextReader1;
    TSCGMReader *FSCGMReader1;
    TImageReader *FImageReader1;
    TUlvarReader *FUlvarReader1;
    TCareEventReader *FCareEventReader1;
    TPlexaReader *FPlexaReader1;
    TFileFilterReader *FFileFilterReader1;
    TWindowsFileReader *FWindowsFileReader1;
};
