#include "harness/fuzz_environment.h"
#include "harness/fuzz_target.h"
#include "platform/base/exception.h"
#include "plot/math/serie_math.h"
#include "plot/motor/series_motor.h"
#include "plot/motor/undo_objects_list.h"
#include "shell/templates/template_controller.h"

// A plot template as the main window loads it at start-up: a controller that has the history
// window's motor and the undo list reads the file; then, as a new template does, the motor is
// filled from the recipes read, the unused ones are dropped and the template is saved under
// another name.
VOREL_FUZZ_TARGET(jux)
{
    const TFuzzEnvironment &environment = TFuzzEnvironment::Begin(kName);
    const QString file = environment.Place(QStringLiteral("Template/Default.jux"), InputBytes(Data, Size));
    TSerieMath math;
    TSeriesMotor motor;
    motor.SetSerieMath(&math);
    TUndoObjectsList undo;
    TTemplateController controller;
    controller.SetVeltrascanDataMotor(&motor);
    controller.UndoList = &undo;
    controller.SetFileName(file);
    controller.ReadPages();
    try {
        controller.UpdateCurrentParameters();
        controller.RemoveUnusedParameters();
        controller.SetFileName(environment.Folder() + QStringLiteral("Template/Saved.jux"));
        controller.WritePages();
    } catch (const Exception &) {
    }
}
