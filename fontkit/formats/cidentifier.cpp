#include "formats/cidentifier.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <algorithm>
#include <iterator>

namespace {

// Names a C array of the font may not have, sorted for a binary search:
// C's keywords up to C23 and the extensions GCC reserves without an
// underscore (an array named so does not compile), and the functions,
// objects and macros of the C standard library's headers (C17) with
// `main` (one named so does not compile beside the header, or clashes
// with the library's own symbol at link time). Names with a leading
// underscore are refused by their shape, not listed.
constexpr const char *kTakenNames[] = {
    "abort", "abs", "acos", "acosf", "acosh", "acoshf", "acoshl", "acosl", "alignas",
    "aligned_alloc", "alignof", "asctime", "asin", "asinf", "asinh", "asinhf", "asinhl", "asinl",
    "asm", "assert", "at_quick_exit", "atan", "atan2", "atan2f", "atan2l", "atanf", "atanh",
    "atanhf", "atanhl", "atanl", "atexit", "atof", "atoi", "atol", "atoll", "auto", "bool", "break",
    "bsearch", "btowc", "c16rtomb", "c32rtomb", "cabs", "cacos", "call_once", "calloc", "carg",
    "case", "casin", "catan", "cbrt", "cbrtf", "cbrtl", "ccos", "ceil", "ceilf", "ceill", "cexp",
    "char", "cimag", "clearerr", "clock", "clog", "cnd_broadcast", "cnd_destroy", "cnd_init",
    "cnd_signal", "cnd_timedwait", "cnd_wait", "complex", "conj", "const", "constexpr", "continue",
    "copysign", "copysignf", "copysignl", "cos", "cosf", "cosh", "coshf", "coshl", "cosl", "cpow",
    "cproj", "creal", "csin", "csqrt", "ctan", "ctime", "default", "difftime", "div", "do",
    "double", "else", "enum", "erf", "erfc", "errno", "exit", "exp", "exp2", "exp2f", "exp2l",
    "expf", "expl", "expm1", "expm1f", "expm1l", "extern", "fabs", "fabsf", "fabsl", "false",
    "fclose", "fdim", "feclearexcept", "fegetenv", "fegetexceptflag", "fegetround", "feholdexcept",
    "feof", "feraiseexcept", "ferror", "fesetenv", "fesetexceptflag", "fesetround", "fetestexcept",
    "feupdateenv", "fflush", "fgetc", "fgetpos", "fgets", "fgetwc", "fgetws", "float", "floor",
    "floorf", "floorl", "fma", "fmax", "fmin", "fmod", "fmodf", "fmodl", "fopen", "for", "fprintf",
    "fputc", "fputs", "fputwc", "fputws", "fread", "free", "freopen", "frexp", "fscanf", "fseek",
    "fsetpos", "ftell", "fwide", "fwprintf", "fwrite", "fwscanf", "getc", "getchar", "getenv",
    "gets", "getwc", "getwchar", "gmtime", "goto", "hypot", "if", "ilogb", "imaginary", "imaxabs",
    "imaxdiv", "inline", "int", "isalnum", "isalpha", "isblank", "iscntrl", "isdigit", "isfinite",
    "isgraph", "isinf", "islower", "isnan", "isnormal", "isprint", "ispunct", "isspace", "isupper",
    "iswalnum", "iswalpha", "iswblank", "iswcntrl", "iswctype", "iswdigit", "iswgraph", "iswlower",
    "iswprint", "iswpunct", "iswspace", "iswupper", "iswxdigit", "isxdigit", "jmp_buf",
    "kill_dependency", "labs", "ldexp", "ldiv", "lgamma", "llabs", "lldiv", "llrint", "llround",
    "localeconv", "localtime", "log", "log10", "log10f", "log10l", "log1p", "log2", "logb", "logf",
    "logl", "long", "longjmp", "lrint", "lround", "main", "malloc", "mblen", "mbrlen", "mbrtoc16",
    "mbrtoc32", "mbrtowc", "mbsinit", "mbsrtowcs", "mbstowcs", "mbtowc", "memchr", "memcmp",
    "memcpy", "memmove", "memset", "mktime", "modf", "mtx_destroy", "mtx_init", "mtx_lock",
    "mtx_timedlock", "mtx_trylock", "mtx_unlock", "nan", "nanf", "nanl", "nearbyint", "nextafter",
    "nexttoward", "noreturn", "nullptr", "offsetof", "perror", "pow", "powf", "powl", "printf",
    "putc", "putchar", "puts", "putwc", "putwchar", "qsort", "quick_exit", "raise", "rand",
    "realloc", "register", "remainder", "remove", "remquo", "rename", "restrict", "return",
    "rewind", "rint", "round", "scalbln", "scalbn", "scanf", "setbuf", "setjmp", "setlocale",
    "setvbuf", "short", "signal", "signbit", "signed", "sin", "sinf", "sinh", "sinhf", "sinhl",
    "sinl", "sizeof", "snprintf", "sprintf", "sqrt", "sqrtf", "sqrtl", "srand", "sscanf", "static",
    "static_assert", "stderr", "stdin", "stdout", "strcat", "strchr", "strcmp", "strcoll", "strcpy",
    "strcspn", "strerror", "strftime", "strlen", "strncat", "strncmp", "strncpy", "strpbrk",
    "strrchr", "strspn", "strstr", "strtod", "strtof", "strtoimax", "strtok", "strtol", "strtold",
    "strtoll", "strtoul", "strtoull", "strtoumax", "struct", "strxfrm", "switch", "swprintf",
    "swscanf", "system", "tan", "tanf", "tanh", "tanhf", "tanhl", "tanl", "tgamma", "thrd_create",
    "thrd_current", "thrd_detach", "thrd_equal", "thrd_exit", "thrd_join", "thrd_sleep",
    "thrd_yield", "thread_local", "time", "timespec_get", "tmpfile", "tmpnam", "tolower", "toupper",
    "towctrans", "towlower", "towupper", "true", "trunc", "truncf", "truncl", "tss_create",
    "tss_delete", "tss_get", "tss_set", "typedef", "typeof", "typeof_unqual", "ungetc", "ungetwc",
    "union", "unsigned", "va_arg", "va_copy", "va_end", "va_start", "vfprintf", "vfscanf",
    "vfwprintf", "vfwscanf", "void", "volatile", "vprintf", "vscanf", "vsnprintf", "vsprintf",
    "vsscanf", "vswprintf", "vswscanf", "vwprintf", "vwscanf", "wcrtomb", "wcscat", "wcschr",
    "wcscmp", "wcscoll", "wcscpy", "wcscspn", "wcsftime", "wcslen", "wcsncat", "wcsncmp", "wcsncpy",
    "wcspbrk", "wcsrchr", "wcsrtombs", "wcsspn", "wcsstr", "wcstod", "wcstof", "wcstoimax",
    "wcstok", "wcstol", "wcstold", "wcstoll", "wcstombs", "wcstoul", "wcstoull", "wcstoumax",
    "wcsxfrm", "wctob", "wctomb", "wctrans", "wctype", "while", "wmemchr", "wmemcmp", "wmemcpy",
    "wmemmove", "wmemset", "wprintf", "wscanf",
};

bool isAsciiAlnum(char32_t c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

bool isTaken(QByteArrayView name)
{
    return std::binary_search(std::begin(kTakenNames), std::end(kTakenNames), name,
                              [](auto a, auto b) { return QByteArrayView(a) < QByteArrayView(b); });
}

// A leading digit is no identifier; a leading underscore with a capital
// or a second underscore is one the compiler keeps for itself.
bool hasIdentifierShape(QStringView name)
{
    if (name.isEmpty() || name.front().isDigit() || name.startsWith(QLatin1String("__"))
        || (name.size() > 1 && name.at(0) == QLatin1Char('_') && name.at(1).isUpper()))
        return false;
    return std::all_of(name.begin(), name.end(),
                       [](QChar c) { return isAsciiAlnum(c.unicode()) || c == QLatin1Char('_'); });
}

} // namespace

QByteArray cIdentifier(const QString &fileName)
{
    QByteArray name;
    bool kept = false;  // any letter or digit of the file's name
    for (char32_t c : QFileInfo(fileName).completeBaseName().toUcs4()) {
        kept = kept || isAsciiAlnum(c);
        name += isAsciiAlnum(c) ? char(c) : '_';
    }
    if (!kept)
        return "font";
    // A name that is not one of its own (a leading digit or underscore) or
    // is taken gets the prefix, which makes it both.
    if (!std::isalpha(static_cast<unsigned char>(name.at(0))) || isTaken(name))
        name.prepend("font_");
    return name;
}

QString cIdentifierRefusal(const QString &name)
{
    if (!hasIdentifierShape(name))
        return QCoreApplication::translate("quorvane-font", "--name \"%1\" is not a C identifier").arg(name);
    if (isTaken(name.toLatin1()))
        return QCoreApplication::translate("quorvane-font", "--name \"%1\" is a C keyword or a name of the C library")
            .arg(name);
    return {};
}
