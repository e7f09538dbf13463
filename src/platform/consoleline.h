#pragma once
// Progress and migration lines on the standard output, one line each, flushed
// at once so they interleave correctly with other output.

#include <QString>

#include <cstdio>

inline void printConsoleLine(const QString &line)
{
    const QByteArray bytes = line.toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}
