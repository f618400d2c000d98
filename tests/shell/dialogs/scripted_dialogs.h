#pragma once

#include "care/dialogs/modal_runner.h"

#include <QDialog>
#include <functional>

// While it lives, every modal dialog is shown (as exec would show it), handed to Script, which
// looks at it and closes it as the user would, and answers the result it was closed with.
class ScriptedDialogs
{
public:
    explicit ScriptedDialogs(std::function<void(QDialog &)> Script)
    {
        SetModalRunner([Script = std::move(Script)](QDialog &Dialog) {
            Dialog.show();
            Script(Dialog);
            return Dialog.result();
        });
    }
    ~ScriptedDialogs() { SetModalRunner(nullptr); }
    ScriptedDialogs(const ScriptedDialogs &) = delete;
    ScriptedDialogs &operator=(const ScriptedDialogs &) = delete;
};
