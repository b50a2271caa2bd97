#ifndef QUORVANE_TRANSLATOR_H
#define QUORVANE_TRANSLATOR_H

#include <QString>

// Makes the application speak the user's language where a translation of
// `catalogue` (built into the program as :/i18n/<catalogue>_<locale>.qm)
// exists for it: Simplified Chinese for LANG=zh_CN.UTF-8, English, the
// language of the sources, otherwise. Qt's own texts (QCommandLineParser's
// "Usage:" and "Options:") follow from Qt's translations where they are
// installed. Call once, after the QCoreApplication is made.
void installTranslations(const QString &catalogue);

#endif
