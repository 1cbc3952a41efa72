#pragma once

#include "platform/VbError.h"

// The run-time error number a call raises, 0 when it raises none.
template<typename F>
long errorOf(F&& f)
{
    try {
        f();
    } catch (const VbError& e) {
        return e.number();
    }
    return 0;
}
