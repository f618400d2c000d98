#pragma once

#include <QString>

// The text without the characters that XML 1.0 does not allow anywhere, raw or as a character
// reference: the C0 controls other than tab, line feed and carriage return, U+FFFE, U+FFFF and
// surrogates without their partner. One of them in a caption made a whole document unreadable to
// every XML reader, so what the program writes for others drops them.
QString WithoutNonXmlCharacters(const QString &Text);
