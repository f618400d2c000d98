#pragma once

#include <QDialog>
#include <initializer_list>
#include <utility>

class QGroupBox;
class QPushButton;
class QWidget;

// Small layout steps the shell's dialogs share.

// Gives each control its object name, so that tests and style sheets find it.
void NameControls(QWidget *Form, std::initializer_list<std::pair<QWidget *, const char *>> Controls);

// Closes the dialog with Result as soon as the event loop runs: a dialog that refuses while it is
// being shown cannot end the modal loop that has not started yet.
void CloseSoonWith(QDialog &Dialog, QDialog::DialogCode Result);

// The first grid columns of the panels equally wide, so that their editors line up.
void AlignFirstColumns(std::initializer_list<QGroupBox *> Panels);

// Each button sized to its caption (at least as the style needs), then all as large as the
// largest.
void SizeButtonsAlike(std::initializer_list<QPushButton *> Buttons);

// The window at its layout's size, centred on its screen.
void CentreOnScreen(QWidget &Form);
