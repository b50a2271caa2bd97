#include "fontcli.h"
#include "fontcommands.h"

int runSheetCommand(const QStringList &)
{
    return fail(kExitFailure, QStringLiteral("sheet: not built yet"));
}
