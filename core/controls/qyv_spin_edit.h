#pragma once

#include <QSpinBox>
#include <cstdint>

// An integer edit with up and down buttons. The value always lies within MinValue and
// MaxValue; a value outside is set to the nearer limit. Without limits set, the whole integer
// range is allowed.
class TQyvSpinEdit : public QSpinBox
{
public:
    explicit TQyvSpinEdit(QWidget *parent = nullptr);

    int32_t GetValue() const { return value(); }
    void SetValue(int32_t Value) { setValue(Value); }
    int32_t GetMinValue() const { return minimum(); }
    // A MaxValue below the new MinValue moves up to it, as the value does.
    void SetMinValue(int32_t Value) { setMinimum(Value); }
    int32_t GetMaxValue() const { return maximum(); }
    void SetMaxValue(int32_t Value) { setMaximum(Value); }
};
