/*
 * Builds one RTF text in memory in which only the length of a picture's hex data varies.
 * WordProcessorDocument puts the digits from PictureHex between two fixed runs of string literals,
 * so equal arguments give equal bytes on each call. Nothing is read from disk and no state is kept
 * between calls.
 */
#include "word_processor_document.h"

namespace {

// Hex digits in lines of 128, as word processors break their pictures.
QByteArray PictureHex(int Bytes)
{
    static const char digits[] = "0123456789abcdef";
    QByteArray hex;
    // The exact final length: one character per step and two for each full line. 300 gives 300 + 2
    // * 2 = 304, so the appends below need no further allocation.
    hex.reserve(Bytes + Bytes / 128 * 2);
    for (int i = 0; i < Bytes; ++i) {
        // 7 and 16 share no factor, so all sixteen digits come up before the pattern repeats: 0,
        // 7, e, 5, c, 3 and so on. Each step adds one digit, half a byte of picture data, so a
        // count of 256 decodes to 128 bytes.
        hex += digits[(i * 7) % 16];
        // The break follows the 128th digit, at i = 127. A positive multiple of 128 therefore ends
        // in a line break, and other counts end in a digit.
        if (i % 128 == 127)
            hex += "\r\n";
    }
    return hex;
}

} // namespace

