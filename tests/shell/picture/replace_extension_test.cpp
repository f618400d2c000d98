/*
 * Runs ReplaceExtension, which changes its first argument in place, over a table of names.
 */
#include "shell/picture/replace_extension.h"
#include "support/qstring_print.h"

#include <gtest/gtest.h>

TEST(ReplaceExtension, PutsTheNewExtensionAfterTheNamesOwnPartOnly)
{
    struct Case
    {
        const char *Name;
        const char *Extension;
        const char *Result;
    };
    // Only a dot after the last slash counts: a.b/plot gains .svg and its folder keeps its dot. Of
    // plot.x.png just .png goes.
    const Case cases[] = {
        {"plot.png", ".bmp", "plot.bmp"},
        {"plot.png", ".gif", "plot.gif"},
        {"plot", ".svg", "plot.svg"},
        {"a.b/plot", ".svg", "a.b/plot.svg"},
        {"/data/a.b/plot.x.png", ".pdf", "/data/a.b/plot.x.pdf"},
        {"plot.", ".bmp", "plot.bmp"},
        {"plot.BMP", ".bmp", "plot.bmp"},
        {"", ".gif", ".gif"},
    };
    for (const Case &c : cases) {
        QString name = QString::fromLatin1(c.Name);
        ReplaceExtension(name, QString::fromLatin1(c.Extension));
        EXPECT_EQ(name, QString::fromLatin1(c.Result)) << c.Name << " " << c.Extension;
    }
}
