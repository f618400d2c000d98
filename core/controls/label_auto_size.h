#pragma once

class QLabel;
class QWidget;

// Labels that size themselves to their text (the original's AutoSize). A label's AutoSize is
// kept as its "AutoSize" property (on unless switched off) and the mark of the routines below as
// its "Tag" property, so a translated form can be laid out with fixed label sizes and switched
// back afterwards.
bool GetLabelAutoSize(const QLabel *label);
// On: the label takes the size of its text at once. Off: it keeps its present size.
void SetLabelAutoSize(QLabel *label, bool on);

// With on false, switches AutoSize off for every label below the control that has it on and
// marks those labels (Tag 1); with on true, switches it back on for the marked labels and
// clears the mark. Reaches every label below the control, however deep.
void SetLabelsAutoSize(QWidget *control, bool on);
void SetFormLabelsAutoSize(QWidget *form, bool on);
