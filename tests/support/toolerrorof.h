#ifndef QUORVANE_TESTS_TOOLERROROF_H
#define QUORVANE_TESTS_TOOLERROROF_H

#include "model/toolerror.h"

#include <QString>

// The message of the ToolError that `work` throws; empty when it throws
// none. Anything else it throws goes on to the test, which fails with it.
template <typename Work>
QString toolErrorOf(Work &&work)
{
    try {
        work();
    } catch (const ToolError &error) {
        return error.message();
    }
    return {};
}

#endif
