#include "fontcli.h"
#include "fontcommands.h"

int runConvertCommand(const QStringList &)
{
    return fail(kExitFailure, QStringLiteral("convert: not built yet"));
}
