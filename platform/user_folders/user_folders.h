#pragma once

#include <QString>

// Shell special folders by the numbers the program asks for them with.
constexpr int CSIDL_PERSONAL = 5; // the user's documents
constexpr int CSIDL_APPDATA = 26; // the user's application data

// The user's home folder without a trailing "/": $HOME, else the account's home from the user
// database; empty when neither names an absolute folder other than the file-system root.
QString UserHomeFolder();

// The special folder csidl without a trailing "/": application data is the freedesktop data
// home (QStandardPaths::GenericDataLocation, ~/.local/share), documents the documents folder
// (QStandardPaths::DocumentsLocation); either is the home folder when it cannot be had. Empty for
// any other number and when there is no home folder, never the file-system root.
QString SpecialFolderPath(int csidl);
