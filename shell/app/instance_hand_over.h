#pragma once

#include <QStringList>

// What a start with files made of a running instance.
struct THandOver
{
    // Every file went to the running instance: this process ends at once.
    bool HandedOver = false;
    // The names a running instance did not take, in their order (empty when none runs).
    QStringList NotHandedOver;
};

// Hands the names of the arguments, in order, to the running instance of the laboratory
// edition, else to that of the intensive-care edition; the first edition found running is the
// only one tried. The arguments are joined into names as the main window's OpenFile joins them
// and each is made absolute against this process's working folder; a name that names nothing
// goes in its place, for the running instance to report. Without arguments nothing is asked.
// Once the instance does not take a name, the rest are not sent either.
THandOver HandOverToRunningInstance(const QStringList &Arguments);

// The one message of a start that ends because an instance runs which did not take its files.
QString NotHandedOverText(const QStringList &Files);
