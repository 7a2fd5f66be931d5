#include "store/console.h"

#include "store/errors.h"

#include <cstdio>

namespace anketer {

void writeStandardOutput(QByteArrayView bytes)
{
    std::fwrite(bytes.data(), 1, size_t(bytes.size()), stdout);
}

void writeStandardError(QByteArrayView bytes)
{
    std::fwrite(bytes.data(), 1, size_t(bytes.size()), stderr);
    std::fflush(stderr);
}

void finishStandardOutput()
{
    if (std::fflush(stdout) != 0 || std::ferror(stdout))
        throw EWriteError(QStringLiteral("Stream write error"));
}

} // namespace anketer