// The picture is there in two forms: the \shppict group holds the generated digits, the
// \nonshppict group a short metafile of fixed length. Only the first grows with PictureBytes.
QByteArray WordProcessorDocument(int PictureBytes)
{
    return "{\\rtf1\\adeflang1025\\ansi\\ansicpg1252\\uc1\\adeff31507\\deff0\\stshfdbch31505\\stshfloch31506"
           "\\deflang1053\\deflangfe1053\\themelang1053{\\fonttbl{\\f0\\fbidi \\froman\\fcharset0\\fprq2"
           "{\\*\\panose 02020603050405020304}Times New Roman;}{\\f3\\fbidi \\froman\\fcharset2\\fprq2"
           "{\\*\\panose 05050102010706020507}Symbol;}\r\n{\\f37\\fbidi \\fswiss\\fcharset0\\fprq2"
           "{\\*\\panose 020f0502020204030204}Calibri;}}\r\n"
           "{\\colortbl;\\red0\\green0\\blue0;\\red0\\green0\\blue255;\\red192\\green0\\blue0;}\r\n"
           "{\\*\\defchp \\f31506\\fs22\\lang1053\\langfe1033 }{\\*\\defpap \\ql \\li0\\ri0\\sa160\\sl259\\slmult1"
           "\\widctlpar\\wrapdefault\\aspalpha\\aspnum\\faauto\\adjustright\\rin0\\lin0\\itap0 }\r\n"
           "{\\stylesheet{\\ql \\li0\\ri0\\sa160\\sl259\\slmult1\\widctlpar\\rin0\\lin0\\itap0 \\rtlch\\fcs1 "
           "\\af0\\afs22"
           "\\alang1025 \\ltrch\\fcs0 \\f37\\fs22\\lang1053\\langfe1033\\cgrid\\langnp1053\\langfenp1033 "
           "\\snext0 \\sqformat \\spriority0 Normal;}{\\s1\\ql \\li0\\ri0\\sb240\\sl259\\slmult1\\keepn\\widctlpar"
           "\\outlinelevel0\\rin0\\lin0\\itap0 \\rtlch\\fcs1 \\af0\\afs32 \\ltrch\\fcs0 \\fs32\\cf3\\lang1053 "
           "\\sbasedon0 \\snext0 \\slink15 \\sqformat \\spriority9 heading 1;}{\\*\\cs10 \\additive "
           "\\ssemihidden \\sunhideused \\spriority1 Default Paragraph Font;}}\r\n"
           "{\\*\\listtable{\\list\\listtemplateid-1195146090\\listhybrid{\\listlevel\\levelnfc23\\levelnfcn23"
           "\\leveljc0\\leveljcn0\\levelfollow0\\levelstartat1\\levelspace0\\levelindent0{\\leveltext"
           "\\leveltemplateid69009409\\'01\\u-3913 ?;}{\\levelnumbers;}\\f3\\fbias0 \\fi-360\\li720\\lin720 }"
           "{\\listname ;}\\listid1180579840}}\r\n"
           "{\\*\\listoverridetable{\\listoverride\\listid1180579840\\listoverridecount0\\ls1}}\r\n"
           "{\\*\\rsidtbl \\rsid1538493\\rsid9768372}{\\mmathPr\\mmathFont34\\mbrkBin0}\r\n"
           "{\\info{\\title Ward round}{\\author Anna Berg}{\\operator Anna Berg}{\\creatim\\yr2024\\mo3\\dy4\\hr9"
           "\\min12}{\\version2}{\\edmins1}{\\nofpages1}{\\nofwords12}{\\nofchars70}}\r\n"
           "{\\*\\xmlnstbl {\\xmlns1 http://schemas.microsoft.com/office/word/2003/wordml}}\r\n"
           "\\paperw11906\\paperh16838\\margl1417\\margr1417\\margt1417\\margb1417\\gutter0\\ltrsect \r\n"
           "\\widowctrl\\ftnbj\\aenddoc\\hyphhotz425\\trackmoves0\\trackformatting1\\donotembedsysfont1"
           "\\validatexml1\\showplaceholdtext0\\noxlattoyen\r\n\\viewkind1\\viewscale100"
           "{\\*\\pnseclvl1\\pnucrm\\pnstart1\\pnindent720\\pnhang {\\pntxta .}}\r\n"
           "\\pard\\plain \\ltrpar\\s1\\ql \\li0\\ri0\\sb240\\sl259\\slmult1\\keepn\\widctlpar\\outlinelevel0\\rin0"
           "\\lin0\\itap0\\pararsid9768372 \\rtlch\\fcs1 \\af0\\afs32\\alang1025 \\ltrch\\fcs0 \\f37\\fs32\\cf3"
           "\\lang1053\\langfe1033\\cgrid\\langnp1053\\langfenp1033 {\\rtlch\\fcs1 \\af0 \\ltrch\\fcs0 "
           "\\insrsid9768372 Ward round}{\\rtlch\\fcs1 \\af0 \\ltrch\\fcs0 \\insrsid9768372 \\par }\r\n"
           "\\pard\\plain \\ltrpar\\ql \\li0\\ri0\\sa160\\sb0\\sl259\\slmult1\\widctlpar\\tx1134\\tx2268\\rin0\\lin0"
           "\\itap0 \\f37\\fs22\\lang1053 {\\b Glucose}{\\*\\shppict{\\pict{\\*\\picprops\\shplid1025"
           "{\\sp{\\sn shapeType}{\\sv 75}}}\\picscalex100\\picscaley100\\piccropl0\\picw2646\\pich2646"
           "\\picwgoal1500\\pichgoal1500\\pngblip\\bliptag-1012570215{\\*\\blipuid c3a4a2d9}\r\n" +
           PictureHex(PictureBytes) +
           "}}{\\nonshppict{\\pict\\picscalex100\\picw2646\\pich2646\\wmetafile8\\bliptag-1012570215 "
           "010009000003}}{\\tab 7.2 mmol/l\\par }\r\n"
           "\\pard \\ltrpar\\ql \\fi-360\\li720\\ri0\\sa160\\sl259\\slmult1\\widctlpar\\wrapdefault\\aspalpha\\aspnum"
           "\\faauto\\ls1\\adjustright\\rin0\\lin720\\itap0\\pararsid9768372 {\\listtext\\pard\\plain\\ltrpar "
           "\\rtlch\\fcs1 \\af0 \\ltrch\\fcs0 \\f3\\fs22\\insrsid9768372 \\loch\\af3\\dbch\\af0\\hich\\f3 \\'b7\\tab}"
           "{\\rtlch\\fcs1 \\af0 \\ltrch\\fcs0 \\insrsid9768372 Insulin pump}{\\par }\r\n"
           "{\\listtext\\pard\\plain\\f3\\fs22 \\'b7\\tab}Lactate {\\i normal}\\par\r\n"
           "\\pard \\ltrpar\\qr \\li0\\ri0\\sa160\\widctlpar\\rin0\\lin0 {\\lang1033\\langfe1053 Signed\\par}\r\n"
           "}";
}
