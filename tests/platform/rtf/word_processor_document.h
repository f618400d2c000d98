#pragma once

#include <QByteArray>

// A document typed the way a Windows word processor writes it: style sheet, list tables, info
// group, theme-less settings, a picture of PictureBytes hex digits and a bulleted list.
QByteArray WordProcessorDocument(int PictureBytes);
