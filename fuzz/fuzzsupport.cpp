/*
 * Makes one temporary directory on the first call and returns that same path on every later call.
 */
#include "fuzzsupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <memory>

QString scratchDirectory()
{
    static const std::unique_ptr<QTemporaryDir> directory =
        std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/quorvane-fuzz-XXXXXX"));
    FUZZ_CHECK(directory->isValid());
    return directory->path();
}
