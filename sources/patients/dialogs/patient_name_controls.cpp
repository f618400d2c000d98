/*
 * Places and fills the label that tells which patient names cannot be stored; PatientNameProblem
 * supplies each text, and an empty one means the name is fine.
 */
#include "sources/patients/dialogs/patient_name_controls.h"

#include "sources/patients/patient_name_check.h"

#include <QFontMetrics>
#include <QLabel>
#include <QStringList>

int PlaceNameProblemLabel(QLabel *Label, int Left, int Top, int Width)
{
    const int height = QFontMetrics(Label->font()).lineSpacing() * 4;
    Label->setGeometry(Left, Top, Width, height);
    return Top + height;
}

bool ShowNameProblems(QLabel *Label, std::initializer_list<std::pair<QString, QString>> Names)
{
    QStringList problems;
    for (const auto &[caption, name] : Names) {
        const QString problem = PatientNameProblem(caption, name);
        if (!problem.isEmpty())
            problems << problem;
    }
    Label->setText(problems.join(QLatin1Char('\n')));
    // Hiding does not change the geometry, so the rows placed below stay where they are.
    Label->setVisible(!problems.isEmpty());
    return problems.isEmpty();
}
