/*
 * Reads the process's memory use from procfs and, independently, reduces a list of samples to its
 * median.
 */
#pragma once

#include <QFile>
#include <QList>

#include <algorithm>

// Resident memory of this process in kB (Linux), 0 when unknown.
inline qint64 residentKb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    return 0;
}

// Needs at least one value; an even count averages the middle two after sorting, so 9, 1, 4, 2
// gives 3.
template <typename T>
T median(QList<T> values)
{
    std::sort(values.begin(), values.end());
    const qsizetype n = values.size();
    return n % 2 ? values.at(n / 2) : (values.at(n / 2 - 1) + values.at(n / 2)) / 2;
}
