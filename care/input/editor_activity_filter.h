#pragma once

#include <QObject>
#include <functional>

// Reports clicks on, and focus entering or leaving, the controls it is installed on; the events
// themselves go on as usual.
class TEditorActivityFilter : public QObject
{
public:
    explicit TEditorActivityFilter(std::function<void(QObject *Control)> OnActivity)
        : FOnActivity(std::move(OnActivity))
    {
    }

    // On the control and the line edit inside it (spin boxes and pickers keep their text there).
    void Watch(QObject &Control);

protected:
    bool eventFilter(QObject *Watched, QEvent *Event) override;

private:
    std::function<void(QObject *Control)> FOnActivity;
};
