#include "fontcli.h"
#include "fontcommands.h"

int runShowCommand(const QStringList &)
{
    return fail(kExitFailure, QStringLiteral("show: not built yet"));
}
