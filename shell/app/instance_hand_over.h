#pragma once

#include <QStringList>

// What a start with files made of a running instance.
struct THandOver
{
    // Every file went to the running instance: this process ends at once.
    bool HandedOver = false;
    // The files a running instance did not take, in their order (empty when none runs).
    QStringList NotHandedOver;
};

// Hands every argument, in order, to the running instance of the laboratory edition, else to
// that of the intensive-care edition; the first edition found running is the only one tried.
// Without arguments nothing is asked. Once the instance does not take a file, the rest are not
// sent either.
THandOver HandOverToRunningInstance(const QStringList &Arguments);

// The one message of a start that ends because an instance runs which did not take its files.
QString NotHandedOverText(const QStringList &Files);
