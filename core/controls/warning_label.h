#pragma once

class QLabel;
class QWidget;

// A red, wrapped label that says what stands in the user's way; hidden until there is something
// to say.
QLabel *CreateWarningLabel(QWidget *Parent);
