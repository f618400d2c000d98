#pragma once

#include <QString>
#include <initializer_list>
#include <utility>

class QLabel;
class QWidget;

// Puts the label at Left, Top, Width wide and four lines high (two problems that wrap), whether shown or not, so that the
// dialog keeps its size; answers the top of the next row.
int PlaceNameProblemLabel(QLabel *Label, int Left, int Top, int Width);
// Shows the problems of the names (each a field caption and its text) in the label, one a
// line; true when every name can be stored.
bool ShowNameProblems(QLabel *Label, std::initializer_list<std::pair<QString, QString>> Names);
