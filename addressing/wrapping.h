#ifndef QUORVANE_WRAPPING_H
#define QUORVANE_WRAPPING_H

#include <QtGlobal>

// Signed overflow is undefined in C++; these take the result modulo 2^32 in
// unsigned arithmetic and convert back, which C++20 defines as wrapping.

inline qint32 wrappingMul(qint32 a, qint32 b)
{
    return static_cast<qint32>(static_cast<quint32>(a) * static_cast<quint32>(b));
}

inline qint32 wrappingAdd(qint32 a, qint32 b)
{
    return static_cast<qint32>(static_cast<quint32>(a) + static_cast<quint32>(b));
}

inline qint32 wrappingSub(qint32 a, qint32 b)
{
    return static_cast<qint32>(static_cast<quint32>(a) - static_cast<quint32>(b));
}

#endif
