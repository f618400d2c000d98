#pragma once

#include "platform/base/exception.h"

#include <QString>
#include <functional>

// The message of the E that the call raises, or "<nothing raised>", so that an expected message
// never matches a call that went through. Another exception passes on and fails the test.
template <class E = Exception>
QString MessageOf(const std::function<void()> &call)
{
    try {
        call();
    } catch (const E &e) {
        return e.Message();
    }
    return QStringLiteral("<nothing raised>");
}
